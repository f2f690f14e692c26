#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::catalog_quotes {

// Currencies of catalogue items and quotes.
inline constexpr const char* kCatalogQuoteCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

// `billing_period` of a catalogue item.
inline constexpr const char* kOneTime = "one_time";
inline constexpr const char* kBillingPeriods[] = { "one_time", "monthly", "yearly" };

// A refusal of the catalogue rules that the item form also checks before it closes.
inline constexpr const char* kCatalogItemTextsRequiredText
    = "Kod, kategori ve hizmet adı zorunludur.";

// `price_display` of a quote: net prices only, or list price and discount shown.
inline constexpr const char* kNetOnly = "net_only";
inline constexpr const char* kPriceDisplays[] = { "net_only", "show_discount" };

// The refusal of a quote without a number (the quote dialog checks it before closing).
inline constexpr const char* kQuoteNoRequiredText = "Teklif numarası zorunludur.";

// Quote `status`; new quotes and revisions start as draft.
inline constexpr const char* kDraft = "draft";
inline constexpr const char* kPrepared = "prepared";
inline constexpr const char* kSent = "sent";
inline constexpr const char* kAccepted = "accepted";
inline constexpr const char* kRejected = "rejected";
inline constexpr const char* kExpired = "expired";
inline constexpr const char* kConverted = "converted";
inline constexpr const char* kQuoteStatuses[]
    = { "draft", "prepared", "sent", "accepted", "rejected", "expired", "converted" };

// Defaults of blank fields.
inline constexpr const char* kDefaultUnit = "İş";
inline constexpr const char* kDefaultPaymentPlan = "%50 peşin, %50 teslimde";
// Stored as a quote's terms when none are given.
inline constexpr const char* DEFAULT_TERMS = "• Teklif 7 gün geçerlidir.\n"
                                             "• Fiyatlara %20 KDV dahil değildir.\n"
                                             "• Çalışmaya %50 peşinat sonrasında başlanır.\n"
                                             "• Kalan %50 ödeme teslim öncesinde veya teslim "
                                             "sırasında tahsil edilir.\n"
                                             "• Teklifte belirtilmeyen ek çalışmalar ayrıca "
                                             "fiyatlandırılır.\n"
                                             "• Belirtilen revizyon hakkını aşan talepler ek "
                                             "ücrete tabidir.\n"
                                             "• Müşteri kaynaklı içerik ve onay gecikmeleri "
                                             "teslim süresine eklenir.";

// A catalogue item as read. `vat_rate` is a fraction (0.2 is 20 %).
struct ServiceCatalogItemSummary {
    QUuid id;
    QString code;
    QString category;
    QString name;
    std::optional<QString> description {};
    core::Decimal min_price;
    core::Decimal max_price;
    QString unit;
    QString currency;
    core::Decimal vat_rate;
    QString billing_period;
    std::optional<int> revision_limit {};
    std::optional<core::Decimal> extra_revision_price {};
    std::optional<QString> notes {};
    bool requires_manual_price = false;
    bool is_active = true;

    // "code · name"
    QString display_name() const;

    friend bool operator==(const ServiceCatalogItemSummary&, const ServiceCatalogItemSummary&)
        = default;
};

struct CreateServiceCatalogItemCommand {
    QString code;
    QString category;
    QString name;
    std::optional<QString> description {};
    core::Decimal min_price;
    core::Decimal max_price;
    QString unit;
    QString currency;
    core::Decimal vat_rate;
    QString billing_period;
    std::optional<int> revision_limit {};
    std::optional<core::Decimal> extra_revision_price {};
    std::optional<QString> notes {};
    bool requires_manual_price = false;
};

// Every field of an item but its code, which never changes.
struct UpdateServiceCatalogItemCommand {
    QUuid item_id;
    QString category;
    QString name;
    std::optional<QString> description {};
    core::Decimal min_price;
    core::Decimal max_price;
    QString unit;
    QString currency;
    core::Decimal vat_rate;
    QString billing_period;
    std::optional<int> revision_limit {};
    std::optional<core::Decimal> extra_revision_price {};
    std::optional<QString> notes {};
    bool requires_manual_price = false;
};

// One quote line as entered. `discount_amount` is an explicit discount (0 when none) and wins
// over `discount_percent` when above zero; `vat_rate` is a fraction.
struct QuoteLineInput {
    std::optional<QUuid> service_item_id {};
    std::optional<QString> item_code {};
    QString description;
    std::optional<QString> detail {};
    core::Decimal quantity;
    QString unit;
    core::Decimal list_unit_price;
    core::Decimal discount_percent;
    core::Decimal discount_amount;
    core::Decimal vat_rate;
};

