// Sales and purchase invoices: refusals in their order, line pricing and the stock check as
// tables, the rows one invoice posts, fiscal periods, duplicate numbers, a save failing half
// way, the overview, statement counts and two desktops selling the last stock.
#include "application/inventory/inventory_service.h"
#include "application/invoices/invoice_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/invoice_repository.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace inventory = erp::application::inventory;
namespace invoices = erp::application::invoices;
using erp::core::Decimal;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlInventoryRepository;
using erp::infrastructure::repositories::SqlInvoiceRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
using invoices::CreateInvoiceCommand;
using invoices::CreateInvoiceLineCommand;
using invoices::InvoiceDetails;
using invoices::InvoiceService;

// Amounts are compared as text, so the number of decimals is checked along with the value:
// "100.00" and "100.0000" are equal as numbers but not as strings.
std::string text(const Decimal& value)
{
    return value.to_std_string();
}

// The local clock of the desktop that saves: 14:30 at UTC+3 on 2026-03-06.
QDateTime desk_clock()
{
    // The day is one later than the default date in `invoice`, so a posting that took the day of
    // entry instead of the invoice date would show. In UTC this moment is 11:30.
    return QDateTime(QDate(2026, 3, 6), QTime(14, 30), QTimeZone(3 * 3600));
}

// A line priced at 1 x 100 as the storage receives it, past the service's checks.
invoices::CalculatedInvoiceLine priced(
    const QUuid& product_id, const QUuid& warehouse_id, const char* total, const char* cost)
{
    // Nothing is computed here: `total` and `cost` go in as the caller gives them, and the other
    // amounts are fixed at gross 100, no discount and VAT 20.
    return invoices::CalculatedInvoiceLine { .line_no = 1,
        .product_id = product_id,
        .warehouse_id = warehouse_id,
        .description = QStringLiteral("Kalem"),
        .unit_code = QStringLiteral("ADET"),
        .quantity = dec("1"),
        .unit_price = dec("100"),
        .discount_rate = dec("0"),
        .vat_rate = dec("20"),
        .gross_amount = dec("100"),
        .discount_amount = dec("0"),
        .net_amount = dec("100"),
        .vat_amount = dec("20"),
        .line_total = dec(total),
        .stock_unit_cost = dec(cost) };
}

// Drives the invoice service and its repository against a real database. One database and one user
// serve the whole suite, while `SetUp` gives each test a fresh company, so counts filtered by
// company start from nothing. The helpers `act`, `stock`, `with_session` and `save` each open a
// unit of work of their own, which is committed on return and rolled back when an exception leaves
// it. What one call saved is therefore visible to the next one in the same test.
class InvoiceTest : public ::testing::Test {
protected:
    // Runs once, before the first `SetUp`, because every helper goes through `fixture_`.
    static void SetUpTestSuite()
    {
        fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        // The user belongs to no company and is shared by all tests. Saved invoices and lines
        // carry its id in `created_by_id`.
        fixture_->database->run([](Session& session) {
            session.exec("INSERT INTO users (id, username, password_hash, display_name, is_active,"
                         " must_change_password, failed_login_count, version)"
                         " VALUES ($1, 'muhasebe', 'x', 'Muhasebe', true, false, 0, 1)",
                { user_ });
        });
    }
    // Releases the fixture when the suite ends rather than leaving it to the destruction of static
    // objects at program exit.
    static void TearDownTestSuite() { fixture_.reset(); }

    // One user action, committed when `action` returns.
    template <typename Action> auto act(Action&& action) const
    {
        // Repository and service are built inside the callback, so they do not outlive the session
        // they refer to. An exception from `action` passes through `run` to the caller, which is
        // how the refusals below reach `refusal_of`.
        return fixture_->database->run([&](Session& session) {
            SqlInvoiceRepository repository(session, clock_);
            InvoiceService service(repository, company_, user_);
            return action(service);
        });
    }
    template <typename Action> auto with_session(Action&& action) const
    {
        // For SQL that goes round the services: preparing rows by hand and reading back what was
        // really stored.
        return fixture_->database->run([&](Session& session) { return action(session); });
    }
    template <typename Action> auto stock(Action&& action) const
    {
        // The stock counterpart of `act`, working for the same company and user.
        return fixture_->database->run([&](Session& session) {
            SqlInventoryRepository repository(session);
            inventory::InventoryService service(repository, company_, user_);
            return action(service);
        });
    }

    // Every test has a company of its own with two warehouses, two products and three accounts.
    void SetUp() override
    {
        // The steps of this method depend on each other: the company comes first because all later
        // rows belong to it, then the default units and categories, and then the products that
        // need one of each.
        clock_ = desk_clock;
        // The counter makes the code unique (FAT-1, FAT-2, ...), since companies of earlier tests
        // remain in the shared database.
        company_ = with_session([](Session& session) {
            return erp::infrastructure::database::Base<
                erp::infrastructure::database::models::CompanyModel>::insert(session,
                { { "code", QStringLiteral("FAT-%1").arg(++companies_) },
                    { "legal_name", "Fatura Şirketi" }, { "default_currency", "TRY" },
                    { "is_active", true } });
        });
        // Has to run before the lists are read, as the first unit and the first category are taken
        // from them.
        stock([](inventory::InventoryService& service) {
            service.initialize_defaults();
            return 0;
        });
        const auto units = stock([](auto& service) { return service.list_units(); });
        const auto categories = stock([](auto& service) { return service.list_categories(); });
        // `at(0)` throws on an empty list, so a company without defaults stops here. The unit
        // listed first has to be ADET, the code that the refusals and invoice lines below spell
        // out.
        unit_ = units.at(0).id;
        category_ = categories.at(0).id;
        // The names are part of the expected refusal texts, such as "Ana deposunda Kalem için stok
        // yetersiz", so renaming a warehouse or a product here changes those tests too.
        d1_ = warehouse("D1", "Ana");
        d2_ = warehouse("D2", "Yedek");
        // These purchase prices come back as the unit cost of sales movements. They differ from
        // each other and from the cost used in `receive`, so a mix-up is visible.
        pen_ = product("P-1", "Kalem", "7.5");
        book_ = product("P-2", "Defter", "12.25");
        // One account for each side and one that is accepted on both, for tests that sell to and
        // buy from the same party.
        customer_ = party("M-1", "customer", "Müşteri");
        supplier_ = party("T-1", "supplier", "Tedarikçi");
        both_ = party("B-1", "both", "Ortak");
    }

    // Pass `active` as false for a warehouse that exists but may not receive a purchase or be
    // offered on a new invoice.
    QUuid warehouse(const char* code, const char* name, bool active = true) const
    {
        return stock([&](inventory::InventoryService& service) {
            return service
                .create_warehouse({ .code = QString::fromUtf8(code),
                    .name = QString::fromUtf8(name),
                    .address = std::nullopt,
                    .is_active = active })
                .id;
        });
    }

    // Reads `category_` and `unit_`, so it can be called only after `SetUp` has filled them. The
    // sales price of 20 plays no part in the invoice amounts, because each invoice line brings its
    // own price.
    QUuid product(const char* code, const char* name, const char* cost, bool active = true) const
    {
        return stock([&](inventory::InventoryService& service) {
            return service
                .create_product({ .code = QString::fromUtf8(code),
                    .name = QString::fromUtf8(name),
                    .barcode = std::nullopt,
                    .category_id = category_,
                    .unit_id = unit_,
                    .purchase_price = dec(cost),
                    .sales_price = dec("20"),
                    .vat_rate = dec("20"),
                    .minimum_stock = dec("0"),
                    .is_active = active })
                .id;
        });
    }

