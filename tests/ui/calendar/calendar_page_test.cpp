// The calendar over fake callables: what it lists and in which state, what it calls with which
// record, and the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/adapters/page_callables.h"
#include "presentation/qt/application.h"
#include "presentation/qt/calendar/reminder_dialog.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/screen_harness.h"
#include "ui/dashboard/dashboard_samples.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CreateReminderCommand;
using erp::application::backoffice::ReminderSummary;
using erp::application::common::LookupOption;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::reminder_at;
using erp::testing::select_row;
using erp::testing::visible_rows;

// Exercises the calendar page and its reminder dialog over a fake that serves a fixed list and
// records what it is asked to do. The clock is frozen at this moment, which makes due dates, the
// overdue state and the dialog's suggested time predictable. Tests usually load reminders, open
// the page, act on a row or answer the dialog, then look at the recorded calls, the number of list
// reads and the message boxes. Failures are injected as functions that throw, so refusals can be
// switched on after the page has loaded.
const QDateTime kNow(QDate(2026, 12, 24), QTime(11, 5));

// Writes are recorded but do not alter the reminders, so a later read returns the same list. Tests
// therefore judge an action by the recorded ids and read counts, not by changed rows.
struct FakeCalendar {
    std::vector<ReminderSummary> reminders;
    std::vector<LookupOption> parties { { QUuid::createUuid(), QStringLiteral("C-001"),
        QStringLiteral("Anadolu Gıda Sanayi A.Ş."), QStringLiteral("TRY") } };
    // Empty means success. A test assigns a function that throws, and separate ones for reading
    // and writing let a page load normally and then fail on an action.
    std::function<void()> list_failure;
    std::function<void()> write_failure;
    bool parties_fail = false;
    int list_calls = 0;
    int party_calls = 0;
    std::vector<CreateReminderCommand> created;
    std::vector<QUuid> completed;
    std::vector<QUuid> deleted;

    CalendarPage::Callables callables()
    {
        // Shared by the three writing callables and run before they record anything, so a refused
        // write leaves created, completed and deleted untouched.
        const auto write = [this] {
            if (write_failure) {
                write_failure();
            }
        };
        return {
            .list_reminders =
                [this] {
                    // Counted before a possible failure, so a read that throws is included.
                    ++list_calls;
                    if (list_failure) {
                        list_failure();
                    }
                    return reminders;
                },
            .list_parties =
                [this] {
                    ++party_calls;
                    if (parties_fail) {
                        throw erp::core::BusinessRuleError("Cari listesi okunamadı.");
                    }
                    return parties;
                },
            .create_reminder =
                [this, write](const CreateReminderCommand& command) {
                    write();
                    created.push_back(command);
                    // An empty summary is enough: the page is expected to read the list again
                    // rather than use the returned record.
                    return ReminderSummary {};
                },
            .complete_reminder =
                [this, write](const QUuid& id) {
                    write();
                    completed.push_back(id);
                    return ReminderSummary {};
                },
            .delete_reminder =
                [this, write](const QUuid& id) {
                    write();
                    deleted.push_back(id);
                },
        };
    }
};

class CalendarPageTest : public erp::testing::PageTest<CalendarPage, FakeCalendar> {
protected:
    CalendarPageTest()
        : PageTest({ 1280, 800 })
    {
    }

    erp::testing::DialogAnswers answers;
    // Freezes the time for the whole test, so "overdue" and "tomorrow" are measured from kNow.
    erp::testing::FixedClock clock { kNow };
};

