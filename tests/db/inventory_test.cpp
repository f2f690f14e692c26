// Stock: rules and their texts, levels summed from the movement ledger, transfers and the
// closing of a warehouse as one unit of work, locks against two desktops taking out the same
// stock, and the ledger links other areas post through.
#include "application/common/quantity_text.h"
#include "application/inventory/inventory_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <QThread>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace inventory = erp::application::inventory;
using erp::core::Decimal;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlInventoryRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
using inventory::CreateProductCommand;
using inventory::CreateStockMovementCommand;
using inventory::CreateStockTransferCommand;
using inventory::InventoryService;
using inventory::ProductDetails;
using inventory::ProductSummary;
using inventory::WarehouseSummary;

// Fixed days of March 2026 make the order of ledger rows depend on the test alone and not on the
// clock. Noon is the default hour, so utc(3) is 3 March 12:00 UTC and sorts after anything dated
// utc(2).
QDateTime utc(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

// Decimals compared as the text they are read with (scale included).
std::string text(const Decimal& value)
{
    return value.to_std_string();
}

// A repository that fails at one chosen operation, to show that an operation failing half way
// leaves nothing behind.
class FailingRepository final : public inventory::InventoryRepository {
public:
    // `inner` is kept by reference, so the wrapped repository has to outlive this object; the
    // tests declare both in the same scope, the real one first. `fail_at` has to be spelled
    // exactly like a method name in the forwards below. A name that matches none of them lets each
    // call through and nothing is thrown.
    FailingRepository(inventory::InventoryRepository& inner, std::string fail_at)
        : inner_(inner)
        , fail_at_(std::move(fail_at))
    {
    }

// Each use expands to one override. `signature` carries the parameter list with its trailing
// return type, `call` the same parameters as arguments, and `#name` turns the method name into the
// text compared with `fail_at_`. The throw comes before the inner call, so the chosen operation
// itself never runs while the ones before it have already reached the session. A comma outside
// parentheses, for instance in a two-argument template return type, would split the macro
// argument.
#define ERP_FORWARD(name, signature, call)                                                         \
    auto name signature override                                                                   \
    {                                                                                              \
        if (fail_at_ == #name) {                                                                   \
            throw std::runtime_error("injected failure");                                          \
        }                                                                                          \
        return inner_.name call;                                                                   \
    }
    // Because of `override` a forward whose parameters or return type no longer match the
    // interface stops compiling. A method added to the interface needs a line here as well before
    // a test can make it fail by name.
    ERP_FORWARD(ensure_defaults, (const QUuid& c, const QUuid& u)->void, (c, u))
    ERP_FORWARD(list_units, (const QUuid& c)->std::vector<inventory::UnitSummary>, (c))
    ERP_FORWARD(
        list_categories, (const QUuid& c)->std::vector<inventory::ProductCategorySummary>, (c))
    ERP_FORWARD(list_warehouses, (const QUuid& c)->std::vector<WarehouseSummary>, (c))
    ERP_FORWARD(list_products, (const QUuid& c)->std::vector<ProductSummary>, (c))
    ERP_FORWARD(
        get_product, (const QUuid& c, const QUuid& p)->std::optional<ProductSummary>, (c, p))
    ERP_FORWARD(get_product_details,
        (const QUuid& c, const QUuid& p)->std::optional<ProductDetails>, (c, p))
    ERP_FORWARD(stock_levels, (const QUuid& c)->std::vector<inventory::StockLevel>, (c))
    ERP_FORWARD(
        get_unit, (const QUuid& c, const QUuid& u)->std::optional<inventory::UnitSummary>, (c, u))
    ERP_FORWARD(get_category,
        (const QUuid& c, const QUuid& g)->std::optional<inventory::ProductCategorySummary>, (c, g))
    ERP_FORWARD(
        get_warehouse, (const QUuid& c, const QUuid& w)->std::optional<WarehouseSummary>, (c, w))
    ERP_FORWARD(product_code_exists, (const QUuid& c, const QString& s)->bool, (c, s))
    ERP_FORWARD(product_barcode_exists, (const QUuid& c, const QString& s)->bool, (c, s))
    ERP_FORWARD(warehouse_code_exists, (const QUuid& c, const QString& s)->bool, (c, s))
    ERP_FORWARD(add_product,
        (const QUuid& c, const QUuid& u, const CreateProductCommand& m)->ProductSummary, (c, u, m))
    ERP_FORWARD(add_warehouse,
        (const QUuid& c, const QUuid& u, const inventory::CreateWarehouseCommand& m)
            ->WarehouseSummary,
        (c, u, m))
    ERP_FORWARD(set_warehouse_active,
        (const QUuid& c, const QUuid& u, const QUuid& w, bool a)->std::optional<WarehouseSummary>,
        (c, u, w, a))
    ERP_FORWARD(
        soft_delete_warehouse, (const QUuid& c, const QUuid& u, const QUuid& w)->bool, (c, u, w))
    ERP_FORWARD(set_product_active,
        (const QUuid& c, const QUuid& u, const QUuid& p, bool a)->std::optional<ProductSummary>,
        (c, u, p, a))
    ERP_FORWARD(
        soft_delete_product, (const QUuid& c, const QUuid& u, const QUuid& p)->bool, (c, u, p))
    ERP_FORWARD(add_movement,
        (const QUuid& c, const QUuid& u, const CreateStockMovementCommand& m)->void, (c, u, m))
    ERP_FORWARD(add_transfer,
        (const QUuid& c, const QUuid& u, const CreateStockTransferCommand& m)->void, (c, u, m))
    ERP_FORWARD(get_balance, (const QUuid& c, const QUuid& p, const QUuid& w)->Decimal, (c, p, w))
    ERP_FORWARD(lock_stock,
        (const QUuid& c, const std::vector<QUuid>& w, const std::vector<QUuid>& p)->void, (c, w, p))
    ERP_FORWARD(warehouse_levels,
        (const QUuid& c, const QUuid& w)->std::vector<inventory::ProductStockLevel>, (c, w))
    ERP_FORWARD(add_transfers,
        (const QUuid& c, const QUuid& u, const std::vector<CreateStockTransferCommand>& m)->void,
        (c, u, m))
    ERP_FORWARD(product_has_movements, (const QUuid& c, const QUuid& p)->bool, (c, p))
#undef ERP_FORWARD

private:
    // Not owned. It works on the session that the surrounding unit of work opened, so what was
    // written before the injected failure belongs to that same unit and goes away with it.
    inventory::InventoryRepository& inner_;
    std::string fail_at_;
};

// Two ways to the database are used side by side: `act` runs one action through the service, with
// its rules, while `with_session` gives the bare session for direct SQL or for the repository's
// ledger methods. Set-up that the service would refuse, such as taking out more than there is,
// goes the second way.
class InventoryTest : public erp::testing::AreaTest<SqlInventoryRepository, InventoryService> {
protected:
    // One user action in the test's company, committed when `action` returns.
    template <typename Action> auto act(Action&& action) const
    {
        // This `act` hides the one of the base class, so the call has to be qualified. It adds the
        // test's own company, which means that `company_` must be set before the first action
        // runs.
        return AreaTest::act(std::forward<Action>(action), company_);
    }

    // Every test has a company of its own, seeded, so lists hold only its own rows.
    void SetUp() override
    {
        // The company comes first because the seeding below needs its id. The counter gives each
        // test a different code, STOK-1, STOK-2 and so on, so the rows that earlier tests
        // committed do not collide with this one.
        company_ = erp::testing::add_company(*fixture_->database,
            QStringLiteral("STOK-%1").arg(++companies_), QStringLiteral("Stok Şirketi"));
        // The ids of the seeded unit and category are kept because a product command has to name
        // both. A command with any other id is refused as not found, which the product test relies
        // on.
        const erp::testing::StockDefaults defaults
            = erp::testing::seeded_stock(*fixture_->database, company_, user_);
        unit_ = defaults.unit;
        category_ = defaults.category;
    }

    // Goes through the service, so the code is trimmed, upper-cased and checked like one typed by
    // a user. The texts are read as UTF-8 because the names contain Turkish letters. The row is
    // committed on return and visible to other sessions, which the tests with two threads need.
    WarehouseSummary new_warehouse(const char* code, const char* name, bool active = true) const
    {
        return act([&](InventoryService& service) {
            return service.create_warehouse({ .code = QString::fromUtf8(code),
                .name = QString::fromUtf8(name),
                .address = std::nullopt,
                .is_active = active });
        });
    }

    // A command that passes each check as it is. Tests change one or two fields of it, so a
    // refusal can only come from those fields. `is_active` is left at its default, which the
    // creation test shows to be true.
    CreateProductCommand product_command(const char* code) const
    {
        return CreateProductCommand { .code = QString::fromUtf8(code),
            .name = QStringLiteral("Ürün ") + QString::fromUtf8(code),
            .barcode = std::nullopt,
            .category_id = category_,
            .unit_id = unit_,
            .purchase_price = dec("10"),
            .sales_price = dec("15"),
            .vat_rate = dec("20"),
            .minimum_stock = dec("0") };
    }

    // With `active` false the card is inactive from its creation. Such a card takes no manual
    // movement, so a test that needs stock on an inactive card creates it active, moves the stock
    // and deactivates it afterwards.
    ProductSummary new_product(const char* code, bool active = true) const
    {
        CreateProductCommand command = product_command(code);
        command.is_active = active;
        return act([&](InventoryService& service) { return service.create_product(command); });
    }

    // Quantities are passed as text and turned into decimals without going through floating point,
    // so a value like 1234.5001 stays exact. Document number and description are left out.
    // Movements that share the default date are ordered by when they were created, not by their
    // date.
    CreateStockMovementCommand movement(const QUuid& product, const QUuid& warehouse,
        const char* type, const char* quantity, const QDateTime& date = utc(10)) const
    {
        return CreateStockMovementCommand { .product_id = product,
            .warehouse_id = warehouse,
            .movement_type = QString::fromLatin1(type),
            .movement_date = date,
            .quantity = dec(quantity),
            .unit_cost = dec("2.5") };
    }

    // Each call is a unit of work of its own and is committed before the next one starts. The
    // returned details are what the service reads back after writing, so a caller can check the
    // new level without another query.
    ProductDetails move(const QUuid& product, const QUuid& warehouse, const char* type,
        const char* quantity, const QDateTime& date = utc(10)) const
    {
        const CreateStockMovementCommand command
            = movement(product, warehouse, type, quantity, date);
        return act([&](InventoryService& service) { return service.add_movement(command); });
    }

    ProductDetails details(const QUuid& product) const
    {
        return act([&](InventoryService& service) { return service.get_product_details(product); });
    }

    // Counts by company only, without looking at a deletion mark, so any row a refused or failed
    // operation left behind would show up whatever its state.
    long long movement_count() const
    {
        return with_session([&](Session& session) {
            return session.exec_scalar<long long>(
                "SELECT count(*) FROM stock_movements WHERE company_id = $1", { company_ });
        });
    }

    // Stored rows of the company, oldest first, giving row of a transfer first.
    std::vector<SqlRow> stored_rows() const
    {
        return with_session([&](Session& session) {
            std::vector<SqlRow> rows;
            // The counter warehouse needs a LEFT JOIN, since manual movements have none and an
            // inner join would drop them. Neither join looks at the warehouse's deletion mark, so
            // rows of a removed warehouse are still returned.
            for (const SqlRow& row : session.exec(
                     "SELECT m.*, w.code AS warehouse_code, cw.code AS counter_code"
                     " FROM stock_movements m JOIN warehouses w ON w.id = m.warehouse_id"
                     " LEFT JOIN warehouses cw ON cw.id = m.counter_warehouse_id"
                     " WHERE m.company_id = $1 ORDER BY m.movement_date, m.created_at, m.id",
                     { company_ })) {
                rows.push_back(row);
            }
            return rows;
        });
    }

    // The results come back in the order of the arguments. An empty optional means that the action
    // went through.
    std::pair<std::optional<Refusal>, std::optional<Refusal>> race(
        const std::function<void(InventoryService&)>& first,
        const std::function<void(InventoryService&)>& second) const;

    // Static because gtest builds a new fixture object for each test. An ordinary member would
    // start at 0 every time and give each company the code STOK-1.
    static inline int companies_ = 0;
    QUuid company_;
    QUuid unit_;
    QUuid category_;
};

// --- quantities in messages, movement times ---------------------------------------------

TEST(InventoryRules, QuantitiesForMessagesAndTheTimeRule)
{
    // Dots group thousands, the comma marks the decimals, and trailing zeros are dropped. Values
    // are rounded to four decimals first: 999.99999 becomes 1000.0000 and is shown as "1.000",
    // which is one thousand, and 1234567.00015 ends in 0,0002.
    const std::pair<const char*, const char*> quantities[] = {
        { "1234.5", "1.234,5" },
        { "10", "10" },
        { "0", "0" },
        { "0.25", "0,25" },
        { "1234567.00015", "1.234.567,0002" },
        { "-2", "-2" },
        { "999.99999", "1.000" },
    };
    for (const auto& [value, expected] : quantities) {
        EXPECT_EQ(erp::application::common::quantity_text(dec(value)), QString::fromUtf8(expected)) << value;
    }

    // Zone-less is UTC+3 whatever the computer's zone; a zoned value keeps its instant.
    const QDateTime naive(QDate(2026, 3, 1), QTime(0, 30), Qt::LocalTime);
    // 00:30 on 1 March at UTC+3 is 21:30 UTC on the day before, and 2026 is not a leap year, so
    // that day is 28 February. A time just after midnight shows that the date moves along with the
    // hour.
    EXPECT_EQ(inventory::_utc_movement_date(naive),
        QDateTime(QDate(2026, 2, 28), QTime(21, 30), Qt::UTC));
    // The offset is in seconds, so 3600 is UTC+1. 00:30 becomes 23:30 UTC the day before; applying
    // the three hours of the zone-less rule here would give 21:30 instead.
    const QDateTime zoned(QDate(2026, 3, 1), QTime(0, 30), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(inventory::_utc_movement_date(zoned).toUTC(),
        QDateTime(QDate(2026, 2, 28), QTime(23, 30), Qt::UTC));
    // Equality of QDateTime compares instants and ignores how they are expressed, so the
    // comparison above would also pass for a value still carrying its offset. The time
    // specification therefore has a check of its own.
    EXPECT_EQ(inventory::_utc_movement_date(zoned).timeSpec(), Qt::UTC);
}

// --- seeds, warehouses, products --------------------------------------------------------------

TEST_F(InventoryTest, DefaultsAreSeededOnce)
{
    // The fixture has seeded this company already, so both calls meet existing rows, and the
    // second one runs in the same unit of work as the first. The 0 only gives `act` a value to
    // hand back.
    act([](InventoryService& service) {
        service.initialize_defaults();
        service.initialize_defaults();
        return 0;
    });
    const auto [units, categories] = act([](InventoryService& service) {
        return std::pair(service.list_units(), service.list_categories());
    });
    // Exactly one row of each kind proves that the repeated seeding added nothing. The lists are
    // limited to the test's own company, so seeds of other companies do not count here.
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].code, QStringLiteral("ADET"));
    EXPECT_EQ(units[0].name, QStringLiteral("Adet"));
    EXPECT_EQ(units[0].precision, 0);
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].code, QStringLiteral("GENEL"));
    EXPECT_EQ(categories[0].name, QStringLiteral("Genel"));
}

