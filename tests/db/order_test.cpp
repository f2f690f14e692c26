// Orders and offers: numbers, lines and totals, the status moves, receipt and dispatch as stock
// movements with the stock check per product, offers made into sales orders, and units of work
// that fail half way.
#include "application/backoffice/backoffice_service.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/inventory.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace bo = erp::application::backoffice;
using erp::core::Decimal;
using erp::infrastructure::database::Base;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::infrastructure::repositories::SqlInventoryRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
namespace models = erp::infrastructure::database::models;

// Comparing as text checks the number of decimals along with the value: "2.50" and "2.5" are equal
// numbers but different strings.
std::string text(const Decimal& value)
{
    return value.to_std_string();
}

// Fixture with parties, a unit and a foreign product that are created once and shared by the tests
// of the suite. Tests stay apart by using products, warehouses and document numbers of their own,
// so a new test must pick numbers not yet used for that order type. The helpers build on each
// other: line() feeds order(), approved() creates and approves, receive() carries out, and level()
// and movements() read back what was written.
class OrderTest : public erp::testing::AreaTest<SqlBackofficeRepository, bo::BackofficeService> {
protected:
    static void SetUpTestSuite()
    {
        // Must come first: the lines below already use the database and the companies held in
        // fixture_.
        AreaTest::SetUpTestSuite();
        fixture_->database->run([](Session& session) {
            // The customer has a legal name and the supplier has none, so both sources of an
            // order's party_name are covered: the legal name where there is one, otherwise the
            // plain name, here "Cari S01".
            customer_ = add_party(
                session, fixture_->company, "C01", "customer", QStringLiteral("Müşteri A.Ş."));
            supplier_ = add_party(session, fixture_->company, "S01", "supplier", std::nullopt);
            // Has the same code C01 as the customer but belongs to the other company. It serves to
            // show that an existing party of another company is refused as not found.
            foreign_party_
                = add_party(session, fixture_->other_company, "C01", "customer", std::nullopt);
            unit_ = Base<models::UnitModel>::insert(session,
                { { "company_id", fixture_->company }, { "code", "ADET" }, { "name", "Adet" },
                    { "precision", 0 } });
            const QUuid other_unit = Base<models::UnitModel>::insert(session,
                { { "company_id", fixture_->other_company }, { "code", "ADET" }, { "name", "Adet" },
                    { "precision", 0 } });
            // A real product under the other company, so a lookup that forgot the company filter
            // would find it and the refusal test would fail.
            foreign_product_ = add_product(session, fixture_->other_company, other_unit, "X-1");
        });
    }

    static QUuid add_party(Session& session, const QUuid& company, const char* code,
        const char* type, const std::optional<QString>& legal_name)
    {
        return Base<models::PartyModel>::insert(session,
            { { "company_id", company }, { "code", code }, { "party_type", type },
                { "name", QStringLiteral("Cari ") + QString::fromLatin1(code) },
                { "legal_name", legal_name }, { "risk_limit", Decimal(0) },
                { "default_currency", "TRY" }, { "is_active", true } });
    }

    static QUuid add_product(
        Session& session, const QUuid& company, const QUuid& unit, const QString& code)
    {
        // The card's prices of 1 and 2 differ from the default line price of 10, so an amount
        // taken from the card by mistake would stand out in the checks.
        return Base<models::ProductModel>::insert(session,
            { { "company_id", company }, { "unit_id", unit }, { "code", code },
                { "name", QStringLiteral("Ürün ") + code }, { "product_type", "stock" },
                { "purchase_price", Decimal(1) }, { "sales_price", Decimal(2) },
                { "vat_rate", Decimal(20) }, { "minimum_stock", Decimal(0) },
                { "track_serial", false }, { "track_lot", false }, { "is_active", true } });
    }

    // A product and a warehouse of the test's own, so that levels never mix between tests.
    static QUuid new_product()
    {
        // Static, so the codes P-1, P-2 and so on keep rising across the tests of the suite and do
        // not collide within the company. The lambda can use it without a capture for the same
        // reason.
        static int count = 0;
        return fixture_->database->run([](Session& session) {
            return add_product(
                session, fixture_->company, unit_, QStringLiteral("P-%1").arg(++count));
        });
    }
    // Pass false for a warehouse that exists but is closed, which receipt and dispatch have to
    // refuse.
    static QUuid new_warehouse(bool active = true)
    {
        static int count = 0;
        return fixture_->database->run([&](Session& session) {
            ++count;
            return Base<models::WarehouseModel>::insert(session,
                { { "company_id", fixture_->company }, { "code", QStringLiteral("D%1").arg(count) },
                    { "name", QStringLiteral("Depo %1").arg(count) }, { "is_active", active } });
        });
    }

    static bo::OrderLineInput line(const QUuid& product, const char* quantity,
        const char* price = "10", const char* description = "Vida")
    {
        // The description is read as UTF-8 because tests pass Turkish letters. Quantity and price
        // go through dec() from text, so values such as 0.004 do not pass through binary floating
        // point.
        return { .product_id = product,
            .description = QString::fromUtf8(description),
            .quantity = dec(quantity),
            .unit_price = dec(price) };
    }

    static bo::CreateOrderCommand order(
        const char* type, const char* number, std::vector<bo::OrderLineInput> lines)
    {
        // The exact text "purchase" picks the supplier and anything else the customer. A test that
        // wants an untidy or invalid type therefore sets order_type on the finished command, after
        // the party has been chosen. The lower-case currency and the padded notes are deliberate:
        // they make orders built here pass through the service's normalising, to "TRY" and
        // "Sipariş notu".
        return { .order_type = QString::fromLatin1(type),
            .party_id
            = QString::fromLatin1(type) == QLatin1String("purchase") ? supplier_ : customer_,
            .document_no = QString::fromUtf8(number),
            .order_date = QDate(2026, 3, 10),
            .delivery_date = QDate(2026, 3, 17),
            .currency = QStringLiteral("try"),
            .notes = QStringLiteral(" Sipariş notu "),
            .lines = std::move(lines) };
    }

