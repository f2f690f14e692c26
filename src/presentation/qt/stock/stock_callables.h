#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/stock/stock_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the stock page calls, in local and central mode alike (adapters/stock_local.*,
// adapters/stock_remote.*); no widget here, so adapters include only this and the forms. The
// page reads everything again after a change instead of using the answers.
struct StockPageCallables {
    using InventoryOverview = application::inventory::InventoryOverview;
    using UnitSummary = application::inventory::UnitSummary;
    using ProductCategorySummary = application::inventory::ProductCategorySummary;
    using ProductSummary = application::inventory::ProductSummary;
    using ProductDetails = application::inventory::ProductDetails;
    using WarehouseSummary = application::inventory::WarehouseSummary;
    using StockLevel = application::inventory::StockLevel;

    std::function<InventoryOverview()> get_overview;
    std::function<std::vector<UnitSummary>()> list_units;
    std::function<std::vector<ProductCategorySummary>()> list_categories;
    std::function<ProductSummary(const ProductFormData&)> create_product;
    std::function<WarehouseSummary(const WarehouseFormData&)> create_warehouse;
    // The number of stock cards whose balance went to the target.
    std::function<int(const QUuid& warehouse, const QUuid& target)> close_warehouse;
    std::function<WarehouseSummary(const QUuid&)> activate_warehouse;
    std::function<void(const QUuid&)> delete_warehouse;
    // Called from several threads at once where the refresh reads each card's levels.
    std::function<ProductDetails(const QUuid&)> get_product_details;
    std::function<ProductSummary(const QUuid&, bool)> set_product_active;
    std::function<void(const QUuid&)> delete_product;
    std::function<ProductDetails(const QUuid&, const StockMovementFormData&)> add_movement;
    std::function<ProductDetails(const QUuid&, const StockTransferFormData&)> transfer;
    // Local mode only: every card's quantity in every warehouse in one call, which the page's
    // refresh reads instead of each card's details; a pair without a level holds 0. Empty in
    // central mode, whose server reads one card at a time.
    std::function<std::vector<StockLevel>()> stock_levels {};
};

} // namespace erp::presentation