TEST_F(InventoryTest, WarehouseCreationNormalisesAndRefusesInOrder)
{
    const WarehouseSummary created = act([](InventoryService& service) {
        return service.create_warehouse({ .code = QStringLiteral("  abc-1 "),
            .name = QStringLiteral(" Ana Depo "),
            .address = QStringLiteral("   "),
            .is_active = false });
    });
    // The code is trimmed and upper-cased, while the name is only trimmed and keeps its letters as
    // typed. An address of nothing but spaces is stored as no address at all, not as an empty
    // text.
    EXPECT_EQ(created.code, QStringLiteral("ABC-1"));
    EXPECT_EQ(created.name, QStringLiteral("Ana Depo"));
    EXPECT_EQ(created.address, std::nullopt);
    EXPECT_FALSE(created.is_active);
    EXPECT_EQ(act([](InventoryService& service) { return service.list_warehouses(); }),
        std::vector<WarehouseSummary> { created });

    // The address is optional in the command, and the check for U+0000 covers it too.
    struct Case {
        QString code;
        QString name;
        std::optional<QString> address;
        Refusal expected;
    };
    const QString name = QStringLiteral("Depo");
    // The first case has a blank code and an empty name, and the code's message wins, which fixes
    // the order of the checks. Lengths count characters and not bytes: `Ş` takes two bytes in
    // UTF-8, yet 40 of them are accepted and 41 refused. QStringLiteral keeps the embedded U+0000,
    // so it really reaches the check. The last case meets ABC-1 only after upper-casing, and that
    // warehouse being inactive does not free its code.
    const Case cases[] = {
        { QStringLiteral(" "), QString(), std::nullopt, validation("Depo kodu zorunludur.") },
        { QString(41, u'Ş'), name, std::nullopt,
            validation("Depo kodu en fazla 40 karakter olabilir.") },
        { QStringLiteral("D"), QStringLiteral("\t"), std::nullopt,
            validation("Depo adı zorunludur.") },
        { QStringLiteral("D"), QString(161, u'a'), std::nullopt,
            validation("Depo adı en fazla 160 karakter olabilir.") },
        { QStringLiteral("D"), name, QStringLiteral("Sokak\u0000"),
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { QStringLiteral("abc-1"), name, std::nullopt,
            rule("'ABC-1' depo kodu daha önce kullanılmış.") },
    };
    for (const Case& c : cases) {
        // Each attempt is a unit of work of its own, so one refusal leaves no state for the next
        // case. `is_active` is not named here and stays at the command's default.
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) {
                return service.create_warehouse(
                    { .code = c.code, .name = c.name, .address = c.address });
            });
        }),
            c.expected)
            << c.code.toStdString();
    }
    // Exactly 40 characters fit.
    EXPECT_EQ(new_warehouse("ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ", "Uzun").code.size(), 40);
}

