// Service catalogue and sales quotes: line pricing half up in its order, the rules and their
// texts, numbering and revisions (also from two desktops at once), approval, and the audit rows.
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/catalog_quotes/quote_pricing.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/catalog_quotes.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using erp::application::catalog_quotes::CalculatedQuoteLine;
using erp::application::catalog_quotes::CatalogQuoteService;
using erp::application::catalog_quotes::CompanyQuoteProfile;
using erp::application::catalog_quotes::CreateSalesQuoteCommand;
using erp::application::catalog_quotes::CreateServiceCatalogItemCommand;
using erp::application::catalog_quotes::DEFAULT_TERMS;
using erp::application::catalog_quotes::QuoteLineInput;
using erp::application::catalog_quotes::QuoteStatusCommand;
using erp::application::catalog_quotes::SalesQuoteDetails;
using erp::application::catalog_quotes::SalesQuoteSummary;
using erp::application::catalog_quotes::ServiceCatalogItemSummary;
using erp::application::catalog_quotes::UpdateServiceCatalogItemCommand;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlCatalogQuoteRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
namespace database = erp::infrastructure::database;
namespace models = erp::infrastructure::database::models;

// Takes decimals as text so that values such as 0.005 enter the pricing exactly. The parameters
// run quantity, list price, percent, explicit discount, VAT rate. An explicit discount of "0"
// leaves the percent in charge, and the VAT rate is a fraction: "0.2" means 20 %.
QuoteLineInput line(const char* quantity, const char* price, const char* percent = "0",
    const char* explicit_discount = "0", const char* vat = "0.2")
{
    // The description is filled in because pricing refuses a blank one; a test that wants that
    // refusal blanks it itself.
    return QuoteLineInput { .description = QStringLiteral("Sosyal medya yönetimi"),
        .quantity = dec(quantity),
        .unit = QStringLiteral("Ay"),
        .list_unit_price = dec(price),
        .discount_percent = dec(percent),
        .discount_amount = dec(explicit_discount),
        .vat_rate = dec(vat) };
}

// Calls the pricing function directly, with no service, session or company. The quote tests use it
// too, to work out what a stored line should hold.
CalculatedQuoteLine priced(const QuoteLineInput& input)
{
    return erp::application::catalog_quotes::calculate_line(input);
}

// Leaves unit and billing period empty and writes the currency as " try ", so that a creation
// through this command also passes through the defaults and the clean-up: the stored item reads
// "İş", "one_time" and "TRY".
CreateServiceCatalogItemCommand item_command(
    const char* code, const char* category = "Sosyal Medya", const char* name = "Aylık Yönetim")
{
    return CreateServiceCatalogItemCommand { .code = QString::fromUtf8(code),
        .category = QString::fromUtf8(category),
        .name = QString::fromUtf8(name),
        .min_price = dec("1000"),
        .max_price = dec("2500"),
        .unit = {},
        .currency = QStringLiteral(" try "),
        .vat_rate = dec("0.2"),
        .billing_period = {} };
}

// Rows made in one test stay in the tables for the next, as the shared account does. Tests
// therefore use document numbers and codes of their own, and filter lists instead of checking
// their whole size. Calls to act without a company run for fixture_->company; a second argument
// switches to another one.
class CatalogQuoteTest
    : public erp::testing::AreaTest<SqlCatalogQuoteRepository, CatalogQuoteService> {
protected:
    // This static function hides the base class's one, so the base set-up has to be called by
    // name. It must come first because new_party reads fixture_ and user_.
    static void SetUpTestSuite()
    {
        AreaTest::SetUpTestSuite();
        // Short and legal name differ on purpose: the quote test expects the legal one in the
        // quote's party_name.
        party_ = new_party(fixture_->company, "C-1", "Kısa Ad", "Uzun Ticari Unvan A.Ş.");
    }

    // Inserts the account straight through the model, past the services, and returns its id. The
    // company is a parameter so that tests can make accounts a quote of the default company must
    // not find. Without a legal name the column is written as NULL.
    static QUuid new_party(const QUuid& company, const char* code, const char* name,
        std::optional<const char*> legal_name = std::nullopt)
    {
        return with_session([&](Session& session) {
            return database::Base<models::PartyModel>::insert(session,
                { { "company_id", company }, { "code", code }, { "party_type", "customer" },
                    { "name", QString::fromUtf8(name) },
                    { "legal_name",
                        legal_name ? std::optional<QString>(QString::fromUtf8(*legal_name))
                                   : std::nullopt },
                    { "phone", "0212 000 00 00" } },
                user_);
        });
    }

    // The default command is valid as it stands, so a test changes just the part it is about. Its
    // single line gives 3 x 100 = 300.00, less 10 % = 270.00, plus 20 % VAT = 324.00, the total
    // that later tests expect. The default party_ is read at each call, after the suite set-up has
    // filled it.
    static CreateSalesQuoteCommand command(const QString& number,
        std::vector<QuoteLineInput> lines = { line("3", "100", "10") }, const QUuid& party = party_)
    {
        return CreateSalesQuoteCommand { .party_id = party,
            .document_no = number,
            .quote_date = QDate(2026, 3, 2),
            .valid_until = QDate(2026, 3, 9),
            .currency = QStringLiteral("TRY"),
            .payment_plan = {},
            .price_display = {},
            .lines = std::move(lines) };
    }

    // Creates and then changes the status in two separate acts, so a status given here costs a
    // second audit row. With no status the quote stays a draft with its creation row alone.
    static SalesQuoteSummary new_quote(const QString& number, const char* status = nullptr)
    {
        SalesQuoteSummary quote = act(
            [&](CatalogQuoteService& service) { return service.create_quote(command(number)); });
        if (status != nullptr) {
            // The returned summary is replaced by the one from the status change, so the caller
            // sees the new status and not "draft".
            quote = set_status(quote.id, status);
        }
        return quote;
    }

    // Sends the status without approval channel, approver or time. Tests about approval build the
    // full command themselves.
    static SalesQuoteSummary set_status(const QUuid& quote, const char* status)
    {
        return act([&](CatalogQuoteService& service) {
            return service.set_quote_status(
                { .quote_id = quote, .status = QString::fromUtf8(status) });
        });
    }

    // The content differs from that of new_quote: 1 x 50 plus 20 % VAT is 60.00 against 324.00,
    // which tells a revision from its source. The number "X" is a throwaway, since a revision
    // keeps its source's number.
    static SalesQuoteSummary revise(
        const QUuid& source, const QString& number = QStringLiteral("X"))
    {
        return act([&](CatalogQuoteService& service) {
            return service.create_quote_revision(source, command(number, { line("1", "50") }));
        });
    }

    // Reads the table past the service and without filtering on deletion. It serves for columns
    // such as parent_quote_id and locked_at, and for checking what was really stored after a
    // refusal.
    static SqlRow quote_row(const QUuid& quote)
    {
        return with_session([&](Session& session) {
            return session.exec_one("SELECT * FROM sales_quotes WHERE id = $1", { quote });
        });
    }

    // Counts over whole tables are compared before and after a step; their absolute value depends
    // on which tests ran earlier.
    static long long count(const char* sql, const database::SqlParams& params = {})
    {
        return with_session(
            [&](Session& session) { return session.exec_scalar<long long>(sql, params); });
    }

    // The audit rows of one entity, oldest first.
    static std::vector<SqlRow> audit_rows(const QUuid& entity)
    {
        // The entity id is matched as text without braces, the form in which it is stored. The
        // JSON columns are cast to text so that json() can parse them, and the id settles the
        // order of rows with the same timestamp.
        return with_session([&](Session& session) {
            std::vector<SqlRow> rows;
            for (const SqlRow& row : session.exec(
                     "SELECT company_id, user_id, action, entity_type, before_data::text AS before,"
                     " after_data::text AS after, ip_address, correlation_id, created_at"
                     " FROM audit_logs WHERE entity_id = $1 ORDER BY created_at, id",
                     { entity.toString(QUuid::WithoutBraces) })) {
                rows.push_back(row);
            }
            return rows;
        });
    }

    // A NULL column gives an empty object, the same as a stored {}. Tests that expect NULL
    // therefore ask is_null instead of comparing objects.
    static QJsonObject json(const SqlRow& row, const char* column)
    {
        const std::optional<QString> text = row.get<std::optional<QString>>(column);
        return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject {};
    }

    // The one customer account shared by the suite. Do not remove it in a test: creating a quote
    // for a removed account is refused, so later tests would fail. Tests about removal make their
    // own account.
    static inline QUuid party_;
};

// --- line pricing -----------------------------------------------------------------------------

struct PricingCase {
    // Printed when the case fails, since the cases share one assertion.
    const char* name;
    QuoteLineInput input;
    // quantity, list unit price, percent, discount, net unit price, vat rate, list, net, vat, gross
    std::vector<std::string> expected;
};

