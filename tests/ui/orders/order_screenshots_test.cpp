// The purchase, sales and employee pages and their dialogs as a user sees them: one rendered
// check each in one design, and pictures of every design at two window sizes with a busy
// company's data (hundreds of rows, every status, long names), for looking at.
#include "presentation/qt/employees/employee_action_dialog.h"
#include "presentation/qt/employees/employee_detail_dialog.h"
#include "presentation/qt/employees/employee_dialog.h"
#include "presentation/qt/employees/employee_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/orders/order_detail_dialog.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/orders/order_page.h"
#include "presentation/qt/orders/receive_order_dialog.h"
#include "presentation/qt/orders/sales_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/orders/order_samples.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::EmployeeActionSummary;
using erp::application::backoffice::EmployeeDetails;
using erp::application::backoffice::EmployeeSummary;
using erp::application::backoffice::OrderDetails;
using erp::testing::dec;

// Order dates count back from this moment, and the picture test also fixes the clock to it, so the
// pictures do not change with the day of the run.
const QDateTime kNow(QDate(2026, 12, 24), QTime(9, 15));

// Rows come newest first: numbers count down from 0240 to 0001 while the dates go back one day
// every three rows.
std::vector<erp::application::backoffice::OrderSummary> busy_orders(const char* type)
{
    const char* statuses[] = { "draft", "approved", "completed", "cancelled" };
    const char* currencies[] = { "TRY", "USD", "EUR", "GBP" };
    std::vector<erp::application::backoffice::OrderSummary> orders;
    for (int i = 0; i < 240; ++i) {
        // The number and total passed here are placeholders, overwritten below. Status has a cycle
        // of four and currency a cycle of three, so a pairing of the two comes back only after
        // twelve rows.
        auto order = erp::testing::order_of("", statuses[i % 4], "0", currencies[i % 3], type);
        order.document_no = QStringLiteral("%1-2026-%2")
                                .arg(QLatin1String(type) == QLatin1String("purchase") ? "SA" : "SS")
                                .arg(240 - i, 4, 10, QLatin1Char('0'));
        // The minus binds before the division, which truncates towards zero: rows 0 to 2 keep 24
        // December, rows 3 to 5 get the 23rd, and row 239 gives -79 days, 6 October.
        order.order_date = kNow.date().addDays(-i / 3);
        order.delivery_date = order.order_date.addDays(7);
        // The factor runs from 1 to 7, so the widest amount is 7 x 1284350.75 = 8990455.25, which
        // tests the width of the total column.
        order.grand_total = dec("1284350.75") * erp::core::Decimal(i % 7 + 1);
        if (i % 5 == 1) {
            order.party_name = QStringLiteral("Öz Çağdaş Kırtasiye");
        }
        orders.push_back(order);
    }
    return orders;
}

std::vector<EmployeeSummary> busy_employees()
{
    std::vector<EmployeeSummary> employees;
    for (int i = 0; i < 120; ++i) {
        // The remainders mix long and short names, present and absent titles, and open and ended
        // rows. Row 0 has the long name and the title but no end date; row 5 is the first with an
        // end date. The amount grows by 250 a row, from 42500 to 72250 at row 119.
        employees.push_back({ QUuid::createUuid(), QStringLiteral("PRS-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
            i % 4 == 0 ? QStringLiteral("Ayşe Gülşen Nur") : QStringLiteral("Mehmet"),
            i % 4 == 0 ? QStringLiteral("Çelikoğlu Karaosmanoğlu") : QStringLiteral("Öztürk"),
            i % 3 == 0 ? std::optional(QStringLiteral("Kıdemli Kreatif Direktör ve Marka Stratejisti"))
                       : std::nullopt,
            QStringLiteral("Kreatif Tasarım ve İçerik Üretimi"), QDate(2020, 1, 6).addDays(i * 11),
            i % 6 == 5 ? std::optional(QDate(2026, 3, 31)) : std::nullopt,
            dec("42500.00") + erp::core::Decimal(i * 250), std::nullopt });
    }
    return employees;
}

// The lambda keeps the pointer and not the text, so type must outlive the callables; the string
// literals passed in this file do. Each listing builds the rows anew, with new ids.
OrderPageCallables order_callables(const char* type)
{
    OrderPageCallables callables;
    callables.list_orders = [type] { return busy_orders(type); };
    return callables;
}

// Starts from the empty factories and replaces just the three pages photographed here, so the main
// window can still be built with its other modules.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.purchase_page_factory
        = [] { return new OrderPage(QStringLiteral("purchase"), order_callables("purchase")); };
    f.sales_page_factory = [] {
        SalesPageCallables callables;
        callables.orders = order_callables("sales");
        return new SalesPage(callables);
    };
    f.employee_page_factory = [] {
        EmployeePageCallables callables;
        callables.list_employees = [] { return busy_employees(); };
        return new EmployeePage(callables);
    };
    return f;
}

