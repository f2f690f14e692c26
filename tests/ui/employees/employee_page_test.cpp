// The employee page and its dialogs over fake callables: the rows and their status, the
// buttons, what each action calls with which command, the termination date as typed, and the
// refusals shown under "Personel".
#include "core/exceptions.h"
#include "presentation/qt/employees/employee_action_dialog.h"
#include "presentation/qt/employees/employee_detail_dialog.h"
#include "presentation/qt/employees/employee_dialog.h"
#include "presentation/qt/employees/employee_page.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CreateEmployeeCommand;
using erp::application::backoffice::EmployeeActionCommand;
using erp::application::backoffice::EmployeeActionSummary;
using erp::application::backoffice::EmployeeDetails;
using erp::application::backoffice::EmployeeSummary;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// The "now" of both fixtures. It fixes the dialogs' default dates and the date the termination
// prompt starts with, so the tests don't depend on the day they run.
const QDateTime kNow(QDate(2026, 5, 15), QTime(10, 0));

// An employee with a new id and fixed title, department, hire date and salary. Without
// `terminated` the employee is still active.
EmployeeSummary employee_of(const char* number, const char* first, const char* last,
    std::optional<QDate> terminated = std::nullopt)
{
    return { QUuid::createUuid(), QString::fromUtf8(number), QString::fromUtf8(first),
        QString::fromUtf8(last), QStringLiteral("Kıdemli Grafik Tasarımcı"),
        QStringLiteral("Kreatif"), QDate(2024, 2, 1), terminated, dec("42500"), std::nullopt };
}

// Stands in for the employee store. The callables point back to this object, so failures and rows
// set after the page has opened still take effect, and assigning a fresh FakeEmployees resets the
// records without breaking that link. Reads and writes fail separately, which lets a test refuse a
// change while the list still loads.
struct FakeEmployees {
    std::vector<EmployeeSummary> employees;
    std::function<void()> list_failure;
    std::function<void()> write_failure;
    // Counts reads, failed ones included. One is the page opening; two means the page read the
    // list again after a change.
    int list_calls = 0;
    std::vector<CreateEmployeeCommand> created;
    std::vector<EmployeeActionCommand> actions;
    std::vector<std::pair<QUuid, QDate>> terminations;
    // Ids whose details were asked for, in order.
    std::vector<QUuid> opened;

    EmployeePage::Callables callables()
    {
        // Shared by the three writing callables, which call it before recording; a failure that
        // throws therefore leaves no entry. It captures the object and not the failure, so a
        // write_failure set later still applies.
        const auto write = [this] {
            if (write_failure) {
                write_failure();
            }
        };
        return {
            .list_employees =
                [this] {
                    ++list_calls;
                    if (list_failure) {
                        list_failure();
                    }
                    // A copy: changes to `employees` reach the page at its next read.
                    return employees;
                },
            .create_employee =
                [this, write](const CreateEmployeeCommand& command) {
                    write();
                    created.push_back(command);
                    return EmployeeSummary {};
                },
            .get_employee =
                [this](const QUuid& id) {
                    opened.push_back(id);
                    // Returns the first employee whatever the id, so a test that asks for details
                    // needs at least one employee, and compares `opened` to see which id was sent.
                    return EmployeeDetails { employees.front(), {} };
                },
            .add_action =
                [this, write](const EmployeeActionCommand& command) {
                    write();
                    actions.push_back(command);
                    return EmployeeDetails {};
                },
            .terminate_employee =
                [this, write](const QUuid& id, const QDate& date) {
                    write();
                    terminations.emplace_back(id, date);
                    return EmployeeDetails {};
                },
        };
    }
};

// Fixture for the page over FakeEmployees, with a fixed clock so that date defaults can be
// compared. Dialog answers, prompt texts and rows are set up before the button that uses them is
// pressed.
class EmployeePageTest : public erp::testing::PageTest<EmployeePage, FakeEmployees> {
protected:
    EmployeePageTest()
        : PageTest({ 1100, 700 })
    {
    }

    erp::testing::DialogAnswers answers;
    erp::testing::FixedClock clock { kNow };
};