// Pins the order of rounding. Quantity goes to four decimals and price to two, their product to
// two; then the discount is taken, the net total divided by the quantity to four decimals, and VAT
// rounded on the net total. Gross is net plus VAT. Rounding at another step changes cents in
// several of the cases.
TEST_F(CatalogQuoteTest, LinesArePricedHalfUpInTheirOrder)
{
    // Some traces. Explicit amount: 300.00 - 25.00 = 275.00, and 275 / 3 = 91.6667, while the
    // unused 10 % is still reported. Quantity: 0.00005 becomes 0.0001, times 100 is 0.01. Net unit
    // price: 8 x 0.01 - 0.07 = 0.01, and 0.01 / 8 = 0.00125 becomes 0.0013. VAT: 0.25 x 0.1 =
    // 0.025 becomes 0.03. An explicit 0.005 rounds to 0.01 and wins; 0.004 rounds to 0.00, so the
    // percent applies.
    const std::vector<PricingCase> cases {
        { "percent discount", line("3", "100", "10"),
            { "3.0000", "100.00", "10.0000", "30.00", "90.0000", "0.2000", "300.00", "270.00",
                "54.00", "324.00" } },
        { "explicit amount wins, percent kept", line("3", "100", "10", "25"),
            { "3.0000", "100.00", "10.0000", "25.00", "91.6667", "0.2000", "300.00", "275.00",
                "55.00", "330.00" } },
        { "negative explicit amount ignored", line("3", "100", "10", "-5"),
            { "3.0000", "100.00", "10.0000", "30.00", "90.0000", "0.2000", "300.00", "270.00",
                "54.00", "324.00" } },
        { "discount equal to the list total", line("3", "100", "0", "300"),
            { "3.0000", "100.00", "0.0000", "300.00", "0.0000", "0.2000", "300.00", "0.00", "0.00",
                "0.00" } },
        { "unit price half up", line("1", "0.005", "0", "0", "0"),
            { "1.0000", "0.01", "0.0000", "0.00", "0.0100", "0.0000", "0.01", "0.01", "0.00",
                "0.01" } },
        { "quantity half up", line("0.00005", "100", "0", "0", "0"),
            { "0.0001", "100.00", "0.0000", "0.00", "100.0000", "0.0000", "0.01", "0.01", "0.00",
                "0.01" } },
        { "list total half up", line("0.5", "0.05", "0", "0", "0"),
            { "0.5000", "0.05", "0.0000", "0.00", "0.0600", "0.0000", "0.03", "0.03", "0.00",
                "0.03" } },
        // 50 % of the rounded list total 0.03 is 0.015 -> 0.02; of the raw 0.025 it would be 0.01.
        { "percent of the rounded list total", line("0.5", "0.05", "50", "0", "0.2"),
            { "0.5000", "0.05", "50.0000", "0.02", "0.0200", "0.2000", "0.03", "0.01", "0.00",
                "0.01" } },
        { "vat half up", line("1", "0.25", "0", "0", "0.1"),
            { "1.0000", "0.25", "0.0000", "0.00", "0.2500", "0.1000", "0.25", "0.25", "0.03",
                "0.28" } },
        { "net unit price half up", line("8", "0.01", "0", "0.07", "0"),
            { "8.0000", "0.01", "0.0000", "0.07", "0.0013", "0.0000", "0.08", "0.01", "0.00",
                "0.01" } },
        { "explicit amount half up", line("1", "10", "10", "0.005", "0"),
            { "1.0000", "10.00", "10.0000", "0.01", "9.9900", "0.0000", "10.00", "9.99", "0.00",
                "9.99" } },
        { "explicit amount rounding to zero is ignored", line("1", "10", "10", "0.004", "0"),
            { "1.0000", "10.00", "10.0000", "1.00", "9.0000", "0.0000", "10.00", "9.00", "0.00",
                "9.00" } },
        { "vat rate as a fraction", line("1", "100", "0", "0", "0.18"),
            { "1.0000", "100.00", "0.0000", "0.00", "100.0000", "0.1800", "100.00", "100.00",
                "18.00", "118.00" } },
    };
    for (const PricingCase& c : cases) {
        const CalculatedQuoteLine result = priced(c.input);
        // Compared as text, so the number of decimals counts as well as the value. The order has
        // to match the one given above PricingCase::expected.
        const std::vector<std::string> got { result.quantity.to_std_string(),
            result.list_unit_price.to_std_string(), result.discount_percent.to_std_string(),
            result.discount_amount.to_std_string(), result.net_unit_price.to_std_string(),
            result.vat_rate.to_std_string(), result.list_total.to_std_string(),
            result.net_total.to_std_string(), result.vat_amount.to_std_string(),
            result.gross_total.to_std_string() };
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Text fields lose their outer spaces. A blank optional field ends up absent, not as an empty
// string, while a blank unit gets the default "İş".
TEST_F(CatalogQuoteTest, LineTextsAreCleanedAndTheUnitDefaults)
{
    // No catalogue item has this id. Pricing hands it through without a lookup; whether the item
    // belongs to the company is decided when the quote is created.
    const QUuid item = QUuid::createUuid();
    QuoteLineInput input = line("1", "10");
    input.service_item_id = item;
    input.item_code = QStringLiteral("  SM-01 ");
    input.description = QStringLiteral("  Logo tasarımı ");
    input.detail = QStringLiteral("   ");
    input.unit = QStringLiteral("  ");
    const CalculatedQuoteLine result = priced(input);
    EXPECT_EQ(result.service_item_id, item);
    EXPECT_EQ(result.item_code, QStringLiteral("SM-01"));
    EXPECT_EQ(result.description, QStringLiteral("Logo tasarımı"));
    EXPECT_EQ(result.detail, std::nullopt);
    EXPECT_EQ(result.unit, QStringLiteral("İş"));
}

// The first failing check decides the message. Rows with two faults pin the order: change the
// order of checks in the pricing and these rows fail, though the line is still refused.
TEST_F(CatalogQuoteTest, LinesAreRefusedAtTheirFirstFailingStep)
{
    // Takes the line by value, so the change works on a copy and a case can describe its one
    // deviation in place.
    const auto with = [](QuoteLineInput input, auto change) {
        change(input);
        return input;
    };
    // Quantity is tested after rounding: 0.00004 becomes 0.0000 and counts as zero. In the line
    // total case both factors of 1e15 pass their own limit and just the product is too large. The
    // discount may equal the list total but not exceed it: 300.00 passes in the pricing test,
    // 300.01 is refused here.
    const struct {
        const char* name;
        QuoteLineInput input;
        // Holds kind and text together, so a right message raised as the wrong kind of refusal
        // fails too.
        Refusal refusal;
    } cases[] = {
        // A blank description comes before a zero quantity.
        { "blank description",
            with(line("0", "100"), [](QuoteLineInput& l) { l.description = QStringLiteral("  "); }),
            validation("Hizmet açıklaması zorunludur.") },
        { "description too long",
            with(line("1", "1"), [](QuoteLineInput& l) { l.description = QString(501, u'a'); }),
            validation("Hizmet açıklaması en fazla 500 karakter olabilir.") },
        { "NUL in description",
            with(line("1", "1"),
                [](QuoteLineInput& l) { l.description = QString::fromUtf16(u"a\u0000b", 3); }),
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { "zero quantity", line("0", "100"), validation("Miktar sıfırdan büyük olmalıdır.") },
        { "quantity rounding to zero", line("0.00004", "100"),
            validation("Miktar sıfırdan büyük olmalıdır.") },
        { "huge quantity", line("1e16", "1"),
            validation("Miktar izin verilen en büyük değeri aşıyor.") },
        { "negative price", line("1", "-0.01"), validation("Liste fiyatı negatif olamaz.") },
        { "price beyond its column", line("1", "1e16"),
            validation("Liste fiyatı izin verilen en büyük değeri aşıyor.") },
        { "percent above 100", line("1", "100", "100.0001"),
            validation("İndirim oranı 0 ile 100 arasında olmalıdır.") },
        { "negative percent", line("1", "100", "-1"),
            validation("İndirim oranı 0 ile 100 arasında olmalıdır.") },
        { "line total beyond its column", line("1e15", "1e15"),
            validation("Satır toplamı izin verilen en büyük değeri aşıyor.") },
        // The discount check comes before the VAT rate's.
        { "discount one cent above the list total", line("3", "100", "0", "300.01", "18"),
            validation("İndirim tutarı satır toplamını aşamaz.") },
        { "vat as a percentage", line("1", "100", "0", "0", "18"),
            validation("KDV oranı 0 ile 1 arasında olmalıdır.") },
        { "negative vat", line("1", "100", "0", "0", "-0.1"),
            validation("KDV oranı 0 ile 1 arasında olmalıdır.") },
        { "item code too long",
            with(line("1", "1"), [](QuoteLineInput& l) { l.item_code = QString(61, u'K'); }),
            validation("Hizmet kodu en fazla 60 karakter olabilir.") },
        { "unit too long",
            with(line("1", "1"), [](QuoteLineInput& l) { l.unit = QString(41, u'b'); }),
            validation("Birim en fazla 40 karakter olabilir.") },
    };
    for (const auto& c : cases) {
        // refusal_of turns the refusal into a value and gives nullopt when nothing is refused, so
        // a line that prices without complaint fails the comparison as well.
        EXPECT_EQ(refusal_of([&] { priced(c.input); }), c.refusal) << c.name;
    }
}

// --- quotes -----------------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, QuoteIsNormalisedStoredAsDraftRevisionOneAndSummed)
{
    // The number has outer spaces and small letters to show that it is trimmed and put in
    // capitals. The second line has its own VAT rate, so the VAT total has to be summed line by
    // line and cannot be derived from the subtotal.
    CreateSalesQuoteCommand input = command(QStringLiteral("  tek-2026-0100 "),
        { line("3", "100", "10"), line("1", "0.25", "0", "0", "0.1") });
    input.valid_until = input.quote_date; // the same day is allowed
    // A blank payment plan falls back to the standard text, whereas the blank notes below become
    // absent.
    input.payment_plan = QStringLiteral("   ");
    // Spaces and capitals are accepted here; the stored value is the trimmed lower-case form.
    input.price_display = QStringLiteral(" SHOW_DISCOUNT ");
    input.notes = QStringLiteral("  ");
    input.lines[1].detail = QStringLiteral("Ayrıntı");
    const SalesQuoteSummary quote
        = act([&](CatalogQuoteService& service) { return service.create_quote(input); });

    EXPECT_EQ(quote.document_no, QStringLiteral("TEK-2026-0100"));
    EXPECT_EQ(quote.revision_no, 1);
    EXPECT_EQ(quote.status, QStringLiteral("draft"));
    EXPECT_EQ(quote.payment_plan, QStringLiteral("%50 peşin, %50 teslimde"));
    EXPECT_EQ(quote.price_display, QStringLiteral("show_discount"));
    EXPECT_EQ(quote.notes, std::nullopt);
    // The command sets no terms, so the standard ones are copied into the quote.
    EXPECT_EQ(quote.terms, QString::fromUtf8(DEFAULT_TERMS));
    // Guards the line breaks of the standard terms: seven lines when split at the newline.
    EXPECT_EQ(quote.terms->split(u'\n').size(), 7);
    EXPECT_EQ(quote.party_code, QStringLiteral("C-1"));
    // The legal name takes precedence over the short name. An account without a legal name shows
    // its short one, as the test with the removed account expects.
    EXPECT_EQ(quote.party_name, QStringLiteral("Uzun Ticari Unvan A.Ş."));
    EXPECT_EQ(quote.party_phone, QStringLiteral("0212 000 00 00"));
    EXPECT_EQ(quote.party_address, std::nullopt);
    // Subtotal is the sum before discount: 300.00 + 0.25. VAT is 54.00 + 0.03, each line already
    // rounded, and the grand total 324.00 + 0.28. The net total is 300.25 - 30.00 = 270.25.
    EXPECT_EQ(quote.subtotal.to_std_string(), "300.25");
    EXPECT_EQ(quote.discount_total.to_std_string(), "30.00");
    EXPECT_EQ(quote.vat_total.to_std_string(), "54.03");
    EXPECT_EQ(quote.grand_total.to_std_string(), "324.28");
    EXPECT_EQ(quote.net_total().to_std_string(), "270.25");
    EXPECT_EQ(quote.approved_at, std::nullopt);
    // A first quote has no parent. Revisions carry the first quote's id in this column.
    EXPECT_TRUE(quote_row(quote.id).is_null("parent_quote_id"));

    // Read again in an act of its own, so the comparison is with what the tables hold and not with
    // values left over from the creation.
    const SalesQuoteDetails details
        = act([&](CatalogQuoteService& service) { return service.get_quote(quote.id); });
    EXPECT_EQ(details.quote, quote);
    // Has to stop the test on failure, because lines[1] is read further down and input.lines is
    // indexed alongside the stored lines.
    ASSERT_EQ(details.lines.size(), 2u);
    for (std::size_t i = 0; i < details.lines.size(); ++i) {
        const auto& stored = details.lines[i];
        // Expected values come from the pricing function rather than from literals; the pricing
        // test covers the numbers, so this loop is about storing and reading without loss.
        const CalculatedQuoteLine expected = priced(input.lines[i]);
        // Line numbers start at 1 and follow the order in the command.
        EXPECT_EQ(stored.line_no, static_cast<int>(i) + 1);
        // Moves the stored fields into the type that pricing returns, so that one comparison
        // covers them. The values are matched by position: a change to the member order of
        // CalculatedQuoteLine has to be repeated here.
        const CalculatedQuoteLine read { stored.service_item_id, stored.item_code,
            stored.description, stored.detail, stored.quantity, stored.unit, stored.list_unit_price,
            stored.discount_percent, stored.discount_amount, stored.net_unit_price, stored.vat_rate,
            stored.list_total, stored.net_total, stored.vat_amount, stored.gross_total };
        EXPECT_EQ(read, expected);
        // The text form also pins the decimals of the price as it comes back from the table.
        EXPECT_EQ(read.list_unit_price.to_std_string(), expected.list_unit_price.to_std_string());
    }
    EXPECT_EQ(details.lines[1].detail, QStringLiteral("Ayrıntı"));
}

// Covers refusals of the command itself and those that need a look into the database, then checks
// that none of them left a quote or an audit row.
TEST_F(CatalogQuoteTest, QuoteRefusalsComeInOrderAndWriteNothing)
{
    const auto with = [](CreateSalesQuoteCommand input, auto change) {
        change(input);
        return input;
    };
    const QUuid other_party = new_party(fixture_->other_company, "O-1", "Başka Şirketin Carisi");
    // Removed by soft delete: the row stays in the table, yet a new quote must treat the account
    // as not found.
    const QUuid removed_party = new_party(fixture_->company, "C-DEL", "Silinen Cari");
    with_session([&](Session& session) {
        return database::Base<models::PartyModel>::soft_delete(session, removed_party, user_);
    });
    // Created through the service for the other company, so the item really exists. The refusal
    // below therefore comes from the company check and not from a missing row.
    const QUuid foreign_item = act(
        [](CatalogQuoteService& service) {
            return service.create_catalog_item(item_command("YABANCI", "Web", "Site")).id;
        },
        fixture_->other_company);
    // Valid in itself; just the reference to the other company's service is wrong.
    QuoteLineInput foreign_line = line("1", "10");
    foreign_line.service_item_id = foreign_item;

    // Three rows hold a second point. The blank number comes with a validity before the quote date
    // and must win. The currency row has a line of quantity 0, so the currency is checked before
    // lines are priced. In the sum row one line is 99 x 9e15 = 8.91e17, which fits; two make
    // 1.782e18, which does not.
    const struct {
        const char* name;
        CreateSalesQuoteCommand input;
        // An account that cannot be used is reported as missing, with the same text whether it is
        // unknown, another company's or removed. A service of another company is a broken rule
        // instead, so callers see a different kind.
        Refusal refusal;
    } cases[] = {
        // A blank number comes before a validity before the quote date.
        { "blank number",
            with(command(QStringLiteral(" ")),
                [](auto& c) { c.valid_until = c.quote_date.addDays(-1); }),
            validation("Teklif numarası zorunludur.") },
        { "number too long", command(QString(51, u'T')),
            validation("Teklif numarası en fazla 50 karakter olabilir.") },
        { "invalid quote date",
            with(command(QStringLiteral("R-1")), [](auto& c) { c.quote_date = {}; }),
            validation("Teklif tarihi geçerli bir tarih olmalıdır.") },
        { "validity one day early",
            with(command(QStringLiteral("R-1")),
                [](auto& c) { c.valid_until = c.quote_date.addDays(-1); }),
            validation("Geçerlilik tarihi teklif tarihinden önce olamaz.") },
        { "no lines", command(QStringLiteral("R-1"), {}),
            validation("En az bir hizmet satırı eklenmelidir.") },
        { "currency outside the list",
            with(command(QStringLiteral("R-1"), { line("0", "1") }),
                [](auto& c) { c.currency = QStringLiteral("XAU"); }),
            validation("Desteklenmeyen para birimi.") },
        { "second line fails", command(QStringLiteral("R-1"), { line("1", "1"), line("1", "-1") }),
            validation("Liste fiyatı negatif olamaz.") },
        { "price display",
            with(command(QStringLiteral("R-1")),
                [](auto& c) { c.price_display = QStringLiteral("gross"); }),
            validation("Geçersiz fiyat gösterim seçeneği.") },
        { "sum beyond its column",
            command(QStringLiteral("R-1"),
                { line("99", "9e15", "0", "0", "0"), line("99", "9e15", "0", "0", "0") }),
            validation("Teklif toplamı izin verilen en büyük değeri aşıyor.") },
        { "unknown account",
            command(QStringLiteral("R-1"), { line("1", "1") }, QUuid::createUuid()),
            missing("Cari hesap bulunamadı.") },
        { "other company's account",
            command(QStringLiteral("R-1"), { line("1", "1") }, other_party),
            missing("Cari hesap bulunamadı.") },
        { "removed account", command(QStringLiteral("R-1"), { line("1", "1") }, removed_party),
            missing("Cari hesap bulunamadı.") },
        { "other company's service", command(QStringLiteral("R-1"), { foreign_line }),
            rule("Hizmet kaydı bulunamadı.") },
    };
    // Counted after the set-up above, because creating the other company's service writes an audit
    // row of its own.
    const long long before = count("SELECT count(*) FROM sales_quotes");
    const long long audits = count("SELECT count(*) FROM audit_logs");
    for (const auto& c : cases) {
        EXPECT_EQ(refusal_of([&] {
            act([&](CatalogQuoteService& service) { return service.create_quote(c.input); });
        }),
            c.refusal)
            << c.name;
    }
    // A failed quote must not leave a header without lines, nor an audit row for a quote that does
    // not exist.
    EXPECT_EQ(count("SELECT count(*) FROM sales_quotes"), before);
    EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), audits);
}

// Removing an account blocks new quotes for it, but those already made must remain visible, with
// the account's name.
TEST_F(CatalogQuoteTest, QuoteOfARemovedAccountStaysListedAndReadable)
{
    // An account of its own, as removing the shared party_ would break the other tests.
    const QUuid party = new_party(fixture_->company, "C-GONE", "Sonra Silinen");
    const SalesQuoteSummary quote = act([&](CatalogQuoteService& service) {
        return service.create_quote(command(QStringLiteral("GONE-1"), { line("1", "5") }, party));
    });
    with_session([&](Session& session) {
        return database::Base<models::PartyModel>::soft_delete(session, party, user_);
    });
    const auto listed = act([](CatalogQuoteService& service) { return service.list_quotes(); });
    // Counts this one quote by id, since the list also holds quotes from other tests. The result 1
    // also rules out a duplicate row.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                  [&](const SalesQuoteSummary& q) { return q.id == quote.id; }),
        1);
    const SalesQuoteDetails details
        = act([&](CatalogQuoteService& service) { return service.get_quote(quote.id); });
    // The account has no legal name, so the short one is shown, even though the account is removed
    // by now.
    EXPECT_EQ(details.quote.party_name, QStringLiteral("Sonra Silinen"));
    EXPECT_EQ(details.lines.size(), 1u);
}

