/*
 * Builds the whole dialog once, in the constructor, from the details it is given: a form of
 * fields, a table of collections when there are any to show, and a table of events. One flag,
 * show_financials, decides in three places what is left out: the money rows, the collections and
 * the events that concern money. Only the height of the collections table waits until showEvent,
 * since it is measured from the table's real rows and header. The two table pointers are kept for
 * that and for the accessors.
 */
#include "presentation/qt/jobs/job_detail_dialog.h"

#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/widgets/formatters.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QWidget>

namespace erp::presentation {

namespace jobs = application::jobs;

namespace {

// Selectable by mouse so that a value can be copied from the card, and plain text so that stored
// text is shown exactly as it was entered.
QLabel* value_label(const QString& text, QWidget* parent, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* section_heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700;"));
    return label;
}

// An event without an old or a new status shows a dash in that column.
QString status_text(const std::optional<QString>& status)
{
    return status ? job_status_label(*status) : QStringLiteral("-");
}

QString local_time(const QDateTime& when)
{
    return date_time_text(when);
}

// Missing and empty text look the same to the reader: both give "-".
QString or_dash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

// The list names what is hidden, so an event type not mentioned here is shown. A new type whose
// description carries amounts has to be added, or readers without the finance right will see them.
bool JobDetailDialog::shown_without_financials(const QString& event_type)
{
    return event_type != QLatin1String(jobs::kEventFinance)
        && event_type != QLatin1String(jobs::kEventCollection)
        && event_type != QLatin1String(jobs::kEventCollectionVoided);
}

// Everything is read from details here; later changes to the job do not reach an open dialog.
JobDetailDialog::JobDetailDialog(
    const jobs::JobDetails& details, QWidget* parent, bool show_financials)
    : DetailDialog(details.job.job_no + QStringLiteral(" · İş Detayı"), { 920, 700 },
        details.job.job_no + QStringLiteral(" · ") + details.job.title, parent)
{
    heading()->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: 700;"));
    heading()->setWordWrap(true);
    const jobs::JobSummary& job = details.job;
    // Every amount of the form is written in the job's own currency. The collections below use the
    // currency stored with each of them instead.
    const auto amount = [&job](const core::Decimal& value) { return money(value, job.currency); };

    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    const auto row = [&](const char* label, const QString& value, bool wrap = false) {
        form->addRow(QString::fromUtf8(label), value_label(value, fields, wrap));
    };
    row("Müşteri:", job.party_code + QStringLiteral(" · ") + job.party_name);
    row("Hizmet:", job.service_name);
    row("Sorumlu:",
        job.responsible_employee_name.value_or(QStringLiteral("Sorumlu personel seçilmedi")));
    row("Durum:", job_status_label(job.status));
    row("Öncelik:", job_priority_label(job.priority));
    row("Başlangıç:", job.start_date.toString(QStringLiteral("dd.MM.yyyy")));
    row("Teslim:",
        job.due_date ? job.due_date->toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-"));
    if (show_financials) {
        row("Satış Bedeli:", amount(job.sale_amount));
        // The regular amount is shown for monthly jobs alone; for other billing cycles the sale
        // price is the only price in the form.
        if (job.billing_cycle == QLatin1String(jobs::kBillingMonthly)) {
            row("Normal Aylık Bedel:", amount(job.regular_amount));
        }
        row("Tahsil Edilen:", amount(job.collected_amount));
        row("Kalan Tahsilat:", amount(job.remaining_amount()));
        // A deleted or cancelled job is shown as having no effect on the customer account, even if
        // the remaining amount in the row above is not zero.
        const bool closed = job.is_deleted || job.status == QLatin1String(jobs::kStatusCancelled);
        row("Cari Etkisi:",
            closed ? QStringLiteral("Kapatıldı (iptal/silinmiş iş)")
                   : amount(job.remaining_amount()) + QStringLiteral(" müşteri alacağı"));
        row("Masraf:", amount(job.expense_amount));
        row("Tahmini Net Kazanç:", amount(job.estimated_profit()));
    }
    if (details.description && !details.description->isEmpty()) {
        row("İşin Kapsamı:", *details.description, true);
    }
    if (details.notes && !details.notes->isEmpty()) {
        row("Not:", *details.notes, true);
    }
    add_widget(fields);

    // Without this block settlements_ stays nullptr, which showEvent and the callers of
    // settlements_table have to expect.
    if (show_financials && !details.settlements.empty()) {
        add_widget(section_heading(QStringLiteral("Tahsilat Geçmişi")));
        using Settlement = jobs::JobSettlementSummary;
        const RecordList<Settlement>* settlements = add_table<Settlement>(
            {
                { QStringLiteral("Tarih"),
                    [](const Settlement& s) { return local_time(s.settlement_date); } },
                { QStringLiteral("Tahsilat Şekli"),
                    [](const Settlement& s) { return settlement_channel_label(s.channel); } },
                { QStringLiteral("Tutar"),
                    [](const Settlement& s) { return money(s.amount, s.currency); } },
                { QStringLiteral("Referans"),
                    [](const Settlement& s) { return or_dash(s.reference_no); } },
                { QStringLiteral("Not"), [](const Settlement& s) { return or_dash(s.notes); } },
            },
            4, details.settlements);
        settlements_ = settlements->table();
    }

    // Filtered into a vector of its own, in the stored order, because details is const and the
    // table should hold just the events this reader may see.
    std::vector<jobs::JobEventSummary> events;
    for (const jobs::JobEventSummary& event : details.events) {
        if (show_financials || shown_without_financials(event.event_type)) {
            events.push_back(event);
        }
    }
    add_widget(section_heading(QStringLiteral("İş Geçmişi")));
    using Event = jobs::JobEventSummary;
    const RecordList<Event>* history = add_table<Event>(
        {
            { QStringLiteral("Tarih"), [](const Event& e) { return local_time(e.event_at); } },
            { QStringLiteral("İşlemi Yapan"),
                [](const Event& e) {
                    // An event need not name an actor; the text then says that it was the system
                    // or someone unknown.
                    return e.actor_name.value_or(QStringLiteral("Sistem / bilinmiyor"));
                } },
            { QStringLiteral("İşlem"),
                [](const Event& e) { return job_event_label(e.event_type); } },
            { QStringLiteral("Önceki Durum"),
                [](const Event& e) { return status_text(e.old_status); } },
            { QStringLiteral("Yeni Durum"),
                [](const Event& e) { return status_text(e.new_status); } },
            { QStringLiteral("Açıklama"), [](const Event& e) { return e.description; } },
        },
        4, std::move(events));
    history_ = history->table();
    history_->setMinimumHeight(100);
}

// The table gets a fixed height made of the header, the frame and its first rows. This is done
// after the base class has handled the event, when the sizes can be asked of the widgets, and
// again each time the dialog is shown.
void JobDetailDialog::showEvent(QShowEvent* event)
{
    DetailDialog::showEvent(event);
    // Up to three collections in full view; the history below takes the rest of the height.
    if (settlements_ && settlements_->model()->rowCount() > 0) {
        // Two collections give two rows of height; seven give three, and the other four are
        // reached by scrolling.
        const int rows = std::min(settlements_->model()->rowCount(), 3);
        // The frame counts twice, for the upper and the lower edge.
        int height = settlements_->horizontalHeader()->height() + 2 * settlements_->frameWidth();
        for (int row = 0; row < rows; ++row) {
            height += settlements_->rowHeight(row);
        }
        // A visible horizontal scroll bar takes its height from inside the table and would
        // otherwise cover part of the last row.
        if (settlements_->horizontalScrollBar()->isVisible()) {
            height += settlements_->horizontalScrollBar()->height();
        }
        settlements_->setFixedHeight(height);
    }
}

} // namespace erp::presentation