    static bo::OrderDetails approved(
        const char* type, const char* number, std::vector<bo::OrderLineInput> lines)
    {
        // Creation and approval are two separate act() calls, so the second one starts from the
        // stored order. The result is the order as returned by the approval, ready for receive().
        const bo::OrderDetails created = act(
            [&](bo::BackofficeService& s) { return s.create_order(order(type, number, lines)); });
        return act([&](bo::BackofficeService& s) {
            return s.set_order_status(created.order.id, QStringLiteral("approved"));
        });
    }

    static bo::ReceiveOrderCommand receipt(const QUuid& order_id, const QUuid& warehouse)
    {
        // The padded lower-case number must arrive in the movements as "IRS-1". Notes are left out
        // so that the description of a movement has to come from the order.
        return { .order_id = order_id,
            .warehouse_id = warehouse,
            .document_no = QStringLiteral(" irs-1 "),
            .operation_date = QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::LocalTime),
            .notes = std::nullopt };
    }

    static bo::OrderDetails receive(const QUuid& order_id, const QUuid& warehouse)
    {
        // One service call serves both directions. The type of the order decides whether goods
        // come in or go out, so tests use this helper for sales orders too.
        return act([&](bo::BackofficeService& s) {
            return s.receive_or_dispatch(receipt(order_id, warehouse));
        });
    }

    // Puts `quantity` of the product into the warehouse through a received purchase order.
    static void stock(const QUuid& product, const QUuid& warehouse, const char* quantity)
    {
        static int count = 0;
        // Kept in a named variable because constData() points into it, and the pointer has to stay
        // valid until approved() has read the number.
        const QByteArray number = QStringLiteral("STOK-%1").arg(++count).toUtf8();
        receive(approved("purchase", number.constData(), { line(product, quantity) }).order.id,
            warehouse);
    }

    static std::string level(const QUuid& product, const QUuid& warehouse)
    {
        // Read in a run() of its own after the action under test, through the inventory repository
        // and not the service being tested. A product without movements in the warehouse gives
        // zero.
        return fixture_->database->run([&](Session& session) {
            return text(
                SqlInventoryRepository(session).get_balance(fixture_->company, product, warehouse));
        });
    }

    // The order's movements by quantity (rows of one unit of work share their creation time).
    static std::vector<SqlRow> movements(const QUuid& order_id)
    {
        return fixture_->database->run([&](Session& session) {
            std::vector<SqlRow> rows;
            // A movement has its quantity on one side and zero on the other, so the sum orders
            // incoming and outgoing rows alike, and unit_cost breaks ties. Tests index into this
            // order, not into the order of the lines, so changing a quantity in a test can shift
            // its row numbers.
            for (const SqlRow& row : session.exec(
                     "SELECT product_id, warehouse_id, movement_type, movement_date, quantity_in,"
                     " quantity_out, unit_cost, document_no, description, location_id,"
                     " counter_warehouse_id FROM stock_movements"
                     " WHERE source_type = 'order' AND source_id = $1 AND is_deleted = false"
                     " ORDER BY quantity_in + quantity_out, unit_cost",
                     { order_id })) {
                rows.push_back(row);
            }
            return rows;
        });
    }

    // Filled once in SetUpTestSuite() and just read afterwards. They are static because the static
    // helpers use them.
    static inline QUuid customer_;
    static inline QUuid supplier_;
    static inline QUuid foreign_party_;
    static inline QUuid unit_;
    static inline QUuid foreign_product_;
};