TEST_F(CalendarPageTest, RowsShowEachReminderInItsStateAndTheFooterCountsTheOpenOnes)
{
    // Offsets are minutes from kNow. -24 * 60 is one day back, 23.12.2026 11:05, and therefore
    // overdue; 60 gives 12:05 the same day and still open.
    fake.reminders = {
        reminder_at(kNow, -24 * 60, QStringLiteral("Dünkü tahsilat"), "collection",
            QStringLiteral("Anadolu Gıda")),
        reminder_at(kNow, 60, QStringLiteral("Müşteri araması"), "call"),
        reminder_at(kNow, 3 * 24 * 60, QStringLiteral("Teslim"), "job_due"),
        reminder_at(kNow, -3 * 24 * 60, QStringLiteral("Eski ödeme"), "payment", {}, true),
        reminder_at(kNow, 2 * 24 * 60, QStringLiteral("Sayım"), "inventory"),
    };
    fake.reminders[0].amount = dec("1500");
    fake.reminders[0].currency = QStringLiteral("USD");
    fake.reminders[1].notes = QStringLiteral("Fiyat farkı konuşulacak");
    auto calendar = open();
    const auto rows = visible_rows(table(*calendar));
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0], (QStringList { "23.12.2026 11:05", "Tahsilat", "Dünkü tahsilat",
                           "Anadolu Gıda", "$1.500,00", "Gecikmiş", "" }));
    EXPECT_EQ(rows[1], (QStringList { "24.12.2026 12:05", "Arama", "Müşteri araması", "", "",
                           "Açık", "Fiyat farkı konuşulacak" }));
    EXPECT_EQ(rows[2][1], QStringLiteral("İş teslimi"));
    // Due three days ago yet not shown as overdue, because completion takes precedence over the
    // due time.
    EXPECT_EQ(rows[3][5], QStringLiteral("Tamamlandı")) << "whatever its due time";
    // A type the page has no caption for is shown as its raw code.
    EXPECT_EQ(rows[4][1], QStringLiteral("inventory"));
    // The id is read by row position, which ties the visible row to the record that its actions
    // will use.
    EXPECT_EQ(erp::testing::visible_ids(table(*calendar))[3], fake.reminders[3].id);
    // Four of five are open: the overdue reminder counts as open, the completed one does not.
    EXPECT_EQ(footer(*calendar), QStringLiteral("5 görev · 4 açık"));
    EXPECT_EQ(erp::testing::header_texts(table(*calendar)),
        (QStringList { "Tarih / Saat", "Tür", "Başlık", "Cari", "Tutar", "Durum", "Not" }));
}

// The composition root hands the page the finance right, as it does the dashboard: without it
// the amounts are left out, with it they are shown.
TEST_F(CalendarPageTest, AmountsOnlyForAUserWithTheFinanceRight)
{
    fake.reminders = { reminder_at(kNow, 60, QStringLiteral("Tahsilat"), "collection") };
    fake.reminders[0].amount = dec("1500");
    for (const bool finance : { false, true }) {
        SCOPED_TRACE(finance);
        erp::presentation::adapters::PageCallables callables;
        callables.calendar = fake.callables();
        callables.rights = { .financial_access = finance, .write_access = true };
        // Built through the page factories instead of directly, so the test covers the handing
        // over of the right and not just the page's own switch.
        std::unique_ptr<QWidget> built(page_factories(callables).calendar_page_factory());
        ASSERT_NE(qobject_cast<CalendarPage*>(built.get()), nullptr);
        erp::testing::settle();
        auto& list = *built->findChild<QTableView*>(QStringLiteral("dataTable"));
        const QStringList headers = erp::testing::header_texts(list);
        EXPECT_EQ(headers.contains(QStringLiteral("Tutar")), finance);
        ASSERT_EQ(erp::testing::row_count(list), 1);
        EXPECT_EQ(visible_rows(list)[0].contains(QStringLiteral("₺1.500,00")), finance);
        // The title stays in column 2 either way, because the amount column that disappears lies
        // to its right.
        EXPECT_EQ(visible_rows(list)[0][2], QStringLiteral("Tahsilat"));

        // The dialog asks for an amount only where amounts are shown.
        fake.created.clear();
        answers.answer_as<ReminderDialog>([finance](ReminderDialog& dialog) {
            const auto labels = dialog.findChildren<QLabel*>();
            // The amount label must be missing altogether without the right, not just disabled.
            // This also decides whether the field may be looked up below.
            EXPECT_EQ(std::any_of(labels.begin(), labels.end(),
                          [](const QLabel* label) { return label->text() == "Tutar:"; }),
                finance);
            if (finance) {
                form_field<QDoubleSpinBox>(dialog, "Tutar:")->setValue(250);
            } else {
                erp::testing::save_screenshot(dialog, QStringLiteral("reminder-dialog-no-amount"));
            }
            form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Çek"));
            press(dialog, "Kaydet");
        });
        press(*built, "+ Yeni Görev");
        ASSERT_EQ(fake.created.size(), 1U);
        // Without the right the command carries no amount at all, which is different from an
        // amount of zero.
        EXPECT_EQ(fake.created[0].amount,
            finance ? std::optional(dec("250")) : std::optional<erp::core::Decimal>());
    }
}

