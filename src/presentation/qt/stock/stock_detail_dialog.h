#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

#include <QString>

namespace erp::presentation {

// "Stok Kartı — {code}": a card's figures, its general data, its balance per warehouse and its
// stock ledger ("Stok Ekstresi", oldest first).
class StockDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    // Takes the card's rows over (a long ledger is not copied).
    explicit StockDetailDialog(
        application::inventory::ProductDetails details, QWidget* parent = nullptr);

    // The ledger's label of a stored movement type; an unknown type is shown as its code.
    static QString movement_label(const QString& type);
};

} // namespace erp::presentation