TEST_F(OrderTest, OrdersAreNormalisedTotalledAndListed)
{
    const QUuid product = new_product();
    const bo::OrderDetails purchase = act([&](bo::BackofficeService& s) {
        bo::CreateOrderCommand command
            = order("purchase", " sip-7 ", { line(product, "2", "1.25") });
        // Set after order() has picked the supplier. Passed in directly, " Purchase " would not
        // match its comparison and the order would go to the customer.
        command.order_type = QStringLiteral(" Purchase ");
        return s.create_order(command);
    });
    EXPECT_EQ(purchase.order.document_no, "SIP-7");
    EXPECT_EQ(purchase.order.order_type, "purchase");
    EXPECT_EQ(purchase.order.status, "draft");
    EXPECT_EQ(purchase.order.currency, "TRY");
    EXPECT_EQ(purchase.order.notes, std::optional(QStringLiteral("Sipariş notu")));
    EXPECT_EQ(purchase.order.party_code, "S01");
    EXPECT_EQ(purchase.order.party_name, "Cari S01"); // no legal name
    // 2 × 1.25 = 2.50, shown with two decimals.
    EXPECT_EQ(text(purchase.order.grand_total), "2.50");

    // The same number on the other type; three lines of 0.004 keep their exact sum.
    const bo::OrderDetails sales = act([&](bo::BackofficeService& s) {
        // One line is 0.004 and rounds to 0.00, but the exact sum of 0.012 rounds to 0.01. Adding
        // up the rounded lines would give 0.00. The purchase order already has the number SIP-7,
        // so this also shows that numbers are unique per order type and not per company alone.
        return s.create_order(order("sales", "SIP-7",
            { line(product, "1", "0.004", " A "), line(product, "1", "0.004", "B"),
                line(product, "1", "0.004", "C") }));
    });
    EXPECT_EQ(sales.order.party_name, "Müşteri A.Ş.");
    EXPECT_EQ(text(sales.order.grand_total), "0.01");
    ASSERT_EQ(sales.lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const bo::OrderLineSummary& l = sales.lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.line_no, i + 1);
        // Money totals have two decimals, while prices and quantities keep four. That is why a
        // line can show a price of 0.0040 and a total of 0.00.
        EXPECT_EQ(text(l.line_total), "0.00");
        EXPECT_EQ(text(l.unit_price), "0.0040");
        EXPECT_EQ(text(l.quantity), "1.0000");
        EXPECT_EQ(text(l.delivered_quantity), "0.0000");
        EXPECT_EQ(l.product_id, std::optional(product));
        ASSERT_TRUE(l.product_code.has_value());
        EXPECT_EQ(l.product_name, std::optional(QStringLiteral("Ürün ") + *l.product_code));
    }
    EXPECT_EQ(sales.lines[0].description, "A");
    // What create_order() returns must equal a later read in full, lines included, so callers need
    // not load the order again.
    EXPECT_EQ(act([&](bo::BackofficeService& s) { return s.get_order(sales.order.id); }), sales);

    // Lists by type, newest order date first; nothing of another company.
    bo::CreateOrderCommand later = order("sales", "SIP-8", { line(product, "1") });
    // Later than the 10 March that order() sets, so this order has to come first in the list.
    later.order_date = QDate(2026, 4, 1);
    later.delivery_date = std::nullopt;
    const bo::OrderDetails newest
        = act([&](bo::BackofficeService& s) { return s.create_order(later); });
    const auto listed = act([](bo::BackofficeService& s) { return s.list_orders(" SALES "); });
    // A lower bound, because other tests put sales orders into the same company. It is fatal since
    // the next line reads the first element.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], newest.order);
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
        [](const bo::OrderSummary& o) { return o.order_type != QLatin1String("sales"); }));
    EXPECT_TRUE(act(
        [](bo::BackofficeService& s) { return s.list_orders("sales"); }, fixture_->other_company)
                    .empty());
    // For the other company the order does not exist: the answer is the same as for an unknown id
    // and does not reveal that there is one.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) { return s.get_order(sales.order.id); },
            fixture_->other_company);
    }),
        missing("Sipariş bulunamadı."));
    // An offer is a document of its own and no order type, so the list refuses it instead of
    // returning nothing.
    EXPECT_EQ(
        refusal_of([&] { act([](bo::BackofficeService& s) { return s.list_orders("offer"); }); }),
        validation("Geçersiz sipariş türü."));
    // A used number is the database's unique key (the shell gives it its text).
    EXPECT_THROW(act([&](bo::BackofficeService& s) {
        // "Sip-7" becomes SIP-7 before it is stored and so collides with the purchase order above.
        // The database exception comes through as it is, which is why refusal_of() is not used
        // here.
        return s.create_order(order("purchase", "Sip-7", { line(product, "1") }));
    }),
        erp::infrastructure::database::UniqueViolation);
}

TEST_F(OrderTest, BadOrdersAreRefusedBeforeAnythingIsWritten)
{
    const QUuid product = new_product();
    // A case spoils a command that is otherwise valid, so the refusal can be traced to that one
    // change.
    struct Case {
        std::function<void(bo::CreateOrderCommand&)> change;
        Refusal refusal;
    };
    // Limits are tested one step beyond: 51 characters where 50 are allowed, 501 where 500 are,
    // and a delivery on 9 March for an order of 10 March. A quantity of 0.00004 is above zero as
    // typed but becomes 0.0000 at four decimals, so it counts as zero.
    const Case cases[] = {
        { [](auto& c) { c.order_type = "offer"; }, validation("Geçersiz sipariş türü.") },
        { [](auto& c) { c.document_no = "  "; }, validation("Sipariş numarası zorunludur.") },
        { [](auto& c) { c.document_no = QString(51, QChar(u'A')); },
            validation("Sipariş numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.lines.clear(); }, validation("En az bir sipariş satırı eklenmelidir.") },
        { [](auto& c) { c.delivery_date = QDate(2026, 3, 9); },
            validation("Teslim tarihi sipariş tarihinden önce olamaz.") },
        { [](auto& c) { c.order_date = QDate(); },
            validation("Sipariş tarihi geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.currency = "XAU"; }, validation("Geçersiz para birimi.") },
        { [](auto& c) { c.notes = QStringLiteral("a\u0000b"); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { [](auto& c) { c.lines[0].quantity = dec("0.00004"); },
            validation("Miktar sıfırdan büyük, fiyat negatif olmayan değer olmalıdır.") },
        { [](auto& c) { c.lines[0].unit_price = dec("-0.01"); },
            validation("Miktar sıfırdan büyük, fiyat negatif olmayan değer olmalıdır.") },
        { [](auto& c) { c.lines[0].quantity = dec("10000000000000000"); },
            validation("Miktar izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) {
             // One below the quantity refused in the case before, so quantity and price each pass
             // by themselves. Their product is about 10^32, and it is the line amount that is too
             // large.
             c.lines[0].quantity = dec("9999999999999999");
             c.lines[0].unit_price = dec("9999999999999999");
         },
            validation("Satır tutarı izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) {
             // One line comes to 90000000000000 × 10000 = 9 × 10^17, which is still accepted. The
             // copied second line brings the total to 1.8 × 10^18, so the check on the sum has to
             // refuse it.
             c.lines[0].quantity = dec("90000000000000");
             c.lines[0].unit_price = dec("10000");
             c.lines.push_back(c.lines[0]);
         },
            validation("Genel toplam izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.lines[0].description = " "; },
            validation("Satır açıklaması zorunludur.") },
        { [](auto& c) { c.lines[0].description = QString(501, QChar(u'x')); },
            validation("Satır açıklaması en fazla 500 karakter olabilir.") },
        { [](auto& c) { c.party_id = QUuid::createUuid(); }, missing("Cari hesap bulunamadı.") },
        { [](auto& c) { c.party_id = foreign_party_; }, missing("Cari hesap bulunamadı.") },
        { [](auto& c) { c.lines[0].product_id = foreign_product_; },
            missing("Stok kartı bulunamadı.") },
        { [](auto& c) { c.lines[0].product_id = QUuid(); }, missing("Stok kartı bulunamadı.") },
    };
    for (const Case& c : cases) {
        // Built anew for each case, otherwise the faults of earlier cases would pile up and hide
        // the one being tested.
        bo::CreateOrderCommand command = order("sales", "RED-1", { line(product, "1") });
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& s) { return s.create_order(command); });
        }),
            c.refusal)
            << c.refusal;
    }
    // The cases share the number RED-1, so one look at the list shows whether any of them left an
    // order behind.
    const auto listed = act([](bo::BackofficeService& s) { return s.list_orders("sales"); });
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
        [](const bo::OrderSummary& o) { return o.document_no == QLatin1String("RED-1"); }));
}

