// An accepted quote becomes a job card, built field by field, and the quote is marked converted,
// both in one unit of work.
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/jobs/quote_conversion.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "job_fixture.h"
#include "support/concurrency.h"

#include <functional>
#include <optional>

namespace {

namespace cq = erp::application::catalog_quotes;
using erp::application::jobs::JobDetails;
using erp::application::jobs::QuoteToJobConverter;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlCatalogQuoteRepository;
using erp::infrastructure::repositories::SqlJobRepository;
using erp::testing::dec;
using erp::testing::refusal_of;
using erp::testing::rule;

// quotes() and convert() each run in a session of their own, so a status read through
// quote_status() comes from a later session than the one that did the work.
class QuoteConversionTest : public erp::testing::JobTestBase {
protected:
    // Both discounts are zero, so a line's net amount is simply quantity times price, with VAT on
    // top at a rate of 0.2.
    static cq::QuoteLineInput line(const char* description, const char* quantity, const char* price,
        std::optional<QString> detail = std::nullopt, std::optional<QUuid> item = std::nullopt)
    {
        return { .service_item_id = item,
            .description = QString::fromUtf8(description),
            .detail = detail,
            .quantity = dec(quantity),
            .unit = QStringLiteral("Adet"),
            .list_unit_price = dec(price),
            .discount_percent = dec("0"),
            .discount_amount = dec("0"),
            .vat_rate = dec("0.2") };
    }

    // The repository and the service exist only while the action runs. An action may return
    // values, but no reference or pointer into the service.
    template <typename Action> static auto quotes(Action&& action)
    {
        return with_session([&](Session& session) {
            SqlCatalogQuoteRepository repository(session);
            cq::CatalogQuoteService service(repository, fixture_->company, user_);
            return action(service);
        });
    }

    // Creates the quote, then moves it on one status at a time, each step in its own session. The
    // summary returned is the one from creation, so its status is not updated by the later steps;
    // tests ask quote_status() instead. The serial gives document numbers such as TEK-2026-0001,
    // padded to four digits.
    static cq::SalesQuoteSummary quote(const QUuid& party, std::vector<cq::QuoteLineInput> lines,
        const char* status, std::optional<QString> notes = std::nullopt)
    {
        const cq::SalesQuoteSummary created = quotes([&](cq::CatalogQuoteService& s) {
            return s.create_quote({ .party_id = party,
                .document_no
                = QStringLiteral("TEK-2026-%1").arg(++quote_serial_, 4, 10, QChar(u'0')),
                .quote_date = QDate(2026, 3, 2),
                .valid_until = QDate(2026, 3, 9),
                .currency = QStringLiteral("TRY"),
                .payment_plan = {},
                .price_display = {},
                .notes = notes,
                .lines = std::move(lines) });
        });
        // Through the statuses a quote takes on its way: sent, then accepted.
        for (const char* step : { "sent", "accepted" }) {
            // A draft stops before the first step, so the quote stays as it was created.
            if (QLatin1String(status) == QLatin1String("draft")) {
                break;
            }
            quotes([&](cq::CatalogQuoteService& s) {
                return s.set_quote_status(
                    { .quote_id = created.id, .status = QString::fromLatin1(step) });
            });
            // Stops once the wanted status is reached: "sent" takes one step, "accepted" takes
            // both.
            if (QLatin1String(step) == QLatin1String(status)) {
                break;
            }
        }
        return created;
    }

    // Both services are built on the same session, which is what puts the new job and the quote's
    // status change into one unit of work. Two sessions here would let one be kept without the
    // other.
    static JobDetails convert(
        const QUuid& quote_id, const std::function<void()>& hold = [] {})
    {
        return with_session([&](Session& session) {
            SqlCatalogQuoteRepository quote_repository(session);
            SqlJobRepository job_repository(session);
            cq::CatalogQuoteService quote_service(quote_repository, fixture_->company, user_);
            erp::application::jobs::JobService job_service(
                job_repository, fixture_->company, user_);
            QuoteToJobConverter converter(quote_service, job_service);
            // A fixed day makes the job's dates predictable. It is one day past the quotes'
            // valid_until of 9 March, and the conversion is still expected to succeed.
            converter.today = [] { return QDate(2026, 3, 10); };
            JobDetails job = converter.convert(quote_id);
            // Runs after the conversion has written its rows but before the session ends, so a
            // second session can be made to meet the unfinished work.
            hold();
            return job;
        });
    }

