/*
 * Shows one party's jobs in a table under four total cards and opens a job's detail or a
 * collection from the selected row. The constructor builds the widgets and starts a background
 * read; its result goes to show_jobs, which fills the list, selects the first row and works out
 * the totals. Each selection change switches the two buttons, and both actions take their job from
 * the list's current selection. A recorded collection starts a new read and then calls
 * on_finance_changed, so the figures come from stored data and are not adjusted in place.
 */
#include "presentation/qt/parties/party_jobs_tab.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/text_labels.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

using application::jobs::JobSummary;

// A QString, so the comparisons with job.status below need no conversion.
const QString kCancelled = QString::fromLatin1(application::jobs::kStatusCancelled);

// The tab's own status words, which differ from the job page's in a few entries.
QString status_label(const QString& status)
{
    // Static, so the table is built on the first call and not again for every cell of the status
    // column.
    static const CodeLabels labels {
        { "new_request", "Yeni Talep" },
        { "pricing", "Fiyatlandırılıyor" },
        { "quote_sent", "Teklif Gönderildi" },
        { "awaiting_approval", "Onay Bekliyor" },
        { "approved", "Onaylandı" },
        { "in_progress", "Devam Ediyor" },
        { "customer_review", "Müşteri Kontrolünde" },
        { "revision", "Revize Bekliyor" },
        { "production", "Üretim / Baskı" },
        { "ready", "Teslime Hazır" },
        { "delivered", "Teslim Edildi" },
        { "completed", "Tamamlandı" },
        { "cancelled", "İptal Edildi" },
    };
    return labels.label_of(status);
}

// Null stands for no selection and is refused before any field is read. A job whose rest is zero
// or negative takes no collection.
bool settleable(const JobSummary* job)
{
    return job && !job->is_deleted && job->status != kCancelled
        && job->remaining_amount().sign() > 0;
}

// A total over jobs that may carry several currencies: one amount per currency, in the order
// the currencies first appear (the newest job's first), so nothing of another currency is
// added in as if it were the same.
QString total_text(
    const std::vector<const JobSummary*>& jobs, core::Decimal (*amount)(const JobSummary&))
{
    // A vector searched from the front, since a map would lose the order of first appearance. Jobs
    // of 100 TRY, 50 USD and 20 TRY end as TRY 120, then USD 50.
    std::vector<std::pair<QString, core::Decimal>> sums;
    for (const JobSummary* job : jobs) {
        auto sum = std::find_if(sums.begin(), sums.end(),
            [&](const auto& entry) { return entry.first == job->currency; });
        if (sum == sums.end()) {
            sums.emplace_back(job->currency, core::Decimal(0));
            // Adding an entry may move the vector's storage and leave the old iterator invalid, so
            // it is taken again from the end.
            sum = std::prev(sums.end());
        }
        sum->second = sum->second + amount(*job);
    }
    // Without jobs there is no currency to go by, so the card shows a zero in lira instead of an
    // empty text.
    if (sums.empty()) {
        return money(core::Decimal(0), QStringLiteral("TRY"));
    }
    QStringList texts;
    for (const auto& [currency, sum] : sums) {
        texts.append(money(sum, currency));
    }
    return texts.join(QStringLiteral(" · "));
}

// Hands the value label back through the second parameter, so show_jobs can write to it later. The
// dash stays until a read has delivered its jobs.
QFrame* total_card(const QString& title, QLabel** value)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    frame->setFixedHeight(88);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* caption = new QLabel(title);
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);
    *value = text_label(QStringLiteral("—"), 15, 700);
    layout->addWidget(*value);
    return frame;
}

