/*
 * Checks and normalises catalogue and quote commands, then passes the result to the repository
 * together with the company and, for writes, the acting user. Creating and updating a catalogue
 * item share one normalising routine; a new quote and a revision share normalized_quote, which
 * prices the lines with calculate_line and tests their sums. An empty answer from the repository
 * becomes a NotFoundError here. Nothing in this code commits, so a quote lock or number taken
 * through the repository is held by the caller's unit of work, not by a single call.
 */
#include "application/catalog_quotes/catalog_quote_service.h"

#include "application/catalog_quotes/quote_pricing.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QDate>

namespace erp::application::catalog_quotes {

namespace {

using common::check_date;
using common::check_max_chars;
using common::check_one_of;
using common::checked_money;
using common::cleaned;
using common::is_one_of;
using common::max_chars_text;
using common::too_large_text;
using core::Decimal;
using core::Rounding;

// Each of these is used by more than one operation. They stay UTF-8 bytes until text() converts
// them, because the Turkish letters lie outside ASCII.
const char* const kItemNotFound = "Hizmet kaydı bulunamadı.";
const char* const kQuoteNotFound = "Teklif bulunamadı.";
const char* const kUnsupportedCurrency = "Desteklenmeyen para birimi.";

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The trimmed text, or `fallback` when nothing is left.
QString text_or(const QString& value, const char* fallback)
{
    return cleaned(value).value_or(text(fallback));
}

// The fields that create and update share, normalised and checked in their order. `code` is
// the normalised code of a new item (it joins the presence check); an update has none.
template <typename Command>
void normalize_catalog_fields(Command& normalized, const std::optional<QString>& code)
{
    // Trimmed before the presence check, so a name made of spaces counts as missing and outer
    // spaces do not use up the length limits below.
    const std::optional<QString> category = cleaned(normalized.category);
    const std::optional<QString> name = cleaned(normalized.name);
    // No `code` at all means an update and is passed over; an empty one means a new item without a
    // code. The three gaps share one sentence, so the user is not told which field is missing.
    if ((code && code->isEmpty()) || !category || !name) {
        throw core::ValidationError(QString::fromUtf8(kCatalogItemTextsRequiredText));
    }
    check_max_chars(code, 60, max_chars_text(QStringLiteral("Hizmet kodu"), 60));
    check_max_chars(*category, 120, max_chars_text(QStringLiteral("Kategori"), 120));
    check_max_chars(*name, 255, max_chars_text(QStringLiteral("Hizmet adı"), 255));
    normalized.category = *category;
    normalized.name = *name;

    // Rounded before the comparisons, so that the rules judge the amounts that get stored: a
    // minimum of 10.004 and a maximum of 10.00 both become 10.00 and pass.
    normalized.min_price
        = checked_money(normalized.min_price, QStringLiteral("Minimum fiyat"), Rounding::HalfUp);
    normalized.max_price
        = checked_money(normalized.max_price, QStringLiteral("Maksimum fiyat"), Rounding::HalfUp);
    if (normalized.min_price.is_negative() || normalized.max_price.is_negative()) {
        throw core::ValidationError("Fiyat negatif olamaz.");
    }
    // An item priced by hand may have a maximum below its minimum.
    if (!normalized.requires_manual_price && normalized.max_price < normalized.min_price) {
        throw core::ValidationError("Maksimum fiyat minimum fiyattan küçük olamaz.");
    }
    // The rate is a fraction: 20 percent is 0.20, and an entered 20 is refused.
    normalized.vat_rate = checked_vat_rate(normalized.vat_rate);

    // The default has to go in before the vocabulary check. A blank period becomes kOneTime, while
    // an unknown word is refused.
    normalized.billing_period = common::lower_code(normalized.billing_period);
    if (normalized.billing_period.isEmpty()) {
        normalized.billing_period = text(kOneTime);
    }
    check_one_of(normalized.billing_period, kBillingPeriods, "Geçersiz fiyat periyodu.");

    normalized.description = cleaned(normalized.description);
    normalized.unit = text_or(normalized.unit, kDefaultUnit);
    check_max_chars(normalized.unit, 40, max_chars_text(QStringLiteral("Birim"), 40));
    // Unlike the period and the unit, a blank currency gets no default and meets the check as it
    // is.
    normalized.currency = common::upper_code(normalized.currency);
    check_one_of(normalized.currency, kCatalogQuoteCurrencies, text(kUnsupportedCurrency));
    // No value stays no value, distinct from a price of zero.
    if (normalized.extra_revision_price) {
        normalized.extra_revision_price = checked_money(*normalized.extra_revision_price,
            QStringLiteral("Ek revizyon fiyatı"), Rounding::HalfUp);
    }
    normalized.notes = cleaned(normalized.notes);
}

} // namespace

// Keeps a reference to the repository, which must outlive the service; the two ids are copied.
CatalogQuoteService::CatalogQuoteService(
    CatalogQuoteRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

// --- catalogue --------------------------------------------------------------------------------

std::vector<ServiceCatalogItemSummary> CatalogQuoteService::list_catalog_items(
    bool include_inactive)
{
    return repository_.list_catalog_items(company_id_, include_inactive);
}

ServiceCatalogItemSummary CatalogQuoteService::create_catalog_item(
    const CreateServiceCatalogItemCommand& command)
{
    CreateServiceCatalogItemCommand normalized = command;
    // Normalised ahead of the shared routine, which only checks the code it is handed and does not
    // write it back.
    normalized.code = common::upper_code(command.code);
    normalize_catalog_fields(normalized, normalized.code);
    return repository_.create_catalog_item(company_id_, user_id_, normalized);
}

ServiceCatalogItemSummary CatalogQuoteService::update_catalog_item(
    const UpdateServiceCatalogItemCommand& command)
{
    UpdateServiceCatalogItemCommand normalized = command;
    // std::nullopt takes the code out of the presence and length checks, so an update is never
    // refused over it.
    normalize_catalog_fields(normalized, std::nullopt);
    return common::found_or(
        repository_.update_catalog_item(company_id_, user_id_, normalized), text(kItemNotFound));
}

ServiceCatalogItemSummary CatalogQuoteService::set_catalog_item_active(
    const QUuid& item_id, bool is_active)
{
    return common::found_or(
        repository_.set_catalog_item_active(company_id_, user_id_, item_id, is_active),
        text(kItemNotFound));
}

// --- quotes -----------------------------------------------------------------------------------

PricedSalesQuote CatalogQuoteService::normalized_quote(const CreateSalesQuoteCommand& command) const
{
    // Filled step by step from the untouched command. The first failing check throws and the
    // half-filled record is dropped, so the order of the steps decides which error a command with
    // several faults reports.
    PricedSalesQuote quote;
    quote.party_id = command.party_id;
    quote.document_no = common::required_text(
        common::upper_code(command.document_no), QString::fromUtf8(kQuoteNoRequiredText));
    check_max_chars(quote.document_no, 50, max_chars_text(QStringLiteral("Teklif numarası"), 50));

    check_date(command.quote_date, QStringLiteral("Teklif tarihi"));
    check_date(command.valid_until, QStringLiteral("Geçerlilik tarihi"));
    // Both dates are known to be real by now, so comparing them is meaningful. Equal dates pass: a
    // quote may be valid for its own day only.
    if (command.valid_until < command.quote_date) {
        throw core::ValidationError("Geçerlilik tarihi teklif tarihinden önce olamaz.");
    }
    quote.quote_date = command.quote_date;
    quote.valid_until = command.valid_until;

    // Without this an empty quote would pass the rest of the checks with totals of zero.
    if (command.lines.empty()) {
        throw core::ValidationError("En az bir hizmet satırı eklenmelidir.");
    }
    quote.currency = common::upper_code(command.currency);
    check_one_of(quote.currency, kCatalogQuoteCurrencies, text(kUnsupportedCurrency));

    quote.lines.reserve(command.lines.size());
    // The lines keep their entered order, and the first one that calculate_line refuses ends the
    // whole quote.
    for (const QuoteLineInput& line : command.lines) {
        quote.lines.push_back(calculate_line(line));
    }

    quote.payment_plan = text_or(command.payment_plan, kDefaultPaymentPlan);
    quote.price_display = common::lower_code(command.price_display);
    if (quote.price_display.isEmpty()) {
        quote.price_display = text(kNetOnly);
    }
    check_one_of(quote.price_display, kPriceDisplays, "Geçersiz fiyat gösterim seçeneği.");
    quote.notes = cleaned(command.notes);
    quote.terms = cleaned(command.terms).value_or(text(DEFAULT_TERMS));

    // The storage sums the header from the lines; each sum must fit its column too.
    Decimal subtotal;
    Decimal grand_total;
    // Both sums add amounts already rounded to 0.01. calculate_line keeps each discount between
    // zero and its list total, and each VAT amount no higher than its gross total, which is why
    // two sums are enough.
    for (const CalculatedQuoteLine& line : quote.lines) {
        subtotal += line.list_total;
        grand_total += line.gross_total;
    }
    // The discount and VAT totals are bounded by these two.
    if (!common::fits_column(subtotal, common::kAmountColumn)
        || !common::fits_column(grand_total, common::kAmountColumn)) {
        // Lines can fit one by one and still fail together: two list totals of 6 x 10^17 make 1.2
        // x 10^18, past the column's bound of 10^18.
        throw core::ValidationError(too_large_text(QStringLiteral("Teklif toplamı")));
    }
    return quote;
}

QString CatalogQuoteService::next_quote_no(std::optional<int> year)
{
    // Zero stands for "no year given". A negative year is not replaced and fails the range check
    // below.
    const int wanted = year && *year != 0 ? *year : QDate::currentDate().year();
    if (wanted < 1 || wanted > 9999) {
        throw core::ValidationError("Yıl 1 ile 9999 arasında olmalıdır.");
    }
    return repository_.next_quote_no(company_id_, wanted);
}

std::vector<SalesQuoteSummary> CatalogQuoteService::list_quotes()
{
    return repository_.list_quotes(company_id_);
}

SalesQuoteSummary CatalogQuoteService::create_quote(const CreateSalesQuoteCommand& command)
{
    return repository_.create_quote(company_id_, user_id_, normalized_quote(command));
}

SalesQuoteSummary CatalogQuoteService::create_quote_revision(
    const QUuid& source_quote_id, const CreateSalesQuoteCommand& command)
{
    // Read before the command is priced, so a missing or unsuitable source is reported ahead of
    // any fault in the new lines. The copy also supplies the number used below.
    const SalesQuoteSummary source = get_quote(source_quote_id).quote;
    // The list names the statuses that allow a revision, so a draft, or a status added later, is
    // refused until it is listed here.
    if (!is_one_of(source.status, { kSent, kExpired, kAccepted, kRejected, kConverted })) {
        throw core::BusinessRuleError(
            "Yeni revizyon yalnızca gönderilmiş veya sonuçlanmış bir tekliften oluşturulabilir.");
    }
    // The command's own number must still pass the presence and length checks, although the
    // source's number then replaces it. That replacement keeps the revisions of a quote under one
    // number.
    PricedSalesQuote quote = normalized_quote(command);
    quote.document_no = source.document_no;
    return repository_.create_quote_revision(company_id_, user_id_, source_quote_id, quote);
}

SalesQuoteDetails CatalogQuoteService::get_quote(const QUuid& quote_id)
{
    return common::found_or(repository_.get_quote(company_id_, quote_id), text(kQuoteNotFound));
}

SalesQuoteDetails CatalogQuoteService::held_quote(const QUuid& quote_id)
{
    // The lock comes before the read. In the other order the status could change between the two,
    // and the caller would decide on stale data.
    repository_.lock_quote(company_id_, quote_id);
    return get_quote(quote_id);
}

SalesQuoteSummary CatalogQuoteService::set_quote_status(const QuoteStatusCommand& command)
{
    // An unknown status is refused before the lock is taken, so it does not hold up other users of
    // the quote.
    const QString status = common::lower_code(command.status);
    check_one_of(status, kQuoteStatuses, "Geçersiz teklif durumu.");
    // Held, so that the status checked is still the status when the change commits.
    repository_.lock_quote(company_id_, command.quote_id);
    // Read only once the lock is held, as in held_quote. A quote that is not found ends here with
    // NotFoundError.
    const QString current = get_quote(command.quote_id).quote.status;
    // From accepted, the allowed targets are accepted and converted; from converted, only
    // converted. Going back from converted to accepted is therefore refused. Other current
    // statuses are not restricted here and may move to any known status.
    const bool locked = is_one_of(current, { kAccepted, kConverted });
    const bool to_converted
        = current == QLatin1String(kAccepted) && status == QLatin1String(kConverted);
    // Repeating the current status is let through and still reaches the repository, so an accepted
    // quote can be accepted again with other approval details.
    if (locked && status != current && !to_converted) {
        throw core::BusinessRuleError(
            "Kabul edilen veya işe dönüştürülen teklif doğrudan değiştirilemez.");
    }
    // The approval fields are checked whatever the target status is, so an overlong approver fails
    // even a change that would not store it. Blank texts become no value and pass.
    const std::optional<QString> channel = cleaned(command.approval_channel);
    const std::optional<QString> approver = cleaned(command.approver_name);
    check_max_chars(channel, 40, max_chars_text(QStringLiteral("Onay kanalı"), 40));
    check_max_chars(approver, 160, max_chars_text(QStringLiteral("Onaylayan"), 160));
    check_date(command.approved_at, QStringLiteral("Onay tarihi"));
    // The quote was found above, but the repository's answer is still optional, so an empty one is
    // turned into the same error.
    return common::found_or(repository_.set_quote_status(company_id_, user_id_, command.quote_id,
                                status, channel, approver, command.approved_at),
        text(kQuoteNotFound));
}

SalesQuoteSummary CatalogQuoteService::set_quote_pdf_path(
    const QUuid& quote_id, const QString& path)
{
    // The limit applies to the trimmed path, which is also what gets stored. No status rule is
    // applied here, so the lock on accepted and converted quotes in set_quote_status does not
    // cover the path.
    const QString trimmed = common::required_text(path, "PDF dosya yolu boş olamaz.");
    check_max_chars(trimmed, 500, max_chars_text(QStringLiteral("PDF dosya yolu"), 500));
    return common::found_or(
        repository_.set_quote_pdf_path(company_id_, user_id_, quote_id, trimmed),
        text(kQuoteNotFound));
}

CompanyQuoteProfile CatalogQuoteService::get_company_quote_profile()
{
    // Returns a plain record, so found_or has no part here: a missing company row is the
    // repository's own error.
    return repository_.get_company_quote_profile(company_id_);
}

} // namespace erp::application::catalog_quotes
