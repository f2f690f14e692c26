// The order page and the sales page over fake callables: cards, rows and buttons by status,
// what each action calls with which command, and the refusals shown.
#include "core/exceptions.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/orders/order_page.h"
#include "presentation/qt/orders/receive_order_dialog.h"
#include "presentation/qt/orders/sales_page.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "ui/orders/order_samples.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CreateOrderCommand;
using erp::application::backoffice::OrderDetails;
using erp::application::backoffice::OrderSummary;
using erp::application::backoffice::ReceiveOrderCommand;
using erp::application::common::LookupOption;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::order_of;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// The moment the fixtures' clocks stand at. A new order takes its date from here, so 24.12.2026 is
// expected without being typed, and a delivery on 20.12.2026 lies before it.
const QDateTime kNow(QDate(2026, 12, 24), QTime(9, 15));

// Stands in for the back office: lists are served from the fields, and accepted writes are
// recorded but change no order. The callables hold a pointer to this object, so it must outlive
// the page and stay where it is. In return, a test can alter a field after the page is open and
// the next call sees it.
struct FakeOrders {
    std::vector<OrderSummary> orders;
    std::vector<LookupOption> parties = erp::testing::order_parties();
    std::vector<LookupOption> products = erp::testing::order_products();
    std::vector<LookupOption> warehouses = erp::testing::order_warehouses();
    // Both failures are meant to throw. An empty function means success, and they are looked up at
    // each call, so they can be set in the middle of a test.
    std::function<void()> list_failure;
    std::function<void()> write_failure;
    // Counts attempts, including reads that then fail. Opening the page makes one and a successful
    // write another, hence the 2 in many tests.
    int list_calls = 0;
    int offer_calls = 0;
    // The three write records hold accepted calls only; a call that `write_failure` refuses leaves
    // no entry.
    std::vector<CreateOrderCommand> created;
    std::vector<std::pair<QUuid, QString>> statuses;
    std::vector<ReceiveOrderCommand> processed;
    std::vector<QUuid> opened;

    OrderPageCallables callables()
    {
        // Shared by the three writing callables, which each take a copy. The copy holds just the
        // pointer to the fake, so it still finds the current `write_failure`.
        const auto write = [this] {
            if (write_failure) {
                write_failure();
            }
        };
        return {
            .list_orders =
                [this] {
                    // Counted before the failure is raised, so a refused read shows in the count
                    // too.
                    ++list_calls;
                    if (list_failure) {
                        list_failure();
                    }
                    return orders;
                },
            .list_parties = [this] { return parties; },
            .list_products = [this] { return products; },
            .list_warehouses = [this] { return warehouses; },
            .create_order =
                [this, write](const CreateOrderCommand& command) {
                    // Has to come before the record: a throw here skips `push_back`, so `created`
                    // stays empty for a refused order.
                    write();
                    created.push_back(command);
                    return OrderDetails {};
                },
            .get_order =
                [this](const QUuid& id) {
                    opened.push_back(id);
                    // Answers with the first order whatever the id, so the list must not be empty.
                    // The id asked for is checked through `opened` instead.
                    return erp::testing::order_details_of(orders.front());
                },
            .set_status =
                [this, write](const QUuid& id, const QString& status) {
                    write();
                    // The order in `orders` keeps its old status, so a row approved in a test is
                    // still a draft after the list is read again.
                    statuses.emplace_back(id, status);
                    return OrderDetails {};
                },
            .process_stock =
                [this, write](const ReceiveOrderCommand& command) {
                    write();
                    processed.push_back(command);
                    return OrderDetails {};
                },
        };
    }

    SalesPageCallables sales_callables()
    {
        // Counts each offer call and lets it succeed with an empty result, so a test can assert
        // zero afterwards instead of failing inside the page.
        const auto never = [this] { ++offer_calls; };
        return { .orders = callables(),
            .list_offers =
                [never] {
                    never();
                    return std::vector<SalesPageCallables::OfferSummary> {};
                },
            .create_offer =
                [never](const SalesPageCallables::CreateOfferCommand&) {
                    never();
                    return SalesPageCallables::OfferSummary {};
                },
            .convert_offer =
                [never](const QUuid&, const QString&) {
                    never();
                    return OrderDetails {};
                } };
    }
};