    // Inserts the account with plain SQL instead of a service. The tax number is the same for
    // every party and is expected again when an invoice is read back.
    QUuid party(const char* code, const char* type, const char* name, bool active = true,
        const char* currency = "TRY") const
    {
        // The id is made here, so it can be returned without asking the database for it.
        const QUuid id = QUuid::createUuid();
        with_session([&](Session& session) {
            // `$5` is used twice, as the name and inside a concatenation. The casts give it one
            // type in both places, which PostgreSQL needs when it works out the type of a
            // parameter.
            session.exec(
                "INSERT INTO parties (id, company_id, code, party_type, name, legal_name,"
                " tax_number, risk_limit, default_currency, is_active, version)"
                " VALUES ($1, $2, $3, $4, $5::text, $5::text || ' A.Ş.', '1234567890', 0, $6, $7,"
                " 1)",
                { id, company_, QString::fromUtf8(code), QString::fromLatin1(type),
                    QString::fromUtf8(name), QString::fromLatin1(currency), active });
            return 0;
        });
        return id;
    }

    // Puts stock into a warehouse. The unit cost of 5 is deliberately unlike the purchase prices
    // 7.5 and 12.25: a sale that took its cost from the receipt would post 5.0000.
    void receive(const QUuid& product_id, const QUuid& warehouse_id, const char* quantity) const
    {
        stock([&](inventory::InventoryService& service) {
            return service.add_movement({ .product_id = product_id,
                .warehouse_id = warehouse_id,
                .movement_type = QStringLiteral("inflow"),
                .movement_date = QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC),
                .quantity = dec(quantity),
                .unit_cost = dec("5") });
        });
    }

    // With the defaults a line of quantity 1 comes to 100 net, 20 VAT and 120 in total.
    CreateInvoiceLineCommand line(const QUuid& product_id, const QUuid& warehouse_id,
        const char* quantity, const char* price = "100", const char* discount = "0",
        const char* vat = "20") const
    {
        // The values are matched by position, so their order must stay that of the members of the
        // command: product, warehouse, quantity, price, discount rate, VAT rate.
        return { product_id, warehouse_id, dec(quantity), dec(price), dec(discount), dec(vat) };
    }

    // Builds a command that passes the checks as long as party, stock and number fit; tests then
    // alter single fields. `number` is copied into a QString, so the pointer has to live only for
    // the duration of the call.
    CreateInvoiceCommand invoice(const char* type, const QUuid& party_id, const char* number,
        std::vector<CreateInvoiceLineCommand> lines, QDate date = QDate(2026, 3, 5)) const
    {
        return CreateInvoiceCommand { .invoice_type = QString::fromLatin1(type),
            .party_id = party_id,
            .document_no = QString::fromUtf8(number),
            .invoice_date = date,
            .due_date = std::nullopt,
            .currency = QStringLiteral("TRY"),
            .notes = std::nullopt,
            .lines = std::move(lines) };
    }

    // Saves and commits in one unit of work. A refusal leaves as an exception and nothing of the
    // invoice stays.
    InvoiceDetails save(const CreateInvoiceCommand& command) const
    {
        return act([&](InvoiceService& service) { return service.create_invoice(command); });
    }

    // The table name is joined into the text because SQL parameters can stand for values but not
    // for identifiers. Callers pass literals. Rows marked as deleted are counted as well.
    long long count(const char* table) const
    {
        return with_session([&](Session& session) {
            return session.exec_scalar<long long>(
                std::string("SELECT count(*) FROM ") + table + " WHERE company_id = $1",
                { company_ });
        });
    }
    // Lines are assigned to the company through their invoice, which is why `count` is not used
    // for them.
    long long line_count() const
    {
        return with_session([&](Session& session) {
            return session.exec_scalar<long long>(
                "SELECT count(*) FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id"
                " WHERE i.company_id = $1",
                { company_ });
        });
    }
    // Invoices, lines, party rows, stock rows and periods of the company.
    std::vector<long long> written() const
    {
        // Tests take this before and after an action. Equal vectors mean that no row was added to
        // any of the five tables, including a period created on the way.
        return { count("invoices"), line_count(), count("party_transactions"),
            count("stock_movements"), count("fiscal_periods") };
    }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    // Made once when the program starts and inserted by `SetUpTestSuite`, so the same id is valid
    // for every company.
    static inline const QUuid user_ = QUuid::createUuid();
    // Static, because googletest builds a new object for each test and a plain member would start
    // at 0 again, giving the same company code twice.
    static inline int companies_ = 0;
    // Handed to the repository each time one is built, so replacing it takes effect with the next
    // `act` or `save`.
    std::function<QDateTime()> clock_;
    QUuid company_;
    QUuid unit_;
    QUuid category_;
    QUuid d1_, d2_, pen_, book_, customer_, supplier_, both_;
};

// --- pricing ------------------------------------------------------------------------------------

TEST_F(InvoiceTest, PricesEveryLineHalfUpAsItIsComputed)
{
    // Expected values are strings with their decimals: two for amounts, four for quantities,
    // prices and rates.
    struct Case {
        const char* quantity;
        const char* price;
        const char* discount;
        const char* vat;
        std::vector<std::string> amounts; // gross, discount, net, VAT, total
        std::vector<std::string> inputs; // quantity, price, discount, VAT as stored
    };
    // Each step works on the rounded result of the one before. 3 x 33.3333 = 99.9999 gives 100.00,
    // and 10% and 20% follow from that. 0.125 gives 0.13, where rounding half to even would give
    // 0.12. Half of 10.05 is 5.025, so the discount is 5.03 and the net is the difference, 5.02;
    // rounding the net by itself would make the two add up to 10.06. In the fifth case the inputs
    // are rounded first: 1.0001 x 100 = 100.01, and 8% of that is 8.0008, so 8.00.
    const std::vector<Case> cases {
        { "3", "33.3333", "10", "20", { "100.00", "10.00", "90.00", "18.00", "108.00" },
            { "3.0000", "33.3333", "10.0000", "20.0000" } },
        { "1", "0.125", "0", "0", { "0.13", "0.00", "0.13", "0.00", "0.13" },
            { "1.0000", "0.1250", "0.0000", "0.0000" } },
        { "1", "10.05", "50", "0", { "10.05", "5.03", "5.02", "0.00", "5.02" },
            { "1.0000", "10.0500", "50.0000", "0.0000" } },
        { "2", "1.0025", "0", "10", { "2.01", "0.00", "2.01", "0.20", "2.21" },
            { "2.0000", "1.0025", "0.0000", "10.0000" } },
        { "1.00005", "100", "0.00005", "7.99995", { "100.01", "0.00", "100.01", "8.00", "108.01" },
            { "1.0001", "100.0000", "0.0001", "8.0000" } },
        { "1", "0.4", "0", "12.5", { "0.40", "0.00", "0.40", "0.05", "0.45" },
            { "1.0000", "0.4000", "0.0000", "12.5000" } },
    };
    // Each save is committed and takes its number, so every case needs a new one.
    int number = 0;
    for (const Case& c : cases) {
        const std::string label = std::string(c.quantity) + " x " + c.price;
        // Purchases are used because they need no stock. The temporary string behind `c_str()`
        // lives until the end of the whole statement, which covers the call.
        const InvoiceDetails saved
            = save(invoice("purchase", supplier_, ("A-" + std::to_string(++number)).c_str(),
                { line(pen_, d1_, c.quantity, c.price, c.discount, c.vat) }));
        // Stops the test here on a wrong count, since the next line indexes the first element.
        ASSERT_EQ(saved.lines.size(), 1u) << label;
        const invoices::InvoiceLineRow& row = saved.lines[0];
        EXPECT_EQ((std::vector<std::string> { text(row.gross_amount), text(row.discount_amount),
                      text(row.net_amount), text(row.vat_amount), text(row.line_total) }),
            c.amounts)
            << label;
        EXPECT_EQ((std::vector<std::string> { text(row.quantity), text(row.unit_price),
                      text(row.discount_rate), text(row.vat_rate) }),
            c.inputs)
            << label;
        // With a single line the grand total has to equal that line's total.
        EXPECT_EQ(text(saved.invoice.grand_total), c.amounts[4]) << label;
    }
}

