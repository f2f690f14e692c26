#pragma once

#include "application/jobs/job_records.h"

#include <QScrollArea>
#include <QUuid>
#include <functional>
#include <vector>

class QHBoxLayout;

namespace erp::presentation {

// The board view of the job page: four lanes ("Talep / Teklif", "Planlandı", "Üretimde",
// "Teslim") side by side, each with its count and one card per job of its statuses, in list
// order, the first kCardsPerLane of them. Cancelled jobs belong to no lane. A card's "Detay" calls
// `open` with the job's id.
class JobBoard : public QScrollArea {
    Q_OBJECT

public:
    explicit JobBoard(std::function<void(const QUuid&)> open, QWidget* parent = nullptr);

    // A lane shows at most this many cards (its count says how many it holds): a board is read
    // at a glance, and thousands of cards would take seconds to build at every keystroke.
    static constexpr std::size_t kCardsPerLane = 50;

    // Removes every lane and builds the four anew for `jobs`.
    void show_jobs(const std::vector<const application::jobs::JobSummary*>& jobs);

    // The lane of a status, or -1 for none (cancelled, unknown).
    static int lane_of(const QString& status);

private:
    QWidget* job_card(const application::jobs::JobSummary& job, QWidget* parent) const;

    std::function<void(const QUuid&)> open_;
    QWidget* content_ = nullptr;
    QHBoxLayout* lanes_ = nullptr;
};

} // namespace erp::presentation
