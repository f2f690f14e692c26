#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/stock/stock_forms.h"

#include <QUuid>

// The stock forms as the stock area's commands, for the local and the central adapter alike:
// every field copied into the command field of the same name, no value changed (trimming,
// rounding and checks are the service's).
namespace erp::presentation::adapters {

application::inventory::CreateProductCommand to_command(const ProductFormData& form);
application::inventory::CreateWarehouseCommand to_command(const WarehouseFormData& form);
application::inventory::CreateStockMovementCommand to_command(
    const QUuid& product_id, const StockMovementFormData& form);
application::inventory::CreateStockTransferCommand to_command(
    const QUuid& product_id, const StockTransferFormData& form);

} // namespace erp::presentation::adapters
