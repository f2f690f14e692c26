// The catalogue and quote callables over the real local adapters and a test database: an item,
// a customer made from the quote side, a quote through its life to a job card, the PDF from
// the page, the integrity texts and the write check. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/catalog_quote_local.h"
#include "presentation/qt/catalog_quotes/quote_page.h"
#include "support/area_fixtures.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
using erp::testing::dec;

// Passes only when the action throws Error, or a type derived from it, with exactly this text. No
// exception is reported as a failure. An exception of another type is not caught here and leaves
// the function, so the test fails through it.
template <typename Error> void expect_error(const std::function<void()>& action, const char* text)
{
    try {
        action();
        ADD_FAILURE() << "no refusal: " << text;
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(text));
    }
}

// Runs the same callables the pages use, but over the local adapters, so what one call writes the
// next one reads back from the database.
class CatalogQuoteLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // The catalogue and quotes write audit rows, which name the acting user.
    void SetUp() override
    {
        LocalRoundTrip::SetUp();
        // The base may have skipped the test, and then the database must not be touched. The flag
        // is static and outlasts the fixture object that gtest makes for each test, so the user is
        // inserted only once.
        if (!IsSkipped() && !user_added_) {
            erp::testing::add_user(*fixture().database, user_, "teklif", "Teklif Hazırlayan");
            user_added_ = true;
        }
    }
    static inline bool user_added_ = false;

    // A quote with one line, priced by the test and not from the item's price range. The number is
    // left empty for the caller to fill in. The VAT rate is a fraction, so 0.2 means 20 percent.
    static cq::CreateSalesQuoteCommand quote_for(
        const QUuid& party, const cq::ServiceCatalogItemSummary& item)
    {
        const QDate today = QDate::currentDate();
        return { .party_id = party,
            .document_no = QString(),
            .quote_date = today,
            .valid_until = today.addDays(7),
            .currency = QStringLiteral("TRY"),
            .payment_plan = QString(),
            .price_display = QStringLiteral("show_discount"),
            .notes = QString(),
            .terms = QString(),
            .lines = { { .service_item_id = item.id,
                .item_code = item.code,
                .description = item.name,
                .quantity = dec("1"),
                .unit = item.unit,
                .list_unit_price = dec("10.125"),
                .discount_percent = dec("0"),
                .discount_amount = dec("0"),
                .vat_rate = dec("0.2") } } };
    }
};

