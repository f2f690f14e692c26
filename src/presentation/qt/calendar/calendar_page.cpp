/*
 * Lists the reminders and lets the user add, complete and delete them. Reminders reach the screen
 * through refresh() alone: the background reader fetches them, then its callback sets the refresh
 * time and fills the list. The selected row decides which actions are enabled. Each write goes
 * through a callable and is followed by refresh() only when it succeeded, so the rows are not
 * edited in place.
 */
#include "presentation/qt/calendar/calendar_page.h"

#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/calendar/reminder_texts.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Takvim");

using Reminder = CalendarPage::ReminderSummary;

// The state against the time of the refresh that filled the list.
QString state_text(const Reminder& reminder, const QDateTime& now)
{
    // Completion is tested first, so a reminder finished after its due time reads "Tamamlandı" and
    // not "Gecikmiş".
    if (reminder.completed_at) {
        return QStringLiteral("Tamamlandı");
    }
    // The comparison is strict: at a refresh at 10:00 a reminder due at 09:59 is overdue, one due
    // at 10:00 is still open.
    return reminder.due_at < now ? QStringLiteral("Gecikmiş") : QStringLiteral("Açık");
}

} // namespace

QString CalendarPage::type_label(const QString& code)
{
    return reminder_type_labels().label_of(code);
}

CalendarPage::CalendarPage(Callables callables, bool show_amounts, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , show_amounts_(show_amounts)
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Takvim ve Görevler"),
        QStringLiteral(
            "Tahsilat, ödeme, toplantı ve günlük görevlerinizi vade sırasıyla takip edin."));
    actions_ = new PageActions<Reminder>(this);
    // The record is null while no row is selected, so the pointer is tested before completed_at. A
    // reminder already completed keeps the button disabled.
    actions_->add(header.actions,
        { .text = QStringLiteral("Tamamlandı"),
            .run = [this] { complete_reminder(); },
            .enabled = [](const Reminder* reminder) { return reminder && !reminder->completed_at; } });
    actions_->add(header.actions,
        { .text = QStringLiteral("Sil"),
            .run = [this] { delete_reminder(); },
            .enabled = any_selected<Reminder> });
    // No condition is given here, as a new reminder does not need a selected row.
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Görev"), .run = [this] { add_reminder(); }, .primary = true });
    layout->addLayout(header.header);

    std::vector<Column<Reminder>> columns {
            { QStringLiteral("Tarih / Saat"),
                [](const Reminder& r) {
                    return date_time_text(r.due_at);
                } },
            { QStringLiteral("Tür"), [](const Reminder& r) { return type_label(r.reminder_type); } },
            { QStringLiteral("Başlık"), [](const Reminder& r) { return r.title; } },
            { QStringLiteral("Cari"),
                [](const Reminder& r) { return r.party_name.value_or(QString()); } },
            { QStringLiteral("Tutar"),
                [](const Reminder& r) {
                    // A reminder without an amount gets an empty cell, which keeps it apart from a
                    // real amount of zero.
                    return r.amount ? money_text(*r.amount, r.currency, MoneyStyle::Shared)
                                    : QString();
                },
                true },
            { QStringLiteral("Durum"),
                [this](const Reminder& r) { return state_text(r, refreshed_at_); } },
            { QStringLiteral("Not"), [](const Reminder& r) { return r.notes.value_or(QString()); } },
        };
    // Without the finance right no amount is shown, as on the dashboard.
    if (!show_amounts) {
        // The column is found by its header text, so this literal must stay equal to the header
        // above; if only one of them changed, the amounts would appear for users without the
        // right. It has to happen before the columns are moved into the list.
        std::erase_if(columns, [](const Column<Reminder>& column) {
            return column.header == QStringLiteral("Tutar");
        });
    }
    list_ = new RecordList<Reminder>(std::move(columns), 2, this);
    layout->addWidget(list_->table(), 1);

    footer_ = new QLabel(QStringLiteral("0 görev"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);
    // The counts cover the rows shown. Overdue reminders count as open, since only completed_at is
    // tested: five rows with two completed give "5 görev · 3 açık".
    list_->set_footer(footer_, [](const std::vector<const Reminder*>& shown, std::size_t) {
        const auto open = std::count_if(
            shown.begin(), shown.end(), [](const Reminder* r) { return !r->completed_at; });
        return QStringLiteral("%1 görev · %2 açık").arg(shown.size()).arg(open);
    });
    list_->on_selection([this](const Reminder* reminder) { actions_->update(reminder); });

    reader_ = new BackgroundRead(this, Failure::operation(kTitle));
    // The first read waits until the event loop runs, after the constructor has returned. With the
    // page as context object the call is dropped if the page is destroyed before that.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void CalendarPage::refresh()
{
    // The read captures its own copy of the callable, so the work off the window's thread does not
    // touch the page's members. Only the second function, which receives the result, does.
    reader_->run([list = callables_.list_reminders] { return list(); },
        [this](std::vector<ReminderSummary> reminders) {
            // This must be set before fill(): the state column reads refreshed_at_, and in the
            // other order new rows could be judged against the time of the previous refresh.
            refreshed_at_ = screen_now().toLocalTime();
            list_->fill(std::move(reminders));
        });
}

void CalendarPage::add_reminder()
{
    std::vector<LookupOption> parties;
    try {
        // Called directly and not through the reader, because the dialog needs the complete list
        // when it is built.
        parties = callables_.list_parties();
    } catch (...) {
        return; // no dialog, and no message for it
    }
    ReminderDialog dialog(parties, show_amounts_, this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const CreateReminderCommand& command) { callables_.create_reminder(command); })) {
        refresh();
    }
}

void CalendarPage::complete_reminder()
{
    const ReminderSummary* reminder = list_->selected();
    // Repeats the button's condition, so a call without a suitable selection ends here without a
    // write.
    if (!reminder || reminder->completed_at) {
        return;
    }
    const QUuid id = reminder->id;
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.complete_reminder(id); })) {
        refresh();
    }
}

void CalendarPage::delete_reminder()
{
    const ReminderSummary* reminder = list_->selected();
    if (!reminder) {
        return;
    }
    // The id is copied before the question opens. A background read may finish while the user
    // decides and refill the list, after which the record pointer could no longer be relied on.
    const QUuid id = reminder->id;
    if (!dialogs().question(this, kTitle, QStringLiteral("Görev silinsin mi?"))) {
        return;
    }
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.delete_reminder(id); })) {
        refresh();
    }
}

} // namespace erp::presentation