TEST(OrderScreensRenderTest, ThePrimaryButtonsInTheDesignsAccent)
{
    erp::testing::ui_app();
    erp::testing::ScriptedDialogService boxes;
    ThemeManager themes(nullptr, QStringLiteral("fintech"));
    OrderPage orders(QStringLiteral("purchase"), order_callables("purchase"));
    EmployeePageCallables staff;
    staff.list_employees = [] { return busy_employees(); };
    EmployeePage employees(staff);
    for (QWidget* page : { static_cast<QWidget*>(&orders), static_cast<QWidget*>(&employees) }) {
        page->resize(1180, 720);
        page->show();
        // Layout and painting must be finished before the button's position and the page's pixels
        // mean anything, hence show and settle come first.
        erp::testing::settle();
        QPushButton* primary = nullptr;
        for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("primary"))) {
            primary = button;
        }
        ASSERT_NE(primary, nullptr);
        // Half the height stays clear of rounded corners, and four pixels in is normally left of a
        // centred caption, so the pixel should be plain fill. The comparison is exact, without
        // tolerance for blending.
        const QPoint inside = primary->mapTo(page, QPoint(4, primary->height() / 2));
        EXPECT_EQ(erp::testing::pixel_at(*page, inside), QColor(THEMES.at("fintech").accent));
    }
    // The style sheet belongs to the application and not to the pages, so it is cleared for the
    // tests that run later in the same process.
    erp::testing::ui_app().setStyleSheet(QString());
}

// Apart from failures raised by the helpers, this test checks nothing itself; its result is the
// set of saved pictures, one name per screen, design and, for the main window, size.
TEST(OrderScreensRenderTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    erp::testing::ScriptedDialogService boxes;
    erp::testing::FixedClock clock(kNow);
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        // A new window for each design means that no open page, selection or size carries over
        // from the design before.
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.show();
        for (const auto& [category, module, name] :
            { std::tuple { "Operasyon", "Satın Alma", "purchase-orders" },
                std::tuple { "Operasyon", "Satış", "sales-orders" },
                std::tuple { "Yönetim", "Personel", "employees" } }) {
            window.open_category(QString::fromUtf8(category));
            window.open_module(QString::fromUtf8(module));
            for (const QSize size : erp::testing::kScreenSizes) {
                window.resize(size);
                erp::testing::settle();
                erp::testing::save_screenshot(window,
                    erp::testing::sized_name(
                        QStringLiteral("%1-%2").arg(QLatin1String(name), design), size));
            }
        }

        OrderDialog order(QStringLiteral("purchase"), erp::testing::order_parties(),
            erp::testing::order_products());
        // Dialogs are opened with show, which returns at once; exec would block here until
        // somebody closed the dialog.
        order.show();
        // Adds three lines with quantities 1250.5, 2501 and 3751.5, going through the sample
        // products with full, absent and unreadable figures.
        for (int i = 0; i < 3; ++i) {
            erp::testing::entry_field<QComboBox>(order, "Ürün:")->setCurrentIndex(i);
            erp::testing::entry_field<QDoubleSpinBox>(order, "Miktar:")->setValue(1250.5 * (i + 1));
            erp::testing::press(order, "+ Satır Ekle");
        }
        erp::testing::settle();
        erp::testing::save_screenshot(order, QStringLiteral("order-dialog-%1").arg(design));
        ReceiveOrderDialog receive(erp::testing::order_warehouses(), QStringLiteral("Sipariş Sevkiyatı"));
        receive.show();
        erp::testing::settle();
        erp::testing::save_screenshot(receive, QStringLiteral("receive-dialog-%1").arg(design));
        // 5170 is the sum of the two lines that order_details_of adds, 4820 + 350. Change one and
        // the other must follow, or the picture shows a total that does not add up.
        auto summary = erp::testing::order_of("SA-2026-0042", "approved", "5170", "EUR");
        OrderDetailDialog detail(erp::testing::order_details_of(summary));
        detail.show();
        erp::testing::settle();
        erp::testing::save_screenshot(detail, QStringLiteral("order-detail-%1").arg(design));

        EmployeeDialog card;
        card.show();
        erp::testing::settle();
        erp::testing::save_screenshot(card, QStringLiteral("employee-dialog-%1").arg(design));
        EmployeeActionDialog action(QUuid::createUuid());
        action.show();
        erp::testing::settle();
        erp::testing::save_screenshot(action, QStringLiteral("employee-action-%1").arg(design));
        // The first busy employee brings the long name and title. The three actions differ in
        // shape: one without an end date, one with an end date and a long note, and one with a
        // small four-decimal figure and no note.
        const EmployeeDetails history { busy_employees().front(),
            { EmployeeActionSummary { QUuid::createUuid(), "payroll", QDate(2026, 5, 1), std::nullopt,
                  dec("42500.00"), "approved", QStringLiteral("Bordro") },
                EmployeeActionSummary { QUuid::createUuid(), "leave", QDate(2026, 4, 10),
                    QDate(2026, 4, 14), dec("0"), "approved",
                    QStringLiteral("Yıllık: Ailevi nedenlerle uzatılmış yıllık izin") },
                EmployeeActionSummary { QUuid::createUuid(), "overtime", QDate(2026, 4, 2),
                    std::nullopt, dec("2.5000"), "approved", std::nullopt } } };
        EmployeeDetailDialog employee(history);
        employee.show();
        erp::testing::settle();
        erp::testing::save_screenshot(employee, QStringLiteral("employee-detail-%1").arg(design));
    }
    erp::testing::ui_app().setStyleSheet(QString());
}

} // namespace