TEST_F(CatalogQuoteLocalTest, AQuoteFromItsCatalogueItemToItsJobCard)
{
    const ServiceCatalogPageCallables catalogue
        = adapters::service_catalog_local_callables(local());
    const QuotePageCallables quotes = adapters::quote_local_callables(local());

    const cq::ServiceCatalogItemSummary item = catalogue.create_item({ .code = " hzm-9901 ",
        .category = "Grafik Tasarım",
        .name = "Kurumsal Kimlik Paketi",
        .min_price = dec("18500"),
        .max_price = dec("25000"),
        .unit = "Paket",
        .currency = "TRY",
        .vat_rate = dec("0.2"),
        .billing_period = "one_time" });
    // The code typed as " hzm-9901 " was trimmed and put in capitals on its way to the database.
    EXPECT_EQ(item.code, "HZM-9901");
    // Reads the services anew on each call, so the same question can be asked before and after the
    // item is switched off.
    const auto offers = [&] {
        const auto services = quotes.list_services();
        return std::any_of(services.begin(), services.end(),
            [&](const cq::ServiceCatalogItemSummary& s) { return s.id == item.id; });
    };
    EXPECT_TRUE(offers());
    // An inactive item is no longer offered to quotes but stays in the catalogue's own list,
    // marked as inactive.
    catalogue.set_active(item.id, false);
    EXPECT_FALSE(offers());
    const auto all = catalogue.list_items();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
        [&](const cq::ServiceCatalogItemSummary& s) { return s.id == item.id && !s.is_active; }));
    // The item holding this code is inactive by now, so codes stay taken even after an item is
    // switched off.
    expect_error<erp::core::BusinessRuleError>(
        [&] {
            catalogue.create_item({ .code = "HZM-9901",
                .category = "Grafik",
                .name = "Kopya",
                .min_price = dec("0"),
                .max_price = dec("0"),
                .unit = "İş",
                .currency = "TRY",
                .vat_rate = dec("0.2"),
                .billing_period = "one_time" });
        },
        "Bu hizmet kodu daha önce kullanılmış.");

    const auto customer = quotes.create_party({ .code = "CR-000001",
        .party_type = "customer",
        .name = "Ağaoğlu Gıda",
        .legal_name = QStringLiteral("Ağaoğlu Gıda Sanayi ve Ticaret A.Ş."),
        .risk_limit = dec("0"),
        .default_currency = "TRY" });
    cq::CreateSalesQuoteCommand command = quote_for(customer.id, item);
    // The same command serves three times below: for the quote, for the refused duplicate and for
    // the revision. Its number therefore has to be set here, before the first use.
    command.document_no = quotes.next_quote_no(QDate::currentDate().year());
    const cq::SalesQuoteSummary created = quotes.create_quote(command);
    EXPECT_EQ(created.status, "draft");
    // The quote carries the customer's legal name, not the shorter name also given above.
    EXPECT_EQ(created.party_name, "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.");
    // What the editor previewed for this line is what is stored.
    EXPECT_EQ(created.grand_total, dec("12.16"));
    expect_error<erp::core::BusinessRuleError>(
        [&] { quotes.create_quote(command); }, "Bu teklif numarası daha önce kullanılmış.");

    // The PDF from the page: the file first, then the path and "prepared".
    QTemporaryDir dir;
    const QString path = dir.filePath("teklif.pdf");
    {
        QuotePage page(quotes);
        erp::testing::settle();
        QTableView* table = page.findChild<QTableView*>(QStringLiteral("dataTable"));
        // One row shows that the refused duplicate left nothing behind.
        ASSERT_EQ(erp::testing::row_count(*table), 1);
        erp::testing::select_row(*table, 0);
        // The file path and the "no" are queued before the press, because the page asks for both
        // while it handles the button.
        boxes.files.push_back(path);
        boxes.answers.push_back(false);
        erp::testing::press(page, "PDF Oluştur");
    }
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    // Read again from the database: making the PDF moved the draft on to "prepared" and stored the
    // path the user chose.
    const cq::SalesQuoteDetails stored = quotes.get_quote(created.id);
    EXPECT_EQ(stored.quote.status, "prepared");
    EXPECT_EQ(stored.quote.pdf_path, path);

    quotes.set_status({ .quote_id = created.id, .status = "sent" });
    // The command still carries the number already in use, which was refused for a new quote. A
    // revision keeps that number on purpose and counts up to 2 instead.
    const cq::SalesQuoteSummary revision = quotes.create_revision(created.id, command);
    EXPECT_EQ(revision.document_no, created.document_no);
    EXPECT_EQ(revision.revision_no, 2);
    // Acceptance records how and when the customer agreed. The approver's name may stay empty.
    quotes.set_status({ .quote_id = revision.id,
        .status = "accepted",
        .approval_channel = QStringLiteral("Telefon"),
        .approver_name = QString(),
        .approved_at = QDateTime::currentDateTimeUtc() });
    const auto job = quotes.convert_to_job(revision.id);
    EXPECT_FALSE(job.job.job_no.isEmpty());
    EXPECT_EQ(quotes.get_quote(revision.id).quote.status, "converted");
    // The first quote and its revision are both kept, so the list holds two entries under one
    // number.
    EXPECT_EQ(quotes.list_quotes().size(), 2u);
}

TEST_F(CatalogQuoteLocalTest, AReadOnlyUserChangesNothing)
{
    // Set before the callables are made, so both sets below belong to a user who may only read.
    read_only_ = true;
    const QuotePageCallables quotes = adapters::quote_local_callables(local());
    EXPECT_NO_THROW(quotes.list_quotes());
    // No quote has this random id, yet the error is about the role: the right to write is checked
    // before the quote is looked for.
    expect_error<erp::core::AuthorizationError>(
        [&] { quotes.set_pdf_path(QUuid::createUuid(), "/tmp/x.pdf"); },
        "Görüntüleyici rolünde bu işlem kullanılamaz.");
    const ServiceCatalogPageCallables catalogue
        = adapters::service_catalog_local_callables(local());
    expect_error<erp::core::AuthorizationError>(
        [&] { catalogue.set_active(QUuid::createUuid(), true); },
        "Görüntüleyici rolünde bu işlem kullanılamaz.");
}

} // namespace