TEST_F(OrderTest, StatusMovesFollowTheTableAndWriteNoStock)
{
    const QUuid product = new_product();
    const auto create = [&](const char* number) {
        return act([&](bo::BackofficeService& s) {
            return s.create_order(order("sales", number, { line(product, "1") }));
        }).order.id;
    };
    // Gives nullopt when the move was accepted and the refusal otherwise, so allowed and forbidden
    // moves can be checked in the same way.
    const auto move = [&](const QUuid& id, const char* status) {
        return refusal_of([&] {
            act([&](bo::BackofficeService& s) {
                return s.set_order_status(id, QString::fromUtf8(status));
            });
        });
    };
    const QUuid first = create("DURUM-1");
    // A draft cannot skip the approval. The message quotes the stored status codes, not the
    // Turkish labels.
    EXPECT_EQ(move(first, "completed"), rule("'draft' durumundan 'completed' durumuna geçilemez."));
    // Case and surrounding blanks of the status are ignored.
    EXPECT_EQ(move(first, " Approved "), std::nullopt);
    // Repeating the current status is refused too and is not treated as a change without effect.
    EXPECT_EQ(
        move(first, "approved"), rule("'approved' durumundan 'approved' durumuna geçilemez."));
    EXPECT_EQ(move(first, "draft"), rule("'approved' durumundan 'draft' durumuna geçilemez."));
    // Completing by a status move is allowed from approved, but it posts no stock. Goods are
    // booked by receive_or_dispatch() alone, which is what the empty movement list below confirms.
    EXPECT_EQ(move(first, "completed"), std::nullopt);
    EXPECT_EQ(act([&](bo::BackofficeService& s) { return s.get_order(first); }).order.status,
        "completed");
    EXPECT_TRUE(movements(first).empty());
    EXPECT_EQ(
        move(first, "cancelled"), rule("'completed' durumundan 'cancelled' durumuna geçilemez."));

    // Cancelling works from draft and, with the third order, from approved. A cancelled order
    // cannot be approved again.
    const QUuid second = create("DURUM-2");
    EXPECT_EQ(move(second, "cancelled"), std::nullopt);
    EXPECT_EQ(
        move(second, "approved"), rule("'cancelled' durumundan 'approved' durumuna geçilemez."));
    const QUuid third = create("DURUM-3");
    EXPECT_EQ(move(third, "approved"), std::nullopt);
    EXPECT_EQ(move(third, "cancelled"), std::nullopt);
    EXPECT_EQ(move(QUuid::createUuid(), "approved"), missing("Sipariş bulunamadı."));

    EXPECT_EQ(bo::order_status_label("approved"), "Onaylandı");
    EXPECT_EQ(bo::order_status_label("cancelled"), "İptal");
    // An unknown code comes back unchanged, so a caller always has something to show.
    EXPECT_EQ(bo::order_status_label("other"), "other");
}

TEST_F(OrderTest, ReceiptPostsOneMovementPerLineAndCompletesTheOrder)
{
    const QUuid bolt = new_product();
    const QUuid nut = new_product();
    const QUuid warehouse = new_warehouse();
    // The bolt appears twice, with 3 pieces at 2.5 and 1 piece at the default price of 10. The two
    // lines must stay separate movements, because merging them would lose one of the unit costs.
    const bo::OrderDetails ready = approved("purchase", "ALIS-1",
        { line(bolt, "3", "2.5", "Cıvata"), line(nut, "4", "0.1", "Somun"), line(bolt, "1") });
    const bo::OrderDetails done = receive(ready.order.id, warehouse);
    EXPECT_EQ(done.order.status, "completed");
    for (const bo::OrderLineSummary& l : done.lines) {
        EXPECT_EQ(l.delivered_quantity, l.quantity);
    }
    // 3 + 1 bolts from two lines.
    EXPECT_EQ(level(bolt, warehouse), "4.0000");
    EXPECT_EQ(level(nut, warehouse), "4.0000");

    const std::vector<SqlRow> rows = movements(ready.order.id);
    ASSERT_EQ(rows.size(), 3u);
    // By quantity the rows are 1 bolt, 3 bolts and 4 nuts, so row 0 belongs to the third line of
    // the order and row 1 to the first.
    EXPECT_EQ(text(rows[0].get<Decimal>("quantity_in")), "1.0000");
    EXPECT_EQ(rows[2].get<QUuid>("product_id"), nut);
    const SqlRow& first = rows[1];
    EXPECT_EQ(first.get<QUuid>("product_id"), bolt);
    EXPECT_EQ(first.get<QUuid>("warehouse_id"), warehouse);
    EXPECT_EQ(first.get<QString>("movement_type"), "purchase_order_in");
    EXPECT_EQ(text(first.get<Decimal>("quantity_in")), "3.0000");
    EXPECT_EQ(text(first.get<Decimal>("quantity_out")), "0.0000");
    EXPECT_EQ(text(first.get<Decimal>("unit_cost")), "2.5000");
    // The movement carries the number of the delivery document, tidied up, and not the order
    // number ALIS-1.
    EXPECT_EQ(first.get<QString>("document_no"), "IRS-1");
    // No notes of its own: the order's.
    EXPECT_EQ(first.get<std::optional<QString>>("description"),
        std::optional(QStringLiteral("Sipariş notu")));
    EXPECT_EQ(first.get<std::optional<QUuid>>("location_id"), std::nullopt);
    EXPECT_EQ(first.get<std::optional<QUuid>>("counter_warehouse_id"), std::nullopt);
    // Without zone: 12:00 of the computer's own zone.
    EXPECT_EQ(first.get<QDateTime>("movement_date"),
        QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::LocalTime));

    // No longer approved: a second receipt is refused and writes nothing.
    EXPECT_EQ(refusal_of([&] { receive(ready.order.id, warehouse); }),
        rule("Stok işlemi için sipariş onaylanmış olmalıdır."));
    // The count would be 6 if the second receipt had been posted as well.
    EXPECT_EQ(movements(ready.order.id).size(), 3u);
}