    static QString quote_status(const QUuid& id)
    {
        return quotes([&](cq::CatalogQuoteService& s) { return s.get_quote(id).quote.status; });
    }

    // Shared by the tests of the suite and never reset, so no two quotes get the same document
    // number.
    static inline int quote_serial_ = 0;
};

TEST_F(QuoteConversionTest, AnAcceptedQuoteBecomesAnApprovedJob)
{
    const QUuid party = new_party();
    // Two of the three lines carry the same description and only the first has a detail, so
    // merging, repetition and the detail's layout show up in one job.
    const cq::SalesQuoteSummary accepted = quote(party,
        { line("Logo", "2", "300", QStringLiteral("Üç öneri")), line("Afiş", "2.5", "100"),
            line("Logo", "1", "50") },
        "accepted", QStringLiteral("Acil"));
    const JobDetails job = convert(accepted.id);
    EXPECT_EQ(job.job.job_no, "IS-2026-0001");
    EXPECT_EQ(job.job.status, "approved");
    EXPECT_EQ(job.job.priority, "normal");
    // Each description is named once, in order of first appearance: the third line's second "Logo"
    // adds nothing.
    EXPECT_EQ(job.job.service_name, "Logo + Afiş");
    // With several lines no single description fits, so the title is made of the party and the
    // document number.
    EXPECT_EQ(job.job.title, accepted.party_name + " · " + accepted.document_no);
    // Unlike the service name, the description keeps each line, repeats included. Quantities have
    // four decimals, and a detail follows its line on an indented row.
    EXPECT_EQ(job.description,
        QStringLiteral(
            "• 2.0000 Adet · Logo\n  Üç öneri\n• 2.5000 Adet · Afiş\n• 1.0000 Adet · Logo"));
    // The reference to the quote and its revision comes first, then the quote's own notes on a new
    // line.
    EXPECT_EQ(job.notes,
        accepted.document_no + " · Revizyon 1 kabul edilen tekliften oluşturuldu.\nAcil");
    EXPECT_EQ(job.job.start_date, QDate(2026, 3, 10));
    // Seven days after the start date.
    EXPECT_EQ(job.job.due_date, QDate(2026, 3, 17));
    // 2 × 300 + 2.5 × 100 + 1 × 50 = 900. With VAT at 0.2 it would be 1080, so a gross amount
    // fails here.
    EXPECT_EQ(job.job.sale_amount, dec("900.00")); // net of VAT
    EXPECT_EQ(job.job.regular_amount, dec("900.00"));
    EXPECT_EQ(quote_status(accepted.id), "converted");
    // The second conversion of the same quote is refused.
    EXPECT_EQ(refusal_of([&] { convert(accepted.id); }),
        rule("Yalnızca kabul edilmiş teklifler iş kartına dönüştürülebilir."));
}

TEST_F(QuoteConversionTest, OneLineGivesItsDescriptionAsTitleAndOnlyTheQuoteNote)
{
    const cq::SalesQuoteSummary accepted
        = quote(new_party(), { line("Web Sitesi", "1", "750") }, "accepted");
    const JobDetails job = convert(accepted.id);
    // A single line lends its description to the title, in place of the party and document number
    // used for several lines.
    EXPECT_EQ(job.job.title, "Web Sitesi");
    EXPECT_EQ(
        job.notes, accepted.document_no + " · Revizyon 1 kabul edilen tekliften oluşturuldu.");
    // A quote that was sent but not accepted gets the same refusal as one already converted: only
    // the accepted status lets a conversion through.
    const cq::SalesQuoteSummary sent = quote(new_party(), { line("X", "1", "1") }, "sent");
    EXPECT_EQ(refusal_of([&] { convert(sent.id); }),
        rule("Yalnızca kabul edilmiş teklifler iş kartına dönüştürülebilir."));
}

TEST_F(QuoteConversionTest, AFailureAfterTheJobWasWrittenLeavesNeither)
{
    // The line is tied to a catalogue item, so the job has a link to check when it is made.
    const QUuid item = new_service_item();
    const cq::SalesQuoteSummary accepted
        = quote(new_party(), { line("Bakım", "1", "100", std::nullopt, item) }, "accepted");
    // The catalogue service is removed after the quote: the job's link check fails.
    with_session([&](Session& session) {
        return session.exec(
            "UPDATE service_catalog_items SET is_deleted = true WHERE id = $1", { item });
    });
    // The baseline for both halves of the test: neither failed conversion may add a job, so the
    // same count is expected twice.
    const auto jobs_before = act([](auto& s) { return s.list_jobs(); }).size();
    EXPECT_EQ(refusal_of([&] { convert(accepted.id); }), rule("Hizmet kaydı bulunamadı."));
    EXPECT_EQ(act([](auto& s) { return s.list_jobs(); }).size(), jobs_before);
    // The quote is still accepted, not stuck between the two statuses.
    EXPECT_EQ(quote_status(accepted.id), "accepted");

    // The status change fails after the job was written (a trigger refuses it): nothing stays.
    const cq::SalesQuoteSummary other
        = quote(new_party(), { line("Baskı", "1", "100") }, "accepted");
    with_session([&](Session& session) {
        // The trigger refuses only the change to 'converted'. For other updates it returns NEW,
        // which lets the row through; a BEFORE row trigger that returned null would silently skip
        // the update.
        session.exec("CREATE FUNCTION refuse_conversion() RETURNS trigger LANGUAGE plpgsql AS $$"
                     " BEGIN IF NEW.status = 'converted' THEN RAISE EXCEPTION 'no'; END IF;"
                     " RETURN NEW; END $$");
        session.exec("CREATE TRIGGER refuse_conversion BEFORE UPDATE ON sales_quotes"
                     " FOR EACH ROW EXECUTE FUNCTION refuse_conversion()");
        return 0;
    });
    // The error is raised by the database and is not one of the application's refusals, so only
    // the fact of a throw is checked.
    EXPECT_ANY_THROW(convert(other.id));
    EXPECT_EQ(act([](auto& s) { return s.list_jobs(); }).size(), jobs_before);
    EXPECT_EQ(quote_status(other.id), "accepted");
}

} // namespace