TEST_F(InvoiceTest, SumsTheTotalsOverTheLines)
{
    // The sale takes 3 + 1 pens from D1 and one book from D2; the book is the last one there.
    receive(pen_, d1_, "10");
    receive(book_, d2_, "1");
    // The first line gives gross 100.00, discount 10.00, net 90.00 and VAT 18.00. The second is
    // zero throughout. The third gives gross 50.00 and discount 50.00, so it adds to the subtotal
    // and the discount but not to VAT or the grand total.
    const InvoiceDetails saved = save(invoice("sales", customer_, "S-1",
        { line(pen_, d1_, "3", "33.3333", "10", "20"), line(book_, d2_, "1", "0", "0", "20"),
            line(pen_, d1_, "1", "50", "100", "20") },
        QDate(2026, 3, 5)));
    // A line at price 0 is accepted when another carries an amount.
    EXPECT_EQ(saved.invoice.line_count, 3);
    // The subtotal is the sum before discounts, 100.00 + 50.00. The grand total follows as 150.00
    // - 60.00 + 18.00 = 108.00.
    EXPECT_EQ(text(saved.invoice.subtotal), "150.00");
    EXPECT_EQ(text(saved.invoice.discount_total), "60.00");
    EXPECT_EQ(text(saved.invoice.vat_total), "18.00");
    EXPECT_EQ(text(saved.invoice.grand_total), "108.00");
    // Nothing has been paid on a new invoice, so the whole amount remains.
    EXPECT_EQ(text(saved.invoice.remaining_total()), "108.00");
    EXPECT_EQ(saved.invoice.status, QStringLiteral("posted"));
}

// --- refusals -----------------------------------------------------------------------------------