TEST_F(InventoryTest, ProductCreationRoundsAndRefusesInOrder)
{
    CreateProductCommand command = product_command(" abc-1 ");
    command.barcode = QStringLiteral(" 869000 ");
    // All four values lie exactly half way and go to the even neighbour: 10.005 becomes 10.00,
    // 10.015 becomes 10.02, 18.125 becomes 18.12 and 1.00005 becomes 1.0000. Rounding half up
    // would give 10.01, 18.13 and 1.0001, so the first, third and fourth values tell the two rules
    // apart. Prices and VAT keep two decimals, quantities four.
    command.purchase_price = dec("10.005");
    command.sales_price = dec("10.015");
    command.vat_rate = dec("18.125");
    command.minimum_stock = dec("1.00005");
    const ProductSummary created
        = act([&](InventoryService& service) { return service.create_product(command); });
    EXPECT_EQ(created.code, QStringLiteral("ABC-1"));
    EXPECT_EQ(created.barcode, QStringLiteral("869000"));
    EXPECT_EQ(text(created.purchase_price), "10.00");
    EXPECT_EQ(text(created.sales_price), "10.02");
    EXPECT_EQ(text(created.vat_rate), "18.12");
    EXPECT_EQ(text(created.minimum_stock), "1.0000");
    // A new card has no ledger rows, and its total is still a zero with four decimals. The
    // comparison is made on text, so a plain "0" would fail.
    EXPECT_EQ(text(created.total_quantity), "0.0000");
    EXPECT_EQ(created.unit_code, QStringLiteral("ADET"));
    EXPECT_EQ(created.category_name, QStringLiteral("Genel"));
    EXPECT_TRUE(created.is_active);
    // These columns are not part of the summary the service returns, so they are read from the
    // table. They show the values a new card gets without the command naming them, and that the
    // acting user is recorded.
    const SqlRow stored = with_session([&](Session& session) {
        return session.exec_one("SELECT product_type, track_serial, track_lot, qr_code,"
                                " created_by_id FROM products WHERE id = $1",
            { created.id });
    });
    EXPECT_EQ(stored.get<QString>("product_type"), QStringLiteral("stock"));
    EXPECT_FALSE(stored.get<bool>("track_serial") || stored.get<bool>("track_lot"));
    EXPECT_TRUE(stored.is_null("qr_code"));
    EXPECT_EQ(stored.get<QUuid>("created_by_id"), user_);

    // `change` receives a fresh valid command and spoils it. Cases that spoil two fields at once
    // are there to show which of the two checks comes first.
    struct Case {
        std::function<void(CreateProductCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        // Number errors come before every other check.
        { [](auto& c) {
             // An empty code would be refused on its own, but the price is reported, so numbers
             // are checked before texts. There are two number messages: 1e30 is not accepted as a
             // valid number at all, while 1e16 in the next case is one but lies above the
             // permitted maximum.
             c.code = QString();
             c.purchase_price = dec("1e30");
         },
            validation("Alış fiyatı geçerli bir sayı olmalıdır.") },
        { [](auto& c) { c.sales_price = dec("1e16"); },
            validation("Satış fiyatı izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.vat_rate = dec("-1e27"); },
            validation("KDV oranı geçerli bir sayı olmalıdır.") },
        { [](auto& c) {
             // Minimum stock comes last among the numbers in this table and is still reported
             // before the empty name, so the number checks are complete before the first text is
             // looked at.
             c.name = QString();
             c.minimum_stock = dec("1e16");
         },
            validation("Minimum stok izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.code = QStringLiteral("  "); }, validation("Stok kodu zorunludur.") },
        { [](auto& c) { c.code = QString(61, u'K'); },
            validation("Stok kodu en fazla 60 karakter olabilir.") },
        { [](auto& c) { c.name = QString(); }, validation("Stok adı zorunludur.") },
        { [](auto& c) { c.name = QString(256, u'ü'); },
            validation("Stok adı en fazla 255 karakter olabilir.") },
        { [](auto& c) { c.barcode = QString(81, u'1'); },
            validation("Barkod en fazla 80 karakter olabilir.") },
        { [](auto& c) { c.sales_price = dec("-0.01"); },
            validation("Alış ve satış fiyatları negatif olamaz.") },
        { [](auto& c) { c.vat_rate = dec("100.01"); },
            validation("KDV oranı 0 ile 100 arasında olmalıdır.") },
        { [](auto& c) { c.vat_rate = dec("-0.01"); },
            validation("KDV oranı 0 ile 100 arasında olmalıdır.") },
        { [](auto& c) { c.minimum_stock = dec("-0.0001"); },
            validation("Minimum stok negatif olamaz.") },
        { [](auto& c) {
             // With both ids unknown the category is reported. The case after this one leaves the
             // category valid, so that the unit's own message is reached.
             c.category_id = QUuid::createUuid();
             c.unit_id = QUuid::createUuid();
         },
            missing("Stok kategorisi bulunamadı.") },
        { [](auto& c) { c.unit_id = QUuid::createUuid(); }, missing("Stok birimi bulunamadı.") },
        { [](auto& c) { c.code = QStringLiteral("abc-1"); },
            rule("'ABC-1' stok kodu daha önce kullanılmış.") },
        { [](auto& c) { c.barcode = QStringLiteral("869000"); },
            rule("'869000' barkodu daha önce kullanılmış.") },
        { [](auto& c) { c.name = QStringLiteral("a\u0000b"); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
    };
    for (const Case& c : cases) {
        // The loop starts from a valid command with the code YENI each time. Every case is
        // refused, so that code is never taken; a case that went through by mistake would also
        // make later ones fail on the duplicate code.
        CreateProductCommand changed = product_command("YENI");
        c.change(changed);
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) { return service.create_product(changed); });
        }),
            c.expected)
            << c.expected;
    }
    // VAT at the bounds is fine.
    CreateProductCommand free = product_command("KDV-0");
    // 0 is accepted although -0.01, the nearest value below it at two decimals, is refused above.
    // An empty result from `refusal_of` means that the creation went through.
    free.vat_rate = dec("0");
    EXPECT_EQ(refusal_of([&] {
        act([&](InventoryService& service) { return service.create_product(free); });
    }),
        std::nullopt);
}

TEST_F(InventoryTest, ActivationAndDeletionOfProducts)
{
    const ProductSummary product = new_product("P-1");
    // The version column counts the writes to the card. It starts at 1, so it tells a skipped
    // update from one that wrote the same values again, which the returned summary alone could not
    // show.
    const auto version = [&] {
        return with_session([&](Session& session) {
            return session.exec_scalar<int>(
                "SELECT version FROM products WHERE id = $1", { product.id });
        });
    };
    // The flag it already has: nothing written.
    EXPECT_EQ(act([&](InventoryService& service) {
        return service.set_product_active(product.id, true);
    }),
        product);
    EXPECT_EQ(version(), 1);
    EXPECT_FALSE(act([&](InventoryService& service) {
        return service.set_product_active(product.id, false);
    }).is_active);
    // The flag really changed this time, so exactly one write was made and the version went from 1
    // to 2.
    EXPECT_EQ(version(), 2);

    // One movement, even at a level of 0, keeps the card.
    const ProductSummary moved = new_product("P-2");
    const QUuid warehouse = new_warehouse("D1", "Ana").id;
    // One in and one out leave a level of 0 but two ledger rows. Deletion asks whether there are
    // movements and not what the level is, so this card is refused although it holds no stock.
    move(moved.id, warehouse, "inflow", "1");
    move(moved.id, warehouse, "outflow", "1");
    const QUuid ghost = QUuid::createUuid();
    // The cases run in this order and the last two depend on it: the first deletion of the unused
    // card succeeds, and the second no longer finds it. An empty expectation means that the action
    // must go through.
    const std::pair<std::function<void(InventoryService&)>, std::optional<Refusal>> cases[] = {
        { [&](auto& s) { s.delete_product(moved.id); },
            rule("Bu stok kartında hareket bulunduğu için silinemez. Geçmiş kayıtların korunması "
                 "için kartı pasife alabilirsiniz.") },
        { [&](auto& s) { s.delete_product(ghost); }, missing("Stok kartı bulunamadı.") },
        { [&](auto& s) { s.set_product_active(ghost, true); }, missing("Stok kartı bulunamadı.") },
        { [&](auto& s) { s.get_product_details(ghost); }, missing("Stok kartı bulunamadı.") },
        { [&](auto& s) { s.delete_product(product.id); }, std::nullopt },
        { [&](auto& s) { s.delete_product(product.id); }, missing("Stok kartı bulunamadı.") },
    };
    for (const auto& [action, expected] : cases) {
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) {
                action(service);
                return 0;
            });
        }),
            expected);
    }
    const SqlRow removed = with_session([&](Session& session) {
        // Deletion keeps the row. It is marked as deleted, made inactive, and given the time and
        // the acting user, so a deleted card can be told from one that was only deactivated.
        return session.exec_one("SELECT is_deleted, is_active, deleted_at, deleted_by_id"
                                " FROM products WHERE id = $1",
            { product.id });
    });
    EXPECT_TRUE(removed.get<bool>("is_deleted"));
    EXPECT_FALSE(removed.get<bool>("is_active"));
    EXPECT_FALSE(removed.is_null("deleted_at"));
    EXPECT_EQ(removed.get<QUuid>("deleted_by_id"), user_);

    // A deleted card's code passes the check and ends at the unique key.
    EXPECT_THROW(new_product("P-1"), erp::infrastructure::database::UniqueViolation);
}

// --- movements and levels ---------------------------------------------------------------------