TEST_F(EmployeePageTest, RowsShowEachEmployeeAndTheFooterCountsThem)
{
    // Built but not loaded, the page says "0 kayıt"; once a read has returned nothing it says "0
    // personel", as the end of this test shows.
    EmployeePage before(fake.callables());
    EXPECT_EQ(footer(before), QStringLiteral("0 kayıt"));

    fake.employees = { employee_of("P-001", "Ayşe Gül", "Çelikoğlu"),
        employee_of("P-002", "Mehmet", "Öztürk", QDate(2026, 3, 31)) };
    // Missing department and title must leave their cells blank.
    fake.employees[1].department.reset();
    fake.employees[1].title.reset();
    auto page = open();
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Personel No", "Ad Soyad", "Departman", "Unvan", "İşe Giriş", "Maaş", "Durum" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList { "P-001", "Ayşe Gül Çelikoğlu", "Kreatif",
                           "Kıdemli Grafik Tasarımcı", "01.02.2024", "₺42.500,00", "Aktif" }));
    // A terminated employee's status includes the date of leaving.
    EXPECT_EQ(rows[1], (QStringList { "P-002", "Mehmet Öztürk", "", "", "01.02.2024",
                           "₺42.500,00", "Ayrıldı (31.03.2026)" }));
    // Each row must carry the right id, because the page's commands are sent with it.
    EXPECT_EQ(erp::testing::visible_ids(table(*page))[1], fake.employees[1].id);
    EXPECT_EQ(footer(*page), QStringLiteral("2 personel"));

    // An empty result clears the old rows, unlike a failed read, which keeps them.
    fake.employees.clear();
    page->refresh();
    EXPECT_EQ(erp::testing::row_count(table(*page)), 0);
    EXPECT_EQ(footer(*page), QStringLiteral("0 personel"));
}