// The purchase page of the fake: OrderPage("purchase", ...).
struct PurchasePage : OrderPage {
    // Fixes the order type so that the page is built from its callables alone, as SalesPage is,
    // which lets one fixture template serve both.
    explicit PurchasePage(OrderPageCallables callables)
        : OrderPage(QStringLiteral("purchase"), std::move(callables))
    {
    }
};

// Opens purchase pages over the fake. Dialogs are answered from `answers`, message boxes are
// collected in `boxes`, and the clock stands still, so each test can compare complete commands and
// texts.
class OrderPageTest : public erp::testing::PageTest<PurchasePage, FakeOrders> {
protected:
    OrderPageTest()
        : PageTest({ 1180, 720 })
    {
    }

    // The figure cards' values, in order.
    static QStringList cards(QWidget& page) { return erp::testing::metric_values(page); }

    // Answers are used up in the order they were queued, one per dialog, so they must be in place
    // before the press that opens it.
    erp::testing::DialogAnswers answers;
    erp::testing::FixedClock clock { kNow };
};

TEST_F(OrderPageTest, AnEmptyListShowsZerosAndOffersOnlyANewOrder)
{
    // Built directly and not through `open()`, to see the page before it has read anything.
    PurchasePage before(fake.callables());
    EXPECT_EQ(cards(before), (QStringList { "0", "0", "0", "0" })) << "until the first read";
    EXPECT_EQ(footer(before), QStringLiteral("0 kayıt"));

    auto page = open();
    // Only the last card changes with the first read: a plain 0 becomes a money amount, although
    // the list is still empty.
    EXPECT_EQ(cards(*page), (QStringList { "0", "0", "0", "₺0,00" }));
    EXPECT_EQ(footer(*page), QStringLiteral("0 kayıt"));
    // These four need a selected order, and an empty table has none.
    for (const char* text : { "Detay", "Onayla", "Mal Kabul", "İptal" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    EXPECT_TRUE(enabled(*page, "+ Yeni Sipariş"));
    EXPECT_EQ(erp::testing::find_button(*page, "+ Yeni Sipariş")->objectName(), QStringLiteral("primary"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageTitle"))->text(),
        QStringLiteral("Satın Alma Yönetimi"));
}

TEST_F(OrderPageTest, RowsAndCardsCountByStatusAndAddTotalsAsPlainNumbers)
{
    // One order for each known status, plus "returned", a code the page has no word for.
    fake.orders = { order_of("SA-0004", "draft", "50"), order_of("SA-0003", "approved", "100", "USD"),
        order_of("SA-0002", "completed", "25.5"), order_of("SA-0001", "cancelled", "999"),
        order_of("SA-0000", "returned", "1") };
    fake.orders[1].delivery_date.reset();
    auto page = open();
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Tarih", "Sipariş No", "Cari Kodu", "Cari Ünvanı", "Teslim", "Tutar", "Durum" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList { "20.12.2026", "SA-0004", "T-001",
                           "Karadeniz Ambalaj ve Matbaacılık Sanayi Ticaret A.Ş.", "27.12.2026",
                           "₺50,00", "Taslak" }));
    EXPECT_EQ(rows[1][4], QString()) << "no delivery date";
    // Each row shows its own currency, while the total card adds the bare numbers and puts ₺
    // before the sum.
    EXPECT_EQ(rows[1][5], QStringLiteral("$100,00"));
    EXPECT_EQ(rows[1][6], QStringLiteral("Onaylandı"));
    EXPECT_EQ(rows[2][6], QStringLiteral("Tamamlandı"));
    EXPECT_EQ(rows[3][6], QStringLiteral("İptal"));
    EXPECT_EQ(rows[4][6], QStringLiteral("returned")) << "an unknown code unchanged";
    EXPECT_EQ(erp::testing::visible_ids(table(*page))[2], fake.orders[2].id);
    // 50 + 100 (USD, as a plain number) + 25.5 (completed) + 1; the cancelled one left out.
    EXPECT_EQ(cards(*page), (QStringList { "5", "1", "1", "₺176,50" }));
    EXPECT_EQ(footer(*page), QStringLiteral("5 kayıt"));
}

