#include "presentation/qt/jobs/job_detail_dialog.h"

#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QWidget>

namespace erp::presentation {

namespace jobs = application::jobs;

namespace {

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

QString status_text(const std::optional<QString>& status)
{
    return status ? job_status_label(*status) : QStringLiteral("-");
}

QString local_time(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString or_dash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

bool JobDetailDialog::shown_without_financials(const QString& event_type)
{
    return event_type != QLatin1String(jobs::kEventFinance)
        && event_type != QLatin1String(jobs::kEventCollection)
        && event_type != QLatin1String(jobs::kEventCollectionVoided);
}

JobDetailDialog::JobDetailDialog(
    const jobs::JobDetails& details, QWidget* parent, bool show_financials)
    : DetailDialog(details.job.job_no + QStringLiteral(" · İş Detayı"), { 920, 700 },
        details.job.job_no + QStringLiteral(" · ") + details.job.title, parent)
{
    heading()->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: 700;"));
    heading()->setWordWrap(true);
    const jobs::JobSummary& job = details.job;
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
        if (job.billing_cycle == QLatin1String(jobs::kBillingMonthly)) {
            row("Normal Aylık Bedel:", amount(job.regular_amount));
        }
        row("Tahsil Edilen:", amount(job.collected_amount));
        row("Kalan Tahsilat:", amount(job.remaining_amount()));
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

    if (show_financials && !details.settlements.empty()) {
        add_widget(section_heading(QStringLiteral("Tahsilat Geçmişi")));
        settlements_ = add_table(
            { QStringLiteral("Tarih"), QStringLiteral("Tahsilat Şekli"), QStringLiteral("Tutar"),
                QStringLiteral("Referans"), QStringLiteral("Not") },
            4, static_cast<int>(details.settlements.size()));
        int line = 0;
        for (const jobs::JobSettlementSummary& settlement : details.settlements) {
            settlements_->setItem(line, 0, text_item(local_time(settlement.settlement_date)));
            settlements_->setItem(line, 1, text_item(settlement_channel_label(settlement.channel)));
            settlements_->setItem(
                line, 2, text_item(money(settlement.amount, settlement.currency)));
            settlements_->setItem(line, 3, text_item(or_dash(settlement.reference_no)));
            settlements_->setItem(line, 4, text_item(or_dash(settlement.notes)));
            ++line;
        }
    }

    std::vector<const jobs::JobEventSummary*> events;
    for (const jobs::JobEventSummary& event : details.events) {
        if (show_financials || shown_without_financials(event.event_type)) {
            events.push_back(&event);
        }
    }
    add_widget(section_heading(QStringLiteral("İş Geçmişi")));
    history_ = table_widget({ QStringLiteral("Tarih"), QStringLiteral("İşlemi Yapan"),
                                QStringLiteral("İşlem"), QStringLiteral("Önceki Durum"),
                                QStringLiteral("Yeni Durum"), QStringLiteral("Açıklama") },
        4);
    history_->setRowCount(static_cast<int>(events.size()));
    history_->setMinimumHeight(100);
    add_widget(history_, 1);
    const TableBatch batch(history_);
    int line = 0;
    for (const jobs::JobEventSummary* event : events) {
        history_->setItem(line, 0, text_item(local_time(event->event_at)));
        history_->setItem(
            line, 1, text_item(event->actor_name.value_or(QStringLiteral("Sistem / bilinmiyor"))));
        history_->setItem(line, 2, text_item(job_event_label(event->event_type)));
        history_->setItem(line, 3, text_item(status_text(event->old_status)));
        history_->setItem(line, 4, text_item(status_text(event->new_status)));
        history_->setItem(line, 5, text_item(event->description));
        ++line;
    }
}

void JobDetailDialog::showEvent(QShowEvent* event)
{
    DetailDialog::showEvent(event);
    // Up to three collections in full view; the history below takes the rest of the height.
    if (settlements_ && settlements_->rowCount() > 0) {
        const int rows = std::min(settlements_->rowCount(), 3);
        int height = settlements_->horizontalHeader()->height() + 2 * settlements_->frameWidth();
        for (int row = 0; row < rows; ++row) {
            height += settlements_->rowHeight(row);
        }
        if (settlements_->horizontalScrollBar()->isVisible()) {
            height += settlements_->horizontalScrollBar()->height();
        }
        settlements_->setFixedHeight(height);
    }
}

} // namespace erp::presentation