TEST_F(EmployeePageTest, ATerminatedEmployeeCanOnlyBeViewed)
{
    fake.employees
        = { employee_of("P-001", "Ayşe", "Kara"), employee_of("P-002", "Ali", "Ak", QDate(2026, 3, 31)) };
    auto page = open();
    // Without a selection all three are off, while a new employee can still be added.
    for (const char* text : { "Detay", "Personel İşlemi", "İşten Çıkış" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    EXPECT_TRUE(enabled(*page, "+ Yeni Personel"));
    // The terminated employee is selected first and the active one after, so the last checks also
    // prove that the buttons come back on.
    select_row(table(*page), 1);
    EXPECT_TRUE(enabled(*page, "Detay"));
    EXPECT_FALSE(enabled(*page, "Personel İşlemi"));
    EXPECT_FALSE(enabled(*page, "İşten Çıkış"));
    select_row(table(*page), 0);
    EXPECT_TRUE(enabled(*page, "Personel İşlemi"));
    EXPECT_TRUE(enabled(*page, "İşten Çıkış"));
}

TEST_F(EmployeePageTest, ANewEmployeeAsTyped)
{
    answers.answer_as<EmployeeDialog>([](EmployeeDialog& dialog) {
        // Typed with spaces and in lower case to show that the page sends the number on untouched.
        form_field<QLineEdit>(dialog, "Personel No:")->setText(QStringLiteral(" p-010 "));
        form_field<QLineEdit>(dialog, "Ad:")->setText(QStringLiteral("Zeynep"));
        form_field<QLineEdit>(dialog, "Soyad:")->setText(QStringLiteral("Şahin"));
        form_field<QDateEdit>(dialog, "İşe Giriş:")->setDate(QDate(2026, 1, 5));
        form_field<QDoubleSpinBox>(dialog, "Maaş:")->setValue(38750.5);
        press(dialog, "Kaydet");
    });
    auto page = open();
    press(*page, "+ Yeni Personel");
    ASSERT_EQ(fake.created.size(), 1u);
    const CreateEmployeeCommand& command = fake.created[0];
    EXPECT_EQ(command.employee_no, QStringLiteral(" p-010 "));
    EXPECT_EQ(command.first_name, QStringLiteral("Zeynep"));
    EXPECT_EQ(command.last_name, QStringLiteral("Şahin"));
    // Fields left blank arrive as a present but empty string, not as an absent value.
    EXPECT_EQ(command.national_id, std::optional<QString>(QString())) << "empty as empty text";
    EXPECT_EQ(command.iban, std::optional<QString>(QString()));
    EXPECT_EQ(command.hire_date, QDate(2026, 1, 5));
    EXPECT_EQ(command.salary, dec("38750.5"));
    // The opening read and one after the new card was saved.
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("information"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Personel"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Personel kartı oluşturuldu."));
}

TEST_F(EmployeePageTest, ARefusedCardComesBackWithWhatWasTyped)
{
    QString typed_again;
    // The first dialog is saved and refused; the handler after it answers the one the page opens
    // again.
    answers.answer_as<EmployeeDialog>([](EmployeeDialog& dialog) {
        form_field<QLineEdit>(dialog, "Personel No:")->setText(QStringLiteral("P-001"));
        form_field<QLineEdit>(dialog, "Ad:")->setText(QStringLiteral("Can"));
        form_field<QLineEdit>(dialog, "Soyad:")->setText(QStringLiteral("Er"));
        press(dialog, "Kaydet");
    });
    // Copies the field out while the dialog still exists, then rejects it, which ends the retry.
    answers.answer_as<EmployeeDialog>([&typed_again](EmployeeDialog& dialog) {
        typed_again = form_field<QLineEdit>(dialog, "Personel No:")->text();
        dialog.reject();
    });
    fake.write_failure
        = [] { throw erp::core::BusinessRuleError("Bu personel numarası daha önce kullanılmış."); };
    auto page = open();
    press(*page, "+ Yeni Personel");
    EXPECT_EQ(typed_again, QStringLiteral("P-001"));
    // Just the refusal is shown: no confirmation follows it.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Bu personel numarası daha önce kullanılmış."));
}

TEST_F(EmployeePageTest, AnActionForTheSelectedEmployeeIsNotFollowedByARead)
{
    fake.employees = { employee_of("P-001", "Ayşe", "Kara") };
    answers.answer_as<EmployeeActionDialog>([](EmployeeActionDialog& dialog) {
        // Entry 1 is the leave, one of the types whose end date is used; the command must carry
        // the stored code "leave", not the Turkish label.
        form_field<QComboBox>(dialog, "İşlem Türü:")->setCurrentIndex(1); // İzin
        form_field<QDateEdit>(dialog, "Tarih:")->setDate(QDate(2026, 6, 1));
        form_field<QDateEdit>(dialog, "Bitiş Tarihi:")->setDate(QDate(2026, 6, 5));
        form_field<QPlainTextEdit>(dialog, "Açıklama / Tür:")->setPlainText(QStringLiteral(" Yıllık "));
        press(dialog, "Kaydet");
    });
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Personel İşlemi");
    ASSERT_EQ(fake.actions.size(), 1u);
    const EmployeeActionCommand& command = fake.actions[0];
    EXPECT_EQ(command.employee_id, fake.employees[0].id);
    EXPECT_EQ(command.action_type, QStringLiteral("leave"));
    EXPECT_EQ(command.action_date, QDate(2026, 6, 1));
    EXPECT_EQ(command.end_date, std::optional(QDate(2026, 6, 5)));
    // The amount was not touched, so it is sent as zero.
    EXPECT_EQ(command.amount, dec("0"));
    // The text goes out with its spaces, as typed.
    EXPECT_EQ(command.text, std::optional<QString>(QStringLiteral(" Yıllık ")));
    // Just the read from opening the page.
    EXPECT_EQ(fake.list_calls, 1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Personel işlemi kaydedildi."));
}

TEST_F(EmployeePageTest, TheTerminationDateIsReadOnlyInItsTypedForm)
{
    struct Case {
        const char* typed;
        std::optional<QDate> date; // none: refused before any call
    };
    // The accepted form is exactly dd.MM.yyyy with a real date. The rejected ones are missing
    // leading zeros, a two-digit year, a day that February doesn't have, a leading space and
    // dashes instead of dots.
    const Case cases[] = {
        { "01.03.2026", QDate(2026, 3, 1) },
        { "1.3.2026", std::nullopt },
        { "01.03.26", std::nullopt },
        { "31.02.2026", std::nullopt },
        { " 01.03.2026", std::nullopt },
        { "01-03-2026", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with zero counts and no records; the page opened below then reads this
        // new state.
        fake = FakeEmployees {};
        fake.employees = { employee_of("P-001", "Ayşe", "Kara") };
        boxes.clear();
        auto page = open();
        select_row(table(*page), 0);
        // The text the prompt will return, queued before the button is pressed.
        boxes.texts.push_back(QString::fromUtf8(c.typed));
        press(*page, "İşten Çıkış");
        ASSERT_EQ(boxes.calls_of("get_text").size(), 1u);
        EXPECT_EQ(boxes.calls_of("get_text")[0].title, QStringLiteral("İşten Çıkış"));
        if (c.date) {
            EXPECT_EQ(fake.terminations,
                (std::vector<std::pair<QUuid, QDate>> { { fake.employees[0].id, *c.date } }));
            // A successful termination reads the list again so that the new status can appear.
            EXPECT_EQ(fake.list_calls, 2);
            EXPECT_EQ(boxes.calls().size(), 1u) << "no message after";
        } else {
            EXPECT_TRUE(fake.terminations.empty());
            // An unreadable date is shown the way an unexpected error is, as a critical message,
            // and not as a warning like a broken rule.
            ASSERT_EQ(boxes.calls_of("critical").size(), 1u);
            EXPECT_EQ(boxes.calls_of("critical")[0].title, QStringLiteral("Personel"));
            EXPECT_TRUE(boxes.calls_of("critical")[0].text.startsWith(
                QStringLiteral("İşlem tamamlanamadı: ")));
            // Nothing was changed, so the list is not read again.
            EXPECT_EQ(fake.list_calls, 1);
        }
    }
}

TEST_F(EmployeePageTest, TheTerminationPromptStartsAtTodayAndCancellingStops)
{
    fake.employees = { employee_of("P-001", "Ayşe", "Kara") };
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "İşten Çıkış"); // no text queued: cancelled
    ASSERT_EQ(boxes.calls_of("get_text").size(), 1u);
    EXPECT_EQ(boxes.calls_of("get_text")[0].text, QStringLiteral("İşten çıkış tarihi (GG.AA.YYYY):"));
    // `detail` holds the text the prompt starts with: today's date from the fixed clock, in the
    // same form the prompt requires.
    EXPECT_EQ(boxes.calls_of("get_text")[0].detail, QStringLiteral("15.05.2026"));
    EXPECT_TRUE(fake.terminations.empty());
    // Cancelling is silent; the prompt itself is the one thing shown.
    EXPECT_EQ(boxes.calls().size(), 1u);
}

// One kind of failure and how the page should show it: `what` labels the case in test output,
// `raise` throws it, and `kind` and `text` are the expected message box and its full text.
struct Refusal {
    const char* what;
    std::function<void()> raise;
    const char* kind;
    const char* text;
};

TEST_F(EmployeePageTest, RefusalsAreShownUnderPersonelAndTheListStays)
{
    // The first two are the application's own errors and become warnings in their own words. The
    // last is any other exception, which becomes critical with an introduction before its text.
    const Refusal cases[] = {
        { "rule", [] { throw erp::core::ValidationError("İşten çıkış tarihi işe giriş tarihinden önce olamaz."); },
            "warning", "İşten çıkış tarihi işe giriş tarihinden önce olamaz." },
        { "missing", [] { throw erp::core::NotFoundError("Personel bulunamadı."); }, "warning",
            "Personel bulunamadı." },
        { "other", [] { throw std::runtime_error("value too long for type character varying(40)"); },
            "critical", "İşlem tamamlanamadı: value too long for type character varying(40)" },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        fake = FakeEmployees {};
        fake.employees = { employee_of("P-001", "Ayşe", "Kara") };
        boxes.clear();
        auto page = open();
        // Set after opening, so the first read succeeds and there is a row to select.
        fake.write_failure = c.raise;
        select_row(table(*page), 0);
        // Valid in form, so the page gets as far as the call; the refusal comes from the fake and
        // not from the date.
        boxes.texts.push_back(QStringLiteral("01.01.2020"));
        press(*page, "İşten Çıkış");
        // Now the read fails with the same error, to check that refreshing reports it like the
        // button does.
        fake.list_failure = c.raise;
        page->refresh();
        const auto calls = boxes.calls_of(c.kind);
        // One message from the termination and one from the refresh.
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.title, QStringLiteral("Personel"));
            EXPECT_EQ(call.text, QString::fromUtf8(c.text));
        }
        // The employee is still listed as active: neither the refused change nor the failed read
        // altered the rows.
        EXPECT_EQ(visible_rows(table(*page))[0][6], QStringLiteral("Aktif"));
    }
}