TEST_F(OrderPageTest, ButtonsFollowTheSelectedOrdersStatus)
{
    // The expected state of the three status buttons; the detail and new order buttons are on for
    // every case and so have no field.
    struct Case {
        const char* status;
        bool approve, receive, cancel;
    };
    const Case cases[] = {
        { "draft", true, false, true },
        { "approved", false, true, true },
        { "completed", false, false, false },
        { "cancelled", false, false, false },
    };
    // All orders share the number "S", so a case is matched to its row by position: row 0 is the
    // draft, row 3 the cancelled order.
    for (const Case& c : cases) {
        fake.orders.push_back(order_of("S", c.status, "1"));
    }
    auto page = open();
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(cases[row].status);
        select_row(table(*page), static_cast<int>(row));
        EXPECT_TRUE(enabled(*page, "Detay"));
        EXPECT_EQ(enabled(*page, "Onayla"), cases[row].approve);
        EXPECT_EQ(enabled(*page, "Mal Kabul"), cases[row].receive);
        EXPECT_EQ(enabled(*page, "İptal"), cases[row].cancel);
        EXPECT_TRUE(enabled(*page, "+ Yeni Sipariş"));
    }
    // The last row is still selected. It is cancelled, so "Detay" is the only button by which a
    // kept selection can be told from a lost one.
    page->refresh();
    EXPECT_TRUE(enabled(*page, "Detay")) << "the selection survives a refresh";
}

TEST_F(OrderPageTest, ApprovalAsksNothingAndCancellationAsksFirst)
{
    fake.orders = { order_of("SA-2", "draft", "10"), order_of("SA-1", "approved", "20") };
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Onayla");
    EXPECT_EQ(fake.statuses, (std::vector<std::pair<QUuid, QString>> { { fake.orders[0].id, "approved" } }));
    // One read on opening and one after the approval.
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_TRUE(boxes.calls().empty());

    select_row(table(*page), 1);
    // The answer No has to be queued before the press, because the question is asked during it.
    boxes.answers.push_back(false);
    press(*page, "İptal");
    EXPECT_EQ(fake.statuses.size(), 1u) << "No changes nothing";
    // Still 2: a declined question causes neither a write nor a read.
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls_of("question").size(), 1u);
    EXPECT_EQ(boxes.calls_of("question")[0].title, QStringLiteral("Sipariş"));
    EXPECT_EQ(boxes.calls_of("question")[0].text, QStringLiteral("Sipariş iptal edilsin mi?"));

    // The row needs no new selection, since declining left the list as it was.
    boxes.answers.push_back(true);
    press(*page, "İptal");
    EXPECT_EQ(fake.statuses.back(), std::pair(fake.orders[1].id, QStringLiteral("cancelled")));
    EXPECT_EQ(fake.list_calls, 3);
}

