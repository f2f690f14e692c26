#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the stock dialogs hand back; the composition root copies them into the stock area's
// commands field by field. Codes and names are as typed (the area trims, upper-cases and
// checks them), optional texts trimmed with blanks giving no value, decimals at the places
// their field shows, times zone-less local wall-clock (the area reads them as UTC+3).

struct ProductFormData {
    QString code;
    QString name;
    std::optional<QString> barcode {};
    QUuid category_id;
    QUuid unit_id;
    core::Decimal purchase_price;
    core::Decimal sales_price;
    core::Decimal vat_rate; // percent: 20 is 20 %
    core::Decimal minimum_stock;
    bool is_active = true;

    friend bool operator==(const ProductFormData&, const ProductFormData&) = default;
};

struct WarehouseFormData {
    QString code;
    QString name;
    std::optional<QString> address {};
    bool is_active = true;

    friend bool operator==(const WarehouseFormData&, const WarehouseFormData&) = default;
};

struct StockMovementFormData {
    QString movement_type; // "inflow" or "outflow"
    QUuid warehouse_id;
    QDateTime movement_date;
    core::Decimal quantity;
    core::Decimal unit_cost;
    std::optional<QString> document_no {};
    std::optional<QString> description {};

    friend bool operator==(const StockMovementFormData&, const StockMovementFormData&) = default;
};

struct StockTransferFormData {
    QUuid source_warehouse_id;
    QUuid target_warehouse_id;
    QDateTime movement_date;
    core::Decimal quantity;
    core::Decimal unit_cost;
    std::optional<QString> document_no {};
    std::optional<QString> description {};

    friend bool operator==(const StockTransferFormData&, const StockTransferFormData&) = default;
};

} // namespace erp::presentation