TEST_F(InvoiceTest, RefusesInTheOrderOfItsChecksAndWritesNothing)
{
    // Ten are received and the next line sells one, which leaves the 9 ADET named in the "short of
    // stock" case.
    receive(pen_, d1_, "10");
    // Also takes the number F-1 and creates the open period of 2026, so neither appears as a
    // change when the counts are compared at the end.
    save(invoice("sales", customer_, "F-1", { line(pen_, d1_, "1") }));
    // The passive records are active in no other respect than the flag: each one exists in the
    // right company, so the refusal must come from the flag and not from a failed lookup.
    const QUuid passive_party = party("M-9", "customer", "Pasif", false);
    const QUuid passive_product = product("P-9", "Eski Kalem", "1", false);
    const QUuid passive_warehouse = warehouse("D9", "Kapalı Depo", false);
    // A closed period is written by hand, since an invoice saved into a year without a period
    // creates an open one.
    with_session([&](Session& session) {
        session.exec("INSERT INTO fiscal_periods (id, company_id, code, start_date, end_date,"
                     " is_closed, version) VALUES ($1, $2, '2025', '2025-01-01', '2025-12-31',"
                     " true, 1)",
            { QUuid::createUuid(), company_ });
        return 0;
    });
    // Taken after all preparation, so that only rows written by the refused saves could change it.
    const std::vector<long long> before = written();

    using Change = std::function<void(CreateInvoiceCommand&)>;
    // Turns a change to a line into a change to the command, applied to the first line. `change`
    // is captured by value because the returned function is called long after this one has ended.
    const auto first_line = [](std::function<void(CreateInvoiceLineCommand&)> change) {
        return Change([change](CreateInvoiceCommand& c) { change(c.lines[0]); });
    };
    struct Case {
        const char* name;
        Change change;
        Refusal refusal;
    };
    // Each entry alters a sale that would otherwise be accepted. Several break more than one rule
    // and so fix the order: a quantity of 1e16 is far beyond the stock, yet its size is reported
    // first, and a VAT rate of 1e30 is reported as out of range, not as too large. A quantity of
    // 0.00004 becomes 0.0000 at four decimals and counts as zero. " Purchase " shows that type
    // names are trimmed and read without regard to case.
    const std::vector<Case> cases {
        { "type", [](auto& c) { c.invoice_type = QStringLiteral("iade"); },
            validation("Geçersiz fatura türü seçildi.") },
        { "blank number", [](auto& c) { c.document_no = QStringLiteral("   "); },
            validation("Fatura numarası zorunludur.") },
        { "long number", [](auto& c) { c.document_no = QString(51, u'9'); },
            validation("Fatura numarası en fazla 50 karakter olabilir.") },
        { "currency", [](auto& c) { c.currency = QStringLiteral("xau"); },
            validation("Geçersiz para birimi seçildi.") },
        { "no date", [](auto& c) { c.invoice_date = QDate(); },
            validation("Fatura tarihi geçerli bir tarih olmalıdır.") },
        { "due date", [](auto& c) { c.due_date = QDate(2026, 3, 4); },
            validation("Vade tarihi fatura tarihinden önce olamaz.") },
        { "no lines", [](auto& c) { c.lines.clear(); },
            validation("Faturaya en az bir ürün satırı eklenmelidir.") },
        { "501 lines",
            [](auto& c) {
                // The line is copied out first, so the value to fill with does not depend on the
                // vector being resized. 501 lines of one pen also exceed the 9 in stock, so the
                // limit on lines has to be checked before the stock.
                const CreateInvoiceLineCommand first = c.lines[0];
                c.lines.resize(501, first);
            },
            validation("Bir faturada en fazla 500 satır olabilir.") },
        { "nul", [](auto& c) { c.notes = QStringLiteral("a") + QChar(u'\0'); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { "taken number", [](auto& c) { c.document_no = QStringLiteral(" F-1 "); },
            rule("'F-1' numaralı satış faturası daha önce kaydedilmiş.") },
        { "no party", [](auto& c) { c.party_id = QUuid::createUuid(); },
            missing("Seçilen cari hesap bulunamadı.") },
        { "passive party", [&](auto& c) { c.party_id = passive_party; },
            rule("Pasif cari hesaba fatura düzenlenemez.") },
        { "supplier on a sale", [&](auto& c) { c.party_id = supplier_; },
            rule("Bu işlem için müşteri türünde cari seçilmelidir.") },
        { "customer on a purchase", [&](auto& c) { c.invoice_type = QStringLiteral(" Purchase "); },
            rule("Bu işlem için tedarikçi türünde cari seçilmelidir.") },
        { "no product", [&](auto& c) { c.lines.push_back(line(QUuid::createUuid(), d1_, "1")); },
            missing("2. satırdaki stok kartı bulunamadı.") },
        { "passive product", first_line([&](auto& l) { l.product_id = passive_product; }),
            rule("Eski Kalem stok kartı pasiftir.") },
        { "no warehouse", first_line([](auto& l) { l.warehouse_id = QUuid::createUuid(); }),
            missing("1. satırdaki depo bulunamadı.") },
        { "purchase into a passive warehouse",
            [&](auto& c) {
                // The party must change along with the type. A customer on a purchase is refused
                // for its type, and the warehouse would not be the reason reported.
                c.invoice_type = QStringLiteral("purchase");
                c.party_id = both_;
                c.lines[0].warehouse_id = passive_warehouse;
            },
            rule("Kapalı Depo deposu pasiftir.") },
        { "zero quantity", first_line([](auto& l) { l.quantity = dec("0.00004"); }),
            validation("1. satır miktarı sıfırdan büyük olmalıdır.") },
        { "negative price", first_line([](auto& l) { l.unit_price = dec("-0.01"); }),
            validation("1. satır birim fiyatı negatif olamaz.") },
        { "discount", first_line([](auto& l) { l.discount_rate = dec("100.0001"); }),
            validation("1. satır indirim oranı 0 ile 100 arasında olmalıdır.") },
        { "vat", first_line([](auto& l) { l.vat_rate = dec("-1"); }),
            validation("1. satır KDV oranı 0 ile 100 arasında olmalıdır.") },
        { "huge vat", first_line([](auto& l) { l.vat_rate = dec("1e30"); }),
            validation("1. satır KDV oranı 0 ile 100 arasında olmalıdır.") },
        { "huge quantity", first_line([](auto& l) { l.quantity = dec("1e16"); }),
            validation("Miktar izin verilen en büyük değeri aşıyor.") },
        { "huge price", first_line([](auto& l) { l.unit_price = dec("1e40"); }),
            validation("Birim fiyat izin verilen en büyük değeri aşıyor.") },
        { "beyond the decimal", first_line([](auto& l) {
             // Each value alone is within the limit that 1e16 breaks in the case above, so the
             // refusal comes from their product, close to 1e32.
             l.quantity = dec("9999999999999999.9999");
             l.unit_price = dec("9999999999999999.9999");
         }),
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { "beyond the column", first_line([](auto& l) {
             // The product is 1e18. It is much smaller than in the case before and is refused with
             // the same message.
             l.quantity = dec("1000000000");
             l.unit_price = dec("1000000000");
         }),
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { "short of stock", first_line([](auto& l) { l.quantity = dec("20"); }),
            rule("Ana deposunda Kalem için stok yetersiz. Mevcut: 9 ADET, gereken: 20 ADET") },
        { "all discounted", first_line([](auto& l) { l.discount_rate = dec("100"); }),
            validation("Fatura genel toplamı sıfırdan büyük olmalıdır.") },
        { "closed period", [](auto& c) { c.invoice_date = QDate(2025, 6, 1); },
            rule("Kapalı mali döneme fatura kaydedilemez.") },
    };
    for (const Case& c : cases) {
        // A fresh command for each case, so changes do not add up. F-2 stays free only while every
        // save is refused: one accepted by mistake would commit it, and later cases could then
        // fail for a taken number.
        CreateInvoiceCommand command = invoice("sales", customer_, "F-2", { line(pen_, d1_, "1") });
        c.change(command);
        // An accepted save yields an empty optional, which equals no refusal, so acceptance fails
        // the case too.
        EXPECT_EQ(refusal_of([&] { save(command); }), c.refusal) << c.name;
    }
    EXPECT_EQ(written(), before);
}

TEST_F(InvoiceTest, ChecksStockPerProductAndWarehouseOverAllLines)
{
    // Stock at the start is 4 pens in D1, 2 pens in D2, 4.5 books in D1 and no book in D2.
    receive(pen_, d1_, "4");
    receive(pen_, d2_, "2");
    receive(book_, d1_, "4.5");
    struct Case {
        const char* name;
        std::vector<CreateInvoiceLineCommand> lines;
        std::optional<Refusal> refusal;
    };
    // The order of the cases matters, because accepted sales are committed. The four refused ones
    // leave the stock as it was. "per warehouse" then takes 3 pens from D1 and 2 from D2, which
    // leaves exactly the one pen that the last case sells together with all 4.5 books. In the
    // third case both pairs are short (2.25 of 2 pens, 1 + 4 of 4.5 books), and the book is named
    // because its pair appears first, although only the third line makes it short.
    const std::vector<Case> cases {
        { "3 and 2 from one warehouse holding 4", { line(pen_, d1_, "3"), line(pen_, d1_, "2") },
            rule("Ana deposunda Kalem için stok yetersiz. Mevcut: 4 ADET, gereken: 5 ADET") },
        { "decimals written short", { line(book_, d1_, "5.0000") },
            rule("Ana deposunda Defter için stok yetersiz. Mevcut: 4,5 ADET, gereken: 5 ADET") },
        { "the first short pair is named",
            { line(book_, d1_, "1"), line(pen_, d2_, "2.25"), line(book_, d1_, "4") },
            rule("Ana deposunda Defter için stok yetersiz. Mevcut: 4,5 ADET, gereken: 5 ADET") },
        { "nothing in the warehouse", { line(book_, d2_, "0.0001") },
            rule("Yedek deposunda Defter için stok yetersiz. Mevcut: 0 ADET, gereken: 0,0001 "
                 "ADET") },
        { "per warehouse", { line(pen_, d1_, "3"), line(pen_, d2_, "2") }, std::nullopt },
        { "exactly what is left", { line(pen_, d1_, "1"), line(book_, d1_, "4.5") }, std::nullopt },
    };
    int number = 0;
    for (const Case& c : cases) {
        // The party is accepted on both sides, so the same account also serves the purchase after
        // the loop.
        const CreateInvoiceCommand command
            = invoice("sales", both_, ("S-" + std::to_string(++number)).c_str(), c.lines);
        EXPECT_EQ(refusal_of([&] { save(command); }), c.refusal) << c.name;
    }
    // A purchase needs no stock.
    EXPECT_EQ(
        refusal_of([&] { save(invoice("purchase", both_, "A-1", { line(book_, d2_, "100") })); }),
        std::nullopt);
}

// --- postings -----------------------------------------------------------------------------------

TEST_F(InvoiceTest, PostsTheInvoiceItsLinesOneAccountRowAndOneMovementPerLine)
{
    receive(pen_, d1_, "10");
    receive(book_, d2_, "10");
    // The first line is 4 x 150 = 600.00 with 120.00 VAT, 720.00 in total. The second is 200.00
    // less 50%, so 100.00 without VAT. Together: subtotal 800.00, discount 100.00, VAT 120.00,
    // grand total 820.00. The blanks around the number and the notes are there to be trimmed.
    CreateInvoiceCommand command = invoice("sales", customer_, "  F-100 ",
        { line(pen_, d1_, "4", "150", "0", "20"), line(book_, d2_, "2", "100", "50", "0") });
    command.due_date = QDate(2026, 4, 5);
    command.notes = QStringLiteral("  teslimde ödeme ");
    const InvoiceDetails saved = save(command);

    // Read with plain SQL rather than through the service, so an error made alike in writing and
    // reading cannot hide.
    const SqlRow stored = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM invoices WHERE id = $1", { saved.invoice.id });
    });
    EXPECT_EQ(stored.get<QUuid>("company_id"), company_);
    EXPECT_EQ(stored.get<std::optional<QUuid>>("branch_id"), std::nullopt);
    EXPECT_EQ(stored.get<QUuid>("party_id"), customer_);
    EXPECT_EQ(stored.get<QString>("invoice_type"), QStringLiteral("sales"));
    EXPECT_EQ(stored.get<QString>("document_no"), QStringLiteral("F-100"));
    EXPECT_EQ(stored.get<QDate>("invoice_date"), QDate(2026, 3, 5));
    EXPECT_EQ(stored.get<std::optional<QDate>>("due_date"), QDate(2026, 4, 5));
    EXPECT_EQ(stored.get<QString>("currency"), QStringLiteral("TRY"));
    // The rate is stored with eight decimals, and the comparison as text checks that scale.
    EXPECT_EQ(text(stored.get<Decimal>("exchange_rate")), "1.00000000");
    EXPECT_EQ(text(stored.get<Decimal>("subtotal")), "800.00");
    EXPECT_EQ(text(stored.get<Decimal>("discount_total")), "100.00");
    EXPECT_EQ(text(stored.get<Decimal>("vat_total")), "120.00");
    EXPECT_EQ(text(stored.get<Decimal>("withholding_total")), "0.00");
    EXPECT_EQ(text(stored.get<Decimal>("grand_total")), "820.00");
    EXPECT_EQ(text(stored.get<Decimal>("paid_total")), "0.00");
    EXPECT_EQ(stored.get<QString>("status"), QStringLiteral("posted"));
    EXPECT_EQ(stored.get<std::optional<QString>>("notes"), QStringLiteral("teslimde ödeme"));
    EXPECT_EQ(stored.get<QUuid>("created_by_id"), user_);

    // The rows are collected into a vector so that they can be examined after the unit of work has
    // ended. Sorting by `line_no` ties index 0 to the first line entered.
    const std::vector<SqlRow> lines = with_session([&](Session& session) {
        std::vector<SqlRow> rows;
        for (const SqlRow& row :
            session.exec("SELECT * FROM invoice_lines WHERE invoice_id = $1 ORDER BY line_no",
                { saved.invoice.id })) {
            rows.push_back(row);
        }
        return rows;
    });
    // The checks below index both rows, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].get<int>("line_no"), 1);
    EXPECT_EQ(lines[0].get<QUuid>("product_id"), pen_);
    EXPECT_EQ(lines[0].get<QUuid>("warehouse_id"), d1_);
    // The description was not part of the command; it is the product's name, stored with the line.
    EXPECT_EQ(lines[0].get<QString>("description"), QStringLiteral("Kalem"));
    EXPECT_EQ(text(lines[0].get<Decimal>("quantity")), "4.0000");
    EXPECT_EQ(text(lines[0].get<Decimal>("unit_price")), "150.0000");
    EXPECT_EQ(text(lines[0].get<Decimal>("vat_rate")), "20.0000");
    EXPECT_EQ(text(lines[0].get<Decimal>("line_total")), "720.00");
    EXPECT_EQ(lines[1].get<int>("line_no"), 2);
    EXPECT_EQ(text(lines[1].get<Decimal>("discount_rate")), "50.0000");
    EXPECT_EQ(text(lines[1].get<Decimal>("withholding_rate")), "0.0000");
    EXPECT_EQ(text(lines[1].get<Decimal>("line_total")), "100.00");
    EXPECT_EQ(lines[1].get<QUuid>("created_by_id"), user_);

    // One account row: a debit of the grand total at the invoice date and the time of entry.
    const std::vector<SqlRow> postings = with_session([&](Session& session) {
        std::vector<SqlRow> rows;
        for (const SqlRow& row :
            session.exec("SELECT * FROM party_transactions WHERE company_id = $1", { company_ })) {
            rows.push_back(row);
        }
        return rows;
    });
    // Two invoice lines still give a single account row, and the stock receipts above give none.
    ASSERT_EQ(postings.size(), 1u);
    const SqlRow& posting = postings[0];
    EXPECT_EQ(posting.get<QUuid>("party_id"), customer_);
    EXPECT_EQ(posting.get<QString>("document_type"), QStringLiteral("sales_invoice"));
    EXPECT_EQ(posting.get<QUuid>("document_id"), saved.invoice.id);
    EXPECT_EQ(posting.get<std::optional<QString>>("document_no"), QStringLiteral("F-100"));
    EXPECT_EQ(
        posting.get<std::optional<QString>>("description"), QStringLiteral("Satış faturası F-100"));
    // A sale is a debit on the customer's account; a purchase goes to the credit side.
    EXPECT_EQ(text(posting.get<Decimal>("debit")), "820.00");
    EXPECT_EQ(text(posting.get<Decimal>("credit")), "0.00");
    EXPECT_EQ(posting.get<QString>("currency"), QStringLiteral("TRY"));
    EXPECT_EQ(text(posting.get<Decimal>("exchange_rate")), "1.00000000");
    EXPECT_EQ(posting.get<std::optional<QDate>>("due_date"), QDate(2026, 4, 5));
    // The day is the invoice date, 5 March, and not the clock's 6 March. The time is the clock's
    // 14:30 at UTC+3, which is 11:30 in UTC.
    EXPECT_EQ(posting.get<QDateTime>("transaction_date"),
        QDateTime(QDate(2026, 3, 5), QTime(11, 30), Qt::UTC));

    // One outgoing movement per line at the product's purchase price.
    const std::vector<SqlRow> movements = with_session([&](Session& session) {
        std::vector<SqlRow> rows;
        for (const SqlRow& row : session.exec("SELECT * FROM stock_movements"
                                              " WHERE company_id = $1 AND source_id = $2"
                                              " ORDER BY quantity_out DESC",
                 { company_, saved.invoice.id })) {
            rows.push_back(row);
        }
        return rows;
    });
    ASSERT_EQ(movements.size(), 2u);
    // The expected costs are the products' purchase prices, neither the 5 of the receipts nor the
    // sales prices 150 and 100. The query filters by `source_id` to leave out the receipts of the
    // same company and sorts by quantity, 4 before 2, so these arrays follow the order of the
    // invoice lines.
    const char* costs[] = { "7.5000", "12.2500" };
    const char* quantities[] = { "4.0000", "2.0000" };
    const QUuid products[] = { pen_, book_ };
    const QUuid warehouses[] = { d1_, d2_ };
    for (std::size_t i = 0; i < 2; ++i) {
        const SqlRow& row = movements[i];
        EXPECT_EQ(row.get<QUuid>("product_id"), products[i]);
        EXPECT_EQ(row.get<QUuid>("warehouse_id"), warehouses[i]);
        EXPECT_EQ(row.get<QString>("movement_type"), QStringLiteral("sales_invoice"));
        EXPECT_EQ(row.get<std::optional<QString>>("source_type"), QStringLiteral("sales_invoice"));
        EXPECT_EQ(text(row.get<Decimal>("quantity_in")), "0.0000");
        EXPECT_EQ(text(row.get<Decimal>("quantity_out")), quantities[i]);
        EXPECT_EQ(text(row.get<Decimal>("unit_cost")), costs[i]);
        EXPECT_EQ(row.get<std::optional<QString>>("document_no"), QStringLiteral("F-100"));
        EXPECT_EQ(
            row.get<std::optional<QString>>("description"), QStringLiteral("Satış faturası F-100"));
        EXPECT_EQ(row.get<std::optional<QUuid>>("counter_warehouse_id"), std::nullopt);
        EXPECT_EQ(row.get<std::optional<QUuid>>("location_id"), std::nullopt);
        EXPECT_EQ(row.get<QDateTime>("movement_date"),
            QDateTime(QDate(2026, 3, 5), QTime(11, 30), Qt::UTC));
    }

    // Read back: the amounts computed when saved, the account's code, name and tax number.
    const InvoiceDetails read
        = act([&](InvoiceService& service) { return service.get_details(saved.invoice.id); });
    // Compares everything in the two structures, so what `create_invoice` returns has to match a
    // later read, down to the amounts computed per line.
    EXPECT_EQ(read, saved);
    EXPECT_EQ(read.invoice.party_code, QStringLiteral("M-1"));
    EXPECT_EQ(read.invoice.party_name, QStringLiteral("Müşteri"));
    EXPECT_EQ(read.party_tax_number, QStringLiteral("1234567890"));
    EXPECT_EQ(read.notes, QStringLiteral("teslimde ödeme"));
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[1].product_code, QStringLiteral("P-2"));
    EXPECT_EQ(read.lines[1].warehouse_name, QStringLiteral("Yedek"));
    EXPECT_EQ(read.lines[1].unit_code, QStringLiteral("ADET"));
    // 2 x 100 with a discount of 50% and a VAT rate of 0.
    EXPECT_EQ(text(read.lines[1].gross_amount), "200.00");
    EXPECT_EQ(text(read.lines[1].discount_amount), "100.00");
    EXPECT_EQ(text(read.lines[1].net_amount), "100.00");
    EXPECT_EQ(text(read.lines[1].vat_amount), "0.00");
}

// The mirror image of a sale: credit instead of debit and quantity in instead of out, with a cost
// taken from the invoice and not from the product.
TEST_F(InvoiceTest, APurchaseCreditsTheAccountAndReceivesAtTheDiscountedPrice)
{
    CreateInvoiceCommand command
        = invoice("purchase", supplier_, "A-7", { line(pen_, d2_, "3", "33.3333", "12.5", "20") });
    // Accepted after trimming and conversion to upper case, as the stored code EUR shows.
    command.currency = QStringLiteral(" eur ");
    const InvoiceDetails saved = save(command);
    EXPECT_EQ(saved.invoice.currency, QStringLiteral("EUR"));
    // The values are turned into strings and returned as a tuple, so the row itself is not needed
    // outside the session.
    const auto [debit, credit, currency, rate, type] = with_session([&](Session& session) {
        const SqlRow row = session.exec_one(
            "SELECT * FROM party_transactions WHERE document_id = $1", { saved.invoice.id });
        return std::tuple(text(row.get<Decimal>("debit")), text(row.get<Decimal>("credit")),
            row.get<QString>("currency"), text(row.get<Decimal>("exchange_rate")),
            row.get<QString>("document_type"));
    });
    EXPECT_EQ(debit, "0.00");
    // 3 x 33.3333 gives 100.00, less 12.50 is 87.50, plus 17.50 VAT is 105.00.
    EXPECT_EQ(credit, text(saved.invoice.grand_total));
    EXPECT_EQ(currency, QStringLiteral("EUR"));
    // An invoice in EUR is also stored at a rate of 1, here and in the invoice row below.
    EXPECT_EQ(rate, "1.00000000");
    EXPECT_EQ(type, QStringLiteral("purchase_invoice"));
    const auto [in, out, cost, description] = with_session([&](Session& session) {
        const SqlRow row = session.exec_one(
            "SELECT * FROM stock_movements WHERE source_id = $1", { saved.invoice.id });
        return std::tuple(text(row.get<Decimal>("quantity_in")),
            text(row.get<Decimal>("quantity_out")), text(row.get<Decimal>("unit_cost")),
            row.get<QString>("description"));
    });
    // The cost is the unit price less the discount, without VAT. It does not come from the rounded
    // net amount: 87.50 / 3 would give 29.1667 instead of 29.1666.
    EXPECT_EQ(in, "3.0000");
    EXPECT_EQ(out, "0.0000");
    EXPECT_EQ(cost, "29.1666"); // 33.3333 x 0.875 = 29.16664
    EXPECT_EQ(description, QStringLiteral("Alış faturası A-7"));
    const SqlRow invoice_row = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM invoices WHERE id = $1", { saved.invoice.id });
    });
    EXPECT_EQ(text(invoice_row.get<Decimal>("exchange_rate")), "1.00000000");
}