TEST_F(OrderPageTest, ANewOrderAsTheDialogGivesIt)
{
    answers.answer_as<OrderDialog>([](OrderDialog& dialog) {
        // The second party, not the one at index 0, so that the command proves the choice was
        // passed on.
        form_field<QComboBox>(dialog, "Cari Hesap:")->setCurrentIndex(1);
        form_field<QLineEdit>(dialog, "Sipariş No:")->setText(QStringLiteral(" sa-2026-0007 "));
        form_field<QDateEdit>(dialog, "Teslim Tarihi:")->setDate(QDate(2026, 12, 20));
        form_field<QComboBox>(dialog, "Para Birimi:")->setCurrentText(QStringLiteral("EUR"));
        form_field<QPlainTextEdit>(dialog, "Not:")->setPlainText(QStringLiteral(" acil "));
        // Pressed twice with nothing changed in between. That gives two lines of the same product
        // and not one line with quantity 2.
        press(dialog, "+ Satır Ekle");
        press(dialog, "+ Satır Ekle");
        press(dialog, "Kaydet");
    });
    auto page = open();
    press(*page, "+ Yeni Sipariş");
    ASSERT_EQ(fake.created.size(), 1u);
    const CreateOrderCommand& command = fake.created[0];
    EXPECT_EQ(command.order_type, QStringLiteral("purchase"));
    EXPECT_EQ(command.party_id, fake.parties[1].id);
    EXPECT_EQ(command.document_no, QStringLiteral(" sa-2026-0007 ")) << "as typed";
    // Not entered in the dialog; it comes from the fixed clock.
    EXPECT_EQ(command.order_date, kNow.date());
    EXPECT_EQ(command.delivery_date, std::optional(QDate(2026, 12, 20)))
        << "before the order date: the back office's to refuse";
    EXPECT_EQ(command.currency, QStringLiteral("EUR"));
    EXPECT_EQ(command.notes, std::optional<QString>(QStringLiteral(" acil ")));
    ASSERT_EQ(command.lines.size(), 2u) << "the same product twice";
    EXPECT_EQ(command.lines[0].product_id, fake.products[0].id);
    EXPECT_EQ(command.lines[0].description, QStringLiteral("A4 Fotokopi Kağıdı"));
    // Quantity and price are what the dialog proposes for its first product, as the test enters
    // neither.
    EXPECT_EQ(command.lines[0].quantity, dec("1"));
    EXPECT_EQ(command.lines[0].unit_price, dec("120.5")) << "the purchase price";
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("information"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Sipariş başarıyla oluşturuldu."));
}

TEST_F(OrderPageTest, ARefusedOrderComesBackWithItsLines)
{
    // Starts at -1 so that a second dialog that never opens is told apart from one that opens
    // without lines.
    int lines_again = -1;
    answers.answer_as<OrderDialog>([](OrderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Sipariş No:")->setText(QStringLiteral("SA-1"));
        press(dialog, "+ Satır Ekle");
        press(dialog, "Kaydet");
    });
    answers.answer_as<OrderDialog>([&lines_again](OrderDialog& dialog) {
        // Read before anything is pressed in the second dialog, so the line can only have come
        // from the first.
        lines_again = static_cast<int>(dialog.data().lines.size());
        // Without this the entry would go on, as a refused order brings the dialog back again.
        dialog.reject();
    });
    // Stays set for the whole test. There is still only one warning, because the second dialog is
    // left without saving.
    fake.write_failure
        = [] { throw erp::core::BusinessRuleError("Bu sipariş numarası daha önce kullanılmış."); };
    auto page = open();
    press(*page, "+ Yeni Sipariş");
    EXPECT_EQ(lines_again, 1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Bu sipariş numarası daha önce kullanılmış."));
    EXPECT_EQ(fake.list_calls, 1) << "nothing read again";
}

TEST_F(OrderPageTest, AReceiptForTheSelectedOrderAtNoonOfTheChosenDay)
{
    fake.orders = { order_of("SA-1", "draft", "10"), order_of("SA-2", "approved", "20") };
    answers.answer_as<ReceiveOrderDialog>([](ReceiveOrderDialog& dialog) {
        // The second warehouse, so that a command using the first one by default would be noticed.
        form_field<QComboBox>(dialog, "Depo:")->setCurrentIndex(1);
        form_field<QLineEdit>(dialog, "Belge No:")->setText(QStringLiteral("irs-55"));
        form_field<QDateEdit>(dialog, "Tarih:")->setDate(QDate(2026, 3, 5));
        form_field<QPlainTextEdit>(dialog, "Açıklama:")->setPlainText(QStringLiteral("eksiksiz"));
        press(dialog, "Kaydet");
    });
    auto page = open();
    // Row 1 is the approved order; for the draft in row 0 the receipt button is off.
    select_row(table(*page), 1);
    press(*page, "Mal Kabul");
    EXPECT_EQ(answers.seen(), QStringList { "Mal Kabul" });
    ASSERT_EQ(fake.processed.size(), 1u);
    const ReceiveOrderCommand& command = fake.processed[0];
    EXPECT_EQ(command.order_id, fake.orders[1].id);
    EXPECT_EQ(command.warehouse_id, fake.warehouses[1].id);
    EXPECT_EQ(command.document_no, QStringLiteral("irs-55"));
    // The dialog gives only a day, and noon is added to it; the clock's 09:15 plays no part.
    EXPECT_EQ(command.operation_date, QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    // Checked separately because QDateTime compares moments: on a machine running in UTC, a UTC
    // noon would equal the local one above.
    EXPECT_EQ(command.operation_date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(command.notes, std::optional<QString>(QStringLiteral("eksiksiz")));
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Mal kabul tamamlandı."));
}

TEST_F(OrderPageTest, TheDetailOfTheSelectedOrderAlsoOnADoubleClick)
{
    fake.orders = { order_of("SA-9", "completed", "5170") };
    // Two answers for two dialogs, one opened by the button and one by the double click.
    answers.cancel();
    answers.cancel();
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Detay");
    erp::testing::double_click_row(table(*page), 0);
    erp::testing::settle();
    // The same id twice: both ways lead to the same read of the details.
    EXPECT_EQ(fake.opened, (std::vector<QUuid> { fake.orders[0].id, fake.orders[0].id }));
    EXPECT_EQ(answers.seen(), (QStringList { "Sipariş Detayı · SA-9", "Sipariş Detayı · SA-9" }));
}

// One kind of failure and how it must look: `what` labels the trace, `raise` throws, and `kind`
// and `text` describe the message box expected for it.
struct Refusal {
    const char* what;
    std::function<void()> raise;
    const char* kind;
    const char* text;
};

TEST_F(OrderPageTest, RefusalsAreShownUnderTheirTitlesAndTheListStays)
{
    // Rule and authorization errors are warnings in their own words. Any other exception is
    // critical and gets "İşlem tamamlanamadı: " before its text.
    const Refusal cases[] = {
        { "move", [] { throw erp::core::BusinessRuleError("'completed' durumundan 'approved' durumuna geçilemez."); },
            "warning", "'completed' durumundan 'approved' durumuna geçilemez." },
        { "read-only",
            [] { throw erp::core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "warning", "Görüntüleyici rolünde bu işlem kullanılamaz." },
        { "other", [] { throw std::runtime_error("bağlantı koptu"); }, "critical",
            "İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears counters and failures from the previous case. Assigning to the same object keeps
        // its address, which the callables depend on.
        fake = FakeOrders {};
        fake.orders = { order_of("SA-1", "draft", "10") };
        boxes.clear();
        auto page = open();
        // Set after the page is open; the first read has to succeed so that there is a row to
        // select and later to keep.
        fake.write_failure = c.raise;
        select_row(table(*page), 0);
        press(*page, "Onayla");
        EXPECT_EQ(fake.list_calls, 1) << "nothing read again after a failed write";
        // The same error now comes from reading the list: kind and text stay the same, and only
        // the title changes from "Sipariş" to "Siparişler".
        fake.list_failure = c.raise;
        page->refresh();
        ASSERT_EQ(boxes.calls().size(), 2u);
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
        EXPECT_EQ(boxes.calls()[1].title, QStringLiteral("Siparişler"));
        for (const auto& call : boxes.calls()) {
            EXPECT_EQ(call.kind, QString::fromUtf8(c.kind));
            EXPECT_EQ(call.text, QString::fromUtf8(c.text));
        }
        // The failed read does not empty the table: the row and the count of the first read
        // remain.
        EXPECT_EQ(erp::testing::row_count(table(*page)), 1) << "what it showed before";
        EXPECT_EQ(cards(*page)[0], QStringLiteral("1"));
    }
}

TEST_F(OrderPageTest, WithoutAnActiveWarehouseTheReceiptDialogOpensAndRefusesToSave)
{
    fake.orders = { order_of("SA-1", "approved", "10") };
    // Cleared before the page opens the dialog, so its warehouse list is empty although the
    // document number is filled in.
    fake.warehouses.clear();
    answers.answer_as<ReceiveOrderDialog>([](ReceiveOrderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Belge No:")->setText(QStringLiteral("İR-1"));
        press(dialog, "Kaydet");
        // The check is made inside the answer, as only there is the dialog still open; the reject
        // that follows is what lets the press return.
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Mal Kabul");
    // The dialog itself stops the entry, so not even a refused call reaches the fake.
    EXPECT_TRUE(fake.processed.empty());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Depo ve belge numarası zorunludur."));
}

// The orders' fake giving the sales page its callables.
struct FakeSales : FakeOrders {
    // Hides the base function of the same name, so code that knows the fake as FakeSales gets the
    // sales page's callables. Inside `sales_callables()` the name still means the base one, so
    // this does not call itself.
    SalesPageCallables callables() { return sales_callables(); }
};

// The same setup as for the purchase page, with SalesPage built over FakeSales; orders, failures
// and records are used in the same way.
class SalesPageTest : public erp::testing::PageTest<SalesPage, FakeSales> {
protected:
    SalesPageTest()
        : PageTest({ 1180, 720 })
    {
    }

    erp::testing::DialogAnswers answers;
    erp::testing::FixedClock clock { kNow };
};

TEST_F(SalesPageTest, SalesOrdersAreDispatchedAndTheStockRefusalComesBackWithTheEntries)
{
    fake.orders = { order_of("SS-1", "approved", "10", "TRY", "sales") };
    // Filled by the second answer with what the returning dialog shows before anything is entered
    // in it.
    QString typed_again;
    answers.answer_as<ReceiveOrderDialog>([](ReceiveOrderDialog& dialog) {
        form_field<QComboBox>(dialog, "Depo:")->setCurrentIndex(1);
        form_field<QLineEdit>(dialog, "Belge No:")->setText(QStringLiteral("SEV-1"));
        press(dialog, "Kaydet");
    });
    // Saves again without touching a field, so the second attempt can only succeed with the
    // entries kept from the first.
    answers.answer_as<ReceiveOrderDialog>([&typed_again](ReceiveOrderDialog& dialog) {
        typed_again = form_field<QComboBox>(dialog, "Depo:")->currentText() + QLatin1Char('|')
            + form_field<QLineEdit>(dialog, "Belge No:")->text();
        press(dialog, "Kaydet");
    });
    const auto opened = open();
    SalesPage& page = *opened;
    // A default QMargins is zero on all four sides.
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins());
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("pageTitle"))->text(),
        QStringLiteral("Satış Siparişleri"));
    // The shared order page names this action differently for sales; the purchase wording must not
    // appear.
    EXPECT_EQ(erp::testing::find_button(page, QStringLiteral("Mal Kabul")), nullptr);
    select_row(*page.findChild<QTableView*>(QStringLiteral("dataTable")), 0);
    // The engine's per-product check in the chosen warehouse refuses the first dispatch.
    fake.write_failure = [first = true]() mutable {
        // `exchange` returns the old value and stores false: the first call gets true and throws,
        // the second gets false and passes. The lambda must be `mutable` to change its own flag.
        if (std::exchange(first, false)) {
            throw erp::core::BusinessRuleError(
                "'A4 Fotokopi Kağıdı' için depo stoğu yetersiz. Mevcut: 3.");
        }
    };
    // One press covers both attempts: the refusal, the dialog coming back and the dispatch that
    // succeeds.
    press(page, "Sevk Et");
    EXPECT_EQ(answers.seen(), (QStringList { "Sipariş Sevkiyatı", "Sipariş Sevkiyatı" }));
    EXPECT_EQ(typed_again, QStringLiteral("D-02 · Gebze Depo|SEV-1"));
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
    EXPECT_EQ(boxes.calls()[0].text,
        QStringLiteral("'A4 Fotokopi Kağıdı' için depo stoğu yetersiz. Mevcut: 3."));
    EXPECT_EQ(boxes.calls()[1].text, QStringLiteral("Sevkiyat tamamlandı."));
    // One record for two attempts, since the first threw before it could be stored.
    ASSERT_EQ(fake.processed.size(), 1u);
    EXPECT_EQ(fake.processed[0].order_id, fake.orders[0].id);
    EXPECT_EQ(fake.offer_calls, 0) << "the page shows no offers";
}

TEST_F(SalesPageTest, NewSalesOrdersProposeTheSalesPrice)
{
    answers.answer_as<OrderDialog>([](OrderDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Satış Siparişi"));
        form_field<QLineEdit>(dialog, "Sipariş No:")->setText(QStringLiteral("SS-7"));
        press(dialog, "+ Satır Ekle");
        press(dialog, "Kaydet");
    });
    const auto opened = open();
    SalesPage& page = *opened;
    press(page, "+ Yeni Sipariş");
    // Asserted, not just expected, because the lines below read the first element.
    ASSERT_EQ(fake.created.size(), 1u);
    EXPECT_EQ(fake.created[0].order_type, QStringLiteral("sales"));
    // The sales price of the first product; the purchase page proposes 120.5 for the same one.
    EXPECT_EQ(fake.created[0].lines[0].unit_price, dec("185"));
}

} // namespace
