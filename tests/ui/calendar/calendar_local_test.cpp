// The calendar and the dashboard over the real local adapters and a test database: a reminder
// created through the dialog with its party, listed, completed and deleted; the dashboard's
// money for a user without the finance right. Skipped when no test server is given.
#include "presentation/qt/adapters/calendar_local.h"
#include "presentation/qt/adapters/dashboard_local.h"
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "support/area_fixtures.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Runs the calendar and dashboard pages through the local adapters down to a database, so what the
// dialogs send is stored and read back for real. The fixture supplies the company, the user, the
// scripted dialog answers and the recorded message boxes. Since the database may already hold
// data, results are compared with a count or snapshot taken beforehand, or with a lower bound,
// rather than with fixed totals.
class CalendarLocalTest : public erp::testing::LocalRoundTrip { };

TEST_F(CalendarLocalTest, AReminderWithItsPartyFromCreationToRemoval)
{
    const auto party = erp::testing::new_party_card(
        *fixture().database, fixture().company, user_, "supplier");
    CalendarPage page(adapters::calendar_local_callables(local()));
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Reminders may exist already, so the later checks use this starting count instead of
    // expecting 1 and 0.
    const int before = erp::testing::row_count(table);

    answers.answer_as<ReminderDialog>([&party](ReminderDialog& dialog) {
        form_field<QComboBox>(dialog, "Tür:")->setCurrentIndex(1); // "Tahsilat Hatırlatması"
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("  Fatura tahsilatı  "));
        form_field<QDoubleSpinBox>(dialog, "Tutar:")->setValue(1500);
        form_field<QComboBox>(dialog, "Para Birimi:")->setCurrentText(QStringLiteral("USD"));
        auto* parties = form_field<QComboBox>(dialog, "Cari:");
        // findData returns -1 for an unknown id, which would leave no party selected; the party
        // cell checked below would then not match.
        parties->setCurrentIndex(parties->findData(party.id));
        press(dialog, "Kaydet");
    });
    press(page, "+ Yeni Görev");
    EXPECT_EQ(shown(), QStringList {});
    ASSERT_EQ(erp::testing::row_count(table), before + 1);
    // The position of the new row is not assumed, so it is searched by title. The title was typed
    // with spaces around it, and the exact comparison finds it only if they were removed on the
    // way to the database.
    int row = -1;
    for (int r = 0; r < erp::testing::row_count(table); ++r) {
        if (erp::testing::cell(table, r, 2) == QStringLiteral("Fatura tahsilatı")) {
            row = r;
        }
    }
    ASSERT_GE(row, 0) << "trimmed by the back office";
    const QStringList cells = visible_rows(table)[static_cast<std::size_t>(row)];
    EXPECT_EQ(cells[1], QStringLiteral("Tahsilat"));
    // The table prefers the legal name and falls back to the plain name when there is none.
    EXPECT_EQ(cells[3], party.legal_name.value_or(party.name));
    EXPECT_EQ(cells[4], QStringLiteral("$1.500,00"));
    EXPECT_EQ(cells[5], QStringLiteral("Açık"));

    select_row(table, row);
    press(page, "Tamamlandı");
    EXPECT_EQ(shown(), QStringList {});
    // Completing reads the list again and may move the row, so the old index is dropped and the
    // title searched anew before deleting.
    row = -1;
    for (int r = 0; r < erp::testing::row_count(table); ++r) {
        if (erp::testing::cell(table, r, 2) == QStringLiteral("Fatura tahsilatı")) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(erp::testing::cell(table, row, 5), QStringLiteral("Tamamlandı"));

    select_row(table, row);
    boxes.answers.push_back(true);
    press(page, "Sil");
    EXPECT_EQ(shown(), QStringList { "question|Takvim|Görev silinsin mi?" });
    EXPECT_EQ(erp::testing::row_count(table), before);
}

TEST_F(CalendarLocalTest, AReadOnlyUserIsRefusedBeforeAnythingIsStored)
{
    // Set before the callables are built, so that they act for a read-only user from the start.
    read_only_ = true;
    const auto callables = adapters::calendar_local_callables(local());
    const auto before = callables.list_reminders().size();
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Toplantı notu"));
        press(dialog, "Kaydet");
    });
    // The refused dialog opens again, and this second answer closes it.
    answers.cancel();
    CalendarPage page(callables);
    settle();
    press(page, "+ Yeni Görev");
    EXPECT_EQ(shown(),
        QStringList { "warning|Takvim|Görüntüleyici rolünde bu işlem kullanılamaz." });
    // Counted through the callable rather than the table, so it shows what is stored and not
    // merely what the page displays.
    EXPECT_EQ(callables.list_reminders().size(), before);
}

TEST_F(CalendarLocalTest, TheDashboardHidesMoneyFiguresFromAUserWithoutTheFinanceRight)
{
    erp::testing::new_cash_box(*fixture().database, fixture().company, user_, "2500");
    bool finance = true;
    // The right is asked for through a lambda that holds the flag by reference, so flipping the
    // flag affects the next snapshot without building new callables.
    const auto callables
        = adapters::dashboard_local_callables(local(), [&finance] { return finance; });
    const auto full = callables.get_snapshot();
    // At least 2500, because other cash boxes may add to the total.
    EXPECT_GE(full.cash_total, erp::testing::dec("2500"));
    finance = false;
    const auto hidden = callables.get_snapshot();
    // Whole snapshots are compared, so hiding the money must leave every other figure as it was.
    // Nothing may be written between the two reads.
    EXPECT_EQ(hidden, adapters::without_money(full));
    EXPECT_EQ(hidden.cash_total, erp::core::Decimal());
    EXPECT_EQ(hidden.total_jobs, full.total_jobs);

    qApp->setProperty("erpTheme", QStringLiteral("corporate"));
    DashboardPage page(callables, false, true);
    settle();
    // The right is still off here, so the page's own read yields the job count but no points for
    // the finance chart.
    EXPECT_EQ(page.widgets().values.at("total_jobs")->text(), QString::number(full.total_jobs));
    EXPECT_TRUE(page.widgets().finance_chart->data().empty());
}

} // namespace