TEST_F(OrderTest, ReceiptRefusals)
{
    const QUuid product = new_product();
    const QUuid warehouse = new_warehouse();
    const QUuid closed = new_warehouse(false);
    // One order is prepared for each state the cases need: draft, cancelled, approved, and
    // approved with a product that is then removed. Just the approved ones get past the status
    // check.
    const QUuid draft = act([&](bo::BackofficeService& s) {
        return s.create_order(order("purchase", "ALIS-TASLAK", { line(product, "1") }));
    }).order.id;
    const QUuid cancelled = approved("purchase", "ALIS-IPTAL", { line(product, "1") }).order.id;
    act([&](bo::BackofficeService& s) {
        return s.set_order_status(cancelled, QStringLiteral("cancelled"));
    });
    const QUuid ready = approved("purchase", "ALIS-HAZIR", { line(product, "1") }).order.id;
    const QUuid removed_product = new_product();
    const QUuid removed
        = approved("purchase", "ALIS-SILINMIS", { line(product, "1"), line(removed_product, "1") })
              .order.id;
    // The card is removed after the approval, so the order was valid until then and the receipt
    // itself has to notice. The first line still has its product, yet the whole receipt is
    // refused.
    fixture_->database->run([&](Session& session) {
        return Base<models::ProductModel>::soft_delete(session, removed_product);
    });

    struct Case {
        QUuid order_id;
        std::function<void(bo::ReceiveOrderCommand&)> change;
        Refusal refusal;
    };
    // Leaves the command valid, so in these cases the refusal comes from the order and not from
    // the input.
    const auto same = [](bo::ReceiveOrderCommand&) {};
    // The order `ready` is used again and again, which works because a refused receipt leaves it
    // approved. The last checks of the test rely on that too.
    const Case cases[] = {
        { QUuid::createUuid(), same, missing("Sipariş bulunamadı.") },
        { draft, same, rule("Stok işlemi için sipariş onaylanmış olmalıdır.") },
        { cancelled, same, rule("Stok işlemi için sipariş onaylanmış olmalıdır.") },
        { ready, [](auto& c) { c.document_no = " "; },
            validation("İrsaliye / işlem belge numarası zorunludur.") },
        { ready, [](auto& c) { c.document_no = QString(81, QChar(u'A')); },
            validation("Belge numarası en fazla 80 karakter olabilir.") },
        { ready, [](auto& c) { c.operation_date = QDateTime(); },
            validation("İşlem tarihi geçerli bir tarih olmalıdır.") },
        { ready, [](auto& c) { c.notes = QStringLiteral("\u0000"); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { ready, [&](auto& c) { c.warehouse_id = closed; }, rule("Aktif depo bulunamadı.") },
        { ready, [](auto& c) { c.warehouse_id = QUuid::createUuid(); },
            rule("Aktif depo bulunamadı.") },
        { removed, same, missing("Stok kartı bulunamadı.") },
    };
    for (const Case& c : cases) {
        bo::ReceiveOrderCommand command = receipt(c.order_id, warehouse);
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& s) { return s.receive_or_dispatch(command); });
        }),
            c.refusal)
            << c.refusal;
    }
    // Covers the cases above together: one receipt accepted by mistake would have left a movement
    // and completed the order.
    EXPECT_TRUE(movements(ready).empty());
    EXPECT_EQ(
        act([&](bo::BackofficeService& s) { return s.get_order(ready); }).order.status, "approved");
    // Another company's warehouse is not one of this company's.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) {
            return s.receive_or_dispatch(receipt(ready, QUuid::createUuid()));
        });
    }),
        rule("Aktif depo bulunamadı."));
}