// The day comes from the invoice and the time of day from the desktop's own zone; the two are
// joined first and converted to UTC afterwards.
TEST_F(InvoiceTest, PostsAtTheInvoiceDateWithTheLocalTimeOfEntry)
{
    struct Case {
        QDateTime clock;
        QDateTime posted;
    };
    // The second case shows why that order matters. 01:30 at UTC+3 on 5 March is 22:30 UTC on 4
    // March; putting the UTC time 22:30 on the invoice date would land a whole day later. The
    // third case has no offset, so its time stays 23:15.
    const std::vector<Case> cases {
        { QDateTime(QDate(2026, 3, 6), QTime(14, 30), QTimeZone(3 * 3600)),
            QDateTime(QDate(2026, 3, 5), QTime(11, 30), Qt::UTC) },
        { QDateTime(QDate(2026, 3, 6), QTime(1, 30), QTimeZone(3 * 3600)),
            QDateTime(QDate(2026, 3, 4), QTime(22, 30), Qt::UTC) },
        { QDateTime(QDate(2026, 3, 6), QTime(23, 15), Qt::UTC),
            QDateTime(QDate(2026, 3, 5), QTime(23, 15), Qt::UTC) },
    };
    int number = 0;
    for (const Case& c : cases) {
        // Must be set before `save`, which passes the clock on to the repository. The case is
        // captured by value, so the function does not depend on the loop variable.
        clock_ = [c] { return c.clock; };
        const InvoiceDetails saved = save(invoice("purchase", supplier_,
            ("A-" + std::to_string(++number)).c_str(), { line(pen_, d1_, "1") }));
        const auto [party_time, stock_time] = with_session([&](Session& session) {
            return std::tuple(
                session.exec_scalar<QDateTime>(
                    "SELECT transaction_date FROM party_transactions WHERE document_id = $1",
                    { saved.invoice.id }),
                session.exec_scalar<QDateTime>(
                    "SELECT movement_date FROM stock_movements WHERE source_id = $1",
                    { saved.invoice.id }));
        });
        // QDateTime compares moments, so the result does not depend on the zone in which the
        // database layer returns the value.
        EXPECT_EQ(party_time, c.posted) << c.clock.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stock_time, c.posted);
    }
}