TEST_F(InventoryTest, MovementAndTransferRefusalsWriteNothing)
{
    const QUuid product = new_product("P-1").id;
    const QUuid passive_product = new_product("P-2", false).id;
    const QUuid warehouse = new_warehouse("D1", "Ana").id;
    const QUuid other = new_warehouse("D2", "Yedek").id;
    const QUuid passive_warehouse = new_warehouse("D3", "Kapalı", false).id;
    // Sets the level that the shortage cases below run into. 1234.5 has both a thousands group and
    // a decimal part, so the refusals also show the quantity formatted as "1.234,5".
    move(product, warehouse, "inflow", "1234.5");
    // Taken after the inflow, so the comparison at the end covers the refused movements and the
    // refused transfers together. One stray row from any case would change the count.
    const long long before = movement_count();
    const QUuid ghost = QUuid::createUuid();

    struct MovementCase {
        std::function<void(CreateStockMovementCommand&)> change;
        Refusal expected;
    };
    const MovementCase movements[] = {
        { [&](auto& c) {
             // The type is checked before the product is looked up, so the unknown product goes
             // unreported. Transfer types cannot be entered by hand; they are written only in
             // pairs by a transfer or by the closing of a warehouse.
             c.movement_type = QStringLiteral("transfer_in");
             c.product_id = ghost;
         },
            validation("Geçersiz stok hareket türü seçildi.") },
        { [&](auto& c) { c.product_id = ghost; }, missing("Stok kartı bulunamadı.") },
        { [&](auto& c) {
             // The product is judged in full, including whether it is active, before the warehouse
             // is looked up. Otherwise the unknown warehouse would be the one reported.
             c.product_id = passive_product;
             c.warehouse_id = ghost;
         },
            rule("Pasif stok kartına hareket girilemez.") },
        { [&](auto& c) {
             // The warehouse is looked up before the quantity is checked, so a quantity of 0 does
             // not hide the unknown warehouse. Further down, 0.00004 is refused as not positive
             // because it becomes 0.0000 at four decimals.
             c.warehouse_id = ghost;
             c.quantity = dec("0");
         },
            missing("Depo bulunamadı.") },
        { [&](auto& c) { c.warehouse_id = passive_warehouse; },
            rule("Pasif depo stok hareketinde kullanılamaz.") },
        { [&](auto& c) { c.quantity = dec("0.00004"); },
            validation("Miktar sıfırdan büyük olmalıdır.") },
        { [&](auto& c) { c.quantity = Decimal(); },
            validation("Miktar sıfırdan büyük olmalıdır.") },
        { [&](auto& c) { c.quantity = dec("1e16"); },
            validation("Miktar izin verilen en büyük değeri aşıyor.") },
        { [&](auto& c) { c.unit_cost = dec("1e26"); },
            validation("Birim maliyet geçerli bir sayı olmalıdır.") },
        { [&](auto& c) { c.unit_cost = dec("-0.01"); },
            validation("Birim maliyet negatif olamaz.") },
        { [&](auto& c) { c.document_no = QString(81, u'B'); },
            validation("Belge numarası en fazla 80 karakter olabilir.") },
        { [&](auto& c) { c.description = QStringLiteral("\u0000"); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { [&](auto& c) { c.movement_date = QDateTime(); },
            validation("Hareket tarihi geçerli bir tarih olmalıdır.") },
        { [&](auto& c) { c.quantity = dec("1234.5001"); },
            rule("Ana deposundaki kullanılabilir stok yetersiz. Mevcut: 1.234,5 ADET") },
        { [&](auto& c) { c.warehouse_id = other; },
            rule("Yedek deposundaki kullanılabilir stok yetersiz. Mevcut: 0 ADET") },
    };
    for (const MovementCase& c : movements) {
        // Each case starts from a type in mixed case with spaces around it. All cases after the
        // first get past the type check, which shows that the type is trimmed and lower-cased
        // before it is compared. The quantity of 1 is covered by the level, so an unchanged
        // command would go through.
        CreateStockMovementCommand command = movement(product, warehouse, " OutFlow ", "1");
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) { return service.add_movement(command); });
        }),
            c.expected)
            << c.expected;
    }

    struct TransferCase {
        std::function<void(CreateStockTransferCommand&)> change;
        Refusal expected;
    };
    const TransferCase transfers[] = {
        // The same warehouse twice is refused before the product is looked up.
        { [&](auto& c) {
             // Comparing the two warehouses needs no lookup, so it comes first and the unknown
             // product goes unreported.
             c.product_id = ghost;
             c.target_warehouse_id = warehouse;
         },
            validation("Kaynak ve hedef depo aynı olamaz.") },
        { [&](auto& c) { c.product_id = passive_product; },
            rule("Pasif stok kartına hareket girilemez.") },
        { [&](auto& c) { c.source_warehouse_id = passive_warehouse; },
            rule("Pasif depo stok hareketinde kullanılamaz.") },
        { [&](auto& c) { c.target_warehouse_id = passive_warehouse; },
            rule("Pasif depo stok hareketinde kullanılamaz.") },
        { [&](auto& c) { c.target_warehouse_id = ghost; }, missing("Depo bulunamadı.") },
        { [&](auto& c) { c.quantity = dec("0.00004"); },
            validation("Transfer miktarı sıfırdan büyük olmalıdır.") },
        { [&](auto& c) { c.unit_cost = dec("-1"); }, validation("Birim maliyet negatif olamaz.") },
        { [&](auto& c) { c.document_no = QString(81, u'B'); },
            validation("Belge numarası en fazla 80 karakter olabilir.") },
        { [&](auto& c) { c.quantity = dec("1234.5001"); },
            rule("Ana deposundaki stok transfer için yetersiz. Mevcut: 1.234,5 ADET") },
    };
    for (const TransferCase& c : transfers) {
        // One unit from D1 to D2 at a cost of 0 is a valid transfer, so each refusal comes from
        // the field that the case changes. Source and target both have to be active, which two
        // separate cases cover.
        CreateStockTransferCommand command { .product_id = product,
            .source_warehouse_id = warehouse,
            .target_warehouse_id = other,
            .movement_date = utc(11),
            .quantity = dec("1"),
            .unit_cost = dec("0") };
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) { return service.transfer(command); });
        }),
            c.expected)
            << c.expected;
    }
    EXPECT_EQ(movement_count(), before);

    // Exactly the level may go out, and leaves 0.
    const ProductDetails emptied = move(product, warehouse, "outflow", "1234.5");
    // Stock went to 0 and not below it: the check refuses only what exceeds the level. 1234.5001,
    // one ten-thousandth more, was refused above.
    EXPECT_EQ(text(emptied.product.total_quantity), "0.0000");
}

TEST_F(InventoryTest, LevelsAreSummedFromTheLedger)
{
    const ProductSummary a = new_product("A");
    const ProductSummary b = new_product("B", false);
    const ProductSummary c = new_product("C");
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    // Entered at 10:00 and 09:00 without a zone: 07:00 and 06:00 UTC.
    move(a.id, d1.id, "inflow", "10", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::LocalTime));
    // The second warehouse gets stock between two movements of the first, so a running figure kept
    // for the product as a whole would differ from the one kept per warehouse.
    move(a.id, d2.id, "inflow", "5", utc(3));
    move(a.id, d1.id, "outflow", "2.5", utc(4));
    // Entered after the others but dated before them. Rows ordered by entry would put it fourth;
    // ordered by movement date it becomes the first row of the ledger.
    move(a.id, d1.id, "inflow", "1", QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime));
    move(c.id, d1.id, "inflow", "2", utc(5));
    act([&](InventoryService& service) { return service.set_product_active(b.id, false); });

    const inventory::InventoryOverview overview
        = act([](InventoryService& service) { return service.overview(); });
    // Inactive cards are listed too, and a card without movements is present with a total of
    // 0.0000.
    ASSERT_EQ(overview.products.size(), 3u);
    EXPECT_EQ(overview.products[0].code, QStringLiteral("A"));
    // 10 + 5 - 2.5 + 1 = 13.5 over both warehouses.
    EXPECT_EQ(text(overview.products[0].total_quantity), "13.5000");
    EXPECT_EQ(text(overview.products[1].total_quantity), "0.0000");
    EXPECT_FALSE(overview.products[1].is_active);
    EXPECT_EQ(text(overview.products[2].total_quantity), "2.0000");
    EXPECT_EQ(overview.warehouses, (std::vector<WarehouseSummary> { d1, d2 }));

    const ProductDetails read = details(a.id);
    // The overview and the details have to arrive at the same summary, total included, although
    // they are separate reads.
    EXPECT_EQ(read.product, overview.products[0]);
    ASSERT_EQ(read.warehouse_balances.size(), 2u);
    EXPECT_EQ(read.warehouse_balances[0].warehouse_code, QStringLiteral("D1"));
    // D1 alone: 10 - 2.5 + 1 = 8.5. The 5 in D2 appears as a balance of its own, and the two add
    // up to the product's total of 13.5.
    EXPECT_EQ(text(read.warehouse_balances[0].quantity), "8.5000");
    EXPECT_EQ(text(read.warehouse_balances[1].quantity), "5.0000");

    // Oldest first; the running figure is per warehouse.
    struct Expected {
        QDateTime date;
        const char* warehouse;
        const char* in;
        const char* out;
        const char* running;
    };
    // The running figure for D1 goes 1, then 1 + 10 = 11, and after the row of D2 continues from
    // 11 to 8.5. D2 starts at its own 5. The last figure of each warehouse equals its balance
    // above.
    const Expected expected[] = {
        { QDateTime(QDate(2026, 3, 2), QTime(6, 0), Qt::UTC), "D1", "1.0000", "0.0000", "1.0000" },
        { QDateTime(QDate(2026, 3, 2), QTime(7, 0), Qt::UTC), "D1", "10.0000", "0.0000",
            "11.0000" },
        { utc(3), "D2", "5.0000", "0.0000", "5.0000" },
        { utc(4), "D1", "0.0000", "2.5000", "8.5000" },
    };
    ASSERT_EQ(read.movements.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const inventory::StockMovementRow& row = read.movements[i];
        EXPECT_EQ(row.movement_date, expected[i].date) << i;
        EXPECT_EQ(row.warehouse_code, QString::fromLatin1(expected[i].warehouse)) << i;
        EXPECT_EQ(text(row.quantity_in), expected[i].in) << i;
        EXPECT_EQ(text(row.quantity_out), expected[i].out) << i;
        EXPECT_EQ(text(row.running_quantity), expected[i].running) << i;
        // The cost is shown with two decimals here, while the stored column carries four, as the
        // transfer test reads it.
        EXPECT_EQ(text(row.unit_cost), "2.50") << i;
        EXPECT_EQ(row.actor_name, QStringLiteral("Ayşe Kaya")) << i;
        // A manual movement has neither a second warehouse nor an invoice behind it, so both
        // fields stay empty; they are filled for transfers and for rows that belong to an invoice.
        EXPECT_EQ(row.counter_warehouse_name, std::nullopt) << i;
        EXPECT_EQ(row.party_code, std::nullopt) << i;
    }
    EXPECT_EQ(read.movements[0].movement_type, QStringLiteral("inflow"));
    EXPECT_EQ(read.movements[3].movement_type, QStringLiteral("outflow"));

    // A product without movements: a zero balance per warehouse and no rows.
    const ProductDetails quiet = details(b.id);
    ASSERT_EQ(quiet.warehouse_balances.size(), 2u);
    EXPECT_EQ(text(quiet.warehouse_balances[1].quantity), "0.0000");
    EXPECT_TRUE(quiet.movements.empty());

    // Stored as manual rows in UTC.
    const std::vector<SqlRow> rows = stored_rows();
    // The first stored row is the one dated 06:00 UTC. Manual rows carry a source type but no
    // source id, since there is no document or second row for them to be linked with.
    EXPECT_EQ(rows[0].get<QString>("source_type"), QStringLiteral("manual_stock"));
    EXPECT_TRUE(rows[0].is_null("source_id"));
    EXPECT_EQ(rows[0].get<QDateTime>("movement_date"),
        QDateTime(QDate(2026, 3, 2), QTime(6, 0), Qt::UTC));
}

