/*
 * Turns the stock page's actions into calls on the central server's client, with one client method
 * behind each callable. Queries go through the adapter's read and changes through its write, and
 * form data passes through a to_command overload on the way. The callables keep no state besides
 * their copy of the adapter.
 */
#include "presentation/qt/adapters/stock_remote.h"

#include "presentation/qt/adapters/stock_commands.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

StockPageCallables stock_remote_callables(const RemoteAdapter& api)
{
    // Each lambda captures the adapter by value: `api` is only a reference, and the page calls
    // long after this function has returned. Designated initialisers must follow the declaration
    // order of StockPageCallables, so a new callable goes in at its declared place.
    return {
        .get_overview = [api] { return api.read(&ErpApiClient::inventory_overview); },
        .list_units = [api] { return api.read(&ErpApiClient::list_inventory_units); },
        .list_categories = [api] { return api.read(&ErpApiClient::list_inventory_categories); },
        .create_product =
            [api](const ProductFormData& form) {
                return api.write(&ErpApiClient::create_inventory_product, to_command(form));
            },
        .create_warehouse =
            [api](const WarehouseFormData& form) {
                return api.write(&ErpApiClient::create_inventory_warehouse, to_command(form));
            },
        .close_warehouse =
            [api](const QUuid& id, const QUuid& target) {
                return api.write(&ErpApiClient::close_inventory_warehouse, id, target);
            },
        .activate_warehouse =
            [api](const QUuid& id) {
                return api.write(&ErpApiClient::activate_inventory_warehouse, id);
            },
        .delete_warehouse =
            [api](const QUuid& id) { api.write(&ErpApiClient::delete_inventory_warehouse, id); },
        .get_product_details =
            [api](const QUuid& id) {
                return api.read(&ErpApiClient::inventory_product_details, id);
            },
        .set_product_active =
            [api](const QUuid& id, bool active) {
                return api.write(&ErpApiClient::set_inventory_product_active, id, active);
            },
        .delete_product =
            [api](const QUuid& id) { api.write(&ErpApiClient::delete_inventory_product, id); },
        .add_movement =
            [api](const QUuid& id, const StockMovementFormData& form) {
                // The id is folded into the command together with the form, so the client method
                // takes one argument here, unlike the calls that pass an id on its own.
                return api.write(&ErpApiClient::create_inventory_movement, to_command(id, form));
            },
        .transfer =
            [api](const QUuid& id, const StockTransferFormData& form) {
                return api.write(&ErpApiClient::create_inventory_transfer, to_command(id, form));
            },
    };
}

} // namespace erp::presentation::adapters
