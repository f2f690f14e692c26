/*
 * Builds a job card from an accepted quote, then moves the quote on to converted. The quote is
 * fetched under a hold, and its status and line count are checked before any text is derived from
 * it. Title, service name, scope and notes come from the quote and its lines, and one create_job
 * call carries them with the quote's net total. The quote's status changes last, so a refusal by
 * create_job leaves it untouched.
 */
#include "application/jobs/quote_conversion.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QStringList>

namespace erp::application::jobs {

namespace {

constexpr qsizetype kTextLimit = 255; // title and service name columns

// Joins the distinct descriptions in order of first appearance, so lines A, B, A give "A + B". The
// comparison is exact: a difference in case or spacing counts as another service.
QString service_name_of(const std::vector<catalog_quotes::SalesQuoteLineSummary>& lines)
{
    QStringList names;
    for (const auto& line : lines) {
        if (!names.contains(line.description)) {
            names.append(line.description);
        }
    }
    return common::first_characters(names.join(QStringLiteral(" + ")), kTextLimit);
}

// Unlike service_name_of, keeps repeated descriptions, since each line has its own quantity and
// unit. A non-empty detail goes on an indented line under its entry.
QString scope_of(const std::vector<catalog_quotes::SalesQuoteLineSummary>& lines)
{
    QStringList entries;
    for (const auto& line : lines) {
        QString entry = QStringLiteral("• ") + line.quantity.quantize(4).to_string()
            + QLatin1Char(' ') + line.unit + QStringLiteral(" · ") + line.description;
        if (line.detail && !line.detail->isEmpty()) {
            entry += QStringLiteral("\n  ") + *line.detail;
        }
        entries.append(entry);
    }
    return entries.join(QLatin1Char('\n'));
}

} // namespace

QuoteToJobConverter::QuoteToJobConverter(
    catalog_quotes::CatalogQuoteService& quote_service, JobService& job_service)
    : quote_service_(quote_service)
    , job_service_(job_service)
{
}

JobDetails QuoteToJobConverter::convert(const QUuid& quote_id)
{
    // Held before its status is read: a second conversion of the same quote waits, then finds
    // it converted.
    const catalog_quotes::SalesQuoteDetails details = quote_service_.held_quote(quote_id);
    const catalog_quotes::SalesQuoteSummary& quote = details.quote;
    if (quote.status != QLatin1String(catalog_quotes::kAccepted)) {
        throw core::BusinessRuleError(
            "Yalnızca kabul edilmiş teklifler iş kartına dönüştürülebilir.");
    }
    // The front() calls below need at least one line.
    if (details.lines.empty()) {
        throw core::BusinessRuleError("Teklifte iş kartına aktarılacak hizmet bulunamadı.");
    }
    const QString title = details.lines.size() == 1
        ? details.lines.front().description
        : quote.party_name + QStringLiteral(" · ") + quote.document_no;
    QString notes = quote.document_no + QStringLiteral(" · Revizyon ")
        + QString::number(quote.revision_no)
        + QStringLiteral(" kabul edilen tekliften oluşturuldu.");
    if (quote.notes && !quote.notes->isEmpty()) {
        notes += QLatin1Char('\n') + *quote.notes;
    }
    // Read once so the job number's year, the start and the due date agree even if midnight passes
    // meanwhile. A start of 28 December is due on 4 January, with the number still taken from the
    // old year.
    const QDate start = today();
    const core::Decimal net_total = quote.net_total();
    // The card has room for one service item, so the first line supplies it while the name and
    // scope cover all lines. The net total serves as both sale and regular amount, and nothing
    // counts as collected or spent yet.
    JobDetails job = job_service_.create_job(CreateJobCommand {
        .party_id = quote.party_id,
        .responsible_employee_id = std::nullopt,
        .service_item_id = details.lines.front().service_item_id,
        .job_no = job_service_.next_job_no(start.year()),
        .title = common::first_characters(title, kTextLimit),
        .service_name = service_name_of(details.lines),
        .description = scope_of(details.lines),
        .priority = QStringLiteral("normal"),
        .status = QString::fromLatin1(kStatusApproved),
        .start_date = start,
        .due_date = start.addDays(7),
        .currency = quote.currency,
        .sale_amount = net_total,
        .collected_amount = common::money(0),
        .expense_amount = common::money(0),
        .notes = notes,
        .billing_cycle = QString::fromLatin1(kBillingOneTime),
        .regular_amount = net_total,
    });
    quote_service_.set_quote_status(catalog_quotes::QuoteStatusCommand {
        .quote_id = quote.id, .status = QString::fromLatin1(catalog_quotes::kConverted) });
    return job;
}

} // namespace erp::application::jobs