TEST_F(EmployeePageTest, TheDetailOnTheButtonAndOnADoubleClick)
{
    fake.employees = { employee_of("P-001", "Ayşe", "Kara") };
    // One cancel for each of the two detail dialogs opened below.
    answers.cancel();
    answers.cancel();
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Detay");
    erp::testing::double_click_row(table(*page), 0);
    erp::testing::settle();
    // The details are fetched anew each time the dialog is opened.
    EXPECT_EQ(fake.opened.size(), 2u);
    EXPECT_EQ(answers.seen(), (QStringList { "Personel Detayı · Ayşe Kara", "Personel Detayı · Ayşe Kara" }));
}

// Fixture for the dialogs on their own, without a page or a fake store. Messages a dialog shows
// are read from `boxes`, and the fixed clock decides its default dates.
class EmployeeDialogsTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is built, and each test here creates
    // its dialog straight away.
    void SetUp() override { erp::testing::ui_app(); }

    ScriptedDialogService boxes;
    erp::testing::FixedClock clock { kNow };
};

TEST_F(EmployeeDialogsTest, TheCardNeedsNumberAndNames)
{
    EmployeeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Personel"));
    EXPECT_EQ(dialog.size(), QSize(560, 520));
    // A new card starts with today as the hire date, taken from the fixed clock.
    EXPECT_EQ(form_field<QDateEdit>(dialog, "İşe Giriş:")->date(), kNow.date());
    EXPECT_EQ(form_field<QDateEdit>(dialog, "İşe Giriş:")->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    auto* salary = form_field<QDoubleSpinBox>(dialog, "Maaş:");
    EXPECT_EQ(salary->decimals(), 2);
    EXPECT_EQ(salary->maximum(), 999'999'999);
    EXPECT_TRUE(salary->isGroupSeparatorShown());
    struct Limit {
        const char* label;
        int characters;
    };
    // The longest input each text field accepts, so longer text is cut off while typing instead of
    // failing later when the card is saved.
    for (const Limit& limit : { Limit { "Personel No:", 40 }, Limit { "Ad:", 100 },
             Limit { "Soyad:", 100 }, Limit { "T.C. Kimlik No:", 11 },
             Limit { "Görev / Unvan:", 120 }, Limit { "Departman:", 120 }, Limit { "IBAN:", 34 } }) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, limit.label)->maxLength(), limit.characters)
            << limit.label;
    }
    // The dialog must be on screen first: isVisible() below can mean "still open after Kaydet"
    // just because it was shown here.
    dialog.show();
    form_field<QLineEdit>(dialog, "Personel No:")->setText(QStringLiteral("P-1"));
    form_field<QLineEdit>(dialog, "Ad:")->setText(QStringLiteral("Ece"));
    // Spaces alone must count as a missing surname.
    form_field<QLineEdit>(dialog, "Soyad:")->setText(QStringLiteral("  "));
    press(dialog, "Kaydet");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Personel"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Personel no, ad ve soyad zorunludur."));
    // The warning leaves what was typed in place, so the user can correct the one missing field.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Ad:")->text(), QStringLiteral("Ece"));
}

