/*
 * Shows jobs as a filtered table or a board and runs the actions a user can take on the selected
 * one. `refresh()` reads the job list and the overview figures through the page's callables and
 * hands both to `show_jobs()`, which fills the cards and the table; the board takes its rows from
 * what the table's filters let through. An action reads the selection, checks it again, asks its
 * questions in dialogs, sends one command and then refreshes, so the screen shows stored data and
 * not a local guess. A failed or abandoned step ends the action before anything later in it runs.
 * The finance flag decides whether money columns, money cards and settlement actions appear.
 */
#include "presentation/qt/jobs/job_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/jobs/job_board.h"
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_dialog.h"
#include "presentation/qt/jobs/job_settlement_correction.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/flow_layout.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/refresh_on_show.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

using application::jobs::JobDetails;
using application::jobs::JobSummary;
namespace jobs = application::jobs;

namespace {

const QString kTitle = QStringLiteral("İş Takibi");
const QString kSettlementTitle = QStringLiteral("İş Tahsilatı");
const QString kCorrectionTitle = QStringLiteral("Tahsilatı Düzelt");
// Shares the status combo with the codes of JOB_STATUSES, so it must differ from every status
// code; the filter tests it first and would otherwise hide the jobs of that status.
const QString kDeletedFilter = QStringLiteral("deleted");
// These two are zero-based positions in `job_columns()`: indexes 8 to 12 are sale, collected,
// remaining, expense and net. A column added, removed or moved there must be matched here, or a
// money column stays visible without the finance right.
constexpr int kFirstMoneyColumn = 8;
constexpr int kColumnCount = 13;

QString date_text(const std::optional<QDate>& date)
{
    return date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-");
}

bool is_status(const JobSummary& job, const char* status)
{
    return job.status == QLatin1String(status);
}

// Accepts null, meaning no selection, so it can serve directly as an action's `enabled` test and
// as the first check of a method.
bool live(const JobSummary* job)
{
    return job && !job->is_deleted;
}

// The row colours, by the first rule that matches; none for a row in the theme's own colours.
std::optional<std::pair<QColor, QColor>> row_colours(const JobSummary& job, const QDate& today)
{
    // The order of the tests carries the meaning: a cancelled or deleted job stays grey even when
    // it is overdue.
    if (job.is_deleted || is_status(job, jobs::kStatusCancelled)) {
        return std::pair { QColor(0x3b3b3b), QColor(0xc7c7c7) };
    }
    // Finished work is tested before the due date, so a job delivered last week with a due date in
    // the past is green and not red.
    if (is_status(job, jobs::kStatusCompleted) || is_status(job, jobs::kStatusDelivered)) {
        return std::pair { QColor(0x163d2a), QColor(0xb8f2c8) };
    }
    // Strictly earlier than today: a job due on the 10th is not marked on the 10th and turns red
    // on the 11th. Being overdue wins over the in-work colour below, and a job with no due date
    // never gets here.
    if (job.due_date && *job.due_date < today) {
        return std::pair { QColor(0x4a1e24), QColor(0xffb8b8) };
    }
    if (is_status(job, "production") || is_status(job, "in_progress")
        || is_status(job, "customer_review")) {
        return std::pair { QColor(0x173b5c), QColor(0xb9dcff) };
    }
    return std::nullopt;
}

std::vector<Column<JobSummary>> job_columns()
{
    // Turns a plain getter into a cell function that formats the amount in the job's own currency.
    // The parameter is a function pointer, so the getters passed below must not capture anything.
    const auto amount = [](core::Decimal (*value)(const JobSummary&)) {
        return [value](const JobSummary& job) { return money(value(job), job.currency); };
    };
    return {
        { QStringLiteral("İş No"), [](const JobSummary& job) { return job.job_no; } },
        { QStringLiteral("Müşteri"),
            [](const JobSummary& job) {
                return job.party_code + QStringLiteral(" · ") + job.party_name;
            } },
        { QStringLiteral("İş Başlığı"), [](const JobSummary& job) { return job.title; } },
        { QStringLiteral("Hizmet"), [](const JobSummary& job) { return job.service_name; } },
        { QStringLiteral("Sorumlu"),
            [](const JobSummary& job) {
                return job.responsible_employee_name.value_or(QStringLiteral("-"));
            } },
        { QStringLiteral("Teslim"), [](const JobSummary& job) { return date_text(job.due_date); } },
        { QStringLiteral("Öncelik"),
            [](const JobSummary& job) { return job_priority_label(job.priority); } },
        { QStringLiteral("Durum"),
            [](const JobSummary& job) {
                // Deletion is a flag beside the status, not a status itself, so it replaces the
                // label here; the stored status survives.
                return job.is_deleted ? QStringLiteral("Silinmiş") : job_status_label(job.status);
            } },
        { QStringLiteral("Satış"), amount([](const JobSummary& job) { return job.sale_amount; }) },
        { QStringLiteral("Tahsilat"),
            amount([](const JobSummary& job) { return job.collected_amount; }) },
        { QStringLiteral("Kalan"),
            amount([](const JobSummary& job) { return job.remaining_amount(); }) },
        { QStringLiteral("Masraf"),
            amount([](const JobSummary& job) { return job.expense_amount; }) },
        { QStringLiteral("Net Kazanç"),
            amount([](const JobSummary& job) { return job.estimated_profit(); }) },
    };
}

// What the search looks into: number, customer code and name, title, service and employee.
QStringList search_fields(const JobSummary& job)
{
    // A missing employee is searched as empty text, not as the "-" shown in the table, so typing a
    // dash does not find every unassigned job.
    return { job.job_no, job.party_code, job.party_name, job.title, job.service_name,
        job.responsible_employee_name.value_or(QString()) };
}

} // namespace