std::vector<Column<JobSummary>> columns()
{
    // The amount is a plain function pointer, which the lambdas below can convert to because they
    // capture nothing. Each row is written in its own job's currency.
    const auto money_column = [](QString header, core::Decimal (*amount)(const JobSummary&)) {
        return Column<JobSummary> { std::move(header),
            [amount](const JobSummary& job) { return money(amount(job), job.currency); }, true };
    };
    return {
        { QStringLiteral("İş No"), [](const JobSummary& job) { return job.job_no; } },
        { QStringLiteral("İş / Hizmet"), [](const JobSummary& job) { return job.title; } },
        { QStringLiteral("İş Durumu"),
            [](const JobSummary& job) { return status_label(job.status); } },
        money_column(
            QStringLiteral("İş Bedeli"), [](const JobSummary& job) { return job.sale_amount; }),
        money_column(QStringLiteral("Tahsil / Mahsup"),
            [](const JobSummary& job) { return job.collected_amount; }),
        money_column(
            QStringLiteral("Kalan"), [](const JobSummary& job) { return job.remaining_amount(); }),
        { QStringLiteral("Finans Durumu"),
            [](const JobSummary& job) { return job_payment_status(job); } },
    };
}

} // namespace

// The first matching test wins, so their order is the rule. A cancelled job with 500 left is
// "İptal"; a delivered one with 200 of 500 collected awaits payment after delivery and is not
// called a partial payment. A rest of zero or below counts as paid, even if nothing was collected.
QString job_payment_status(const JobSummary& job)
{
    if (job.status == kCancelled) {
        return QStringLiteral("İptal");
    }
    if (job.remaining_amount().sign() <= 0) {
        return QStringLiteral("Ödendi");
    }
    if (job.status == QLatin1String(application::jobs::kStatusCompleted)
        || job.status == QLatin1String(application::jobs::kStatusDelivered)) {
        return QStringLiteral("Teslim edildi · Ödeme bekliyor");
    }
    if (job.collected_amount.sign() > 0) {
        return QStringLiteral("Kısmi ödeme");
    }
    return QStringLiteral("Ödeme bekliyor");
}

// The order of the steps matters: the buttons must exist before selection_changed switches them,
// and the list and reader_ before refresh uses them.
PartyJobsTab::PartyJobsTab(Arguments arguments, QWidget* parent)
    : QWidget(parent)
    , arguments_(std::move(arguments))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* cards = new QHBoxLayout;
    cards->addWidget(total_card(QStringLiteral("Toplam İş"), &count_), 1);
    cards->addWidget(total_card(QStringLiteral("Toplam İş Bedeli"), &sale_total_), 1);
    cards->addWidget(total_card(QStringLiteral("Tahsil / Mahsup"), &collected_total_), 1);
    cards->addWidget(total_card(QStringLiteral("Bizim Alacağımız"), &remaining_total_), 1);
    layout->addLayout(cards);

    auto* tools = new QHBoxLayout;
    tools->addWidget(muted_label(QStringLiteral("Bir işi seçerek detayını açabilir veya doğrudan "
                                                "tahsilat/mahsup girebilirsiniz."),
                         9, true),
        1);
    detail_ = normal_button(QStringLiteral("İş Detayı"), [this] { show_job(); });
    settle_
        = normal_button(QStringLiteral("Tahsilat / Mahsup Gir"), [this] { record_settlement(); });
    tools->addWidget(detail_);
    tools->addWidget(settle_);
    layout->addLayout(tools);

    list_ = new RecordList<JobSummary>(columns(), std::nullopt, this);
    // Positions in columns() counted from zero: the job title and the payment state. They must
    // follow any change of the column order.
    keep_stretch_columns(list_->table(), { 1, 6 });
    list_->on_selection([this](const JobSummary* job) { selection_changed(job); });
    // Opening a row takes the same path as the detail button, through the selection and not the
    // record handed in.
    list_->on_open([this](const JobSummary&) { show_job(); });
    layout->addWidget(list_->table(), 1);

    // Off until a read selects a job: a failed first read leaves nothing to act on.
    selection_changed(nullptr);
    reader_ = new BackgroundRead(this, Failure::operation(QStringLiteral("Müşteri İşleri")));
    refresh();
}