TEST_F(EmployeeDialogsTest, TheActionFormFollowsItsType)
{
    const QUuid employee = QUuid::createUuid();
    EmployeeActionDialog dialog(employee);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Personel İşlemi"));
    EXPECT_EQ(dialog.size(), QSize(520, 400));
    auto* type = form_field<QComboBox>(dialog, "İşlem Türü:");
    QStringList labels;
    for (int i = 0; i < type->count(); ++i) {
        labels << type->itemText(i);
    }
    EXPECT_EQ(labels, (QStringList { "Avans", "İzin", "Prim / İkramiye", "Fazla Mesai", "Bordro" }));
    auto* end = form_field<QDateEdit>(dialog, "Bitiş Tarihi:");
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tutar / Saat:");
    // The end date starts one day after the clock's date, at 16.05.2026.
    EXPECT_EQ(end->date(), kNow.date().addDays(1));
    struct Case {
        int index;
        const char* code;
        bool end_enabled;
        const char* suffix;
    };
    // One row per entry in the order of the labels above: the code sent in the command, whether
    // the end date can be edited, and the unit after the amount. Just the leave has an end date,
    // and just overtime is counted in hours.
    const Case cases[] = { { 0, "advance", false, "" }, { 1, "leave", true, "" },
        { 2, "bonus", false, "" }, { 3, "overtime", false, " saat" }, { 4, "payroll", false, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Changing the selection must update the same open form, so the cases run on one dialog
        // and each also has to undo what the previous type left behind.
        type->setCurrentIndex(c.index);
        EXPECT_EQ(end->isEnabled(), c.end_enabled);
        EXPECT_EQ(amount->suffix(), QString::fromUtf8(c.suffix));
        const auto command = dialog.data();
        EXPECT_EQ(command.employee_id, employee);
        EXPECT_EQ(command.action_type, QString::fromLatin1(c.code));
        EXPECT_EQ(command.end_date.has_value(), c.end_enabled) << "an end date only for a leave";
    }
    // Payroll is still selected from the last case; the amount must reach the command as the exact
    // decimal 2.5.
    amount->setValue(2.5);
    EXPECT_EQ(dialog.data().amount, dec("2.5"));
}

TEST_F(EmployeeDialogsTest, TheDetailShowsTheCardAndTheHistory)
{
    EmployeeSummary employee = employee_of("P-007", "Ayşe Gül", "Çelikoğlu");
    // Without a title the heading shows a dash in its place: "Kreatif / -".
    employee.title.reset();
    // Builds one history entry with a new id from the stored codes, so the rows below can leave
    // out the id and give the amount as text.
    const auto action = [](const char* type, QDate date, std::optional<QDate> end, const char* amount,
                            const char* status, std::optional<QString> text) {
        return EmployeeActionSummary { QUuid::createUuid(), QString::fromLatin1(type), date, end,
            dec(amount), QString::fromLatin1(status), std::move(text) };
    };
    // Each entry tests one conversion. Overtime "2.5000" is hours and becomes 2,5 without a
    // currency, and its 1.50 becomes 1,50. "annual:" with nothing after the colon reads "Yıllık
    // izin", and "bonus:" reads "Prim". "travel" and "paid" have no Turkish text and stay as
    // stored.
    const EmployeeDetails details { employee,
        { action("payroll", QDate(2026, 5, 1), std::nullopt, "42500.00", "approved", std::nullopt),
            action("overtime", QDate(2026, 4, 20), std::nullopt, "2.5000", "approved",
                QStringLiteral("Çarpan: 1.50")),
            action("leave", QDate(2026, 4, 10), QDate(2026, 4, 14), "0", "approved",
                QStringLiteral("Yıllık: Yıllık")),
            action("leave", QDate(2026, 4, 5), QDate(2026, 4, 6), "0", "approved",
                QStringLiteral("annual:")),
            action("bonus", QDate(2026, 4, 1), std::nullopt, "5000", "recorded", QStringLiteral("bonus:")),
            action("advance", QDate(2026, 3, 2), std::nullopt, "1500", "open", QStringLiteral("Kira")),
            action("travel", QDate(2026, 3, 1), std::nullopt, "10", "paid", std::nullopt) } };
    EmployeeDetailDialog dialog(details);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Personel Detayı · Ayşe Gül Çelikoğlu"));
    EXPECT_EQ(dialog.size(), QSize(850, 540));
    EXPECT_EQ(dialog.heading()->text(),
        QStringLiteral("P-007 · Ayşe Gül Çelikoğlu\nKreatif / - · Maaş: ₺42.500,00"));
    auto& table = erp::testing::data_table(dialog);
    EXPECT_EQ(erp::testing::header_texts(table),
        (QStringList { "Tarih", "Tür", "Bitiş", "Tutar / Saat", "Durum", "Açıklama" }));
    // Stored codes read in Turkish, numbers in the Turkish form; unknown codes as stored.
    EXPECT_EQ(visible_rows(table),
        (std::vector<QStringList> {
            { "01.05.2026", "Bordro", "", "₺42.500,00", "Onaylandı", "" },
            { "20.04.2026", "Fazla Mesai", "", "2,5", "Onaylandı", "Çarpan: 1,50" },
            { "10.04.2026", "İzin", "14.04.2026", "₺0,00", "Onaylandı", "Yıllık: Yıllık" },
            { "05.04.2026", "İzin", "06.04.2026", "₺0,00", "Onaylandı", "Yıllık izin" },
            { "01.04.2026", "Prim", "", "₺5.000,00", "Kaydedildi", "Prim" },
            { "02.03.2026", "Avans", "", "₺1.500,00", "Açık", "Kira" },
            { "01.03.2026", "travel", "", "₺10,00", "paid", "" },
        }));
}

} // namespace