// --- fiscal periods and numbers ------------------------------------------------------------------

TEST_F(InvoiceTest, CreatesTheYearsPeriodOnTheFirstInvoiceAndReusesIt)
{
    // The year differs from the clock's 2026, so the period has to follow the invoice date.
    save(invoice("purchase", supplier_, "A-1", { line(pen_, d1_, "1") }, QDate(2027, 3, 5)));
    // The last day of the year still belongs to the period that the first invoice created.
    save(invoice("purchase", supplier_, "A-2", { line(pen_, d1_, "1") }, QDate(2027, 12, 31)));
    const std::vector<SqlRow> periods = with_session([&](Session& session) {
        std::vector<SqlRow> rows;
        for (const SqlRow& row :
            session.exec("SELECT * FROM fiscal_periods WHERE company_id = $1", { company_ })) {
            rows.push_back(row);
        }
        return rows;
    });
    // Two rows here would mean that the second invoice had made a period of its own.
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].get<QString>("code"), QStringLiteral("2027"));
    EXPECT_EQ(periods[0].get<QDate>("start_date"), QDate(2027, 1, 1));
    EXPECT_EQ(periods[0].get<QDate>("end_date"), QDate(2027, 12, 31));
    EXPECT_FALSE(periods[0].get<bool>("is_closed"));
    // Counts by the period's id, so both invoices have to be linked to that row and not just dated
    // within it.
    const long long in_period = with_session([&](Session& session) {
        return session.exec_scalar<long long>(
            "SELECT count(*) FROM invoices WHERE fiscal_period_id = $1",
            { periods[0].get<QUuid>("id") });
    });
    EXPECT_EQ(in_period, 2);
}