TEST_F(InventoryTest, TransferWritesTwoRowsSharingOneLink)
{
    const ProductSummary product = new_product("P-1");
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    move(product.id, d1.id, "inflow", "8", utc(1));
    // The zone-less 15:00 becomes 12:00 UTC, and the spaces around the document number are
    // removed. No description is given, so the service writes one from the two warehouse names.
    const ProductDetails returned = act([&](InventoryService& service) {
        return service.transfer({ .product_id = product.id,
            .source_warehouse_id = d1.id,
            .target_warehouse_id = d2.id,
            .movement_date = QDateTime(QDate(2026, 3, 2), QTime(15, 0), Qt::LocalTime),
            .quantity = dec("5"),
            .unit_cost = dec("1.235"),
            .document_no = QStringLiteral(" TR-1 ") });
    });
    // What the transfer returned before its commit equals what a separate unit of work reads
    // afterwards, so the result was read after both rows had been written.
    EXPECT_EQ(returned, details(product.id));
    EXPECT_EQ(text(returned.product.total_quantity), "8.0000");
    EXPECT_EQ(text(returned.warehouse_balances[0].quantity), "3.0000");
    EXPECT_EQ(text(returned.warehouse_balances[1].quantity), "5.0000");

    const std::vector<SqlRow> rows = stored_rows();
    ASSERT_EQ(rows.size(), 3u);
    // Row 0 is the inflow of the day before. The two transfer rows have the same movement date, so
    // their order here comes from the creation time and then from the id.
    const SqlRow& out = rows[1];
    const SqlRow& in = rows[2];
    // The same warehouses appear on both rows with their roles swapped: each row names its own
    // warehouse and has the other one as its counter. The tuples hold references into `rows`, so
    // that vector must stay unchanged while they are in use.
    const std::tuple<const SqlRow&, const char*, const char*, const char*, const char*, const char*>
        legs[] = {
            { out, "transfer_out", "D1", "D2", "0.0000", "5.0000" },
            { in, "transfer_in", "D2", "D1", "5.0000", "0.0000" },
        };
    for (const auto& [row, type, warehouse, counter, quantity_in, quantity_out] : legs) {
        EXPECT_EQ(row.get<QString>("movement_type"), QString::fromLatin1(type));
        EXPECT_EQ(row.get<QString>("warehouse_code"), QString::fromLatin1(warehouse));
        EXPECT_EQ(row.get<QString>("counter_code"), QString::fromLatin1(counter));
        EXPECT_EQ(text(row.get<Decimal>("quantity_in")), quantity_in);
        EXPECT_EQ(text(row.get<Decimal>("quantity_out")), quantity_out);
        EXPECT_EQ(row.get<QString>("source_type"), QStringLiteral("stock_transfer"));
        EXPECT_EQ(row.get<QString>("document_no"), QStringLiteral("TR-1"));
        EXPECT_EQ(row.get<QString>("description"), QStringLiteral("Ana → Yedek stok transferi"));
        // 1.235 is rounded to two decimals, half to even, giving 1.24, and is then stored in a
        // column with four. Both rows carry the same cost.
        EXPECT_EQ(text(row.get<Decimal>("unit_cost")), "1.2400");
        EXPECT_EQ(row.get<QDateTime>("movement_date"),
            QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
        EXPECT_EQ(row.get<QUuid>("created_by_id"), user_);
        EXPECT_TRUE(
            row.is_null("location_id") && row.is_null("lot_id") && row.is_null("serial_id"));
    }
    // Tested for null first, because two null ids would also be equal and the next check would
    // pass without any link.
    EXPECT_FALSE(out.get<QUuid>("source_id").isNull());
    EXPECT_EQ(out.get<QUuid>("source_id"), in.get<QUuid>("source_id"));

    ASSERT_EQ(returned.movements.size(), 3u);
    EXPECT_EQ(returned.movements[1].counter_warehouse_name, QStringLiteral("Yedek"));
    // D1 falls from 8 to 3 and D2 rises from 0 to 5, each running on its own. The product's total
    // stays at 8, since a transfer only moves stock.
    EXPECT_EQ(text(returned.movements[1].running_quantity), "3.0000");
    EXPECT_EQ(returned.movements[2].counter_warehouse_name, QStringLiteral("Ana"));
    EXPECT_EQ(text(returned.movements[2].running_quantity), "5.0000");
}

// --- warehouses: closing, activation, removal --------------------------------------------------

TEST_F(InventoryTest, ClosingMovesPositiveLevelsThenRemovalGuards)
{
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    const WarehouseSummary d3 = new_warehouse("D3", "Boş");
    const ProductSummary five = new_product("P-5");
    const ProductSummary zero = new_product("P-0");
    const ProductSummary minus = new_product("P-M");
    // Three in and three out leave this product with ledger rows in D1 but a level of 0, so the
    // closing has nothing of it to move.
    move(zero.id, d1.id, "inflow", "3", utc(1));
    move(zero.id, d1.id, "outflow", "3", utc(2));
    move(minus.id, d1.id, "inflow", "1", utc(1));
    // An invoice may take out more than there is.
    with_session([&](Session& session) {
        // Posting straight through the repository skips the service's check of the level. With 1
        // in stock and 3 taken out the level becomes -2, which a manual outflow could not produce.
        SqlInventoryRepository ledger(session);
        return ledger.post(company_, user_,
            { { .product_id = minus.id,
                .warehouse_id = d1.id,
                .movement_type = QStringLiteral("sales_invoice"),
                .movement_date = utc(3),
                .quantity_in = dec("0"),
                .quantity_out = dec("3"),
                .unit_cost = dec("0"),
                .source_type = QStringLiteral("sales_invoice"),
                .source_id = QUuid::createUuid() } });
    });
    // Inactive cards move as well.
    move(five.id, d1.id, "inflow", "5", utc(1));
    // Deactivated only after the inflow, because an inactive card takes no manual movement. The
    // closing does not apply that rule and still moves the card's 5.
    act([&](InventoryService& service) { return service.set_product_active(five.id, false); });
    const long long before = movement_count();

    // Each of these is refused before anything is written, which the unchanged count after the
    // loop confirms. D3 is empty but active, so its refusal is about being active and not about
    // stock.
    const std::pair<std::function<void(InventoryService&)>, Refusal> refusals[] = {
        { [&](auto& s) { s.close_warehouse(d1.id, d1.id); },
            validation("Kapatılan depo ile hedef depo aynı olamaz.") },
        { [&](auto& s) { s.close_warehouse(QUuid::createUuid(), d2.id); },
            missing("Depo bulunamadı.") },
        { [&](auto& s) { s.close_warehouse(d1.id, QUuid::createUuid()); },
            missing("Depo bulunamadı.") },
        { [&](auto& s) { s.delete_warehouse(d3.id); },
            rule("Aktif depo silinemez. Önce depoyu kapatın.") },
        { [&](auto& s) { s.delete_warehouse(QUuid::createUuid()); }, missing("Depo bulunamadı.") },
        { [&](auto& s) { s.activate_warehouse(QUuid::createUuid()); },
            missing("Depo bulunamadı.") },
    };
    for (const auto& [action, expected] : refusals) {
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) {
                action(service);
                return 0;
            });
        }),
            expected);
    }
    EXPECT_EQ(movement_count(), before);

    // One second is taken off so that a small difference or coarser rounding in the stored time
    // does not make the later comparison fail.
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
    // The result is the number of products moved. P-5 with 5 counts, P-0 with 0 and P-M with -2 do
    // not, so it is 1 and the ledger grows by two rows, one for each side.
    EXPECT_EQ(
        act([&](InventoryService& service) { return service.close_warehouse(d1.id, d2.id); }), 1);
    const std::vector<SqlRow> rows = stored_rows();
    ASSERT_EQ(movement_count(), before + 2);
    // The closing dates its rows with the current time, so they sort last as long as the clock is
    // past the March 2026 dates used above.
    const SqlRow& out = rows[rows.size() - 2];
    const SqlRow& in = rows[rows.size() - 1];
    EXPECT_EQ(out.get<QUuid>("product_id"), five.id);
    EXPECT_EQ(out.get<QString>("movement_type"), QStringLiteral("transfer_out"));
    EXPECT_EQ(out.get<QString>("warehouse_code"), QStringLiteral("D1"));
    EXPECT_EQ(in.get<QString>("movement_type"), QStringLiteral("transfer_in"));
    EXPECT_EQ(in.get<QString>("warehouse_code"), QStringLiteral("D2"));
    for (const SqlRow* row : { &out, &in }) {
        // On each row one of the two quantities is 0, so the sum is 5 on both sides and the same
        // check serves the outgoing and the incoming row.
        EXPECT_EQ(
            text(row->get<Decimal>("quantity_in") + row->get<Decimal>("quantity_out")), "5.0000");
        EXPECT_EQ(text(row->get<Decimal>("unit_cost")), "0.0000");
        EXPECT_TRUE(row->is_null("document_no"));
        EXPECT_EQ(row->get<QString>("description"),
            QStringLiteral("Ana deposu kapatılırken Yedek deposuna aktarıldı."));
        EXPECT_GE(row->get<QDateTime>("movement_date"), started);
        EXPECT_EQ(row->get<QString>("source_type"), QStringLiteral("stock_transfer"));
    }
    EXPECT_EQ(out.get<QUuid>("source_id"), in.get<QUuid>("source_id"));

    const std::vector<WarehouseSummary> warehouses
        = act([](InventoryService& service) { return service.list_warehouses(); });
    EXPECT_FALSE(warehouses[0].is_active);
    // Closing left D1 inactive, and that bars it both as a source and as a target. Being inactive
    // is what deletion asks for first, so deletion now gets as far as the stock check.
    const std::pair<std::function<void(InventoryService&)>, Refusal> after[] = {
        { [&](auto& s) { s.close_warehouse(d1.id, d2.id); },
            rule("Pasif depo stok hareketinde kullanılamaz.") },
        { [&](auto& s) { s.close_warehouse(d2.id, d1.id); },
            rule("Pasif depo stok hareketinde kullanılamaz.") },
        // The -2 stays and keeps the warehouse.
        { [&](auto& s) { s.delete_warehouse(d1.id); },
            rule("Depoda stok bulunduğu için kaldırılamaz. Önce stokları aktif depoya aktarın.") },
    };
    // These run after the closing was committed. Each refusal has a unit of work of its own, so D1
    // is still closed and still holds its -2 when the loop ends.
    for (const auto& [action, expected] : after) {
        EXPECT_EQ(refusal_of([&] {
            act([&](InventoryService& service) {
                action(service);
                return 0;
            });
        }),
            expected);
    }

    // Activation writes even when already active.
    const auto version = [&](const QUuid& id) {
        return with_session([&](Session& session) {
            return session.exec_scalar<int>("SELECT version FROM warehouses WHERE id = $1", { id });
        });
    };
    // Taken as a starting point, since the closing has itself written to the warehouse. Two
    // activations must add exactly 2, unlike products, where setting the flag a card already has
    // writes nothing. The loop also leaves D1 active, which the closing of D3 into it needs.
    const int closed_version = version(d1.id);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(act([&](InventoryService& service) {
            return service.activate_warehouse(d1.id);
        }).is_active);
    }
    EXPECT_EQ(version(d1.id), closed_version + 2);

    // D3 gets one unit, is closed into D1 and removed: its rows stay in the product's ledger,
    // while the balances leave it out.
    move(zero.id, d3.id, "inflow", "1", utc(5));
    EXPECT_EQ(
        act([&](InventoryService& service) { return service.close_warehouse(d3.id, d1.id); }), 1);
    // Has to follow the closing, which makes D3 inactive and brings its level to 0. While active,
    // or with stock in it, the warehouse would be refused.
    act([&](InventoryService& service) {
        service.delete_warehouse(d3.id);
        return 0;
    });
    EXPECT_EQ(act([](InventoryService& service) { return service.list_warehouses(); }).size(), 2u);
    const ProductDetails moved_out = details(zero.id);
    // Only D1 and D2 are left. D1 holds 3 - 3 + 1 = 1 of this product, the 1 having come from D3.
    ASSERT_EQ(moved_out.warehouse_balances.size(), 2u);
    EXPECT_EQ(moved_out.warehouse_balances[0].warehouse_code, QStringLiteral("D1"));
    EXPECT_EQ(text(moved_out.warehouse_balances[0].quantity), "1.0000");
    // In and out of D1, then in and out of D3, then into D1. The rows of the removed warehouse
    // still show its code, so the product's history stays complete.
    ASSERT_EQ(moved_out.movements.size(), 5u);
    EXPECT_EQ(moved_out.movements[2].warehouse_code, QStringLiteral("D3"));
    EXPECT_EQ(moved_out.movements[3].warehouse_code, QStringLiteral("D3"));
    EXPECT_EQ(moved_out.movements[3].movement_type, QStringLiteral("transfer_out"));
    const SqlRow removed = with_session([&](Session& session) {
        return session.exec_one(
            "SELECT is_deleted, is_active, deleted_by_id FROM warehouses WHERE id = $1", { d3.id });
    });
    EXPECT_TRUE(removed.get<bool>("is_deleted"));
    EXPECT_FALSE(removed.get<bool>("is_active"));
    EXPECT_EQ(removed.get<QUuid>("deleted_by_id"), user_);
}