TEST_F(CalendarPageTest, AnEmptyListAndTheFooterBeforeTheFirstRead)
{
    // Constructed directly, without open(), to see the page before its event loop has run. Until
    // the first read the footer leaves out the open count, so "0 görev" can be told from a list
    // that was read and found empty.
    CalendarPage calendar(fake.callables());
    EXPECT_EQ(footer(calendar), QStringLiteral("0 görev"));
    erp::testing::settle();
    EXPECT_EQ(erp::testing::row_count(table(calendar)), 0);
    EXPECT_EQ(footer(calendar), QStringLiteral("0 görev · 0 açık"));
}

TEST_F(CalendarPageTest, ButtonsFollowTheSelectedReminder)
{
    fake.reminders = { reminder_at(kNow, 60, QStringLiteral("Açık görev")),
        reminder_at(kNow, -60, QStringLiteral("Biten görev"), "task", {}, true) };
    auto calendar = open();
    EXPECT_FALSE(enabled(*calendar, "Tamamlandı"));
    EXPECT_FALSE(enabled(*calendar, "Sil"));
    EXPECT_TRUE(enabled(*calendar, "+ Yeni Görev"));
    // Row 1 is completed, so it can be deleted but not completed again. Selecting row 0 afterwards
    // shows that the buttons follow the selection both ways.
    select_row(table(*calendar), 1);
    EXPECT_FALSE(enabled(*calendar, "Tamamlandı")) << "already completed";
    EXPECT_TRUE(enabled(*calendar, "Sil"));
    select_row(table(*calendar), 0);
    EXPECT_TRUE(enabled(*calendar, "Tamamlandı"));
}

TEST_F(CalendarPageTest, CompletingAndDeletingCallWithTheSelectedIdAndReadAgain)
{
    fake.reminders = { reminder_at(kNow, 60, QStringLiteral("Birinci")),
        reminder_at(kNow, 120, QStringLiteral("İkinci")) };
    auto calendar = open();
    select_row(table(*calendar), 1);
    press(*calendar, "Tamamlandı");
    EXPECT_EQ(fake.completed, std::vector<QUuid> { fake.reminders[1].id });
    // One read on opening, one after completing.
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_TRUE(boxes.calls().empty()) << "no question, no message";

    // Completing has read the list again, so a row is chosen anew before deleting.
    select_row(table(*calendar), 0);
    boxes.answers.push_back(false);
    press(*calendar, "Sil");
    EXPECT_TRUE(fake.deleted.empty()) << "No changes nothing";
    // A declined question neither deletes nor reads again.
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls_of("question").size(), 1U);
    EXPECT_EQ(boxes.calls_of("question")[0].title, QStringLiteral("Takvim"));
    EXPECT_EQ(boxes.calls_of("question")[0].text, QStringLiteral("Görev silinsin mi?"));

    boxes.answers.push_back(true);
    // Pressed without selecting again: the selection survives the declined question, and the id
    // that arrives is still that of row 0.
    press(*calendar, "Sil");
    EXPECT_EQ(fake.deleted, std::vector<QUuid> { fake.reminders[0].id });
    EXPECT_EQ(fake.list_calls, 3);
}

