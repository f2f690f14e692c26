#pragma once

#include "application/jobs/job_records.h"
#include "presentation/qt/jobs/job_callables.h"

#include <QString>
#include <QUuid>
#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QAction;
class QStackedWidget;
class QTimer;

namespace erp::presentation {

class BackgroundRead;

class FlowLayout;
class JobBoard;
template <typename Record> class PageActions;
template <typename Record> class RecordList;
template <typename Record> struct KeyedRecords;

// The page "İş Takibi": every job card of the company in a table or on a board of four lanes,
// five figures above, and from there new cards, edits, status changes, collections and their
// correction, the hiding of a wrong card and its restoring, and a card's detail and history.
// It keeps only the list it last read; every rule is the callables'. Without the finance right
// it shows no money: no amount columns, no collection figures, no collection actions.
class JobPage : public QWidget {
    Q_OBJECT

public:
    using Callables = JobPageCallables;
    using JobSummary = application::jobs::JobSummary;

    explicit JobPage(Callables callables, bool show_financials = true, QWidget* parent = nullptr);

    // Reads the list and the figures again and redraws the table and the board.
    void refresh();

private:
    void show_jobs(
        KeyedRecords<JobSummary> jobs, const application::jobs::JobOverview& overview);
    void add_actions(FlowLayout* row);
    QHBoxLayout* figure_cards();
    void filters_changed();
    void toggle_view();
    void open_from_board(const QUuid& id);
    const JobSummary* selected() const;

    void new_job();
    void edit_job();
    void show_details();
    void change_status();
    void record_settlement();
    void correct_settlement();
    void delete_job();
    void restore_job();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    bool show_financials_ = true;
    bool board_stale_ = true;

    RecordList<JobSummary>* list_ = nullptr;
    PageActions<JobSummary>* actions_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* status_filter_ = nullptr;
    QStackedWidget* views_ = nullptr;
    JobBoard* board_ = nullptr;
    QTimer* board_delay_ = nullptr;
    QAction* view_button_ = nullptr;
    QLabel* active_count_ = nullptr;
    QLabel* due_soon_count_ = nullptr;
    QLabel* overdue_count_ = nullptr;
    QLabel* collection_waiting_count_ = nullptr;
    QLabel* total_receivable_ = nullptr;
};

} // namespace erp::presentation