TEST_F(InventoryTest, AllLevelsAtOnceAreWhatEachProductsDetailsShow)
{
    const ProductSummary a = new_product("A");
    const ProductSummary b = new_product("B");
    const ProductSummary c = new_product("C");
    const ProductSummary e = new_product("E");
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    const WarehouseSummary d3 = new_warehouse("D3", "Eski");
    const WarehouseSummary d4 = new_warehouse("D4", "Geçici");
    // The movements are laid out so that the pairs end at positive, zero and negative levels. C
    // gets no movement at all, and E is deactivated once its stock is in.
    move(a.id, d1.id, "inflow", "10", utc(1));
    act([&](InventoryService& service) {
        return service.transfer({ .product_id = a.id,
            .source_warehouse_id = d1.id,
            .target_warehouse_id = d2.id,
            .movement_date = utc(2),
            .quantity = dec("4"),
            .unit_cost = dec("0") });
    });
    move(b.id, d1.id, "inflow", "3", utc(2));
    move(b.id, d1.id, "outflow", "3", utc(3));
    move(e.id, d2.id, "inflow", "2", utc(3));
    act([&](InventoryService& service) { return service.set_product_active(e.id, false); });
    move(a.id, d3.id, "inflow", "5", utc(3));
    move(b.id, d4.id, "inflow", "2", utc(3));
    // An invoice takes 1 of B out of D3 unchecked, and another one's rows are voided.
    const QUuid voided = QUuid::createUuid();
    // Both rows are posted without the service's checks. B has nothing in D3 and goes to -1. The
    // 100 of A would show at once in D2 if voided rows still counted.
    with_session([&](Session& session) {
        SqlInventoryRepository ledger(session);
        const auto posting = [&](const QUuid& product, const QUuid& warehouse, const char* in,
                                 const char* out, const QUuid& source) {
            return inventory::StockPosting { .product_id = product,
                .warehouse_id = warehouse,
                .movement_type = QStringLiteral("sales_invoice"),
                .movement_date = utc(4),
                .quantity_in = dec(in),
                .quantity_out = dec(out),
                .unit_cost = dec("0"),
                .source_type = QStringLiteral("sales_invoice"),
                .source_id = source };
        };
        ledger.post(company_, user_,
            { posting(b.id, d3.id, "0", "1", QUuid::createUuid()),
                posting(a.id, d2.id, "100", "0", voided) });
        // Voiding goes by source type and source id together. Both rows share the type, and only
        // the one with the `voided` id is taken out; B's -1 has an id of its own and stays.
        return ledger.void_postings(
            company_, user_, { QStringLiteral("sales_invoice") }, voided, utc(5));
    });
    // D3 is closed with B's -1 kept in it; D4 is closed into D2 and removed.
    act([&](InventoryService& service) { return service.close_warehouse(d3.id, d1.id); });
    // Moves B's 2 from D4 to D2, so that D4 is inactive and at 0 when it is deleted below. Its
    // ledger rows remain, but the levels must no longer list it.
    act([&](InventoryService& service) { return service.close_warehouse(d4.id, d2.id); });
    act([&](InventoryService& service) {
        service.delete_warehouse(d4.id);
        return 0;
    });

    const auto [levels, statements] = with_session([&](Session& session) {
        SqlInventoryRepository repository(session);
        // The service is built on this same session, so the difference counts only what
        // `stock_levels` sends. The levels of all products and warehouses have to come from a
        // single statement.
        const long long before = session.statement_count();
        std::vector<inventory::StockLevel> read
            = InventoryService(repository, company_, user_).stock_levels();
        return std::pair(read, session.statement_count() - before);
    });
    EXPECT_EQ(statements, 1);
    // Ordered by product and then by warehouse. A in D1 is 10 - 4 + 5 = 11, with the 5 coming from
    // D3, which is left at 0. A pair whose rows cancel out is listed with 0, a pair without rows
    // is left out, and so is the removed D4. E is listed although it is inactive.
    const std::tuple<QUuid, QUuid, const char*> expected[] = {
        { a.id, d1.id, "11.0000" },
        { a.id, d2.id, "4.0000" },
        { a.id, d3.id, "0.0000" },
        { b.id, d1.id, "0.0000" },
        { b.id, d2.id, "2.0000" },
        { b.id, d3.id, "-1.0000" },
        { e.id, d2.id, "2.0000" },
    };
    ASSERT_EQ(levels.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& [product, warehouse, quantity] = expected[i];
        EXPECT_EQ(levels[i].product_id, product) << i;
        EXPECT_EQ(levels[i].warehouse_id, warehouse) << i;
        EXPECT_EQ(text(levels[i].quantity), quantity) << i;
    }

    // Every balance the details show, a pair without a level being 0.
    for (const ProductSummary& product : { a, b, c, e }) {
        // Details carry a balance for each of the three remaining warehouses, closed D3 included,
        // even for C, which has no row in `levels`.
        const ProductDetails read = details(product.id);
        ASSERT_EQ(read.warehouse_balances.size(), 3u) << product.code.toStdString();
        for (const inventory::WarehouseStockBalance& balance : read.warehouse_balances) {
            // Starts as a zero with four decimals because the comparison below is on text: a plain
            // 0 would not equal "0.0000". It stays so when no row matches the pair.
            Decimal level = Decimal(0).quantize(4);
            for (const inventory::StockLevel& row : levels) {
                if (row.product_id == product.id && row.warehouse_id == balance.warehouse_id) {
                    level = row.quantity;
                }
            }
            EXPECT_EQ(text(level), text(balance.quantity))
                << product.code.toStdString() << " in " << balance.warehouse_code.toStdString();
        }
    }
}

