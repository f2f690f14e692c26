/*
 * Serves the purchase and sales pages from the one BackofficeService. The order callables are the
 * same for both pages and differ only in the order type they carry; the sales page wraps the
 * "sales" set and adds offers and their conversion into orders. Creates go through
 * ServiceAdapter::create with the key that can refuse their number, while status changes and stock
 * movements go through write.
 */
#include "presentation/qt/adapters/order_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using application::backoffice::CreateOfferCommand;
using application::backoffice::CreateOrderCommand;
using application::backoffice::ReceiveOrderCommand;
using infrastructure::repositories::SqlBackofficeRepository;

namespace {

// Rules that live in storage: the unique keys uq_orders_company_id (company, type, number) and
// uq_offers_company_id (company, number); the back office checks neither before it writes.
const TakenKeys kOrderNoTaken { QStringLiteral("Bu sipariş numarası daha önce kullanılmış."),
    { "uq_orders_company_id" } };
const TakenKeys kOfferNoTaken { QStringLiteral("Bu teklif numarası daha önce kullanılmış."),
    { "uq_offers_company_id" } };
// Converting an offer writes an order, so it can hit the same key as kOrderNoTaken; only the
// sentence differs. As the type is part of that key, number 15 on a purchase order does not block
// number 15 for the converted sales order.
const TakenKeys kConvertedNoTaken {
    QStringLiteral("Bu satış siparişi numarası daha önce kullanılmış."), { "uq_orders_company_id" }
};

} // namespace

// `order_type` may refer to a temporary, as in the call from sales_local_callables, so the
// callables that need it capture a copy.
OrderPageCallables order_local_callables(const LocalAdapter& local, const QString& order_type)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .list_orders = [office, order_type] {
            return office.read(&BackofficeService::list_orders, order_type); },
        .list_parties = [office, order_type] {
            // The order type doubles as the kind of party: "sales" is also what the job page
            // passes to list its customers.
            return office.read(&BackofficeService::list_parties, order_type); },
        .list_products = [office] { return office.read(&BackofficeService::list_products); },
        .list_warehouses = [office] { return office.read(&BackofficeService::list_warehouses); },
        .create_order = [office](const CreateOrderCommand& command) {
            return office.create(kOrderNoTaken, &BackofficeService::create_order, command); },
        .get_order = [office](const QUuid& id) {
            return office.read(&BackofficeService::get_order, id); },
        .set_status = [office](const QUuid& id, const QString& status) {
            return office.write(&BackofficeService::set_order_status, id, status); },
        .process_stock = [office](const ReceiveOrderCommand& command) {
            // Everything the service writes for one receipt or dispatch shares a unit of work, so
            // a failure part-way leaves none of it behind.
            return office.write(&BackofficeService::receive_or_dispatch, command); },
    };
}

SalesPageCallables sales_local_callables(const LocalAdapter& local)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .orders = order_local_callables(local, QStringLiteral("sales")),
        .list_offers = [office] { return office.read(&BackofficeService::list_offers); },
        .create_offer = [office](const CreateOfferCommand& command) {
            return office.create(kOfferNoTaken, &BackofficeService::create_offer, command); },
        .convert_offer = [office](const QUuid& offer_id, const QString& order_no) {
            // The offer and the new order are handled in one unit of work: if the number is taken,
            // the whole conversion is rolled back and the user can try again with another number.
            return office.create(
                kConvertedNoTaken, &BackofficeService::convert_offer_to_order, offer_id, order_no); },
    };
}

} // namespace erp::presentation::adapters