// Lists by quote date, latest first, then by creation. Quotes of another company and removed ones
// must not appear.
TEST_F(CatalogQuoteTest, QuotesAreListedNewestFirstAndOnlyTheCompanysLiveOnes)
{
    const QUuid other_party = new_party(fixture_->other_company, "O-2", "Yabancı");
    // Its number also starts with "LIST-", so it would pass the filter below and spoil the
    // comparison if the list leaked across companies.
    act(
        [&](CatalogQuoteService& service) {
            return service.create_quote(
                command(QStringLiteral("LIST-X"), { line("1", "1") }, other_party));
        },
        fixture_->other_company);
    CreateSalesQuoteCommand later = command(QStringLiteral("LIST-LATER"));
    later.quote_date = QDate(2027, 1, 5);
    // The validity has to move along with the date; the default of 9 March 2026 would lie before
    // it and be refused.
    later.valid_until = later.quote_date;
    const SalesQuoteSummary first = new_quote(QStringLiteral("LIST-A"));
    const SalesQuoteSummary second = new_quote(QStringLiteral("LIST-B"));
    const SalesQuoteSummary newest
        = act([&](CatalogQuoteService& service) { return service.create_quote(later); });
    const SalesQuoteSummary removed = new_quote(QStringLiteral("LIST-DEL"));
    with_session([&](Session& session) {
        return database::Base<models::SalesQuoteModel>::soft_delete(session, removed.id, user_);
    });

    const auto listed = act([](CatalogQuoteService& service) { return service.list_quotes(); });
    std::vector<QString> numbers;
    for (const SalesQuoteSummary& quote : listed) {
        // The prefix picks out this test's quotes from those that other tests left in the company.
        if (quote.document_no.startsWith(QStringLiteral("LIST-"))) {
            numbers.push_back(quote.document_no);
        }
    }
    // Same quote date: the newest created first.
    EXPECT_EQ(numbers,
        (std::vector<QString> { newest.document_no, second.document_no, first.document_no }));
    // A removed quote cannot be fetched by its id either; the answer is the same as for an unknown
    // one.
    EXPECT_EQ(refusal_of([&] {
        act([&](CatalogQuoteService& service) { return service.get_quote(removed.id); });
    }),
        missing("Teklif bulunamadı."));
}