// A number is taken per company, type and period. The saves build on each other: each accepted one
// is committed and is part of what the later ones meet.
TEST_F(InvoiceTest, ANumberIsTakenOncePerTypeWithinAPeriod)
{
    receive(pen_, d1_, "10");
    save(invoice("sales", both_, "f-1", { line(pen_, d1_, "1") }));
    // Its case is kept: another case is another number. The other type and another year are free.
    EXPECT_EQ(refusal_of([&] { save(invoice("sales", both_, "F-1", { line(pen_, d1_, "1") })); }),
        std::nullopt);
    EXPECT_EQ(
        refusal_of([&] { save(invoice("purchase", both_, "f-1", { line(pen_, d1_, "1") })); }),
        std::nullopt);
    EXPECT_EQ(refusal_of([&] {
        save(invoice("sales", both_, "f-1", { line(pen_, d1_, "1") }, QDate(2027, 1, 2)));
    }),
        std::nullopt);
    // 31 December 2026 lies in the same period as the first sale of 5 March, so the distance in
    // days makes no difference.
    EXPECT_EQ(refusal_of([&] {
        save(invoice("sales", both_, "f-1", { line(pen_, d1_, "1") }, QDate(2026, 12, 31)));
    }),
        rule("'f-1' numaralı satış faturası daha önce kaydedilmiş."));
    // Collides with the purchase f-1 saved above. The leading blank is trimmed before the
    // comparison, and the message gives the number without it.
    EXPECT_EQ(refusal_of([&] {
        save(invoice("purchase", both_, " f-1", { line(pen_, d1_, "1") }, QDate(2026, 1, 1)));
    }),
        rule("'f-1' numaralı alış faturası daha önce kaydedilmiş."));

    // Past the service's check (a second desktop saving the same number), the unique key
    // refuses and the whole unit of work is rolled back.
    const std::vector<long long> before = written();
    // `add_invoice` is called directly, since `create_invoice` would refuse the number itself with
    // a message for the user and the unique key would not be reached.
    EXPECT_THROW(fixture_->database->run([&](Session& session) {
        SqlInvoiceRepository repository(session, clock_);
        const CreateInvoiceCommand command
            = invoice("sales", both_, "f-1", { line(pen_, d1_, "1") });
        // The last argument holds subtotal, discount, VAT and grand total, in line with the single
        // line at 100 + 20 = 120.
        return repository.add_invoice(company_, user_, command, { priced(pen_, d1_, "120", "7.5") },
            { dec("100"), dec("0"), dec("20"), dec("120") });
    }),
        erp::infrastructure::database::UniqueViolation);
    EXPECT_EQ(written(), before);
}

TEST_F(InvoiceTest, ASaveFailingHalfWayLeavesNothing)
{
    // The period, the invoice and the line are written in order; the line's product does not
    // exist, so the line fails after the period and the invoice were written.
    const std::vector<long long> before = written();
    // No other invoice of this company is dated 2031, so the period would be a new row, and one
    // left behind would show in the last of the five counts.
    EXPECT_THROW(fixture_->database->run([&](Session& session) {
        SqlInvoiceRepository repository(session, clock_);
        const CreateInvoiceCommand command
            = invoice("purchase", supplier_, "A-1", { line(pen_, d1_, "1") }, QDate(2031, 5, 1));
        // The random product id is passed straight to the storage; the service would have refused
        // it before writing anything.
        return repository.add_invoice(company_, user_, command,
            { priced(QUuid::createUuid(), d1_, "100", "100") },
            { dec("100"), dec("0"), dec("0"), dec("100") });
    }),
        erp::infrastructure::database::DatabaseError);
    EXPECT_EQ(written(), before);

    // A unit of work that fails after the whole invoice was posted keeps none of it either.
    EXPECT_THROW(fixture_->database->run([&](Session& session) {
        SqlInvoiceRepository repository(session, clock_);
        InvoiceService(repository, company_, user_)
            .create_invoice(
                invoice("purchase", supplier_, "A-2", { line(pen_, d1_, "1") }, QDate(2031, 5, 1)));
        // Checks from inside the open unit of work that the posting had really happened. Without
        // it, the comparison below would also hold if nothing had been written at all. The test
        // receives no stock, so the one movement is the invoice's.
        EXPECT_EQ(session.exec_scalar<long long>(
                      "SELECT count(*) FROM stock_movements WHERE company_id = $1", { company_ }),
            1);
        // Stands for any later failure in the same unit of work. Leaving `run` by an exception is
        // what undoes the invoice.
        throw std::runtime_error("later step failed");
    }),
        std::runtime_error);
    EXPECT_EQ(written(), before);
}

// --- reading -------------------------------------------------------------------------------------

TEST_F(InvoiceTest, OverviewListsNewestFirstAndTotalsTryInvoicesPerType)
{
    // Enough for the 1 + 1 + 2 pens that the three sales take.
    receive(pen_, d1_, "10");
    save(invoice(
        "sales", customer_, "S-1", { line(pen_, d1_, "1", "100", "0", "0") }, QDate(2026, 3, 1)));
    // In USD and ten times the size of S-1, so it would stand out if it were added to the total.
    // It has to appear in the list all the same.
    CreateInvoiceCommand usd = invoice(
        "sales", customer_, "S-2", { line(pen_, d1_, "1", "1000", "0", "0") }, QDate(2026, 3, 3));
    usd.currency = QStringLiteral("USD");
    save(usd);
    save(invoice(
        "sales", both_, "S-3", { line(pen_, d1_, "2", "25", "0", "20") }, QDate(2026, 3, 3)));
    // Saved last but dated first. Its place at the end of the list shows that the invoice date
    // decides the order and not the order of saving.
    save(invoice("purchase", supplier_, "A-1",
        { line(book_, d2_, "1", "40", "0", "0"), line(pen_, d2_, "1", "2", "0", "0") },
        QDate(2026, 2, 1)));

    const invoices::InvoiceOverview overview
        = act([](InvoiceService& service) { return service.overview(); });
    std::vector<QString> numbers;
    for (const invoices::InvoiceSummary& summary : overview.invoices) {
        numbers.push_back(summary.document_no);
    }
    // S-2 and S-3 share a date; S-3, the one saved later, comes first.
    EXPECT_EQ(numbers,
        (std::vector<QString> { QStringLiteral("S-3"), QStringLiteral("S-2"), QStringLiteral("S-1"),
            QStringLiteral("A-1") }));
    // 100.00 from S-1 plus 60.00 from S-3 (2 x 25 with 20% VAT); the 1000 in USD is left out. The
    // purchase total is 40 + 2.
    EXPECT_EQ(text(overview.sales_total()), "160.00");
    EXPECT_EQ(text(overview.purchase_total()), "42.00");
    EXPECT_EQ(overview.invoices[3].line_count, 2);
    EXPECT_EQ(overview.invoices[3].party_code, QStringLiteral("T-1"));
    EXPECT_EQ(overview.invoices[0].party_name, QStringLiteral("Ortak"));

    // A deleted line is not counted; nothing of another company is seen.
    with_session([&](Session& session) {
        // The line is only marked as deleted and its row stays, so the count falls from 2 to 1
        // only if the query looks at the flag.
        session.exec("UPDATE invoice_lines SET is_deleted = true WHERE invoice_id = $1"
                     " AND line_no = 2",
            { overview.invoices[3].id });
        return 0;
    });
    EXPECT_EQ(
        act([](InvoiceService& service) { return service.overview(); }).invoices[3].line_count, 1);
    // An invoice of another company gets the same answer as an id that does not exist, so the
    // reply does not reveal that it is there.
    EXPECT_EQ(refusal_of([&] {
        fixture_->database->run([&](Session& session) {
            SqlInvoiceRepository repository(session);
            return InvoiceService(repository, fixture_->other_company, user_)
                .get_details(overview.invoices[0].id);
        });
    }),
        missing("Fatura bulunamadı."));
    EXPECT_EQ(refusal_of([&] {
        act([](InvoiceService& s) { return s.get_details(QUuid::createUuid()); });
    }),
        missing("Fatura bulunamadı."));
}

