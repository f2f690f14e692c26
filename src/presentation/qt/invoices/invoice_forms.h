#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::presentation {

// What the invoice dialog hands back; the composition root copies it into the invoice area's
// command field by field. The number is trimmed, the note trimmed with blanks giving no value,
// quantities and prices at four places, rates at two.

struct InvoiceLineFormData {
    QUuid product_id;
    QUuid warehouse_id;
    core::Decimal quantity;
    core::Decimal unit_price;
    core::Decimal discount_rate; // percent
    core::Decimal vat_rate; // percent

    friend bool operator==(const InvoiceLineFormData&, const InvoiceLineFormData&) = default;
};

struct InvoiceFormData {
    QString invoice_type; // "sales" or "purchase"
    QUuid party_id;
    QString document_no;
    QDate invoice_date;
    std::optional<QDate> due_date {};
    QString currency;
    std::optional<QString> notes {};
    std::vector<InvoiceLineFormData> lines {}; // in the order they were added

    friend bool operator==(const InvoiceFormData&, const InvoiceFormData&) = default;
};

} // namespace erp::presentation