TEST_F(OrderTest, DispatchNeedsTheStockOfAllLinesOfAProductTogether)
{
    const QUuid product = new_product();
    const QUuid other = new_product();
    const QUuid warehouse = new_warehouse();
    // Stock comes in through real purchase receipts, so the level checked by the dispatch is built
    // from movements like those of daily use.
    stock(product, warehouse, "5");
    stock(other, warehouse, "1");

    const QUuid six = approved("sales", "SAT-6", { line(product, "6", "10", "Kalem") }).order.id;
    // The message names the description of the line, not the product, and gives the available
    // amount with the unit's code. It says 5 and not 5.0000.
    EXPECT_EQ(refusal_of([&] { receive(six, warehouse); }),
        rule("'Kalem' için depo stoğu yetersiz. Mevcut: 5 ADET"));

    // 3 and 4 of one product are 7 together: refused, naming the product's first line.
    const QUuid split = approved("sales", "SAT-3-4",
        { line(other, "1", "1", "Silgi"), line(product, "3", "10", "Kalem mavi"),
            line(product, "4", "10", "Kalem kırmızı") })
                            .order.id;
    EXPECT_EQ(refusal_of([&] { receive(split, warehouse); }),
        rule("'Kalem mavi' için depo stoğu yetersiz. Mevcut: 5 ADET"));
    // The line for the other product could have gone out by itself, but a dispatch is all or
    // nothing.
    EXPECT_TRUE(movements(split).empty());
    EXPECT_EQ(level(product, warehouse), "5.0000");
    const bo::OrderDetails untouched
        = act([&](bo::BackofficeService& s) { return s.get_order(split); });
    EXPECT_EQ(untouched.order.status, "approved");
    EXPECT_EQ(text(untouched.lines[1].delivered_quantity), "0.0000");

    // 2 and 3 of it and the one of the other: exactly what there is.
    const bo::OrderDetails done
        = receive(approved("sales", "SAT-2-3",
                      { line(product, "2", "10", "Kalem"), line(other, "1"), line(product, "3") })
                      .order.id,
            warehouse);
    EXPECT_EQ(done.order.status, "completed");
    EXPECT_EQ(level(product, warehouse), "0.0000");
    EXPECT_EQ(level(other, warehouse), "0.0000");
    const std::vector<SqlRow> rows = movements(done.order.id);
    ASSERT_EQ(rows.size(), 3u);
    // Sorted by quantity the rows are 1, 2 and 3, which makes row 1 the first line of the order.
    // Outgoing goods fill quantity_out and leave quantity_in at zero.
    EXPECT_EQ(rows[1].get<QString>("movement_type"), "sales_order_out");
    EXPECT_EQ(rows[1].get<QUuid>("product_id"), product);
    EXPECT_EQ(text(rows[1].get<Decimal>("quantity_out")), "2.0000");
    EXPECT_EQ(text(rows[1].get<Decimal>("quantity_in")), "0.0000");

    // Stock in another warehouse does not count.
    const QUuid elsewhere = new_warehouse();
    stock(product, elsewhere, "9");
    const QUuid one = approved("sales", "SAT-1", { line(product, "1", "10", "Kalem") }).order.id;
    EXPECT_EQ(refusal_of([&] { receive(one, warehouse); }),
        rule("'Kalem' için depo stoğu yetersiz. Mevcut: 0 ADET"));
    // The same order goes through from the warehouse that has the goods, so the refusal before did
    // not use it up.
    EXPECT_EQ(receive(one, elsewhere).order.status, "completed");
}

TEST_F(OrderTest, TwoDesktopsCannotDispatchMoreThanThereIs)
{
    const QUuid product = new_product();
    const QUuid warehouse = new_warehouse();
    stock(product, warehouse, "5");
    // Either order fits into the stock of 5, but together they need 6.
    const QUuid first = approved("sales", "YARIS-1", { line(product, "3", "1", "Kalem") }).order.id;
    const QUuid second
        = approved("sales", "YARIS-2", { line(product, "3", "1", "Kalem") }).order.id;
    std::optional<Refusal> refused;
    // The first dispatch calls hold() after its work is done but before act() returns, and this is
    // the moment the second one has to meet. It must judge the stock after the first, 5 − 3 = 2.
    // With the old level of 5 it would have passed, and the warehouse would stand at −1.
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            act([&](bo::BackofficeService& s) {
                s.receive_or_dispatch(receipt(first, warehouse));
                hold();
                return 0;
            });
        },
        [&] { refused = refusal_of([&] { receive(second, warehouse); }); });
    EXPECT_EQ(refused, rule("'Kalem' için depo stoğu yetersiz. Mevcut: 2 ADET"));
    EXPECT_EQ(level(product, warehouse), "2.0000");

    // One order carried out from two desktops at once goes out once.
    const QUuid again = approved("sales", "YARIS-3", { line(product, "1", "1", "Kalem") }).order.id;
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            act([&](bo::BackofficeService& s) {
                s.receive_or_dispatch(receipt(again, warehouse));
                hold();
                return 0;
            });
        },
        [&] { refused = refusal_of([&] { receive(again, warehouse); }); });
    EXPECT_EQ(refused, rule("Stok işlemi için sipariş onaylanmış olmalıdır."));
    // 2 − 1 = 1. A double dispatch would have left zero.
    EXPECT_EQ(level(product, warehouse), "1.0000");
}