void PartyJobsTab::refresh()
{
    // The read runs off the window's thread, so it works on copies of the callables and the
    // party's id and does not touch the widget.
    reader_->run(
        [party_jobs = arguments_.list_party_jobs, list_jobs = arguments_.list_jobs,
            party = arguments_.party_id] {
            if (party_jobs) {
                return party_jobs(party);
            }
            std::vector<JobSummary> jobs;
            // The returned vector lives as long as the loop and is dropped afterwards, so its jobs
            // can be moved out.
            for (JobSummary& job : list_jobs()) {
                if (job.party_id == party && !job.is_deleted) {
                    jobs.push_back(std::move(job));
                }
            }
            // Newest first, which show_jobs relies on when it selects the front record. Stable, so
            // jobs with equal times keep the order list_jobs gave them.
            std::stable_sort(
                jobs.begin(), jobs.end(), [](const JobSummary& a, const JobSummary& b) {
                    return a.created_at > b.created_at;
                });
            return jobs;
        },
        [this](std::vector<JobSummary> jobs) { show_jobs(std::move(jobs)); });
}

void PartyJobsTab::show_jobs(std::vector<JobSummary> jobs)
{
    // The jobs are moved into the list, so everything below reads them from its records.
    list_->fill(std::move(jobs));
    if (!list_->records().empty()) {
        list_->select(list_->records().front().id);
    }

    // These pointers refer to the list's records and serve only this call; they must not be kept
    // past the next fill.
    std::vector<const JobSummary*> all;
    std::vector<const JobSummary*> open;
    for (const JobSummary& job : list_->records()) {
        all.push_back(&job);
        // Cancelled jobs stay in the count, the job value and the collected sum but leave the
        // receivable. Two jobs with 1000 TRY left each, one of them cancelled, count as 2 with
        // 1000 TRY still to come.
        if (job.status != kCancelled) {
            open.push_back(&job);
        }
    }
    count_->setText(QString::number(all.size()));
    sale_total_->setText(total_text(all, [](const JobSummary& job) { return job.sale_amount; }));
    collected_total_->setText(
        total_text(all, [](const JobSummary& job) { return job.collected_amount; }));
    remaining_total_->setText(
        total_text(open, [](const JobSummary& job) { return job.remaining_amount(); }));
}

// Any selected job can be opened, while a collection also needs the conditions of settleable.
void PartyJobsTab::selection_changed(const JobSummary* job)
{
    detail_->setEnabled(job != nullptr);
    settle_->setEnabled(settleable(job));
}

void PartyJobsTab::show_job()
{
    const JobSummary* job = list_->selected();
    if (!job) {
        return;
    }
    // The id is copied because the record belongs to the list, which may be filled again before
    // the read ends.
    open_after_read(
        this, Failure::operation(QStringLiteral("İş Detayı")),
        [read = arguments_.get_job, id = job->id] { return read(id); },
        [this](const application::jobs::JobDetails& details) {
            JobDetailDialog dialog(details, this, true);
            dialog.exec();
        });
}

void PartyJobsTab::record_settlement()
{
    const JobSummary* selected = list_->selected();
    if (!settleable(selected)) {
        return;
    }
    // A copy, since the list may be refilled while the dialog is open and the selected pointer
    // would then no longer hold.
    const JobSummary job = *selected;
    const Failure failure = Failure::operation(QStringLiteral("Tahsilat / Mahsup"));
    std::vector<application::cash::CashAccountSummary> boxes;
    std::vector<application::bank::BankAccountSummary> banks;
    // Both account lists are read before the dialog opens; if either read fails, the failure is
    // reported and no form appears.
    if (!guarded(this, failure, [&] {
            boxes = arguments_.list_cash_accounts();
            banks = arguments_.list_bank_accounts();
        })) {
        return;
    }
    JobSettlementDialog dialog(job, boxes, banks, this);
    // A refused collection brings the dialog back with what was entered.
    const bool recorded = submit_form(dialog, this, failure,
        [this](const application::jobs::RecordJobSettlementCommand& command) {
            arguments_.record_settlement(command);
        });
    if (!recorded) {
        return;
    }
    // This only starts the read, so the host is told without waiting for the new list. If the
    // host's update fails, that is reported instead of the closing message, and the collection
    // stays recorded.
    refresh();
    if (!guarded(this, failure, [this] { arguments_.on_finance_changed(); })) {
        return;
    }
    dialogs().information(this, QStringLiteral("Tahsilat / Mahsup"),
        QStringLiteral("İş kartı, cari hesap, gelir kaydı ve seçilen kasa/banka birlikte "
                       "güncellendi."));
}

} // namespace erp::presentation