// Guards against work that grows with the data: one insert for each line, or one query for each
// listed quote, would raise the statement count and fail here.
TEST_F(CatalogQuoteTest, StatementsStayFixedWhateverTheNumberOfLinesAndQuotes)
{
    // Builds repository and service by hand instead of using act, because the counter belongs to
    // the session and the session has to be at hand.
    const auto statements = [](auto&& action) {
        return fixture_->database->run([&](Session& session) {
            SqlCatalogQuoteRepository repository(session);
            CatalogQuoteService service(repository, fixture_->other_company, user_);
            // Read after the service is built, so the difference covers the action alone.
            const long long start = session.statement_count();
            action(service);
            return session.statement_count() - start;
        });
    };
    const QUuid party = new_party(fixture_->other_company, "O-COUNT", "Sayım");
    const auto create = [&](int lines, const QString& number) {
        return statements([&](CatalogQuoteService& service) {
            service.create_quote(command(number,
                std::vector<QuoteLineInput>(static_cast<std::size_t>(lines), line("1", "2")),
                party));
        });
    };
    const auto list
        = [&] { return statements([](CatalogQuoteService& service) { service.list_quotes(); }); };
    // Baselines for a quote with one line and for a list taken before the larger quotes exist.
    const long long one_line = create(1, QStringLiteral("COUNT-1"));
    const long long listed_one = list();
    // Nine quotes of ten lines each, so the second listing has clearly more rows to load than the
    // first.
    for (int i = 0; i < 9; ++i) {
        create(10, QStringLiteral("COUNT-M%1").arg(i));
    }
    // Ten lines must take exactly as many statements as one.
    EXPECT_EQ(create(10, QStringLiteral("COUNT-10")), one_line);
    // Ten more quotes are in the list by now, the nine from the loop and COUNT-10, and the count
    // must still not move.
    EXPECT_EQ(list(), listed_one);
}

// --- numbering --------------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, NextQuoteNumberFollowsTheHighestNumericSerialOfTheYear)
{
    // Asking for a number stores nothing. The act ends without a quote, and a later call works
    // again from the quotes in the table.
    const auto next = [](std::optional<int> year) {
        return act([&](CatalogQuoteService& service) { return service.next_quote_no(year); });
    };
    // A year without quotes starts at 0001.
    EXPECT_EQ(next(2031), QStringLiteral("TEK-2031-0001"));
    // Sent, because a revision cannot be made from a draft.
    const SalesQuoteSummary seventh = new_quote(QStringLiteral("TEK-2031-0007"), "sent");
    const SalesQuoteSummary second = set_status(revise(seventh.id).id, "sent");
    // Three rows now share the number TEK-2031-0007. Revisions must not push the serial on, so it
    // still counts as 7.
    revise(second.id);
    new_quote(QStringLiteral("TEK-2031-0012"));
    // The serial is not a number, so it has to be passed over and must not stop the numbering.
    new_quote(QStringLiteral("TEK-2031-ABC"));
    new_quote(QStringLiteral("TEK-2030-0040"));
    // Higher than the others but removed: 0090 must not make the next number 0091.
    const SalesQuoteSummary removed = new_quote(QStringLiteral("TEK-2031-0090"));
    with_session([&](Session& session) {
        return database::Base<models::SalesQuoteModel>::soft_delete(session, removed.id, user_);
    });
    // Highest live numeric serial of 2031 is 12, hence 0013. The 0040 of 2030 counts for its own
    // year alone.
    EXPECT_EQ(next(2031), QStringLiteral("TEK-2031-0013"));
    EXPECT_EQ(next(2030), QStringLiteral("TEK-2030-0041"));

    // Four digits are a minimum width and not a limit: 9999 is followed by 10000.
    new_quote(QStringLiteral("TEK-2032-9999"));
    // Nine characters of prefix and 41 digits make 50, the longest number allowed. Such a serial
    // fits no ordinary integer type; it must be passed over without an error, leaving 9999 as the
    // highest.
    new_quote(QStringLiteral("TEK-2032-") + QString(41, u'9'));
    EXPECT_EQ(next(2032), QStringLiteral("TEK-2032-10000"));

    // No year and the year 0 both stand for the current one. Only the prefix is compared, since
    // the serial depends on the quotes already there.
    const QString current = QStringLiteral("TEK-%1-").arg(QDate::currentDate().year());
    EXPECT_TRUE(next(std::nullopt).startsWith(current));
    EXPECT_TRUE(next(0).startsWith(current));
    EXPECT_EQ(refusal_of([&] { next(-4); }), validation("Yıl 1 ile 9999 arasında olmalıdır."));
}

