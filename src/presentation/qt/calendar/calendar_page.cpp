#include "presentation/qt/calendar/calendar_page.h"

#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/error_display.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Takvim");

constexpr std::array<std::array<const char*, 2>, 10> kTypeLabels { {
    { "task", "Görev" },
    { "collection", "Tahsilat" },
    { "payment", "Ödeme" },
    { "meeting", "Toplantı" },
    { "call", "Arama" },
    { "other", "Diğer" },
    { "job_due", "İş teslimi" },
    { "job_overdue", "Geciken iş" },
    { "payment_due", "Ödeme vadesi" },
    { "collection_due", "Tahsilat vadesi" },
} };

QString state_text(const CalendarPage::ReminderSummary& reminder, const QDateTime& now)
{
    if (reminder.completed_at) {
        return QStringLiteral("Tamamlandı");
    }
    return reminder.due_at < now ? QStringLiteral("Gecikmiş") : QStringLiteral("Açık");
}

} // namespace

QString CalendarPage::type_label(const QString& code)
{
    for (const auto& [known, label] : kTypeLabels) {
        if (code == QLatin1String(known)) {
            return QString::fromUtf8(label);
        }
    }
    return code;
}

CalendarPage::CalendarPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    const PageHeader header = page_header(QStringLiteral("Takvim ve Görevler"),
        QStringLiteral(
            "Tahsilat, ödeme, toplantı ve günlük görevlerinizi vade sırasıyla takip edin."));
    complete_button_
        = normal_button(QStringLiteral("Tamamlandı"), [this] { complete_reminder(); }, this);
    delete_button_ = normal_button(QStringLiteral("Sil"), [this] { delete_reminder(); }, this);
    header.actions->addWidget(complete_button_);
    header.actions->addWidget(delete_button_);
    header.actions->addWidget(
        primary_button(QStringLiteral("+ Yeni Görev"), [this] { add_reminder(); }, this));
    layout->addLayout(header.header);

    table_ = table_widget({ QStringLiteral("Tarih / Saat"), QStringLiteral("Tür"),
                              QStringLiteral("Başlık"), QStringLiteral("Cari"),
                              QStringLiteral("Tutar"), QStringLiteral("Durum"),
                              QStringLiteral("Not") },
        2, this);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    layout->addWidget(table_, 1);

    footer_ = new QLabel(QStringLiteral("0 görev"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);
    update_buttons();

    QTimer::singleShot(0, this, [this] { refresh(); });
}

void CalendarPage::refresh()
{
    std::vector<ReminderSummary> reminders;
    try {
        reminders = callables_.list_reminders();
    } catch (...) {
        show_error(this, kTitle, std::current_exception());
        return;
    }
    reminders_ = std::move(reminders);

    const QDateTime now = screen_now().toLocalTime();
    table_->setUpdatesEnabled(false);
    table_->setRowCount(0);
    table_->setRowCount(static_cast<int>(reminders_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const ReminderSummary& reminder = reminders_[static_cast<std::size_t>(row)];
        table_->setItem(row, 0,
            text_item(reminder.due_at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        table_->setItem(row, 1, text_item(type_label(reminder.reminder_type)));
        table_->setItem(row, 2, text_item(reminder.title));
        table_->setItem(row, 3, text_item(reminder.party_name.value_or(QString())));
        table_->setItem(row, 4,
            amount_item(reminder.amount ? money(*reminder.amount, reminder.currency) : QString()));
        table_->setItem(row, 5, text_item(state_text(reminder, now)));
        table_->setItem(row, 6, text_item(reminder.notes.value_or(QString())));
        set_row_id(table_, row, reminder.id);
    }
    table_->clearSelection();
    table_->setCurrentCell(-1, -1);
    table_->setUpdatesEnabled(true);

    const auto open = std::count_if(reminders_.begin(), reminders_.end(),
        [](const ReminderSummary& reminder) { return !reminder.completed_at; });
    footer_->setText(QStringLiteral("%1 görev · %2 açık").arg(reminders_.size()).arg(open));
    update_buttons();
}

const CalendarPage::ReminderSummary* CalendarPage::selected() const
{
    const std::optional<QUuid> id = selected_id(table_);
    if (!id) {
        return nullptr;
    }
    const auto found = std::find_if(reminders_.begin(), reminders_.end(),
        [&id](const ReminderSummary& reminder) { return reminder.id == *id; });
    return found != reminders_.end() ? &*found : nullptr;
}

void CalendarPage::update_buttons()
{
    const ReminderSummary* reminder = selected();
    complete_button_->setEnabled(reminder && !reminder->completed_at);
    delete_button_->setEnabled(reminder != nullptr);
}

void CalendarPage::add_reminder()
{
    std::vector<LookupOption> parties;
    try {
        parties = callables_.list_parties();
    } catch (...) {
        return; // no dialog and no message
    }
    ReminderDialog dialog(parties, this);
    while (dialog.exec() == QDialog::Accepted) {
        try {
            callables_.create_reminder(dialog.command());
        } catch (...) {
            show_error(this, kTitle, std::current_exception());
            continue; // the dialog comes back with what was typed
        }
        refresh();
        return;
    }
}

void CalendarPage::complete_reminder()
{
    const ReminderSummary* reminder = selected();
    if (!reminder || reminder->completed_at) {
        return;
    }
    const QUuid id = reminder->id;
    try {
        callables_.complete_reminder(id);
    } catch (...) {
        show_error(this, kTitle, std::current_exception());
        return;
    }
    refresh();
}

void CalendarPage::delete_reminder()
{
    const ReminderSummary* reminder = selected();
    if (!reminder) {
        return;
    }
    const QUuid id = reminder->id;
    if (!dialogs().question(this, kTitle, QStringLiteral("Görev silinsin mi?"))) {
        return;
    }
    try {
        callables_.delete_reminder(id);
    } catch (...) {
        show_error(this, kTitle, std::current_exception());
        return;
    }
    refresh();
}

} // namespace erp::presentation
