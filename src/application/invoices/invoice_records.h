#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::invoices {

// `invoice_type`, also the ledger link (`document_type` of the party row, `source_type` and
// `movement_type` of the stock rows) of what an invoice posts.
inline constexpr const char* kSalesInvoice = "sales";
inline constexpr const char* kPurchaseInvoice = "purchase";
inline constexpr const char* kInvoiceTypes[] = { kSalesInvoice, kPurchaseInvoice };
inline constexpr const char* kSalesInvoiceLink = "sales_invoice";
inline constexpr const char* kPurchaseInvoiceLink = "purchase_invoice";

inline constexpr const char* kInvoiceCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

// Every saved invoice is posted at once; there is no other state.
inline constexpr const char* kPostedStatus = "posted";

inline constexpr int kMaxDocumentNoChars = 50;
// The refusal of an invoice without a number (the invoice dialog checks it before closing).
inline constexpr const char* kDocumentNoRequiredText = "Fatura numarası zorunludur.";

// What a save refused by the unique key of (company, fiscal period, type, number) reads as,
// once the composition root has rolled it back: another desktop took the number meanwhile.
inline constexpr const char* kDocumentNoTakenText
    = "Bu fatura numarası ilgili mali dönemde daha önce kullanılmış.";
inline constexpr int kMaxInvoiceLines = 500;

struct InvoicePartyOption {
    QUuid id;
    QString code;
    QString name;
    QString party_type; // customer, supplier or both
    QString currency; // the account's default currency
    bool is_active = true;

    QString display_name() const;
    friend bool operator==(const InvoicePartyOption&, const InvoicePartyOption&) = default;
};

struct InvoiceProductOption {
    QUuid id;
    QString code;
    QString name;
    QString unit_code;
    QString product_type;
    core::Decimal purchase_price; // 0.0001
    core::Decimal sales_price; // 0.0001
    core::Decimal vat_rate; // percent, 0.0001
    bool is_active = true;

    QString display_name() const;
    friend bool operator==(const InvoiceProductOption&, const InvoiceProductOption&) = default;
};

struct InvoiceWarehouseOption {
    QUuid id;
    QString code;
    QString name;
    bool is_active = true;

    QString display_name() const;
    friend bool operator==(const InvoiceWarehouseOption&, const InvoiceWarehouseOption&) = default;
};

struct CreateInvoiceLineCommand {
    QUuid product_id;
    QUuid warehouse_id;
    core::Decimal quantity;
    core::Decimal unit_price;
    core::Decimal discount_rate; // percent, 0 to 100
    core::Decimal vat_rate; // percent, 0 to 100
};

struct CreateInvoiceCommand {
    QString invoice_type; // sales or purchase
    QUuid party_id;
    QString document_no;
    QDate invoice_date;
    std::optional<QDate> due_date {};
    QString currency;
    std::optional<QString> notes {};
    std::vector<CreateInvoiceLineCommand> lines {};
};

// A priced line, as the storage receives it.
struct CalculatedInvoiceLine {
    int line_no = 0; // from 1
    QUuid product_id;
    QUuid warehouse_id;
    QString description; // the product's name
    QString unit_code;
    core::Decimal quantity; // 0.0001
    core::Decimal unit_price; // 0.0001
    core::Decimal discount_rate; // 0.0001
    core::Decimal vat_rate; // 0.0001
    core::Decimal gross_amount; // 0.01
    core::Decimal discount_amount; // 0.01
    core::Decimal net_amount; // 0.01
    core::Decimal vat_amount; // 0.01
    core::Decimal line_total; // 0.01
    core::Decimal stock_unit_cost; // 0.0001

    friend bool operator==(const CalculatedInvoiceLine&, const CalculatedInvoiceLine&) = default;
};

struct InvoiceTotals {
    core::Decimal subtotal; // 0.01
    core::Decimal discount_total;
    core::Decimal vat_total;
    core::Decimal grand_total;

    friend bool operator==(const InvoiceTotals&, const InvoiceTotals&) = default;
};

struct InvoiceSummary {
    QUuid id;
    QString invoice_type;
    QString document_no;
    QDate invoice_date;
    std::optional<QDate> due_date {};
    QUuid party_id;
    QString party_code; // the account's code and name, not its legal name
    QString party_name;
    QString currency;
    int line_count = 0;
    core::Decimal subtotal; // 0.01
    core::Decimal discount_total;
    core::Decimal vat_total;
    core::Decimal grand_total;
    core::Decimal paid_total;
    QString status;

    core::Decimal remaining_total() const { return grand_total - paid_total; }
    friend bool operator==(const InvoiceSummary&, const InvoiceSummary&) = default;
};

// A stored line for display; gross, discount, net and VAT are recomputed from the stored
// quantity, price and rates, the line total is the stored one.
struct InvoiceLineRow {
    int line_no = 0;
    QString product_code;
    QString product_name;
    QString warehouse_code;
    QString warehouse_name;
    QString unit_code;
    core::Decimal quantity; // 0.0001
    core::Decimal unit_price; // 0.0001
    core::Decimal discount_rate; // 0.0001
    core::Decimal vat_rate; // 0.0001
    core::Decimal gross_amount; // 0.01
    core::Decimal discount_amount;
    core::Decimal net_amount;
    core::Decimal vat_amount;
    core::Decimal line_total;

    friend bool operator==(const InvoiceLineRow&, const InvoiceLineRow&) = default;
};

struct InvoiceDetails {
    InvoiceSummary invoice;
    std::optional<QString> notes {};
    std::vector<InvoiceLineRow> lines {}; // in line order
    std::optional<QString> party_tax_number {}; // for the e-invoice

    friend bool operator==(const InvoiceDetails&, const InvoiceDetails&) = default;
};

struct InvoiceOverview {
    std::vector<InvoiceSummary> invoices; // newest first

    // Grand totals of the TRY invoices of each type; other currencies count in neither.
    core::Decimal sales_total() const;
    core::Decimal purchase_total() const;

    friend bool operator==(const InvoiceOverview&, const InvoiceOverview&) = default;
};

// The text of an invoice type in messages and postings: "Satış faturası", "Alış faturası".
QString invoice_type_text(const QString& invoice_type);

// The ledger link of an invoice type: "sales_invoice" or "purchase_invoice".
QString invoice_link(const QString& invoice_type);

} // namespace erp::application::invoices