// Two views of the same rule: six workers at once, then a controlled overlap where the second
// desktop asks while the first has not committed.
TEST_F(CatalogQuoteTest, DesktopsNumberingAtOnceGetDistinctNumbers)
{
    // Numbering and creation share one act, and that is how callers have to do it. In two acts,
    // another desktop could be given the same number before the first quote is stored.
    const auto take_and_create = [](int year) {
        return act([&](CatalogQuoteService& service) {
            return service.create_quote(command(service.next_quote_no(year))).document_no;
        });
    };
    // Guards both containers, which the workers fill from several threads.
    std::mutex mutex;
    std::set<QString> numbers;
    std::vector<std::string> failures;
    erp::testing::all_at_once(6, [&](int) {
        // Errors are collected as text and compared after the workers are done, so a failing run
        // shows its reasons and not just a missing number.
        try {
            const QString number = take_and_create(2041);
            // Taken after the database work is finished. Held earlier, the lock would make the
            // workers queue up and the test would prove nothing.
            const std::lock_guard lock(mutex);
            numbers.insert(number);
        } catch (const std::exception& error) {
            const std::lock_guard lock(mutex);
            failures.push_back(error.what());
        }
    });
    EXPECT_EQ(failures, std::vector<std::string> {});
    EXPECT_EQ(numbers.size(), 6u);
    // Zero padding makes text order equal to number order, so the last element is the highest. Six
    // distinct numbers ending at 0006 mean that none was skipped.
    EXPECT_EQ(*numbers.rbegin(), QStringLiteral("TEK-2041-0006"));

    // The second desktop asks while the first holds its number uncommitted.
    QString first;
    QString second;
    // The first callback calls hold() while its act is still open; the second runs against that
    // uncommitted state.
    erp::testing::overlapped(
        [&](const auto& hold) {
            first = act([&](CatalogQuoteService& service) {
                const QString number = service.next_quote_no(2042);
                // The quote is written before hold(), so at that moment the number exists but
                // other sessions cannot see it yet.
                service.create_quote(command(number));
                hold();
                return number;
            });
        },
        [&] { second = take_and_create(2042); });
    // Had the second desktop not waited, it would have seen no quote for 2042 and drawn 0001 as
    // well.
    EXPECT_EQ(first, QStringLiteral("TEK-2042-0001"));
    EXPECT_EQ(second, QStringLiteral("TEK-2042-0002"));
}

// The service does not turn a duplicate number into a refusal of its own. The database's unique
// key stops it, and the caller has to handle that exception.
TEST_F(CatalogQuoteTest, ANumberInUseReachesTheCallerAsTheUniqueKeyAndLeavesNoTrace)
{
    const SalesQuoteSummary taken = new_quote(QStringLiteral("DUP-1"));
    const long long audits = count("SELECT count(*) FROM audit_logs");
    // The spaces and small letters vanish in the clean-up, leaving DUP-1, so this collides with
    // the quote above.
    EXPECT_THROW(new_quote(QStringLiteral(" dup-1 ")), database::UniqueViolation);
    // A removed quote keeps its number in the key.
    with_session([&](Session& session) {
        return database::Base<models::SalesQuoteModel>::soft_delete(session, taken.id, user_);
    });
    EXPECT_THROW(new_quote(QStringLiteral("DUP-1")), database::UniqueViolation);
    // The query does not filter on deletion, so the one row is the removed quote.
    EXPECT_EQ(count("SELECT count(*) FROM sales_quotes WHERE document_no = 'DUP-1'"), 1);
    // The failed creations left no audit rows. The removal adds none either, because it goes
    // straight through the model and not through the service.
    EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), audits);
}

// --- revisions --------------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, RevisionsFollowTheHighestAndPointAtTheFirstQuote)
{
    // Sent, so that it may be revised; "second" below is sent for the same reason.
    const SalesQuoteSummary first = new_quote(QStringLiteral("REV-1"), "sent");
    const SalesQuoteSummary second = set_status(revise(first.id).id, "sent");
    // The number in the command is not used: the revision keeps REV-1, as checked below.
    const SalesQuoteSummary third = revise(second.id, QStringLiteral("ANOTHER-NUMBER"));
    EXPECT_EQ(second.revision_no, 2);
    EXPECT_EQ(third.revision_no, 3);
    EXPECT_EQ(third.document_no, QStringLiteral("REV-1"));
    EXPECT_EQ(third.status, QStringLiteral("draft"));

    // Revising revision 1 again follows the highest, 3.
    const SalesQuoteSummary fourth = set_status(revise(first.id).id, "converted");
    const SalesQuoteSummary fifth = revise(fourth.id); // from a converted quote
    // Made from revision 1, yet numbered 4: the highest revision of the quote counts, not that of
    // the source.
    EXPECT_EQ(fourth.revision_no, 4);
    EXPECT_EQ(fifth.revision_no, 5);
    // The parent is the first quote even for revisions made from a later one: the third comes from
    // the second, the fifth from the fourth. The family stays flat, so one parent id finds it.
    for (const SalesQuoteSummary& revision : { second, third, fourth, fifth }) {
        EXPECT_EQ(quote_row(revision.id).get<QUuid>("parent_quote_id"), first.id);
    }
    // The source keeps its status and content.
    const SalesQuoteDetails source
        = act([&](CatalogQuoteService& service) { return service.get_quote(first.id); });
    EXPECT_EQ(source.quote.status, QStringLiteral("sent"));
    // Still the source's 3 x 100 less 10 % plus VAT, against 1 x 50 plus VAT = 60.00 in the
    // revision.
    EXPECT_EQ(source.quote.grand_total.to_std_string(), "324.00");
    EXPECT_EQ(fifth.grand_total.to_std_string(), "60.00");
}

// A quote that has not left the house is edited by its status and gets no revision. From "sent"
// onwards a change needs a new revision.
TEST_F(CatalogQuoteTest, RevisionsComeOnlyFromSentOrSettledQuotes)
{
    const char* const refused = "Yeni revizyon yalnızca gönderilmiş veya sonuçlanmış bir tekliften "
                                "oluşturulabilir.";
    const struct {
        const char* status;
        // Absent where the revision is allowed.
        std::optional<Refusal> refusal;
    } cases[] = {
        { "draft", rule(refused) },
        { "prepared", rule(refused) },
        { "sent", std::nullopt },
        { "expired", std::nullopt },
        { "accepted", std::nullopt },
        { "rejected", std::nullopt },
        { "converted", std::nullopt },
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh quote for each status, with a running number, because document numbers are
        // unique.
        const SalesQuoteSummary source = new_quote(QStringLiteral("RULE-%1").arg(++n), c.status);
        EXPECT_EQ(refusal_of([&] { revise(source.id); }), c.refusal) << c.status;
    }
    // The command is checked as for a new quote, so a blank number is refused all the same.
    const SalesQuoteSummary sent = new_quote(QStringLiteral("RULE-BLANK"), "sent");
    // Refused although the number would not be used for the revision.
    EXPECT_EQ(refusal_of([&] { revise(sent.id, QStringLiteral(" ")); }),
        validation("Teklif numarası zorunludur."));
    EXPECT_EQ(refusal_of([&] { revise(QUuid::createUuid()); }), missing("Teklif bulunamadı."));
}

// Four desktops revise the same source together. Without waiting for each other, they would read
// the same highest revision and ask for the same next number.
TEST_F(CatalogQuoteTest, RevisionsAtOnceGetDistinctRevisionNumbers)
{
    const SalesQuoteSummary source = new_quote(QStringLiteral("REV-AT-ONCE"), "sent");
    std::mutex mutex;
    std::set<int> revisions;
    std::vector<std::string> failures;
    erp::testing::all_at_once(4, [&](int) {
        try {
            // Done before the mutex is taken, so the revisions really overlap.
            const int revision = revise(source.id).revision_no;
            const std::lock_guard lock(mutex);
            revisions.insert(revision);
        } catch (const std::exception& error) {
            const std::lock_guard lock(mutex);
            failures.push_back(error.what());
        }
    });
    EXPECT_EQ(failures, std::vector<std::string> {});
    // The source is revision 1, so four revisions take 2 to 5 without a gap or a repeat.
    EXPECT_EQ(revisions, (std::set<int> { 2, 3, 4, 5 }));
}

// --- status and approval ----------------------------------------------------------------------

