/*
 * Serves the order page from the central client for one order type, which is sent with the order
 * list and the party choices. The remaining calls need no type from here: they pass on an id, a
 * command or nothing at all.
 */
#include "presentation/qt/adapters/order_remote.h"

#include <utility>

namespace erp::presentation::adapters {

using application::backoffice::CreateOrderCommand;
using application::backoffice::ReceiveOrderCommand;
using infrastructure::api::ErpApiClient;

OrderPageCallables order_remote_callables(const RemoteAdapter& api, const QString& order_type)
{
    // Both `api` and `order_type` are copied into the callables, since the references may end with
    // this call while the page keeps the callables.
    return {
        .list_orders = [api, order_type] { return api.read(&ErpApiClient::list_orders, order_type); },
        .list_parties = [api, order_type] {
            return api.read(&ErpApiClient::list_order_parties, order_type); },
        .list_products = [api] { return api.read(&ErpApiClient::list_order_products); },
        .list_warehouses = [api] { return api.read(&ErpApiClient::list_order_warehouses); },
        .create_order = [api](const CreateOrderCommand& command) {
            return api.write(&ErpApiClient::create_order, command); },
        .get_order = [api](const QUuid& id) { return api.read(&ErpApiClient::order_details, id); },
        .set_status = [api](const QUuid& id, const QString& status) {
            return api.write(&ErpApiClient::set_order_status, id, status); },
        .process_stock = [api](ReceiveOrderCommand command) {
            // The by-value parameter gives the callable its own command, so the dialog's notes
            // stay as typed while the request carries the result of empty_as_null.
            command.notes = empty_as_null(std::move(command.notes));
            return api.write(&ErpApiClient::process_order, command); },
    };
}

} // namespace erp::presentation::adapters