// One priced line. Scales: quantity, net_unit_price, discount_percent and vat_rate 0.0001;
// list_unit_price, discount_amount and the four totals 0.01.
struct CalculatedQuoteLine {
    std::optional<QUuid> service_item_id {};
    std::optional<QString> item_code {};
    QString description;
    std::optional<QString> detail {};
    core::Decimal quantity;
    QString unit;
    core::Decimal list_unit_price;
    core::Decimal discount_percent;
    core::Decimal discount_amount; // the discount applied
    core::Decimal net_unit_price;
    core::Decimal vat_rate;
    core::Decimal list_total;
    core::Decimal net_total;
    core::Decimal vat_amount;
    core::Decimal gross_total;

    friend bool operator==(const CalculatedQuoteLine&, const CalculatedQuoteLine&) = default;
};

// A new quote, or the content of a revision.
struct CreateSalesQuoteCommand {
    QUuid party_id;
    QString document_no;
    QDate quote_date;
    QDate valid_until;
    QString currency;
    QString payment_plan;
    QString price_display;
    std::optional<QString> notes {};
    std::optional<QString> terms {};
    std::vector<QuoteLineInput> lines;
};

// A normalised quote with its priced lines, as the storage writes it; the header totals are
// summed from the lines there.
struct PricedSalesQuote {
    QUuid party_id;
    QString document_no;
    QDate quote_date;
    QDate valid_until;
    QString currency;
    QString payment_plan;
    QString price_display;
    std::optional<QString> notes {};
    std::optional<QString> terms {};
    std::vector<CalculatedQuoteLine> lines;
};

// A quote as read, one per revision, with its customer account as it is at reading time.
struct SalesQuoteSummary {
    QUuid id;
    QUuid party_id;
    QString document_no;
    int revision_no = 1;
    QDate quote_date;
    QDate valid_until;
    QString party_code;
    QString party_name; // the legal name, else the name
    std::optional<QString> party_authorized_person {};
    std::optional<QString> party_phone {};
    std::optional<QString> party_email {};
    std::optional<QString> party_address {}; // the account row keeps no address: empty
    std::optional<QString> party_tax_office {};
    std::optional<QString> party_tax_number {};
    QString status;
    QString currency;
    core::Decimal subtotal;
    core::Decimal discount_total;
    core::Decimal vat_total;
    core::Decimal grand_total;
    QString payment_plan;
    QString price_display;
    std::optional<QString> notes {};
    std::optional<QString> terms {};
    std::optional<QString> pdf_path {};
    std::optional<QString> approval_channel {};
    std::optional<QString> approver_name {};
    std::optional<QDateTime> approved_at {};

    // subtotal - discount_total: the sum of the lines' net totals, VAT not included.
    core::Decimal net_total() const;

    friend bool operator==(const SalesQuoteSummary&, const SalesQuoteSummary&) = default;
};

// A stored line: its id and number (from 1), then the priced line's fields.
struct SalesQuoteLineSummary {
    QUuid id;
    int line_no = 1;
    std::optional<QUuid> service_item_id {};
    std::optional<QString> item_code {};
    QString description;
    std::optional<QString> detail {};
    core::Decimal quantity;
    QString unit;
    core::Decimal list_unit_price;
    core::Decimal discount_percent;
    core::Decimal discount_amount;
    core::Decimal net_unit_price;
    core::Decimal vat_rate;
    core::Decimal list_total;
    core::Decimal net_total;
    core::Decimal vat_amount;
    core::Decimal gross_total;

    friend bool operator==(const SalesQuoteLineSummary&, const SalesQuoteLineSummary&) = default;
};

struct SalesQuoteDetails {
    SalesQuoteSummary quote;
    std::vector<SalesQuoteLineSummary> lines; // by line_no

    friend bool operator==(const SalesQuoteDetails&, const SalesQuoteDetails&) = default;
};

// The letterhead of the quote PDF, from the company row.
struct CompanyQuoteProfile {
    QString legal_name;
    std::optional<QString> trade_name {};
    std::optional<QString> tax_office {};
    std::optional<QString> tax_number {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> address {};
    std::optional<QString> logo_path {};

    friend bool operator==(const CompanyQuoteProfile&, const CompanyQuoteProfile&) = default;
};

// The approval fields are stored only when the status is accepted.
struct QuoteStatusCommand {
    QUuid quote_id;
    QString status;
    std::optional<QString> approval_channel {};
    std::optional<QString> approver_name {};
    std::optional<QDateTime> approved_at {}; // none: the current time
};

} // namespace erp::application::catalog_quotes