TEST_F(CalendarPageTest, ANewReminderAsTheDialogGivesIt)
{
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        form_field<QComboBox>(dialog, "Tür:")->setCurrentIndex(1);
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("  Çek tahsilatı "));
        form_field<QComboBox>(dialog, "Para Birimi:")->setCurrentText(QStringLiteral("EUR"));
        // Entry 0 stands for no party, so the first real party is at index 1.
        form_field<QComboBox>(dialog, "Cari:")->setCurrentIndex(1);
        form_field<QPlainTextEdit>(dialog, "Not:")->setPlainText(QStringLiteral(" banka "));
        press(dialog, "Kaydet");
    });
    auto calendar = open();
    press(*calendar, "+ Yeni Görev");
    EXPECT_EQ(fake.party_calls, 1);
    ASSERT_EQ(fake.created.size(), 1U);
    const CreateReminderCommand& command = fake.created[0];
    EXPECT_EQ(command.reminder_type, QStringLiteral("collection"));
    // The dialog passes the spaces on; trimming is left to whatever receives the command. The note
    // keeps its spaces too.
    EXPECT_EQ(command.title, QStringLiteral("  Çek tahsilatı ")) << "as typed";
    // The due time was not touched, so this is the dialog's suggestion: one day after the frozen
    // clock, in local time.
    EXPECT_EQ(command.due_at, QDateTime(QDate(2026, 12, 25), QTime(11, 5)));
    EXPECT_EQ(command.due_at.timeSpec(), Qt::LocalTime);
    // The amount field was left at 0, which becomes an empty optional, while the chosen currency
    // is sent all the same.
    EXPECT_FALSE(command.amount) << "0 is no amount";
    EXPECT_EQ(command.currency, QStringLiteral("EUR"));
    EXPECT_EQ(command.party_id, std::optional(fake.parties[0].id));
    EXPECT_EQ(command.notes, std::optional<QString>(QStringLiteral(" banka ")));
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CalendarPageTest, AFailedPartyReadOpensNothingAndSaysNothing)
{
    fake.parties_fail = true;
    auto calendar = open();
    // The parties are read before the dialog is shown, so a failing read stops the flow there: no
    // dialog appears, and no message either.
    press(*calendar, "+ Yeni Görev");
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_TRUE(boxes.calls().empty());
}

// One refusal case: a label for the test trace, the function that throws, and the box kind and
// text expected from it.
struct Failure {
    const char* what;
    std::function<void()> raise;
    const char* kind;
    const char* text;
};

TEST_F(CalendarPageTest, RefusalsAreShownUnderTakvimAndTheListStays)
{
    // Errors from the core hierarchy appear as warnings with their own text. Any other exception
    // becomes a critical box with a general sentence before its message.
    const Failure cases[] = {
        { "missing", [] { throw erp::core::NotFoundError("Görev bulunamadı."); }, "warning",
            "Görev bulunamadı." },
        { "read-only",
            [] { throw erp::core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "warning", "Görüntüleyici rolünde bu işlem kullanılamaz." },
        { "other", [] { throw std::runtime_error("bağlantı koptu"); }, "critical",
            "İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the contents of the same object, so callables handed out later still point at
        // it. The counters and failures of the previous case are gone.
        fake = FakeCalendar {};
        fake.reminders = { reminder_at(kNow, 60, QStringLiteral("Arama")) };
        boxes.clear();
        auto calendar = open();
        // Set after opening, so the first read succeeds and there is a row to act on.
        fake.write_failure = c.raise;
        select_row(table(*calendar), 0);
        press(*calendar, "Tamamlandı");
        fake.list_failure = c.raise;
        // A failing read on an already filled page, the second way an error can reach the user.
        calendar->refresh();
        const auto calls = boxes.calls_of(c.kind);
        // One box from the refused completion and one from the failed refresh. A refused write
        // must not trigger a further read, or the count would differ.
        ASSERT_EQ(calls.size(), 2U);
        for (const auto& call : calls) {
            EXPECT_EQ(call.title, QStringLiteral("Takvim"));
            EXPECT_EQ(call.text, QString::fromUtf8(c.text));
        }
        // The failed refresh keeps the old row instead of clearing the table.
        EXPECT_EQ(erp::testing::row_count(table(*calendar)), 1) << "what it showed before";
    }
}

TEST_F(CalendarPageTest, ARefusedCreationComesBackWithWhatWasTyped)
{
    QString typed_again;
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Kira"));
        form_field<QComboBox>(dialog, "Para Birimi:")->setCurrentText(QStringLiteral("GBP"));
        press(dialog, "Kaydet");
    });
    // The second answer receives the dialog that returns after the refusal. It notes two fields
    // and then gives up, so the write is attempted once and one message appears.
    answers.answer_as<ReminderDialog>([&typed_again](ReminderDialog& dialog) {
        typed_again = form_field<QLineEdit>(dialog, "Başlık:")->text() + QLatin1Char('|')
            + form_field<QComboBox>(dialog, "Para Birimi:")->currentText();
        dialog.reject();
    });
    fake.write_failure = [] { throw erp::core::ValidationError("Geçersiz para birimi."); };
    auto calendar = open();
    press(*calendar, "+ Yeni Görev");
    EXPECT_EQ(typed_again, QStringLiteral("Kira|GBP"));
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Geçersiz para birimi."));
}