TEST_F(OrderTest, AnOfferBecomesASalesOrderOnce)
{
    const QUuid product = new_product();
    // The lines are 2 × 1.005 = 2.01 and 1 × 3 = 3.00, in total 5.01. If the price were rounded to
    // two decimals before multiplying, the first line would come out as 2.00 or 2.02.
    const bo::CreateOfferCommand command { .party_id = customer_,
        .document_no = QStringLiteral(" tk-5 "),
        .offer_date = QDate(2026, 3, 1),
        .valid_until = QDate(2026, 3, 31),
        .currency = QStringLiteral(" usd "),
        .notes = QStringLiteral(" Acil "),
        .lines = { line(product, "2", "1.005", "Kalem"), line(product, "1", "3") } };
    const bo::OfferSummary offer
        = act([&](bo::BackofficeService& s) { return s.create_offer(command); });
    EXPECT_EQ(offer.document_no, "TK-5");
    EXPECT_EQ(offer.status, "draft");
    EXPECT_EQ(offer.currency, "USD");
    EXPECT_EQ(offer.party_name, "Müşteri A.Ş.");
    EXPECT_EQ(text(offer.grand_total), "5.01");
    EXPECT_EQ(offer.notes, std::optional(QStringLiteral("Acil")));
    const auto offers = act([](bo::BackofficeService& s) { return s.list_offers(); });
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers[0], offer);
    EXPECT_TRUE(
        act([](bo::BackofficeService& s) { return s.list_offers(); }, fixture_->other_company)
            .empty());

    const bo::OrderDetails made = act([&](bo::BackofficeService& s) {
        // The number of the new order is given by the caller and normalised like that of an order
        // entered by hand.
        return s.convert_offer_to_order(offer.id, QStringLiteral(" sat-tk5 "));
    });
    EXPECT_EQ(made.order.document_no, "SAT-TK5");
    EXPECT_EQ(made.order.order_type, "sales");
    EXPECT_EQ(made.order.status, "draft");
    // The order is dated on the day of the conversion, not with the offer's date. The delivery
    // date stays empty and is not taken from valid_until.
    EXPECT_EQ(made.order.order_date, QDate::currentDate());
    EXPECT_EQ(made.order.delivery_date, std::nullopt);
    EXPECT_EQ(made.order.currency, "USD");
    // The notes record which offer the order came from, followed by the offer's own notes after
    // trimming.
    EXPECT_EQ(made.order.notes,
        std::optional(QStringLiteral("TK-5 numaralı tekliften oluşturuldu. Acil")));
    EXPECT_EQ(text(made.order.grand_total), "5.01");
    ASSERT_EQ(made.lines.size(), 2u);
    EXPECT_EQ(made.lines[0].description, "Kalem");
    // The price is copied with its four decimals, so the line total and the grand total match
    // those of the offer.
    EXPECT_EQ(text(made.lines[0].unit_price), "1.0050");
    EXPECT_EQ(text(made.lines[0].line_total), "2.01");
    EXPECT_EQ(made.lines[1].line_no, 2);
    EXPECT_EQ(act([](bo::BackofficeService& s) { return s.list_offers(); })[0].status, "converted");

    // A new number is used, so a duplicate number cannot be the reason: it is the status
    // "converted" that blocks the second conversion.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) {
            return s.convert_offer_to_order(offer.id, QStringLiteral("SAT-TK5-2"));
        });
    }),
        rule("Yalnızca taslak teklif siparişe dönüştürülebilir."));
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) {
            return s.convert_offer_to_order(QUuid::createUuid(), QStringLiteral("X"));
        });
    }),
        missing("Teklif bulunamadı."));
    // This offer is already converted, yet the answer is about the number. The input is checked
    // before the offer's status.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) {
            return s.convert_offer_to_order(offer.id, QStringLiteral("  "));
        });
    }),
        validation("Sipariş numarası zorunludur."));

    // Without notes the text ends with its full stop.
    bo::CreateOfferCommand bare = command;
    bare.document_no = QStringLiteral("TK-6");
    // Notes of blanks count as no notes, so nothing follows the full stop, not even a space.
    bare.notes = QStringLiteral("   ");
    const QUuid plain = act([&](bo::BackofficeService& s) { return s.create_offer(bare); }).id;
    EXPECT_EQ(act([&](bo::BackofficeService& s) {
        return s.convert_offer_to_order(plain, QStringLiteral("SAT-TK6"));
    }).order.notes,
        std::optional(QStringLiteral("TK-6 numaralı tekliften oluşturuldu.")));
}

TEST_F(OrderTest, BadOffersAreRefused)
{
    const QUuid product = new_product();
    struct Case {
        std::function<void(bo::CreateOfferCommand&)> change;
        Refusal refusal;
    };
    // The limits are again one step beyond: 51 characters, and 28 February 2026, the day before
    // the offer date. Messages about number, lines and date speak of the offer, while those about
    // lines' values, currency and party are the ones used for orders.
    const Case cases[] = {
        { [](auto& c) { c.document_no = " "; }, validation("Teklif numarası zorunludur.") },
        { [](auto& c) { c.document_no = QString(51, QChar(u'T')); },
            validation("Teklif numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.lines.clear(); }, validation("En az bir teklif satırı eklenmelidir.") },
        { [](auto& c) { c.valid_until = QDate(2026, 2, 28); },
            validation("Geçerlilik tarihi teklif tarihinden önce olamaz.") },
        { [](auto& c) { c.lines[0].quantity = dec("0"); },
            validation("Miktar sıfırdan büyük, fiyat negatif olmayan değer olmalıdır.") },
        { [](auto& c) { c.lines[0].description = ""; },
            validation("Satır açıklaması zorunludur.") },
        { [](auto& c) { c.currency = "XAU"; }, validation("Geçersiz para birimi.") },
        { [](auto& c) { c.party_id = foreign_party_; }, missing("Cari hesap bulunamadı.") },
    };
    for (const Case& c : cases) {
        // An offer without an end date is valid, so the date check applies only in the case that
        // sets valid_until.
        bo::CreateOfferCommand command { .party_id = customer_,
            .document_no = QStringLiteral("TK-RED"),
            .offer_date = QDate(2026, 3, 1),
            .valid_until = std::nullopt,
            .currency = QStringLiteral("TRY"),
            .notes = std::nullopt,
            .lines = { line(product, "1") } };
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& s) { return s.create_offer(command); });
        }),
            c.refusal)
            << c.refusal;
    }
}

