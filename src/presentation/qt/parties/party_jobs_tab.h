#pragma once

#include "presentation/qt/parties/party_callables.h"

#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;

// The payment state of a job in words: "İptal", "Ödendi", "Teslim edildi · Ödeme bekliyor",
// "Kısmi ödeme" or "Ödeme bekliyor".
QString job_payment_status(const application::jobs::JobSummary& job);

// "İşler ve Ödemeler" of the account card (local mode): the customer's jobs with what each is
// worth, what was collected or offset and what is left, four totals, and from there a job's
// detail and a collection on it. After a collection it tells its host, so the card re-reads
// the account's balance and statement.
class PartyJobsTab : public QWidget {
    Q_OBJECT

public:
    using JobSummary = application::jobs::JobSummary;

    struct Arguments {
        QUuid party_id;
        std::function<std::vector<JobSummary>()> list_jobs;
        // The party's live jobs, newest first (local mode); when set, read instead of list_jobs.
        std::function<std::vector<JobSummary>(const QUuid&)> list_party_jobs {};
        std::function<application::jobs::JobDetails(const QUuid&)> get_job;
        std::function<application::jobs::JobDetails(
            const application::jobs::RecordJobSettlementCommand&)>
            record_settlement;
        std::function<std::vector<application::cash::CashAccountSummary>()> list_cash_accounts;
        std::function<std::vector<application::bank::BankAccountSummary>()> list_bank_accounts;
        std::function<void()> on_finance_changed;
    };

    explicit PartyJobsTab(Arguments arguments, QWidget* parent = nullptr);

    // Reads the customer's jobs again (list_party_jobs once when given, else every job of
    // list_jobs, keeping the customer's live ones), selects the newest and recomputes the
    // totals.
    void refresh();

private:
    void show_jobs(std::vector<JobSummary> jobs);
    void selection_changed(const JobSummary* job);
    void show_job();
    void record_settlement();

    Arguments arguments_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<JobSummary>* list_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* sale_total_ = nullptr;
    QLabel* collected_total_ = nullptr;
    QLabel* remaining_total_ = nullptr;
    QPushButton* detail_ = nullptr;
    QPushButton* settle_ = nullptr;
};

} // namespace erp::presentation