TEST(ReminderDialogTest, FieldsTheirStartAndTheTitleCheck)
{
    // There is no page fixture here, so the application object has to be created before any
    // widget.
    erp::testing::ui_app();
    ScriptedDialogService boxes;
    // Must exist before the dialog is built, because the dialog takes its suggested due time from
    // the clock.
    erp::testing::FixedClock clock(kNow);
    ReminderDialog dialog({ { QUuid::createUuid(), QStringLiteral("T-07"),
        QStringLiteral("Renk Ofset"), QStringLiteral("supplier") } });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Görev / Hatırlatma"));
    EXPECT_EQ(dialog.size(), QSize(560, 460));
    auto* type = form_field<QComboBox>(dialog, "Tür:");
    QStringList types;
    for (int i = 0; i < type->count(); ++i) {
        types << type->itemText(i);
    }
    EXPECT_EQ(types, (QStringList { "Görev", "Tahsilat Hatırlatması", "Ödeme Hatırlatması",
                         "Toplantı", "Arama", "Diğer" }));
    auto* party = form_field<QComboBox>(dialog, "Cari:");
    // One entry for no party plus the single party given, shown as code and name; the remaining
    // field of the option does not appear.
    ASSERT_EQ(party->count(), 2);
    EXPECT_EQ(party->itemText(0), QStringLiteral("Cari bağlantısı yok"));
    EXPECT_EQ(party->itemText(1), QStringLiteral("T-07 · Renk Ofset"));
    auto* due = form_field<QDateTimeEdit>(dialog, "Tarih / Saat:");
    EXPECT_EQ(due->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm"));
    EXPECT_EQ(due->dateTime(), kNow.addDays(1));
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tutar:");
    EXPECT_EQ(amount->maximum(), 999'999'999);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Başlık:")->maxLength(), 255);

    // data() can be read at any time, without saving, so the starting values are checked before
    // anything is typed.
    const auto command = dialog.data();
    EXPECT_EQ(command.reminder_type, QStringLiteral("task"));
    EXPECT_EQ(command.currency, QStringLiteral("TRY")) << "also without an amount";
    EXPECT_FALSE(command.party_id);
    amount->setValue(1500.5);
    EXPECT_EQ(dialog.data().amount, std::optional(dec("1500.5")));

    // The dialog has to be visible first, otherwise the later check that it stays open would prove
    // nothing.
    dialog.show();
    // A title of nothing but spaces counts as missing, although the dialog passes spaces on
    // unchanged when there is other text.
    form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("   "));
    press(dialog, "Kaydet");
    EXPECT_TRUE(dialog.isVisible()) << "stays open with what was entered";
    // Rejected is also the value a dialog starts with, so this shows that it was not accepted;
    // that it is still open follows from the visibility check.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Takvim"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Başlık zorunludur."));
    EXPECT_EQ(dialog.data().amount, std::optional(dec("1500.5")));
}

} // namespace