// The lists leave out passive records and are ordered by name, not by code.
TEST_F(InvoiceTest, OffersOnlyWhatMayGoOnANewInvoice)
{
    // One passive record of each kind. Their codes are otherwise ordinary, so they would turn up
    // in the lists below if the flag were ignored.
    party("M-0", "customer", "Aktif Değil", false);
    product("P-0", "Arşiv", "1", false);
    warehouse("D0", "Kapanmış", false);
    // Generic, so that it works for parties, products and warehouses alike, whose options each
    // have a `code`.
    const auto codes = [](const auto& options) {
        std::vector<QString> out;
        for (const auto& option : options) {
            out.push_back(option.code);
        }
        return out;
    };
    // Customers and parties of type both. Müşteri comes before Ortak, while sorting by code would
    // put B-1 first. The type is again trimmed and read without regard to case.
    EXPECT_EQ(
        codes(act([](InvoiceService& s) { return s.list_parties(QStringLiteral(" SALES ")); })),
        (std::vector<QString> { QStringLiteral("M-1"), QStringLiteral("B-1") }));
    EXPECT_EQ(
        codes(act([](InvoiceService& s) { return s.list_parties(QStringLiteral("purchase")); })),
        (std::vector<QString> { QStringLiteral("B-1"), QStringLiteral("T-1") }));
    EXPECT_EQ(refusal_of([&] {
        act([](InvoiceService& s) { return s.list_parties(QStringLiteral("iade")); });
    }),
        validation("Geçersiz fatura türü seçildi."));
    // Defter sorts before Kalem, so P-2 is first and index 1 below is P-1.
    const auto products = act([](InvoiceService& s) { return s.list_products(); });
    EXPECT_EQ(
        codes(products), (std::vector<QString> { QStringLiteral("P-2"), QStringLiteral("P-1") }));
    EXPECT_EQ(products[1].unit_code, QStringLiteral("ADET"));
    EXPECT_EQ(text(products[1].purchase_price), "7.5000");
    EXPECT_EQ(products[1].display_name(), QStringLiteral("P-1 · Kalem"));
    EXPECT_EQ(codes(act([](InvoiceService& s) { return s.list_warehouses(); })),
        (std::vector<QString> { QStringLiteral("D1"), QStringLiteral("D2") }));
}

// Guards against queries inside a loop over lines or invoices: a sale or purchase of 40 lines has
// to cost as many statements as one of 2.
TEST_F(InvoiceTest, StatementsStayTheSameWhateverTheNumberOfLines)
{
    // Without this the first measured save would also create the period, and the two measurements
    // would differ for that reason alone.
    save(invoice("purchase", supplier_, "A-0", { line(pen_, d1_, "1") })); // the year's period
    const auto statements = [&](const char* number, int lines) {
        std::vector<CreateInvoiceLineCommand> commands;
        for (int i = 0; i < lines; ++i) {
            // Alternates between two products and two warehouses, so even the small invoice
            // contains both pairs and the large one only repeats them.
            commands.push_back(line(i % 2 ? pen_ : book_, i % 2 ? d1_ : d2_, "1"));
        }
        return fixture_->database->run([&](Session& session) {
            SqlInvoiceRepository repository(session, clock_);
            InvoiceService(repository, company_, user_)
                .create_invoice(invoice("purchase", supplier_, number, commands));
            // What the session has counted up to here belongs to the save; the difference taken
            // after `overview` belongs to the reading.
            const long long saving = session.statement_count();
            InvoiceService(repository, company_, user_).overview();
            return std::pair(saving, session.statement_count() - saving);
        });
    };
    const auto small = statements("A-1", 2);
    const auto large = statements("A-2", 40);
    // Both numbers have to match. The second overview also lists one invoice more than the first,
    // three instead of two, so it must not cost a statement per invoice either.
    EXPECT_EQ(small, large);
}

// The first sale is written but not yet committed when the second one starts, the moment at which
// both could read the same stock.
TEST_F(InvoiceTest, TwoDesktopsCannotSellTheLastStockTwice)
{
    receive(pen_, d1_, "4");
    std::optional<Refusal> second;
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            fixture_->database->run([&](Session& session) {
                SqlInvoiceRepository repository(session, clock_);
                InvoiceService(repository, company_, user_)
                    .create_invoice(invoice("sales", customer_, "S-1", { line(pen_, d1_, "3") }));
                // Called inside the unit of work, so the first sale is still uncommitted while it
                // holds.
                hold();
            });
        },
        [&] {
            // The refusal is caught and kept here, to be examined after both sides have finished.
            second = refusal_of(
                [&] { save(invoice("sales", both_, "S-2", { line(pen_, d1_, "2") })); });
        });
    // The refusal names 1 ADET, which is 4 - 3, so the second desktop has counted the first sale.
    // Had it read the old stock of 4, its sale of 2 would have been accepted and the warehouse
    // would stand at -1.
    EXPECT_EQ(
        second, rule("Ana deposunda Kalem için stok yetersiz. Mevcut: 1 ADET, gereken: 2 ADET"));
}

// Both invoices find no period for 2029 and want to create it. The second has to end up using the
// first one's row instead of failing or adding another.
TEST_F(InvoiceTest, TwoFirstInvoicesOfAYearShareTheYearsPeriod)
{
    std::optional<Refusal> second;
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            fixture_->database->run([&](Session& session) {
                SqlInvoiceRepository repository(session, clock_);
                InvoiceService(repository, company_, user_)
                    .create_invoice(invoice(
                        "purchase", supplier_, "A-1", { line(pen_, d1_, "1") }, QDate(2029, 2, 1)));
                // At this point the new period exists only inside the open unit of work.
                hold();
            });
        },
        [&] {
            second = refusal_of([&] {
                // Another party, product, warehouse and number, so the year's period is what the
                // two purchases have in common.
                save(invoice(
                    "purchase", both_, "A-2", { line(book_, d2_, "1") }, QDate(2029, 7, 1)));
            });
        });
    EXPECT_EQ(second, std::nullopt);
    // One period and two invoices: neither save was lost and the year was not created twice.
    EXPECT_EQ(count("fiscal_periods"), 1);
    EXPECT_EQ(count("invoices"), 2);
}

} // namespace