TEST_F(CatalogQuoteTest, AcceptedAndConvertedQuotesAreLocked)
{
    const char* const locked = "Kabul edilen veya işe dönüştürülen teklif doğrudan değiştirilemez.";
    // From "accepted" a quote may stay as it is or become "converted"; from "converted" it may
    // just stay. The other starting states tried here are free to move. An unknown status is
    // refused before the lock is looked at, as "accepted" to "done" shows, and " Accepted " is
    // cleaned first and so counts as no change.
    const struct {
        const char* from;
        const char* to;
        std::optional<Refusal> refusal;
    } cases[] = {
        { "draft", "converted", std::nullopt },
        { "draft", "prepared", std::nullopt },
        { "sent", "draft", std::nullopt },
        { "rejected", "accepted", std::nullopt },
        { "expired", "expired", std::nullopt },
        { "accepted", "sent", rule(locked) },
        { "accepted", "rejected", rule(locked) },
        { "accepted", "accepted", std::nullopt },
        { "accepted", "converted", std::nullopt },
        { "accepted", " Accepted ", std::nullopt },
        { "converted", "accepted", rule(locked) },
        { "converted", "draft", rule(locked) },
        { "converted", "converted", std::nullopt },
        { "draft", "done", validation("Geçersiz teklif durumu.") },
        { "accepted", "done", validation("Geçersiz teklif durumu.") },
    };
    int n = 0;
    for (const auto& c : cases) {
        const SalesQuoteSummary quote = new_quote(QStringLiteral("ST-%1").arg(++n), c.from);
        // Stays empty when the change is refused, which tells the lines below which status to
        // expect.
        std::optional<SalesQuoteSummary> changed;
        EXPECT_EQ(refusal_of([&] { changed = set_status(quote.id, c.to); }), c.refusal)
            << c.from << " -> " << c.to;
        // After a success the table must hold the cleaned target, for example "accepted" for "
        // Accepted "; after a refusal, the status from before.
        const QString expected
            = changed ? QString::fromUtf8(c.to).trimmed().toLower() : QString::fromUtf8(c.from);
        EXPECT_EQ(quote_row(quote.id).get<QString>("status"), expected) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(refusal_of([&] { set_status(QUuid::createUuid(), "sent"); }),
        missing("Teklif bulunamadı."));
}

// Accepting stamps approval time, channel, approver and lock. Accepting again replaces those
// values, while converting leaves the approval as it is.
TEST_F(CatalogQuoteTest, AcceptanceStampsApprovalAndLockAgainEachTime)
{
    const SalesQuoteSummary quote = new_quote(QStringLiteral("APPROVE-1"), "sent");
    // One second of slack, so that the comparisons do not hinge on clock precision.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const SalesQuoteSummary accepted = act([&](CatalogQuoteService& service) {
        return service.set_quote_status({ .quote_id = quote.id,
            .status = QStringLiteral("accepted"),
            .approval_channel = QStringLiteral("  e-posta "),
            .approver_name = QStringLiteral("Ayşe Yılmaz") });
    });
    EXPECT_EQ(accepted.approval_channel, QStringLiteral("e-posta"));
    EXPECT_EQ(accepted.approver_name, QStringLiteral("Ayşe Yılmaz"));
    // Must stop the test when empty, because the next line reads the value. No time was sent, so
    // the service has to supply the current one.
    ASSERT_TRUE(accepted.approved_at.has_value());
    EXPECT_GE(*accepted.approved_at, before);
    // The lock time is read from the table row.
    const QDateTime first_lock = *quote_row(quote.id).get<std::optional<QDateTime>>("locked_at");
    EXPECT_GE(first_lock, before);

    // Accepted again: a given time is stored, a blank approver clears the stored one.
    const QDateTime given(QDate(2026, 3, 20), QTime(9, 30), Qt::UTC);
    const SalesQuoteSummary again = act([&](CatalogQuoteService& service) {
        return service.set_quote_status({ .quote_id = quote.id,
            .status = QStringLiteral("accepted"),
            .approval_channel = QStringLiteral("telefon"),
            .approver_name = QStringLiteral("  "),
            .approved_at = given });
    });
    // The time sent with the command wins over the clock.
    EXPECT_EQ(again.approved_at, given);
    EXPECT_EQ(again.approval_channel, QStringLiteral("telefon"));
    EXPECT_EQ(again.approver_name, std::nullopt);
    // Compared with the first lock time and not with the approval time given: the two stamps are
    // separate. An equal time passes, as both changes can fall together.
    EXPECT_GE(*quote_row(quote.id).get<std::optional<QDateTime>>("locked_at"), first_lock);

    // Converted keeps the stamps, whatever approval values it carries.
    const SalesQuoteSummary converted = act([&](CatalogQuoteService& service) {
        return service.set_quote_status({ .quote_id = quote.id,
            .status = QStringLiteral("converted"),
            .approval_channel = QStringLiteral("yok"),
            .approver_name = QStringLiteral("Başkası") });
    });
    EXPECT_EQ(converted.status, QStringLiteral("converted"));
    // Still the values of the second acceptance; the "yok" and "Başkası" sent with the conversion
    // are dropped.
    EXPECT_EQ(converted.approved_at, given);
    EXPECT_EQ(converted.approval_channel, QStringLiteral("telefon"));
    EXPECT_EQ(converted.approver_name, std::nullopt);

    // The lengths are checked whatever the status, so 161 characters are refused even where the
    // approver would not be stored.
    EXPECT_EQ(refusal_of([&] {
        act([&](CatalogQuoteService& service) {
            return service.set_quote_status({ .quote_id = quote.id,
                .status = QStringLiteral("converted"),
                .approver_name = QString(161, u'a') });
        });
    }),
        validation("Onaylayan en fazla 160 karakter olabilir."));
}

// The lock rule depends on the current status, so reading it and writing the new one must not
// interleave with another desktop.
TEST_F(CatalogQuoteTest, AStatusChangeWaitsForAnotherDesktopsChangeOfTheSameQuote)
{
    // Draft is allowed from sent, not from the accepted status the first desktop is writing.
    const SalesQuoteSummary quote = new_quote(QStringLiteral("RACE-1"), "sent");
    std::optional<Refusal> second;
    erp::testing::overlapped(
        [&](const auto& hold) {
            act([&](CatalogQuoteService& service) {
                // Writes "accepted" and then holds the act open, so the other desktop meets an
                // uncommitted change.
                service.set_quote_status(
                    { .quote_id = quote.id, .status = QStringLiteral("accepted") });
                hold();
                return 0;
            });
        },
        [&] { second = refusal_of([&] { set_status(quote.id, "draft"); }); });
    // Judged on the "sent" status from before, the change to "draft" would have passed. The
    // refusal proves that the second desktop waited and then read "accepted".
    EXPECT_EQ(second, rule("Kabul edilen veya işe dönüştürülen teklif doğrudan değiştirilemez."));
    // The late request must not have overwritten the acceptance.
    EXPECT_EQ(quote_row(quote.id).get<QString>("status"), QStringLiteral("accepted"));
}

TEST_F(CatalogQuoteTest, PdfPathIsTrimmedRequiredAndStoredWhateverTheStatus)
{
    // A converted quote no longer accepts a change of status, yet its PDF path can still be
    // stored.
    const SalesQuoteSummary quote = new_quote(QStringLiteral("PDF-1"), "converted");
    const auto store = [&](const QUuid& id, const QString& path) {
        return act(
            [&](CatalogQuoteService& service) { return service.set_quote_pdf_path(id, path); });
    };
    // Outer spaces are cut; the path itself, with its slashes and capitals, is kept. No file of
    // that name is needed for the call.
    EXPECT_EQ(store(quote.id, QStringLiteral("  C:/Teklifler/PDF-1.pdf ")).pdf_path,
        QStringLiteral("C:/Teklifler/PDF-1.pdf"));
    EXPECT_EQ(refusal_of([&] { store(quote.id, QStringLiteral("  ")); }),
        validation("PDF dosya yolu boş olamaz."));
    // One character above the limit of 500.
    EXPECT_EQ(refusal_of([&] { store(quote.id, QString(501, u'p')); }),
        validation("PDF dosya yolu en fazla 500 karakter olabilir."));
    EXPECT_EQ(refusal_of([&] { store(QUuid::createUuid(), QStringLiteral("a.pdf")); }),
        missing("Teklif bulunamadı."));
}