JobPage::JobPage(Callables callables, bool show_financials, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , show_financials_(show_financials)
{
    QVBoxLayout* layout = page_layout(this, 12);

    const PageHeader header = page_header(kTitle,
        QStringLiteral("Teklif olsun veya olmasın müşteri işlerini doğrudan açın; teslim ve "
                       "tahsilatı tek ekrandan yönetin."),
        HeaderActions::Below);
    // Creates `actions_`, which the selection callback and the first `update(nullptr)` below use,
    // so it has to come before them.
    add_actions(header.actions);
    layout->addLayout(header.header);

    layout->addLayout(figure_cards());

    auto* filters = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(
        QStringLiteral("İş no, müşteri, hizmet, başlık veya personel ara..."));
    search_->setClearButtonEnabled(true);
    status_filter_ = new QComboBox(this);
    // This entry has no data, so its choice reads as empty text, which the filter takes as "every
    // job that is not deleted".
    status_filter_->addItem(QStringLiteral("Tüm Kayıtlı İşler"));
    status_filter_->addItem(QStringLiteral("Silinmiş İşler"), kDeletedFilter);
    JOB_STATUSES.fill_combo(status_filter_);
    filters->addWidget(search_, 1);
    filters->addWidget(status_filter_);
    layout->addLayout(filters);

    list_ = new RecordList<JobSummary>(job_columns(), 2, this);
    QTableView* table = list_->table();
    // The columns are hidden, not left out, so the indexes stay the same with and without the
    // finance right.
    for (int column = kFirstMoneyColumn; column < kColumnCount; ++column) {
        table->setColumnHidden(column, !show_financials_);
    }
    list_->set_search(search_);
    list_->set_search_fields(search_fields);
    // Deleted jobs appear only under their own entry. A deleted job whose status is "production"
    // is therefore missing from both the "production" choice and the unfiltered one.
    list_->add_filter(status_filter_, [](const JobSummary& job, const QVariant& choice) {
        const QString chosen = choice.toString();
        if (chosen == kDeletedFilter) {
            return job.is_deleted;
        }
        return !job.is_deleted && (chosen.isEmpty() || job.status == chosen);
    });
    auto* footer = new QLabel(QStringLiteral("0 iş"), this);
    footer->setTextFormat(Qt::PlainText);
    // Counts the rows that pass the search and the filter, so the number falls as the user narrows
    // the list.
    list_->set_footer(footer, [](const std::vector<const JobSummary*>& shown, std::size_t) {
        return QStringLiteral("%1 iş").arg(shown.size());
    });
    list_->on_selection([this](const JobSummary* job) { actions_->update(job); });
    list_->on_open([this](const JobSummary&) { show_details(); });
    // The table follows every keystroke; the board, slower to build, once typing pauses.
    board_delay_ = new QTimer(this);
    // Starting a running timer restarts it, so each keystroke pushes the rebuild back: keys at 0,
    // 100 and 250 ms give one rebuild at about 450 ms.
    board_delay_->setSingleShot(true);
    board_delay_->setInterval(200);
    connect(board_delay_, &QTimer::timeout, this, [this] { filters_changed(); });
    connect(search_, &QLineEdit::textChanged, board_delay_, qOverload<>(&QTimer::start));
    // Connected after the combo was filled, because adding its first entry already changes the
    // current index, and `filters_changed()` needs `views_` and `board_`, which do not exist until
    // a few lines further down.
    connect(status_filter_, &QComboBox::currentIndexChanged, this, [this] { filters_changed(); });

    views_ = new QStackedWidget(this);
    views_->addWidget(table);
    board_ = new JobBoard([this](const QUuid& id) { open_from_board(id); }, views_);
    views_->addWidget(board_);
    layout->addWidget(views_, 1);
    layout->addWidget(footer);

    // Brings the buttons to their state for no selection before the first rows arrive.
    actions_->update(nullptr);
    // Every show the program causes (coming back from another module) reads the list again.
    reader_ = new BackgroundRead(this, Failure::operation(kTitle));
    // Needs `reader_`, since `refresh()` runs through it; keep it after that line. The object is a
    // child of the page and goes with it.
    new RefreshOnShow(this, [this] { refresh(); });
}

// Each action pairs a method with a test on the selected job, which may be null. The tests only
// steer the buttons; the methods look at the selection again because they can also be reached in
// other ways, such as a row being opened. The flag is copied into the tests, as it does not change
// during the page's life.
void JobPage::add_actions(FlowLayout* row)
{
    actions_ = new PageActions<JobSummary>(this);
    const bool finance = show_financials_;
    const auto with_finance = [finance](const JobSummary*) { return finance; };
    actions_->add(row, { .text = QStringLiteral("↻ Yenile"), .run = [this] { refresh(); } });
    actions_->add(row,
        { .text = QStringLiteral("Detay / Geçmiş"),
            .run = [this] { show_details(); },
            .enabled = any_selected<JobSummary> });
    actions_->add(
        row, { .text = QStringLiteral("Düzenle"), .run = [this] { edit_job(); }, .enabled = live });
    actions_->add(row,
        { .text = QStringLiteral("Durum Değiştir"),
            .run = [this] { change_status(); },
            .enabled = live });
    view_button_ = actions_->add(
        row, { .text = QStringLiteral("Pano görünümü"), .run = [this] { toggle_view(); } });
    actions_->add(row,
        { .text = QStringLiteral("Tahsilat Gir"),
            .run = [this] { record_settlement(); },
            .enabled =
                [finance](const JobSummary* job) {
                    // `live(job)` has to stand before the amounts are read, as it is what rules
                    // out a null selection. A fully collected job, with 0 remaining, offers no
                    // settlement.
                    return finance && live(job) && job->remaining_amount() > core::Decimal(0)
                        && !is_status(*job, jobs::kStatusCancelled);
                },
            .visible = with_finance });
    // The corrections of a wrong entry, seldom used, share one menu button in their place.
    QLayout* corrections = add_menu_button(row, QStringLiteral("Düzeltme ▾"));
    actions_->add(corrections,
        { .text = QStringLiteral("Tahsilatı Düzelt"),
            .run = [this] { correct_settlement(); },
            .enabled =
                [finance](const JobSummary* job) {
                    return finance && live(job) && job->collected_amount > core::Decimal(0);
                },
            .visible = with_finance });
    actions_->add(corrections,
        { .text = QStringLiteral("Yanlış Kaydı İptal Et"),
            .run = [this] { delete_job(); },
            .enabled =
                [](const JobSummary* job) {
                    // Offered only while nothing has been collected. A job with 100 collected has
                    // to have that settlement taken back first, through the entry above, before
                    // this one becomes available.
                    return live(job) && job->collected_amount <= core::Decimal(0);
                },
            .visible = with_finance });
    actions_->add(corrections,
        { .text = QStringLiteral("Geri Yükle"),
            .run = [this] { restore_job(); },
            .enabled = [](const JobSummary* job) { return job && job->is_deleted; } });
    actions_->add(row,
        { .text = QStringLiteral("+ Yeni İş"), .run = [this] { new_job(); }, .primary = true });
}

QHBoxLayout* JobPage::figure_cards()
{
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    const auto add_card = [&](const QString& title, QLabel** value, bool shown) {
        // `metric_card` hands the value label back through `value`, which is how the member labels
        // get set. Cards without the finance right are built and hidden all the same, so
        // `show_jobs()` can write to every label without testing the flag.
        QFrame* card = metric_card(title, QStringLiteral("0"), value, this);
        cards->addWidget(card, 1);
        card->setVisible(shown);
    };
    add_card(QStringLiteral("Aktif İşler"), &active_count_, true);
    add_card(QStringLiteral("7 Gün İçinde Teslim"), &due_soon_count_, true);
    add_card(QStringLiteral("Geciken İşler"), &overdue_count_, true);
    add_card(QStringLiteral("Tahsilat Bekleyen"), &collection_waiting_count_, show_financials_);
    add_card(QStringLiteral("Toplam Kalan Tahsilat"), &total_receivable_, show_financials_);
    total_receivable_->setToolTip(
        QStringLiteral("Tüm para birimlerindeki kalan tutarların çevrilmeden toplamı."));
    return cards;
}

const JobSummary* JobPage::selected() const
{
    return list_->selected();
}

// Reads the jobs and the figures in one go, so cards and table are replaced together. The reading
// lambda holds copies of the two callables instead of `this`, so it touches no member of the page
// while it runs; only the second lambda works on the widgets.
void JobPage::refresh()
{
    reader_->run(
        [list = callables_.list_jobs, overview = callables_.get_overview] {
            // Deleted jobs have to be part of this list, since the deleted filter and the restore
            // action find them in it and nowhere else.
            auto jobs = list(true);
            return std::pair { std::move(jobs), overview() };
        },
        [this](std::pair<std::vector<JobSummary>, jobs::JobOverview> read) {
            show_jobs(std::move(read.first), read.second);
        });
}

void JobPage::show_jobs(std::vector<JobSummary> jobs, const jobs::JobOverview& overview)
{
    active_count_->setText(QString::number(overview.active_count));
    due_soon_count_->setText(QString::number(overview.due_soon_count));
    overdue_count_->setText(QString::number(overview.overdue_count));
    collection_waiting_count_->setText(QString::number(overview.collection_waiting_count));
    // No currency is passed, unlike in the table cells, because this figure adds up amounts of
    // different currencies as they stand.
    total_receivable_->setText(money(overview.total_receivable));

    const JobSummary* before = selected();
    // The id is copied before `fill()` replaces the rows, because `before` points at one of the
    // old ones.
    const std::optional<QUuid> kept = before ? std::optional<QUuid>(before->id) : std::nullopt;
    // Fixed for this load: a page left open past midnight keeps yesterday's overdue colours until
    // the next refresh.
    const QDate today = screen_now().date();
    list_->set_row_colours([today](const JobSummary& job) -> std::optional<RowColours> {
        const auto colours = row_colours(job, today);
        if (!colours) {
            return std::nullopt;
        }
        return RowColours { .background = colours->first, .text = colours->second };
    });
    list_->fill(std::move(jobs));
    filters_changed();
    // The job may have dropped out of the list or of the current filter, for example after a
    // status change; it is then simply not selected again.
    if (kept) {
        list_->select(*kept);
    }
}

// Brings the board in line with the filtered rows, or marks it stale while the table is in front.
// Runs after typing pauses, on a new status choice, after each load and when a stale board is
// brought forward.
void JobPage::filters_changed()
{
    // A rebuild still waiting from typing would repeat what is about to be done here.
    board_delay_->stop();
    if (views_->currentWidget() == board_) {
        board_->show_jobs(list_->shown());
        board_stale_ = false;
    } else {
        // Built when the board is shown; until then it would only be built for no one.
        board_stale_ = true;
    }
}

void JobPage::toggle_view()
{
    const bool to_board = views_->currentWidget() != board_;
    // The switch has to happen before `filters_changed()` is called, which builds the board only
    // if it is the current widget. The button is then given the name of the view the next click
    // leads to.
    views_->setCurrentWidget(to_board ? static_cast<QWidget*>(board_) : list_->table());
    view_button_->setText(
        to_board ? QStringLiteral("Tablo görünümü") : QStringLiteral("Pano görünümü"));
    // An unchanged board is shown as it was, so switching back and forth without new data or
    // filters costs no rebuild.
    if (to_board && board_stale_) {
        filters_changed();
    }
}

// Goes through the table's selection because `show_details()` and the other actions work on the
// selected row; an id the list cannot select opens nothing.
void JobPage::open_from_board(const QUuid& id)
{
    if (list_->select(id)) {
        show_details();
    }
}

// Reads the choices first, then the number, then opens the form. With no customer to choose the
// form could not be completed, so the user is told and no number is requested.
void JobPage::new_job()
{
    std::vector<application::common::LookupOption> parties;
    std::vector<application::backoffice::EmployeeSummary> employees;
    std::vector<application::catalog_quotes::ServiceCatalogItemSummary> services;
    QString number;
    const Failure failure = Failure::operation(kTitle);
    if (!guarded(this, failure, [&] {
            parties = callables_.list_parties();
            employees = callables_.list_employees();
            services = callables_.list_services();
        })) {
        return;
    }
    if (parties.empty()) {
        dialogs().warning(
            this, kTitle, QStringLiteral("Önce Cari Hesaplar bölümünden bir müşteri oluşturun."));
        return;
    }
    // Asked for separately, after the customer check, with the year of the screen's clock: in 2025
    // the argument is 2025.
    if (!guarded(
            this, failure, [&] { number = callables_.next_job_no(screen_now().date().year()); })) {
        return;
    }
    // No details means a new card, so the dialog's data holds the create command and the
    // `std::get` below matches; the wrong alternative would throw.
    JobDialog dialog(parties, employees, services, number, std::nullopt, show_financials_, this);
    if (submit_form(dialog, this, failure, [this](const JobDialog::Card& card) {
            callables_.create_job(std::get<jobs::CreateJobCommand>(card));
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Yeni iş kartı oluşturuldu."));
    }
}

// Loads the full details afresh, as the summary row does not carry everything the form edits, and
// sends the update command the dialog makes from them. Only a selected job that is not deleted can
// be edited.
void JobPage::edit_job()
{
    const JobSummary* job = selected();
    if (!live(job)) {
        return;
    }
    const QUuid id = job->id;
    JobDetails details;
    std::vector<application::common::LookupOption> parties;
    std::vector<application::backoffice::EmployeeSummary> employees;
    std::vector<application::catalog_quotes::ServiceCatalogItemSummary> services;
    const Failure failure = Failure::operation(kTitle);
    if (!guarded(this, failure, [&] {
            details = callables_.get_job(id);
            parties = callables_.list_parties();
            employees = callables_.list_employees();
            services = callables_.list_services();
        })) {
        return;
    }
    // Taken out before the call because `details` is moved in the same argument list, whose
    // evaluation order is not fixed.
    const QString number = details.job.job_no;
    JobDialog dialog(
        parties, employees, services, number, std::move(details), show_financials_, this);
    if (submit_form(dialog, this, failure, [this](const JobDialog::Card& card) {
            callables_.update_job(std::get<jobs::UpdateJobCommand>(card));
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("İş kartı güncellendi."));
    }
}

void JobPage::show_details()
{
    const JobSummary* job = selected();
    if (!job) {
        return;
    }
    // The id is copied into the read, so a list refilled in the meantime does not matter. The
    // dialog opens only once the details have arrived.
    open_after_read(
        this, Failure::operation(kTitle),
        [read = callables_.get_job, id = job->id] { return read(id); },
        [this](const JobDetails& details) {
            JobDetailDialog dialog(details, this, show_financials_);
            dialog.exec();
        });
}

// Asks for the new status, then a note, and for a cancellation also a reason and a confirmation. A
// cancelled job keeps its place in the normal list, whereas `delete_job()` hides the record.
void JobPage::change_status()
{
    const JobSummary* job = selected();
    if (!live(job)) {
        return;
    }
    // Copied now, since the dialogs below keep the event loop running and a finished read could
    // replace the rows `job` points into.
    const QUuid id = job->id;
    const QString job_no = job->job_no;
    QStringList labels;
    // Stays 0, the first entry, if the job's status is not one of the offered codes.
    int current = 0;
    for (std::size_t index = 0; index < JOB_STATUSES.size(); ++index) {
        labels.append(JOB_STATUSES[index].label);
        if (job->status == JOB_STATUSES[index].code) {
            current = static_cast<int>(index);
        }
    }
    const std::optional<int> choice = dialogs().choose_item(this,
        QStringLiteral("İş Durumunu Değiştir"), QStringLiteral("Yeni durum:"), labels, current);
    if (!choice || *choice < 0 || *choice >= labels.size()) {
        return;
    }
    // Labels were added in the order of JOB_STATUSES, so the chosen position is also the index of
    // the code: choosing the third label gives entry 2. Sorting or skipping labels above would
    // break this.
    const QString status = JOB_STATUSES[static_cast<std::size_t>(*choice)].code;
    const bool cancelling = status == QLatin1String(jobs::kStatusCancelled);
    const std::optional<QString> note = dialogs().get_text(this, QStringLiteral("Durum Notu"),
        cancelling ? QStringLiteral("İptal nedeni:") : QStringLiteral("Açıklama (isteğe bağlı):"));
    // No value means the user closed the dialog, which stops the change; an empty note is a value
    // and is accepted unless the job is being cancelled.
    if (!note) {
        return;
    }
    if (cancelling) {
        if (note->trimmed().isEmpty()) {
            dialogs().warning(this, QStringLiteral("İşi İptal Et"),
                QStringLiteral("İptal nedeni boş bırakılamaz."));
            return;
        }
        if (!dialogs().question(this, QStringLiteral("İşi ve Cari Alacağı İptal Et"),
                QStringLiteral("%1 numaralı iş iptal edilecek ve buna bağlı müşteri alacağı "
                               "kapatılacak. İşlem geçmişi korunacaktır.\n\nDevam edilsin mi?")
                    .arg(job_no))) {
            return;
        }
    }
    const jobs::ChangeJobStatusCommand command { .job_id = id, .status = status, .note = *note };
    if (!guarded(this, Failure::operation(kTitle), [&] { callables_.change_status(command); })) {
        return;
    }
    refresh();
    if (cancelling) {
        dialogs().information(this, QStringLiteral("İş İptal Edildi"),
            QStringLiteral("İş iptal edildi ve bağlı cari alacak kapatıldı."));
    }
}

void JobPage::record_settlement()
{
    const JobSummary* selected_job = selected();
    if (!live(selected_job) || selected_job->remaining_amount() <= core::Decimal(0)) {
        return;
    }
    // A full copy of the row, because the dialog works with it while the list may be refilled
    // underneath.
    const JobSummary job = *selected_job;
    std::vector<application::cash::CashAccountSummary> cash;
    std::vector<application::bank::BankAccountSummary> bank;
    const Failure failure = Failure::operation(kSettlementTitle);
    if (!guarded(this, failure, [&] {
            cash = callables_.list_cash_accounts();
            bank = callables_.list_bank_accounts();
        })) {
        return;
    }
    JobSettlementDialog dialog(job, cash, bank, this);
    if (submit_form(dialog, this, failure, [this](const jobs::RecordJobSettlementCommand& command) {
            callables_.record_settlement(command);
        })) {
        refresh();
        dialogs().information(this, kSettlementTitle,
            QStringLiteral("Tahsilat; iş kartına, cari hesaba, gelir kaydına ve seçilen "
                           "kasa/bankaya birlikte işlendi."));
    }
}

// Takes a wrong settlement back instead of changing its amount; the right one is then entered as a
// new settlement. The details are read first because the user picks from them, and no command from
// that dialog means nothing is sent.
void JobPage::correct_settlement()
{
    const JobSummary* job = selected();
    if (!live(job) || job->collected_amount <= core::Decimal(0)) {
        return;
    }
    const QUuid id = job->id;
    const Failure failure = Failure::operation(kCorrectionTitle);
    JobDetails details;
    if (!guarded(this, failure, [&] { details = callables_.get_job(id); })) {
        return;
    }
    const std::optional<jobs::VoidJobSettlementCommand> command
        = ask_settlement_correction(this, details);
    if (!command) {
        return;
    }
    if (!guarded(this, failure, [&] { callables_.void_settlement(*command); })) {
        return;
    }
    refresh();
    dialogs().information(this, kCorrectionTitle,
        QStringLiteral("Yanlış tahsilat geri alındı. Şimdi doğru tahsilatları ayrı ayrı "
                       "girebilirsiniz."));
}

void JobPage::delete_job()
{
    const JobSummary* job = selected();
    if (!live(job)) {
        return;
    }
    const QUuid id = job->id;
    const QString job_no = job->job_no;
    const QString title = QStringLiteral("Yanlış Kaydı İptal Et");
    const std::optional<QString> reason
        = dialogs().get_text(this, title, QStringLiteral("İptal nedeni:"));
    if (!reason) {
        return;
    }
    // A reason of blanks alone counts as none. The trimmed text is what gets sent.
    if (reason->trimmed().isEmpty()) {
        dialogs().warning(this, title, QStringLiteral("İptal nedeni boş bırakılamaz."));
        return;
    }
    if (!dialogs().question(this, QStringLiteral("Yanlış İş Kaydını İptal Et"),
            QStringLiteral("%1 numaralı iş gizlenecek ve cari hareketi geri alınacak.\n\nKayıt "
                           "kalıcı olarak yok edilmeyecek; Silinmiş İşler filtresinden geri "
                           "yüklenebilir. Devam edilsin mi?")
                .arg(job_no))) {
        return;
    }
    if (!guarded(this, Failure::operation(kTitle),
            [&] { callables_.delete_job(id, reason->trimmed()); })) {
        return;
    }
    refresh();
    dialogs().information(this, QStringLiteral("Yanlış Kayıt İptal Edildi"),
        QStringLiteral("İş gizlendi ve bağlı cari alacak kapatıldı. Geçmiş kayıtları korundu."));
}

// Undoes `delete_job()` for a row found under the deleted filter, without asking first. After the
// refresh the job no longer passes that filter, so it leaves the table until another choice is
// made.
void JobPage::restore_job()
{
    const JobSummary* job = selected();
    if (!job || !job->is_deleted) {
        return;
    }
    const QUuid id = job->id;
    // Kept for the closing message, as `refresh()` may replace the rows before the text is built.
    const QString job_no = job->job_no;
    if (!guarded(this, Failure::operation(kTitle), [&] { callables_.restore_job(id); })) {
        return;
    }
    refresh();
    dialogs().information(
        this, kTitle, QStringLiteral("%1 numaralı iş geri yüklendi.").arg(job_no));
}

} // namespace erp::presentation
