/*
 * Binds the stock page to the inventory service over the local database. All lambdas hold copies
 * of one adapter that pairs the inventory repository with the service, and the call they use sets
 * the treatment: read for queries, create where a unique key can be hit by a typed code or
 * barcode, write for other changes. The defaults are a separate function, because they run before
 * the page exists and not at the user's request.
 */
#include "presentation/qt/adapters/stock_local.h"

#include "application/inventory/inventory_service.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "presentation/qt/adapters/stock_commands.h"

namespace erp::presentation::adapters {

using application::inventory::InventoryService;
using infrastructure::repositories::SqlInventoryRepository;

namespace {

// The service checks live cards and warehouses only, while the unique keys
// uq_products_company_id, uq_products_company_id_barcode and uq_warehouses_company_id also
// cover removed ones: a code or barcode of a removed record ends here.
const TakenKeys kProductTaken { QStringLiteral("Bu stok kodu veya barkod daha önce kullanılmış."),
    { "uq_products_company_id", "uq_products_company_id_barcode" } };
// Kept apart from the product keys so that each dialog names its own record. The key names must
// match those in the database, or a clash would not be recognised as a taken code.
const TakenKeys kWarehouseTaken { QStringLiteral("Bu depo kodu daha önce kullanılmış."),
    { "uq_warehouses_company_id" } };

} // namespace

StockPageCallables stock_local_callables(const LocalAdapter& local)
{
    // Captured by value below, since the page calls the lambdas after this function has returned.
    const auto stock = local.over<SqlInventoryRepository, InventoryService>();
    return {
        .get_overview = [stock] { return stock.read(&InventoryService::overview); },
        .list_units = [stock] { return stock.read(&InventoryService::list_units); },
        .list_categories = [stock] { return stock.read(&InventoryService::list_categories); },
        .create_product =
            [stock](const ProductFormData& form) {
                // Both product keys lead to the same sentence, which is why it names the code and
                // the barcode together.
                return stock.create(
                    kProductTaken, &InventoryService::create_product, to_command(form));
            },
        .create_warehouse =
            [stock](const WarehouseFormData& form) {
                return stock.create(
                    kWarehouseTaken, &InventoryService::create_warehouse, to_command(form));
            },
        .close_warehouse =
            [stock](const QUuid& id, const QUuid& target) {
                // Takes two warehouses, the one to close first and the target second. Both are
                // plain QUuid values, so swapping them would compile and close the wrong one.
                return stock.write(&InventoryService::close_warehouse, id, target);
            },
        .activate_warehouse =
            [stock](const QUuid& id) {
                return stock.write(&InventoryService::activate_warehouse, id);
            },
        .delete_warehouse =
            [stock](const QUuid& id) { stock.write(&InventoryService::delete_warehouse, id); },
        .get_product_details =
            [stock](const QUuid& id) {
                return stock.read(&InventoryService::get_product_details, id);
            },
        .set_product_active =
            [stock](const QUuid& id, bool active) {
                return stock.write(&InventoryService::set_product_active, id, active);
            },
        .delete_product =
            [stock](const QUuid& id) { stock.write(&InventoryService::delete_product, id); },
        .add_movement =
            [stock](const QUuid& id, const StockMovementFormData& form) {
                // The id is the product's; the warehouse travels inside the form. No TakenKeys are
                // given here, as a movement enters no product or warehouse code.
                return stock.write(&InventoryService::add_movement, to_command(id, form));
            },
        .transfer =
            [stock](const QUuid& id, const StockTransferFormData& form) {
                // A transfer is a single service call within one write, not two movements sent one
                // after the other by the page.
                return stock.write(&InventoryService::transfer, to_command(id, form));
            },
        .stock_levels = [stock] { return stock.read(&InventoryService::stock_levels); },
    };
}

// Does no work when called: it returns the function that PageCallables holds as stock_defaults,
// with an adapter of its own so that it does not depend on the page's callables.
std::function<void()> stock_local_defaults(const LocalAdapter& local)
{
    const auto stock = local.over<SqlInventoryRepository, InventoryService>();
    // Whatever the service returns is dropped, as the callable is void.
    return [stock] { stock.read(&InventoryService::initialize_defaults); };
}

} // namespace erp::presentation::adapters
