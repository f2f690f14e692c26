/*
 * Redraws the whole board at each show_jobs call: the old columns go, the jobs are dealt into
 * lanes by status, and each lane becomes a column with a heading, a count and its cards. One
 * constant table drives both the sorting in lane_of and the drawing, so the two cannot disagree.
 * The board keeps no jobs: the pointers it is given are read only during the call, and a card
 * holds on to nothing but its job's id, which its button passes to open_.
 */
#include "presentation/qt/jobs/job_board.h"

#include "presentation/qt/jobs/job_vocabulary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace erp::presentation {

using application::jobs::JobSummary;

namespace {

// The array has room for the longest lane. Shorter lanes are padded with nullptr, which must be
// skipped before a comparison.
struct Lane {
    const char* title;
    std::array<const char*, 4> statuses; // nullptr after the last
};

// The position in this table is both the lane number and the place from left to right. A status
// listed nowhere here keeps its jobs off the board and out of the counts.
constexpr std::array<Lane, 4> kLanes { {
    { "Talep / Teklif", { "new_request", "pricing", "quote_sent", "awaiting_approval" } },
    { "Planlandı", { "approved", nullptr, nullptr, nullptr } },
    { "Üretimde", { "in_progress", "customer_review", "revision", "production" } },
    { "Teslim", { "ready", "delivered", "completed", nullptr } },
} };

// Plain text matters because titles and customer names pass through here: by default a QLabel
// would render text that looks like markup instead of showing it as typed.
QLabel* board_label(const QString& text, const char* object_name, bool wrap, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(wrap);
    return label;
}

} // namespace

// Compares exactly, case included, and the first match wins: "revision" stands in the third lane
// and gives 2, "ready" gives 3.
int JobBoard::lane_of(const QString& status)
{
    for (std::size_t lane = 0; lane < kLanes.size(); ++lane) {
        for (const char* code : kLanes[lane].statuses) {
            if (code && status == QLatin1String(code)) {
                return static_cast<int>(lane);
            }
        }
    }
    return -1;
}

JobBoard::JobBoard(std::function<void(const QUuid&)> open, QWidget* parent)
    : QScrollArea(parent)
    , open_(std::move(open))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("kanbanBoard"));
    lanes_ = new QHBoxLayout(content_);
    lanes_->setContentsMargins(0, 0, 0, 0);
    lanes_->setSpacing(12);
    setWidget(content_);
}

void JobBoard::show_jobs(const std::vector<const JobSummary*>& jobs)
{
    // No repaint until the new columns are in place, so the half-built board is not drawn.
    content_->setUpdatesEnabled(false);
    // takeAt answers nullptr once the layout is empty, which ends the loop. The stretch at the end
    // is an item without a widget, so for it only the item is deleted.
    while (QLayoutItem* item = lanes_->takeAt(0)) {
        if (QWidget* lane = item->widget()) {
            // Later, not now: a card's own "Detay" may be what rebuilds the board.
            lane->hide();
            lane->setParent(nullptr);
            lane->deleteLater();
        }
        delete item;
    }

    // Jobs keep the order they came in, within their lane.
    std::array<std::vector<const JobSummary*>, kLanes.size()> by_lane;
    for (const JobSummary* job : jobs) {
        if (const int lane = lane_of(job->status); lane >= 0) {
            by_lane[static_cast<std::size_t>(lane)].push_back(job);
        }
    }
    for (std::size_t lane = 0; lane < kLanes.size(); ++lane) {
        auto* column = new QFrame(content_);
        column->setObjectName(QStringLiteral("kanbanColumn"));
        column->setMinimumWidth(236);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(9);
        auto* heading = new QHBoxLayout;
        heading->addWidget(
            board_label(QString::fromUtf8(kLanes[lane].title), "kanbanHeading", false, column));
        heading->addStretch(1);
        heading->addWidget(
            board_label(QString::number(by_lane[lane].size()), "kanbanCount", false, column));
        layout->addLayout(heading);
        if (by_lane[lane].empty()) {
            layout->addWidget(
                board_label(QStringLiteral("Bu aşamada iş yok"), "kanbanEmpty", true, column));
        }
        // With 63 jobs in a lane the heading says 63, 50 cards are built and the line below them
        // says that 13 more exist.
        const std::size_t shown = std::min(by_lane[lane].size(), kCardsPerLane);
        for (std::size_t index = 0; index < shown; ++index) {
            layout->addWidget(job_card(*by_lane[lane][index], column));
        }
        if (shown < by_lane[lane].size()) {
            layout->addWidget(board_label(
                QStringLiteral("%1 iş daha var; aramayla veya durum filtresiyle daraltın.")
                    .arg(by_lane[lane].size() - shown),
                "kanbanEmpty", true, column));
        }
        // Takes the height left over, so that a lane with few cards keeps them at the top.
        layout->addStretch(1);
        lanes_->addWidget(column, 1);
    }
    lanes_->addStretch();
    content_->setUpdatesEnabled(true);
}

QWidget* JobBoard::job_card(const JobSummary& job, QWidget* parent) const
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("kanbanCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(11, 10, 11, 10);
    layout->setSpacing(5);
    layout->addWidget(board_label(job.title, "kanbanCardTitle", true, card));
    layout->addWidget(board_label(
        job.party_code + QStringLiteral(" · ") + job.party_name, "kanbanCardMeta", true, card));
    layout->addWidget(board_label(job_status_label(job.status), "kanbanStatus", false, card));
    layout->addWidget(board_label(job.due_date
            ? QStringLiteral("Teslim: ") + job.due_date->toString(QStringLiteral("dd.MM.yyyy"))
            : QStringLiteral("Teslim tarihi yok"),
        "kanbanCardMeta", false, card));
    auto* detail = new QPushButton(QStringLiteral("Detay"), card);
    detail->setObjectName(QStringLiteral("kanbanDetail"));
    detail->setCursor(Qt::PointingHandCursor);
    // Copied, because the button may be clicked long after the job record behind the reference is
    // gone.
    const QUuid id = job.id;
    connect(detail, &QPushButton::clicked, this, [this, id] { open_(id); });
    layout->addWidget(detail);
    return card;
}

} // namespace erp::presentation
