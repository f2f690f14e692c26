#pragma once

#include "application/backoffice/order_records.h"
#include "application/common/lookup_option.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the order page calls, for purchase and sales orders alike, in local and central mode
// (adapters/order_local.*, adapters/order_remote.*). The page reads its list again instead of
// using the answers of the writes.
struct OrderPageCallables {
    using OrderSummary = application::backoffice::OrderSummary;
    using OrderDetails = application::backoffice::OrderDetails;
    using CreateOrderCommand = application::backoffice::CreateOrderCommand;
    using ReceiveOrderCommand = application::backoffice::ReceiveOrderCommand;
    using LookupOption = application::common::LookupOption;

    // The orders of the page's type, newest order date first.
    std::function<std::vector<OrderSummary>()> list_orders;
    // The active parties that may take an order of the page's type, by code.
    std::function<std::vector<LookupOption>()> list_parties;
    // The active products, by code, with "purchase price|sales price" as `extra`.
    std::function<std::vector<LookupOption>()> list_products;
    // The active warehouses, by code.
    std::function<std::vector<LookupOption>()> list_warehouses;
    std::function<OrderDetails(const CreateOrderCommand&)> create_order;
    std::function<OrderDetails(const QUuid&)> get_order;
    // "approved" or "cancelled".
    std::function<OrderDetails(const QUuid&, const QString&)> set_status;
    // Receipt of a purchase order, dispatch of a sales order: every open line at once.
    std::function<OrderDetails(const ReceiveOrderCommand&)> process_stock;
};

// What the sales page calls: the order page's callables for sales orders, and the sales offers
// (kept for the page; the page shows no offers).
struct SalesPageCallables {
    using OfferSummary = application::backoffice::OfferSummary;
    using CreateOfferCommand = application::backoffice::CreateOfferCommand;

    OrderPageCallables orders;
    std::function<std::vector<OfferSummary>()> list_offers;
    std::function<OfferSummary(const CreateOfferCommand&)> create_offer;
    // The offer made into a sales order under the given order number.
    std::function<OrderPageCallables::OrderDetails(const QUuid&, const QString&)> convert_offer;
};

} // namespace erp::presentation