// --- catalogue --------------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, CatalogueItemsAreNormalisedAndListedByCategoryAndName)
{
    // A company of its own, so that only this test's items are listed.
    const QUuid company = with_session([](Session& session) {
        return database::Base<models::CompanyModel>::insert(
            session, { { "code", "KATALOG" }, { "legal_name", "Katalog Şirketi" } });
    });
    // Code, category and name come with outer spaces, and the code in small letters as well.
    CreateServiceCatalogItemCommand input = item_command(" sm-ay ", "  Sosyal Medya ", " Aylık ");
    // Prices round half up to two decimals: 999.995 becomes 1000.00, and the 150.005 below becomes
    // 150.01.
    input.min_price = dec("999.995");
    input.description = QStringLiteral("  ");
    input.extra_revision_price = dec("150.005");
    input.revision_limit = 2;
    const ServiceCatalogItemSummary item = act(
        [&](CatalogQuoteService& service) { return service.create_catalog_item(input); }, company);
    EXPECT_EQ(item.code, QStringLiteral("SM-AY"));
    EXPECT_EQ(item.category, QStringLiteral("Sosyal Medya"));
    EXPECT_EQ(item.name, QStringLiteral("Aylık"));
    EXPECT_EQ(item.display_name(), QStringLiteral("SM-AY · Aylık"));
    EXPECT_EQ(item.min_price.to_std_string(), "1000.00");
    EXPECT_EQ(item.extra_revision_price->to_std_string(), "150.01");
    EXPECT_EQ(item.description, std::nullopt);
    // Unit and billing period were left empty by item_command, so these are the service's
    // defaults.
    EXPECT_EQ(item.unit, QStringLiteral("İş"));
    EXPECT_EQ(item.currency, QStringLiteral("TRY"));
    EXPECT_EQ(item.billing_period, QStringLiteral("one_time"));
    EXPECT_EQ(item.vat_rate.to_std_string(), "0.2000");
    // New items start active; the command does not say so.
    EXPECT_TRUE(item.is_active);

    // Creates within this test's company; the later calls have to name it too, or act would use
    // the default one.
    const auto create = [&](const char* code, const char* category, const char* name) {
        return act(
            [&](CatalogQuoteService& service) {
                return service.create_catalog_item(item_command(code, category, name));
            },
            company);
    };
    // Created in a different order from the one expected below, so the list cannot pass by
    // creation order.
    create("W-2", "Web", "Kurumsal Site");
    // Kept by its id, because it is switched off next.
    const ServiceCatalogItemSummary hidden = create("W-1", "Web", "E-Ticaret");
    create("A-1", "Ambalaj", "Kutu");
    act(
        [&](CatalogQuoteService& service) {
            return service.set_catalog_item_active(hidden.id, false);
        },
        company);
    // Reduces the list to its codes, which are enough to check order and membership.
    const auto codes = [&](bool include_inactive) {
        std::vector<QString> result;
        for (const auto& listed : act(
                 [&](CatalogQuoteService& service) {
                     return service.list_catalog_items(include_inactive);
                 },
                 company)) {
            result.push_back(listed.code);
        }
        return result;
    };
    // Ambalaj < Sosyal Medya < Web; within Web: E-Ticaret < Kurumsal Site.
    EXPECT_EQ(codes(true), (std::vector<QString> { "A-1", "SM-AY", "W-1", "W-2" }));
    // Without inactive items W-1 drops out and the order of the rest is unchanged.
    EXPECT_EQ(codes(false), (std::vector<QString> { "A-1", "SM-AY", "W-2" }));
}

// Checks the refusals of a new item, together with two near misses that must pass: a maximum below
// the minimum when the price is set by hand, and " Yearly " with spaces and a capital.
TEST_F(CatalogQuoteTest, CatalogueRefusalsComeInOrder)
{
    const auto with = [](CreateServiceCatalogItemCommand input, auto change) {
        change(input);
        return input;
    };
    const struct {
        const char* name;
        CreateServiceCatalogItemCommand input;
        // Absent where the item must be accepted. Those rows do store an item, K-MANUAL and
        // K-YEAR, and the first is needed again at the end of the test.
        std::optional<Refusal> refusal;
    } cases[] = {
        { "blank code", item_command("  "), validation("Kod, kategori ve hizmet adı zorunludur.") },
        { "blank category", item_command("K-1", " "),
            validation("Kod, kategori ve hizmet adı zorunludur.") },
        { "blank name", item_command("K-1", "Web", ""),
            validation("Kod, kategori ve hizmet adı zorunludur.") },
        { "code too long", item_command(std::string(61, 'K').c_str()),
            validation("Hizmet kodu en fazla 60 karakter olabilir.") },
        // Negative prices come before the range check.
        { "negative price", with(item_command("K-1"), [](auto& c) { c.min_price = dec("-1"); }),
            validation("Fiyat negatif olamaz.") },
        { "huge price", with(item_command("K-1"), [](auto& c) { c.max_price = dec("1e18"); }),
            validation("Maksimum fiyat izin verilen en büyük değeri aşıyor.") },
        { "maximum below minimum",
            with(item_command("K-1"),
                [](auto& c) {
                    c.min_price = dec("500");
                    c.max_price = dec("0");
                }),
            validation("Maksimum fiyat minimum fiyattan küçük olamaz.") },
        { "manual price may be below",
            with(item_command("K-MANUAL"),
                [](auto& c) {
                    c.min_price = dec("500");
                    c.max_price = dec("0");
                    c.requires_manual_price = true;
                }),
            std::nullopt },
        { "vat above one", with(item_command("K-1"), [](auto& c) { c.vat_rate = dec("1.5"); }),
            validation("KDV oranı 0 ile 1 arasında olmalıdır.") },
        { "weekly billing", with(item_command("K-1"), [](auto& c) { c.billing_period = "weekly"; }),
            validation("Geçersiz fiyat periyodu.") },
        { "yearly billing",
            with(item_command("K-YEAR"), [](auto& c) { c.billing_period = " Yearly "; }),
            std::nullopt },
        { "unit too long", with(item_command("K-1"), [](auto& c) { c.unit = QString(41, u'u'); }),
            validation("Birim en fazla 40 karakter olabilir.") },
        { "gold", with(item_command("K-1"), [](auto& c) { c.currency = "XAU"; }),
            validation("Desteklenmeyen para birimi.") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal_of([&] {
            act([&](CatalogQuoteService& service) { return service.create_catalog_item(c.input); });
        }),
            c.refusal)
            << c.name;
    }
    CreateServiceCatalogItemCommand nul = item_command("K-NUL");
    // The length is given because without it the text would end at the NUL, and the character
    // under test would be lost.
    nul.notes = QString::fromUtf16(u"x\u0000", 2);
    EXPECT_EQ(refusal_of([&] {
        act([&](CatalogQuoteService& service) { return service.create_catalog_item(nul); });
    }),
        validation("Metin alanları geçersiz bir karakter (U+0000) içeremez."));
    // In capitals the code becomes K-MANUAL, which the accepted row above already stored. As with
    // quote numbers, the duplicate surfaces as the database's exception.
    EXPECT_THROW(act([&](CatalogQuoteService& service) {
        return service.create_catalog_item(item_command("k-manual"));
    }),
        database::UniqueViolation);
}

// An update leaves the code alone, and switching an item off twice still writes twice.
TEST_F(CatalogQuoteTest, UpdateKeepsTheCodeAndActivationAlwaysWrites)
{
    const ServiceCatalogItemSummary item = act([](CatalogQuoteService& service) {
        return service.create_catalog_item(item_command("UPD-1"));
    });
    // Holds no code. The maximum of 20.005 and the currency in small letters show that an update
    // cleans its values like a creation.
    const UpdateServiceCatalogItemCommand update { .item_id = item.id,
        .category = QStringLiteral("Web"),
        .name = QStringLiteral(" Yeni Ad "),
        .min_price = dec("10"),
        .max_price = dec("20.005"),
        .unit = QStringLiteral("Saat"),
        .currency = QStringLiteral("eur"),
        .vat_rate = dec("0.1"),
        .billing_period = QStringLiteral("monthly"),
        .notes = QStringLiteral("Not") };
    const ServiceCatalogItemSummary updated
        = act([&](CatalogQuoteService& service) { return service.update_catalog_item(update); });
    EXPECT_EQ(updated.code, QStringLiteral("UPD-1"));
    EXPECT_EQ(updated.name, QStringLiteral("Yeni Ad"));
    EXPECT_EQ(updated.max_price.to_std_string(), "20.01");
    EXPECT_EQ(updated.currency, QStringLiteral("EUR"));
    const auto listed
        = act([](CatalogQuoteService& service) { return service.list_catalog_items(); });
    // Compares the whole item as listed with the one the update returned, so both ways of reading
    // it must agree.
    EXPECT_EQ(*std::find_if(listed.begin(), listed.end(),
                  [&](const ServiceCatalogItemSummary& i) { return i.id == item.id; }),
        updated);

    // Read from the table to count the writes made to the item.
    const auto version = [&] {
        return with_session([&](Session& session) {
            return session.exec_scalar<int>(
                "SELECT version FROM service_catalog_items WHERE id = $1", { item.id });
        });
    };
    act([&](CatalogQuoteService& service) {
        return service.set_catalog_item_active(item.id, false);
    });
    // Repeats the call on an item that is already inactive; it is not skipped as a change without
    // effect.
    const ServiceCatalogItemSummary still = act([&](CatalogQuoteService& service) {
        return service.set_catalog_item_active(item.id, false);
    });
    EXPECT_FALSE(still.is_active);
    // One for the creation, then one each for the update and the two deactivations.
    EXPECT_EQ(version(), 4);
    const std::vector<SqlRow> audits = audit_rows(item.id);
    ASSERT_EQ(audits.size(), 4u);
    EXPECT_EQ(audits[3].get<QString>("action"), QStringLiteral("deactivate"));
    // "false" before as well as after: the row records a call that changed nothing.
    EXPECT_EQ(json(audits[3], "before"), (QJsonObject { { "is_active", false } }));

    UpdateServiceCatalogItemCommand unknown = update;
    unknown.item_id = QUuid::createUuid();
    EXPECT_EQ(refusal_of([&] {
        act([&](CatalogQuoteService& service) { return service.update_catalog_item(unknown); });
    }),
        missing("Hizmet kaydı bulunamadı."));
    // For another company the item is reported as missing, just like an unknown id.
    EXPECT_EQ(refusal_of([&] {
        act(
            [&](CatalogQuoteService& service) {
                return service.set_catalog_item_active(item.id, true);
            },
            fixture_->other_company);
    }),
        missing("Hizmet kaydı bulunamadı."));
}