TEST_F(OrderTest, StatementCountsDoNotGrowWithTheLines)
{
    const QUuid warehouse = new_warehouse();
    // Statements of creating, approving and dispatching a sales order, and of converting an
    // offer, with `count` lines of as many products.
    const auto measure = [&](int count) {
        // Keeps counting across the two calls of measure(), so their document numbers differ:
        // SAY-1 and then SAY-2.
        static int orders = 0;
        std::vector<bo::OrderLineInput> lines;
        for (int i = 0; i < count; ++i) {
            // Products and their stock are made before the measured session starts and do not
            // enter its counts. Different products are used because lines of one product could
            // hide a lookup made per product.
            const QUuid product = new_product();
            stock(product, warehouse, "1");
            lines.push_back(line(product, "1"));
        }
        // The steps share one session because the counter belongs to it. The service is built by
        // hand here, since act() hands over the service but not the session.
        return fixture_->database->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            bo::BackofficeService service(repository, fixture_->company, user_);
            std::vector<long long> counts;
            long long before = session.statement_count();
            const auto step = [&] {
                // Stores the statements made since the previous step and moves the base forward,
                // so the vector holds separate counts and not running totals.
                counts.push_back(session.statement_count() - before);
                before = session.statement_count();
            };
            ++orders;
            // The temporary behind constData() lives until the end of this whole expression, and
            // order() has turned the number into a QString by then.
            const QUuid id
                = service
                      .create_order(order("sales",
                          QStringLiteral("SAY-%1").arg(orders).toUtf8().constData(), lines))
                      .order.id;
            step();
            service.set_order_status(id, QStringLiteral("approved"));
            step();
            service.receive_or_dispatch(receipt(id, warehouse));
            step();
            // Creating the offer is measured as a step of its own, so its statements are not added
            // to those of the conversion.
            const QUuid offer = service
                                    .create_offer({ .party_id = customer_,
                                        .document_no = QStringLiteral("SAY-TK-%1").arg(orders),
                                        .offer_date = QDate(2026, 3, 1),
                                        .valid_until = std::nullopt,
                                        .currency = QStringLiteral("TRY"),
                                        .notes = std::nullopt,
                                        .lines = lines })
                                    .id;
            step();
            service.convert_offer_to_order(offer, QStringLiteral("SAY-S-%1").arg(orders));
            step();
            return counts;
        });
    };
    // Compares step by step, five counts with one line against five with ten. A statement inside a
    // loop over the lines would make the second count larger, for example by nine if it ran once
    // per line.
    EXPECT_EQ(measure(1), measure(10));
}

// A fault in the last statement of a dispatch or a conversion: nothing of the unit of work
// stays, neither the movements and delivered lines nor the new order.
TEST_F(OrderTest, AFailureHalfWayLeavesNothing)
{
    fixture_->database->run([](Session& session) {
        // The trigger fires on updates and lets the approval through, so the setup below works as
        // usual. It raises just when a marked document reaches its final status. It stays in the
        // suite's database, so other tests must not use numbers that begin with BOZUK.
        session.exec(R"sql(
CREATE FUNCTION refuse_marked() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.document_no LIKE 'BOZUK%' AND NEW.status IN ('completed', 'converted') THEN
        RAISE EXCEPTION 'injected failure';
    END IF;
    RETURN NEW;
END $$
)sql");
        for (const char* table : { "orders", "offers" }) {
            // Both places take the table name, giving for example orders_refuse_marked on orders.
            // One function serves the two tables because both have document_no and status.
            session.exec(QStringLiteral("CREATE TRIGGER %1_refuse_marked BEFORE UPDATE ON %1"
                                        " FOR EACH ROW EXECUTE FUNCTION refuse_marked()")
                             .arg(QLatin1String(table)));
        }
    });
    const QUuid product = new_product();
    const QUuid warehouse = new_warehouse();
    stock(product, warehouse, "5");
    const QUuid broken = approved("sales", "BOZUK-1", { line(product, "2") }).order.id;
    // The error comes from the database and is no refusal of the service, so just the fact that it
    // is thrown is checked.
    EXPECT_ANY_THROW(receive(broken, warehouse));
    EXPECT_TRUE(movements(broken).empty());
    // The level is read from the inventory side as well, so stock kept by a half-finished dispatch
    // would be noticed even with the movement list empty.
    EXPECT_EQ(level(product, warehouse), "5.0000");
    const bo::OrderDetails kept
        = act([&](bo::BackofficeService& s) { return s.get_order(broken); });
    EXPECT_EQ(kept.order.status, "approved");
    EXPECT_EQ(text(kept.lines[0].delivered_quantity), "0.0000");

    const QUuid offer = act([&](bo::BackofficeService& s) {
        return s.create_offer({ .party_id = customer_,
            .document_no = QStringLiteral("BOZUK-TK"),
            .offer_date = QDate(2026, 3, 1),
            .valid_until = std::nullopt,
            .currency = QStringLiteral("TRY"),
            .notes = std::nullopt,
            .lines = { line(product, "1") } });
    }).id;
    // The new order's number SAT-BOZUK does not begin with the marker, so the order itself can be
    // written. The failure comes when the offer is set to converted.
    EXPECT_ANY_THROW(act([&](bo::BackofficeService& s) {
        return s.convert_offer_to_order(offer, QStringLiteral("SAT-BOZUK"));
    }));
    const auto orders = act([](bo::BackofficeService& s) { return s.list_orders("sales"); });
    EXPECT_TRUE(std::none_of(orders.begin(), orders.end(),
        [](const bo::OrderSummary& o) { return o.document_no == QLatin1String("SAT-BOZUK"); }));
    const auto offers = act([](bo::BackofficeService& s) { return s.list_offers(); });
    const auto it = std::find_if(
        offers.begin(), offers.end(), [&](const bo::OfferSummary& o) { return o.id == offer; });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(it, offers.end());
    // Still a draft, so the user can convert the offer again once the cause is gone.
    EXPECT_EQ(it->status, "draft");
}

} // namespace