TEST_F(InventoryTest, AFailureHalfWayLeavesNothing)
{
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    const ProductSummary first = new_product("P-1");
    const ProductSummary second = new_product("P-2");
    // Both products have stock in D1, so the closing writes four rows before it reaches the
    // deactivation that is made to fail.
    move(first.id, d1.id, "inflow", "4");
    move(second.id, d1.id, "inflow", "6");
    const long long before = movement_count();

    // The transfers are written, then the deactivation fails.
    EXPECT_THROW(fixture_->database->run([&](Session& session) {
        SqlInventoryRepository sql(session);
        // Built directly on the database's `run`, because the failing repository has to sit
        // between the service and the real one. The exception leaves `run`, and the checks after
        // it show that the four written rows went with it.
        FailingRepository repository(sql, "set_warehouse_active");
        return InventoryService(repository, company_, user_).close_warehouse(d1.id, d2.id);
    }),
        std::runtime_error);
    EXPECT_EQ(movement_count(), before);
    EXPECT_TRUE(
        act([](InventoryService& service) { return service.list_warehouses(); })[0].is_active);
    // The goods are still where they were, so the transfers and the deactivation of a closing
    // stand or fall together.
    EXPECT_EQ(text(details(first.id).warehouse_balances[0].quantity), "4.0000");

    // A movement whose read-back fails leaves no row either.
    EXPECT_THROW(fixture_->database->run([&](Session& session) {
        SqlInventoryRepository sql(session);
        // The service reads the product's details after writing a movement. Failing at that read
        // shows that the row is undone even though its own insert had succeeded.
        FailingRepository repository(sql, "get_product_details");
        return InventoryService(repository, company_, user_)
            .add_movement(movement(first.id, d1.id, "outflow", "1"));
    }),
        std::runtime_error);
    EXPECT_EQ(movement_count(), before);
}

// --- two desktops -----------------------------------------------------------------------------