// --- audit trail ------------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, EveryChangeWritesOneAuditRowWithItsData)
{
    // Lower bound for the timestamps of the audit rows, with a second of slack for clock
    // precision.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    const ServiceCatalogItemSummary item = act([](CatalogQuoteService& service) {
        return service.create_catalog_item(item_command("AUD-1"));
    });
    // The empty unit and period are accepted in an update too.
    UpdateServiceCatalogItemCommand update { .item_id = item.id,
        .category = QStringLiteral("Web"),
        .name = QStringLiteral("Site"),
        .min_price = dec("5"),
        .max_price = dec("7.5"),
        .unit = {},
        .currency = QStringLiteral("TRY"),
        .vat_rate = dec("0.2"),
        .billing_period = {} };
    act([&](CatalogQuoteService& service) { return service.update_catalog_item(update); });
    act([&](CatalogQuoteService& service) {
        return service.set_catalog_item_active(item.id, false);
    });
    act([&](CatalogQuoteService& service) {
        return service.set_catalog_item_active(item.id, true);
    });

    const std::vector<SqlRow> item_audits = audit_rows(item.id);
    ASSERT_EQ(item_audits.size(), 4u);
    // These columns are the same for the four actions. Address and correlation id stay NULL here.
    for (const SqlRow& row : item_audits) {
        EXPECT_EQ(row.get<QUuid>("company_id"), fixture_->company);
        EXPECT_EQ(row.get<QUuid>("user_id"), user_);
        EXPECT_EQ(row.get<QString>("entity_type"), QStringLiteral("service_catalog_item"));
        EXPECT_TRUE(row.is_null("ip_address"));
        EXPECT_TRUE(row.is_null("correlation_id"));
        EXPECT_GE(row.get<QDateTime>("created_at"), start);
    }
    EXPECT_EQ(item_audits[0].get<QString>("action"), QStringLiteral("create"));
    // Creating an item records neither side; creating a quote, further down, does fill "after".
    EXPECT_TRUE(item_audits[0].is_null("before"));
    EXPECT_TRUE(item_audits[0].is_null("after"));
    EXPECT_EQ(item_audits[1].get<QString>("action"), QStringLiteral("update"));
    // The snapshot holds these six fields. Prices are stored as text with two decimals, so 1000
    // appears as "1000.00" and no precision is lost in a JSON number.
    EXPECT_EQ(json(item_audits[1], "before"),
        (QJsonObject { { "code", "AUD-1" }, { "category", "Sosyal Medya" },
            { "name", QStringLiteral("Aylık Yönetim") }, { "min_price", "1000.00" },
            { "max_price", "2500.00" }, { "is_active", true } }));
    EXPECT_EQ(json(item_audits[1], "after"),
        (QJsonObject { { "code", "AUD-1" }, { "category", "Web" }, { "name", "Site" },
            { "min_price", "5.00" }, { "max_price", "7.50" }, { "is_active", true } }));
    EXPECT_EQ(item_audits[2].get<QString>("action"), QStringLiteral("deactivate"));
    // Switching an item on or off records the flag alone, not the whole snapshot.
    EXPECT_EQ(json(item_audits[2], "after"), (QJsonObject { { "is_active", false } }));
    EXPECT_EQ(item_audits[3].get<QString>("action"), QStringLiteral("activate"));
    EXPECT_EQ(json(item_audits[3], "before"), (QJsonObject { { "is_active", false } }));

    // Created without a status, so the change to "sent" below is the quote's first.
    const SalesQuoteSummary quote = new_quote(QStringLiteral("AUD-Q"));
    // A channel without an approver, at a status other than "accepted", to see how the audit row
    // shows them.
    act([&](CatalogQuoteService& service) {
        return service.set_quote_status({ .quote_id = quote.id,
            .status = QStringLiteral("sent"),
            .approval_channel = QStringLiteral("e-posta") });
    });
    act([&](CatalogQuoteService& service) {
        return service.set_quote_pdf_path(quote.id, QStringLiteral("AUD-Q.pdf"));
    });
    const SalesQuoteSummary revision = revise(quote.id);

    const std::vector<SqlRow> quote_audits = audit_rows(quote.id);
    // Creation, status change and PDF. The revision made above is not among them: its row belongs
    // to the new quote.
    ASSERT_EQ(quote_audits.size(), 3u);
    EXPECT_EQ(quote_audits[0].get<QString>("action"), QStringLiteral("create"));
    EXPECT_EQ(quote_audits[0].get<QString>("entity_type"), QStringLiteral("sales_quote"));
    EXPECT_TRUE(quote_audits[0].is_null("before"));
    EXPECT_EQ(json(quote_audits[0], "after"),
        (QJsonObject { { "document_no", "AUD-Q" },
            { "party_id", party_.toString(QUuid::WithoutBraces) }, { "grand_total", "324.00" } }));
    EXPECT_EQ(quote_audits[1].get<QString>("action"), QStringLiteral("status_change"));
    EXPECT_EQ(json(quote_audits[1], "before"), (QJsonObject { { "status", "draft" } }));
    // The channel sent is recorded, and the absent approver appears as an explicit JSON null
    // instead of being left out.
    EXPECT_EQ(json(quote_audits[1], "after"),
        (QJsonObject { { "status", "sent" }, { "approval_channel", "e-posta" },
            { "approver_name", QJsonValue::Null } }));
    EXPECT_EQ(quote_audits[2].get<QString>("action"), QStringLiteral("pdf_export"));
    EXPECT_EQ(json(quote_audits[2], "after"), (QJsonObject { { "pdf_path", "AUD-Q.pdf" } }));

    const std::vector<SqlRow> revision_audits = audit_rows(revision.id);
    // A revision gets its own action and no additional "create" row.
    ASSERT_EQ(revision_audits.size(), 1u);
    EXPECT_EQ(revision_audits[0].get<QString>("action"), QStringLiteral("create_revision"));
    // Shows the number taken from the source, not the "X" that revise sends, and links back to the
    // quote it was made from.
    EXPECT_EQ(json(revision_audits[0], "after"),
        (QJsonObject { { "source_quote_id", quote.id.toString(QUuid::WithoutBraces) },
            { "document_no", "AUD-Q" }, { "revision_no", 2 } }));
}

// --- company profile --------------------------------------------------------------------------

TEST_F(CatalogQuoteTest, CompanyProfileComesFromTheCompanyRow)
{
    // Marked as deleted on purpose: the profile must be readable for such a company too.
    with_session([](Session& session) {
        return session.exec(
            "UPDATE companies SET trade_name = 'Diğer', phone = '1', logo_path = 'l.png',"
            " is_deleted = true WHERE id = $1",
            { fixture_->other_company });
    });
    const CompanyQuoteProfile profile
        = act([](CatalogQuoteService& service) { return service.get_company_quote_profile(); },
            fixture_->other_company);
    // Fields not named here keep their defaults, so the comparison also checks that nothing else
    // is filled. The legal name comes from the fixture's row.
    EXPECT_EQ(profile,
        (CompanyQuoteProfile { .legal_name = QStringLiteral("Diğer Şirket"),
            .trade_name = QStringLiteral("Diğer"),
            .phone = QStringLiteral("1"),
            .logo_path = QStringLiteral("l.png") }));
    // Other tests use this company as well, so the deletion mark is taken back. The check above
    // must not end the test early, or this step would be skipped.
    with_session([](Session& session) {
        return session.exec(
            "UPDATE companies SET is_deleted = false WHERE id = $1", { fixture_->other_company });
    });
    // With no company row at all the answer is a broken rule, not "missing" as for quotes and
    // items.
    EXPECT_EQ(refusal_of([] {
        act([](CatalogQuoteService& service) { return service.get_company_quote_profile(); },
            QUuid::createUuid());
    }),
        rule("Firma bilgileri bulunamadı."));
}

} // namespace
