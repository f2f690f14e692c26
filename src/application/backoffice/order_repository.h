#pragma once

#include "application/backoffice/order_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// Purchase and sales orders and the back office's sales offers. Neither is ever deleted. The
// commands come normalised and checked by the service; the repository checks what needs the
// database (the party, the products, the warehouse, the stock) before it writes anything.
class OrderRepository {
public:
    virtual ~OrderRepository() = default;

    // Of one type, newest order date first, then newest created first.
    virtual std::vector<OrderSummary> list_orders(
        const QUuid& company_id, const QString& order_type)
        = 0;
    // A "draft" order with its lines numbered from 1. BusinessRuleError "Cari hesap
    // bulunamadı." for a party not of the company; "Stok kartı bulunamadı." for a product.
    virtual OrderDetails create_order(
        const QUuid& company_id, const QUuid& user_id, const CreateOrderCommand& command)
        = 0;
    virtual std::optional<OrderDetails> get_order(const QUuid& company_id, const QUuid& order_id)
        = 0;
    // Locks the order's row to the end of the unit of work, so that a status read after it
    // stays true until this unit of work writes; false when there is no such live order.
    virtual bool lock_order(const QUuid& company_id, const QUuid& order_id) = 0;
    virtual std::optional<OrderDetails> set_order_status(
        const QUuid& company_id, const QUuid& user_id, const QUuid& order_id, const QString& status)
        = 0;
    // Writes one stock movement per line with a remaining quantity and completes the order.
    // A sales order needs the stock of each product in the warehouse for all its lines
    // together: BusinessRuleError naming the first line of a product that lacks it.
    virtual std::optional<OrderDetails> receive_or_dispatch_order(
        const QUuid& company_id, const QUuid& user_id, const ReceiveOrderCommand& command)
        = 0;

    // The sales offers, newest offer date first, then newest created first.
    virtual std::vector<OfferSummary> list_offers(const QUuid& company_id) = 0;
    virtual OfferSummary create_offer(
        const QUuid& company_id, const QUuid& user_id, const CreateOfferCommand& command)
        = 0;
    // A sales order made of a "draft" offer, dated today; the offer becomes "converted".
    virtual std::optional<OrderDetails> convert_offer_to_order(const QUuid& company_id,
        const QUuid& user_id, const QUuid& offer_id, const QString& order_no)
        = 0;

protected:
    OrderRepository() = default;
    OrderRepository(const OrderRepository&) = default;
    OrderRepository& operator=(const OrderRepository&) = default;
};

} // namespace erp::application::backoffice
