// The employee page over the real local adapters and a test database: a card from the dialog,
// each kind of action, the payroll of a month once, termination and its check, and the texts
// of the rules that live in storage. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/employee_local.h"
#include "presentation/qt/employees/employee_action_dialog.h"
#include "presentation/qt/employees/employee_detail_dialog.h"
#include "presentation/qt/employees/employee_dialog.h"
#include "presentation/qt/employees/employee_page.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Fixture for the employee page on the real local adapters. Tests either drive a page through
// scripted dialogs or call the adapters directly, then read results back from the table or the
// database. Each shown() is expected to give just the messages since the previous one, so the
// order of those checks matters.
class EmployeeLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Row of the employee whose number, in column 0, equals `number`, or -1. The database may hold
    // other employees, so a fixed row can't be assumed.
    static int row_of(const QTableView& table, const QString& number)
    {
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            if (erp::testing::cell(table, row, 0) == number) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(EmployeeLocalTest, ACardItsActionsAndItsTermination)
{
    EmployeePage page(adapters::employee_local_callables(local()));
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Queued before the button is pressed, because the dialog runs during the press.
    answers.answer_as<EmployeeDialog>([](EmployeeDialog& dialog) {
        form_field<QLineEdit>(dialog, "Personel No:")->setText(QStringLiteral(" prs-rt-1 "));
        form_field<QLineEdit>(dialog, "Ad:")->setText(QStringLiteral("Elif"));
        form_field<QLineEdit>(dialog, "Soyad:")->setText(QStringLiteral("Yıldırım"));
        form_field<QLineEdit>(dialog, "Departman:")->setText(QStringLiteral("Kreatif"));
        // The termination checks at the end depend on this date: 31.01.2026 falls one day before
        // it, 31.03.2026 after it.
        form_field<QDateEdit>(dialog, "İşe Giriş:")->setDate(QDate(2026, 2, 1));
        form_field<QDoubleSpinBox>(dialog, "Maaş:")->setValue(45000);
        press(dialog, "Kaydet");
    });
    press(page, "+ Yeni Personel");
    EXPECT_EQ(shown(), QStringList { "information|Personel|Personel kartı oluşturuldu." });
    const int row = row_of(table, QStringLiteral("PRS-RT-1"));
    ASSERT_GE(row, 0) << "trimmed and upper-cased";
    // The blank cell is the title, which the dialog was not given.
    EXPECT_EQ(visible_rows(table)[static_cast<std::size_t>(row)],
        (QStringList { "PRS-RT-1", "Elif Yıldırım", "Kreatif", "", "01.02.2026", "₺45.000,00", "Aktif" }));
    // Kept to read the stored card directly after the actions.
    const QUuid id = erp::testing::visible_ids(table).at(static_cast<std::size_t>(row));

    // One action of each kind through the dialog; a payroll of May twice.
    const auto action = [&](int type, QDate date, double amount, const char* text,
                            bool refused = false) {
        // Captures by copy, so the handler keeps its own values until the dialog calls it. The
        // type indexes are 0 advance, 1 leave, 2 bonus, 3 overtime and 4 payroll.
        answers.answer_as<EmployeeActionDialog>([=](EmployeeActionDialog& dialog) {
            form_field<QComboBox>(dialog, "İşlem Türü:")->setCurrentIndex(type);
            form_field<QDateEdit>(dialog, "Tarih:")->setDate(date);
            // Filled in for each type, but just the leave keeps it: 10.04 plus four days gives the
            // 14.04.2026 seen in the history.
            form_field<QDateEdit>(dialog, "Bitiş Tarihi:")->setDate(date.addDays(4));
            form_field<QDoubleSpinBox>(dialog, "Tutar / Saat:")->setValue(amount);
            form_field<QPlainTextEdit>(dialog, "Açıklama / Tür:")->setPlainText(QString::fromUtf8(text));
            press(dialog, "Kaydet");
        });
        // A refused action brings the dialog back, so a second answer must be ready for it.
        if (refused) {
            answers.cancel(); // the dialog that comes back with what was typed
        }
        // Selected again before each action, looked up by number in case the rows have moved.
        select_row(table, row_of(table, QStringLiteral("PRS-RT-1")));
        press(page, "Personel İşlemi");
    };
    action(0, QDate(2026, 3, 2), 0, "", true);
    EXPECT_EQ(shown(), QStringList { "warning|Personel|Tutar sıfırdan büyük olmalıdır." })
        << "an advance of 0, and the dialog came back";
    // The five accepted actions, entered out of date order: the bonus of 1 April comes after the
    // leave of 10 April, so the history below shows the sorting by date.
    action(0, QDate(2026, 3, 2), 1500, "Kira");
    action(1, QDate(2026, 4, 10), 0, "Yıllık");
    action(2, QDate(2026, 4, 1), 5000, "");
    action(3, QDate(2026, 4, 20), 0, "");
    action(4, QDate(2026, 5, 15), 42000, "");
    // One message for each accepted action.
    EXPECT_EQ(shown().size(), 5);
    // 28 May falls in the same month as the payroll of 15 May, and a month can have one payroll.
    action(4, QDate(2026, 5, 28), 42000, "", true);
    EXPECT_EQ(shown(),
        QStringList { "warning|Personel|Bu dönem için aynı bordro daha önce oluşturulmuş." });

    // Read back through new callables, so the history comes from storage and not from the page.
    const auto details = adapters::employee_local_callables(local()).get_employee(id);
    ASSERT_EQ(details.actions.size(), 5u);
    EmployeeDetailDialog detail(details);
    const auto history = visible_rows(erp::testing::data_table(detail));
    // Newest first. The payroll was entered for 15.05 but is kept under the first day of its
    // month, 01.05.2026.
    EXPECT_EQ(history[0], (QStringList { "01.05.2026", "Bordro", "", "₺42.000,00", "Onaylandı", "Bordro" }))
        << "the payroll of the month of its date";
    EXPECT_EQ(history[1][1], QStringLiteral("Fazla Mesai"));
    EXPECT_EQ(history[1][3], QStringLiteral("0")) << "zero hours are stored";
    // The dialog was given no multiplier; 1,50 is the value stored with the overtime.
    EXPECT_EQ(history[1][5], QStringLiteral("Çarpan: 1,50"));
    // The first part is the kind of leave, the second the text typed into the dialog.
    EXPECT_EQ(history[2][5], QStringLiteral("Yıllık: Yıllık"));
    EXPECT_EQ(history[2][2], QStringLiteral("14.04.2026"));
    // With no text typed, the description falls back to the type's own label.
    EXPECT_EQ(history[3][5], QStringLiteral("Prim"));
    EXPECT_EQ(history[3][4], QStringLiteral("Kaydedildi"));
    EXPECT_EQ(history[4][4], QStringLiteral("Açık"));
    EXPECT_EQ(history[4][3], QStringLiteral("₺1.500,00"));

    // A date before the hire date is refused; a good one ends the employment.
    select_row(table, row_of(table, QStringLiteral("PRS-RT-1")));
    // One day before the hire date of 01.02.2026.
    boxes.texts.push_back(QStringLiteral("31.01.2026"));
    press(page, "İşten Çıkış");
    EXPECT_EQ(shown(),
        (QStringList { "get_text|İşten Çıkış|İşten çıkış tarihi (GG.AA.YYYY):",
            "warning|Personel|İşten çıkış tarihi işe giriş tarihinden önce olamaz." }));
    // Column 6 is the status; the refused termination left it as it was.
    EXPECT_EQ(erp::testing::cell(table, row_of(table, QStringLiteral("PRS-RT-1")), 6), QStringLiteral("Aktif"));
    select_row(table, row_of(table, QStringLiteral("PRS-RT-1")));
    boxes.texts.push_back(QStringLiteral("31.03.2026"));
    press(page, "İşten Çıkış");
    EXPECT_EQ(shown().size(), 1) << "the prompt only";
    EXPECT_EQ(erp::testing::cell(table, row_of(table, QStringLiteral("PRS-RT-1")), 6),
        QStringLiteral("Ayrıldı (31.03.2026)"));
}

TEST_F(EmployeeLocalTest, AnEmployeeNumberUsedBeforeAndAReadOnlyUser)
{
    const auto callables = adapters::employee_local_callables(local());
    // The empty braces are the optional fields; number, names, hire date and salary are what this
    // test supplies.
    callables.create_employee({ "PRS-RT-2", "Can", "Er", {}, {}, {}, QDate(2026, 1, 1), dec("1"), {} });
    // The number differs from the stored one in case alone, and the name is different, so the
    // clash is found on the normalised number.
    EXPECT_EQ(erp::testing::refusal_of([&] {
        callables.create_employee(
            { "prs-rt-2", "Cem", "Ak", {}, {}, {}, QDate(2026, 1, 1), dec("1"), {} });
    }),
        erp::testing::rule("Bu personel numarası daha önce kullanılmış."));

    // Set before the new callables are made, so that they work for a read-only user.
    read_only_ = true;
    const auto viewer = adapters::employee_local_callables(local());
    // Listing remains allowed to a viewer. The count is taken first since the database already
    // holds at least the employee created above.
    const auto before = viewer.list_employees().size();
    EXPECT_THROW(viewer.create_employee(
                     { "PRS-RT-3", "Ada", "Su", {}, {}, {}, QDate(2026, 1, 1), dec("1"), {} }),
        erp::core::AuthorizationError);
    EXPECT_EQ(viewer.list_employees().size(), before);
}

} // namespace
