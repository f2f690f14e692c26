/*
 * Converts the stock dialogs' data into the commands that go to the stock service or the central
 * client. Movements and transfers take the product id as a separate argument, and the form type
 * selects the overload. Initializers follow the commands' declaration order, and a forgotten field
 * compiles silently with its default.
 */
#include "presentation/qt/adapters/stock_commands.h"

namespace erp::presentation::adapters {

using namespace application::inventory;

CreateProductCommand to_command(const ProductFormData& form)
{
    return { .code = form.code,
        .name = form.name,
        .barcode = form.barcode,
        .category_id = form.category_id,
        .unit_id = form.unit_id,
        .purchase_price = form.purchase_price,
        .sales_price = form.sales_price,
        .vat_rate = form.vat_rate,
        .minimum_stock = form.minimum_stock,
        .is_active = form.is_active };
}

CreateWarehouseCommand to_command(const WarehouseFormData& form)
{
    return { .code = form.code,
        .name = form.name,
        .address = form.address,
        .is_active = form.is_active };
}

// The direction is left to movement_type: the quantity keeps its sign and is not turned negative
// for any type.
CreateStockMovementCommand to_command(const QUuid& product_id, const StockMovementFormData& form)
{
    return { .product_id = product_id,
        .warehouse_id = form.warehouse_id,
        .movement_type = form.movement_type,
        .movement_date = form.movement_date,
        .quantity = form.quantity,
        .unit_cost = form.unit_cost,
        .document_no = form.document_no,
        .description = form.description };
}

// One command carries both warehouses, so a single date, quantity and unit cost cover both ends of
// the transfer. Equal source and target ids are not caught here.
CreateStockTransferCommand to_command(const QUuid& product_id, const StockTransferFormData& form)
{
    return { .product_id = product_id,
        .source_warehouse_id = form.source_warehouse_id,
        .target_warehouse_id = form.target_warehouse_id,
        .movement_date = form.movement_date,
        .quantity = form.quantity,
        .unit_cost = form.unit_cost,
        .document_no = form.document_no,
        .description = form.description };
}

} // namespace erp::presentation::adapters