// Two desktops at once: `first` runs and keeps its unit of work open for a while; `second`
// starts once `first` has run, on a session of its own. Their refusals, if any.
std::pair<std::optional<Refusal>, std::optional<Refusal>> InventoryTest::race(
    const std::function<void(InventoryService&)>& first,
    const std::function<void(InventoryService&)>& second) const
{
    // Lets the second thread start only once the first action has run. Starting both at once would
    // leave open which of them gets the stock, and the expected refusals name a definite loser.
    std::latch first_ran(1);
    std::optional<Refusal> first_result;
    std::optional<Refusal> second_result;
    std::thread first_desktop([&] {
        first_result = refusal_of([&] {
            fixture_->database->run([&](Session& session) {
                SqlInventoryRepository repository(session);
                InventoryService service(repository, company_, user_);
                try {
                    first(service);
                } catch (...) {
                    // A refused first action has to release the latch too. Otherwise the second
                    // thread would wait for ever and the join at the end would never return.
                    first_ran.count_down();
                    throw;
                }
                // Counted down before the pause, so the second action starts while the first unit
                // of work is still open with its changes uncommitted. Counting down after the
                // pause would leave hardly any overlap to test.
                first_ran.count_down();
                // The unit of work ends when this function returns, so the pause is the time in
                // which the second action has to wait. Without waiting it would work on levels
                // that do not yet contain the first one's rows.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            });
        });
    });
    std::thread second_desktop([&] {
        first_ran.wait();
        // `act` gives this thread its own unit of work, committed at its end. Each thread writes
        // only its own result.
        second_result = refusal_of([&] {
            act([&](InventoryService& service) {
                second(service);
                return 0;
            });
        });
    });
    // Both results are read only after the joins, which is what makes reading them from this
    // thread well defined.
    first_desktop.join();
    second_desktop.join();
    return { first_result, second_result };
}

TEST_F(InventoryTest, TwoDesktopsCannotTakeOutMoreThanThereIs)
{
    const QUuid product = new_product("P-1").id;
    const QUuid warehouse = new_warehouse("D1", "Ana").id;
    const QUuid other = new_warehouse("D2", "Yedek").id;
    move(product, warehouse, "inflow", "10");

    // The second waits for the first's 7 and then sees 3.
    const auto outflow = [&](InventoryService& service) {
        service.add_movement(movement(product, warehouse, "outflow", "7"));
    };
    EXPECT_EQ(race(outflow, outflow),
        std::pair(std::optional<Refusal>(),
            std::optional(rule("Ana deposundaki kullanılabilir stok yetersiz. Mevcut: 3 ADET"))));

    // A transfer out of the same stock as well.
    const auto transfer = [&](const QUuid& from, const QUuid& to, const char* quantity) {
        // The action is run later by `race`, when this call's parameters are gone, so they are
        // copied; a reference to `quantity` would dangle by then.
        return [=, this](InventoryService& service) {
            service.transfer({ .product_id = product,
                .source_warehouse_id = from,
                .target_warehouse_id = to,
                .movement_date = utc(12),
                .quantity = dec(quantity),
                .unit_cost = dec("0") });
        };
    };
    // D1 has 3 left. The first transfer takes 2, and the second finds 1 and is refused, with the
    // message for transfers and not the one for manual movements.
    EXPECT_EQ(race(transfer(warehouse, other, "2"), transfer(warehouse, other, "2")),
        std::pair(std::optional<Refusal>(),
            std::optional(rule("Ana deposundaki stok transfer için yetersiz. Mevcut: 1 ADET"))));
    // Transfers in opposite directions wait for each other, and both go through.
    EXPECT_EQ(race(transfer(warehouse, other, "1"), transfer(other, warehouse, "3")),
        std::pair(std::optional<Refusal>(), std::optional<Refusal>()));
    // Before the last race D1 held 1 and D2 held 2. The first transfer made that 0 and 3, and only
    // then could the second take 3 back, giving 3 and 0. Its success therefore proves that it read
    // the levels after the first had finished.
    const ProductDetails read = details(product);
    EXPECT_EQ(text(read.warehouse_balances[0].quantity), "3.0000");
    EXPECT_EQ(text(read.warehouse_balances[1].quantity), "0.0000");
    EXPECT_EQ(text(read.product.total_quantity), "3.0000");
}

TEST_F(InventoryTest, AWarehouseBeingClosedTakesNoNewStock)
{
    const QUuid product = new_product("P-1").id;
    const QUuid closing = new_warehouse("D1", "Ana").id;
    const QUuid target = new_warehouse("D2", "Yedek").id;
    move(product, closing, "inflow", "4");

    // The inflow waits for the closing and then finds the warehouse inactive.
    EXPECT_EQ(race([&](InventoryService& service) { service.close_warehouse(closing, target); },
                  [&](InventoryService& service) {
                      service.add_movement(movement(product, closing, "inflow", "5"));
                  }),
        std::pair(std::optional<Refusal>(),
            std::optional(rule("Pasif depo stok hareketinde kullanılamaz."))));
    const ProductDetails read = details(product);
    // The 4 went to D2 and the refused 5 was not written. An inflow that did not wait could have
    // judged D1 by its state before the closing and left stock in a closed warehouse.
    EXPECT_EQ(text(read.warehouse_balances[0].quantity), "0.0000");
    EXPECT_EQ(text(read.warehouse_balances[1].quantity), "4.0000");
}

// --- statement counts -------------------------------------------------------------------------

TEST_F(InventoryTest, StatementCountsStayTheSameWithTenfoldRows)
{
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    // Rows are inserted in bulk with SQL, since thousands of service calls would be slow and
    // nothing here depends on the service's checks. Codes are the prefix and a three-digit number,
    // S-001 to S-004 for the small batch.
    const auto grow = [&](const QString& prefix, int products, int rows_per_product) {
        with_session([&](Session& session) {
            session.exec("INSERT INTO products (id, company_id, category_id, unit_id, code, name,"
                         " product_type, purchase_price, sales_price, vat_rate, minimum_stock,"
                         " track_serial, track_lot, is_active, version)"
                         " SELECT gen_random_uuid(), $1, $2, $3, $4 || lpad(g::text, 3, '0'),"
                         " 'Toplu', 'stock', 1, 1, 20, 0, false, false, true, 1"
                         " FROM generate_series(1, $5) g",
                { company_, category_, unit_, prefix, products });
            // Pairing the products with a number series gives each of them the same number of
            // inflows of 1.5, one hour apart, all into D1. The LIKE on the prefix keeps the second
            // batch from adding rows to the products of the first.
            session.exec("INSERT INTO stock_movements (id, company_id, product_id, warehouse_id,"
                         " movement_date, movement_type, quantity_in, quantity_out, unit_cost,"
                         " source_type, version)"
                         " SELECT gen_random_uuid(), p.company_id, p.id, $3,"
                         " now() - g * interval '1 hour', 'inflow', 1.5, 0, 0, 'manual_stock', 1"
                         " FROM products p, generate_series(1, $4) g"
                         " WHERE p.company_id = $1 AND p.code LIKE $2 || '%'",
                { company_, prefix, d1.id, rows_per_product });
            return 0;
        });
    };
    // The padding to three digits makes 001 the first product of a batch, whatever the batch's
    // size.
    const auto first_of = [&](const QString& prefix) {
        return with_session([&](Session& session) {
            return session.exec_scalar<QUuid>(
                "SELECT id FROM products WHERE company_id = $1 AND code = $2",
                { company_, prefix + QStringLiteral("001") });
        });
    };
    // Statements of the overview, a product's details, all levels, an outflow and the closing
    // of D1.
    const auto measure = [&](const QUuid& product) {
        return with_session([&](Session& session) {
            SqlInventoryRepository repository(session);
            InventoryService service(repository, company_, user_);
            std::vector<long long> counts;
            long long before = session.statement_count();
            // Records the statements since the previous call and moves the starting point forward,
            // so it has to be called straight after each operation. The order of these calls gives
            // the order of the numbers in the result.
            const auto count = [&] {
                counts.push_back(session.statement_count() - before);
                before = session.statement_count();
            };
            const std::size_t listed = service.overview().products.size();
            count();
            // Read before the outflow below, so the figure is the plain number of inserted rows, 8
            // or 80.
            const std::size_t rows = service.get_product_details(product).movements.size();
            count();
            service.stock_levels();
            count();
            service.add_movement(movement(product, d1.id, "outflow", "1"));
            count();
            const int moved = service.close_warehouse(d1.id, d2.id);
            count();
            // Puts the stock back for the next round: D1 is opened again, and deleting the
            // transfer rows returns to it what the closing moved to D2. This comes after the last
            // count and is not part of the figures. The outflow of 1 stays, but leaves the product
            // well above 0.
            service.activate_warehouse(d1.id);
            session.exec("DELETE FROM stock_movements WHERE company_id = $1"
                         " AND source_type = 'stock_transfer'",
                { company_ });
            return std::tuple(counts, listed, rows, moved);
        });
    };

    grow(QStringLiteral("S-"), 4, 8);
    const auto [small, small_listed, small_rows, small_moved] = measure(first_of("S-"));
    // Ten times the products and ten times the rows for each. The first batch stays, so the second
    // round works with 44 products, and the closing moves all 44.
    grow(QStringLiteral("L-"), 40, 80);
    const auto [large, large_listed, large_rows, large_moved] = measure(first_of("L-"));

    EXPECT_EQ(small_listed, 4u);
    EXPECT_EQ(large_listed, 44u);
    EXPECT_EQ(small_rows, 8u);
    EXPECT_EQ(large_rows, 80u);
    EXPECT_EQ(small_moved, 4);
    EXPECT_EQ(large_moved, 44);
    // The central check: no operation may send a statement per product or per row. The closing is
    // the strictest case, moving 4 products in one round and 44 in the other with the same number
    // of statements.
    EXPECT_EQ(small, large);
    // Overview 2, details 3, all levels 1, outflow 9, closing 9. The exact figures also catch an
    // extra statement that does not grow with the data, so a deliberate change in the queries has
    // to be matched here.
    EXPECT_EQ(small, (std::vector<long long> { 2, 3, 1, 9, 9 }));
}

// --- the ledger of other areas ----------------------------------------------------------------

TEST_F(InventoryTest, OtherAreasPostFindAndVoidTheirRowsByLink)
{
    const ProductSummary product = new_product("P-1");
    const WarehouseSummary d1 = new_warehouse("D1", "Ana");
    const WarehouseSummary d2 = new_warehouse("D2", "Yedek");
    move(product.id, d1.id, "inflow", "10", utc(1));

    // A sales invoice of a customer, as the invoice area stores it.
    const QUuid invoice = QUuid::createUuid();
    // The party and the period are inserted before the invoice because the invoice refers to both
    // by id. The invoice's own id is made outside, since the postings and the later voiding use it
    // as their source id.
    with_session([&](Session& session) {
        const QUuid party = QUuid::createUuid();
        const QUuid period = QUuid::createUuid();
        session.exec("INSERT INTO parties (id, company_id, code, party_type, name, legal_name,"
                     " risk_limit, default_currency, is_active, version)"
                     " VALUES ($1, $2, 'M-1', 'customer', 'Müşteri', 'Müşteri A.Ş.', 0, 'TRY',"
                     " true, 1)",
            { party, company_ });
        session.exec("INSERT INTO fiscal_periods (id, company_id, code, start_date, end_date,"
                     " is_closed, version) VALUES ($1, $2, '2026', '2026-01-01', '2026-12-31',"
                     " false, 1)",
            { period, company_ });
        session.exec("INSERT INTO invoices (id, company_id, fiscal_period_id, party_id,"
                     " invoice_type, document_no, invoice_date, currency, exchange_rate,"
                     " subtotal, discount_total, vat_total, withholding_total, grand_total,"
                     " paid_total, status, version) VALUES ($1, $2, $3, $4, 'sales', 'F-1',"
                     " '2026-03-02', 'TRY', 1, 0, 0, 0, 0, 0, 0, 'posted', 1)",
            { invoice, company_, period, party });
        return 0;
    });

    const std::vector<QString> types { QStringLiteral("sales_invoice") };
    const auto [ids, found, levels] = with_session([&](Session& session) {
        SqlInventoryRepository repository(session);
        // Used through the ledger interface, so the calls below are limited to what other areas
        // are given.
        inventory::InventoryLedger& ledger = repository;
        // The lock comes before the levels are read, so that another unit of work locking the same
        // stock cannot change it between this read and the postings.
        ledger.lock_stock(company_, { d1.id }, { product.id });
        // The pairs are asked for with D2 first and come back in that order, not sorted by
        // warehouse. A pair without any ledger row still gets an entry with 0.0000.
        const std::vector<inventory::StockLevel> levels
            = ledger.levels(company_, { { product.id, d2.id }, { product.id, d1.id } });
        // One document may post several rows for the same product and warehouse; both carry the
        // invoice's id as their common link. One id is returned for each posting.
        const std::vector<QUuid> ids = ledger.post(company_, user_,
            { { .product_id = product.id,
                  .warehouse_id = d1.id,
                  .movement_type = QStringLiteral("sales_invoice"),
                  .movement_date = utc(2),
                  .quantity_in = dec("0"),
                  .quantity_out = dec("4"),
                  .unit_cost = dec("7.5"),
                  .document_no = QStringLiteral("F-1"),
                  .description = QStringLiteral("Satış faturası F-1"),
                  .source_type = QStringLiteral("sales_invoice"),
                  .source_id = invoice },
                { .product_id = product.id,
                    .warehouse_id = d1.id,
                    .movement_type = QStringLiteral("sales_invoice"),
                    .movement_date = utc(2),
                    .quantity_in = dec("0"),
                    .quantity_out = dec("1"),
                    .unit_cost = dec("7.5"),
                    .source_type = QStringLiteral("sales_invoice"),
                    .source_id = invoice } });
        // The rows are found in the same unit of work that wrote them, before its commit. `levels`
        // was read before posting and so still shows 10.
        return std::tuple(ids, ledger.find_postings(company_, types, invoice), levels);
    });
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].warehouse_id, d2.id);
    EXPECT_EQ(text(levels[0].quantity), "0.0000");
    EXPECT_EQ(text(levels[1].quantity), "10.0000");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(ids.size(), 2u);
    // Adds the two quantities, 4 and 1, so that the check does not depend on the order in which
    // rows of the same date come back.
    EXPECT_EQ(text(found[0].quantity_out + found[1].quantity_out), "5.0000");
    EXPECT_EQ(found[0].movement_type, QStringLiteral("sales_invoice"));

    const ProductDetails read = details(product.id);
    // 10 - 4 - 1 = 5: posted rows count in the level just as manual ones do.
    EXPECT_EQ(text(read.product.total_quantity), "5.0000");
    ASSERT_EQ(read.movements.size(), 3u);
    EXPECT_EQ(read.movements[0].party_code, std::nullopt);
    // The customer is not stored by the posting itself, which names only the invoice as its
    // source. The code and name are reached through that invoice, while the manual row before it
    // has no party.
    EXPECT_EQ(read.movements[1].party_code, QStringLiteral("M-1"));
    EXPECT_EQ(read.movements[1].party_name, QStringLiteral("Müşteri"));

    // Another link type or company finds nothing; voiding takes both rows out of the level.
    const int voided = with_session([&](Session& session) {
        SqlInventoryRepository ledger(session);
        // Source type, source id and company all have to match. The right id under another type or
        // in another company finds nothing, so one area cannot pick up the rows of another by id
        // alone.
        EXPECT_TRUE(ledger.find_postings(company_, { QStringLiteral("order") }, invoice).empty());
        EXPECT_TRUE(ledger.find_postings(fixture_->other_company, types, invoice).empty());
        return ledger.void_postings(company_, user_, types, invoice, utc(20));
    });
    // The number of rows voided: both postings of the invoice, and not the manual inflow.
    EXPECT_EQ(voided, 2);
    // The 5 taken out by the invoice no longer count, and the level is back at the 10 that came
    // in.
    EXPECT_EQ(text(details(product.id).product.total_quantity), "10.0000");
}

} // namespace