namespace {

// Two desktops converting one accepted quote: the second waits for the first, then finds the
// quote converted. One job and one sale debit.
TEST_F(QuoteConversionTest, TwoDesktopsConvertingOneQuoteMakeOneJob)
{
    // A party made for this test alone lets the counts below select by party_id and see no rows of
    // other tests.
    const QUuid party = new_party();
    const cq::SalesQuoteSummary accepted = quote(party, { line("Logo", "1", "500") }, "accepted");
    // Stays empty if the second conversion never runs, and an empty optional does not equal the
    // expected refusal.
    std::optional<erp::testing::Refusal> second;
    // The first conversion takes the hold into convert(), which calls it with the job written and
    // the session still open. The second is an ordinary conversion whose refusal is kept for the
    // check below.
    erp::testing::overlapped([&](const std::function<void()>& hold) { convert(accepted.id, hold); },
        [&] { second = refusal_of([&] { convert(accepted.id); }); });
    EXPECT_EQ(second, rule("Yalnızca kabul edilmiş teklifler iş kartına dönüştürülebilir."));
    // The rows are counted as well, because a refusal alone would not prove that the second
    // attempt left nothing behind.
    const long long jobs_made = with_session([&](Session& session) {
        return session.exec_scalar<long long>(
            "SELECT count(*) FROM job_cards WHERE party_id = $1 AND NOT is_deleted", { party });
    });
    const long long debits = with_session([&](Session& session) {
        return session.exec_scalar<long long>("SELECT count(*) FROM party_transactions"
                                              " WHERE party_id = $1 AND NOT is_deleted",
            { party });
    });
    EXPECT_EQ(jobs_made, 1);
    EXPECT_EQ(debits, 1);
    EXPECT_EQ(quote_status(accepted.id), QStringLiteral("converted"));
}

} // namespace
