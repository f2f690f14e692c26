#pragma once

#include <QString>
#include <QUuid>
#include <functional>
#include <map>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace erp::presentation {

class BarChartWidget;
class DonutChartWidget;
template <typename Record> class RecordList;

// The card keys every layout registers (and one that a layout may add).
namespace dashboard_keys {
inline const QString kCash = QStringLiteral("cash");
inline const QString kBank = QStringLiteral("bank");
inline const QString kReceivable = QStringLiteral("receivable");
inline const QString kPayable = QStringLiteral("payable");
inline const QString kActiveJobs = QStringLiteral("active_jobs");
inline const QString kDeliveredJobs = QStringLiteral("delivered_jobs");
inline const QString kTotalJobs = QStringLiteral("total_jobs");
inline const QString kCollectionJobs = QStringLiteral("collection_jobs");
// Only the corporate layout shows this month's job collections.
inline const QString kMonthCollections = QStringLiteral("month_collections");
} // namespace dashboard_keys

// One line of the latest jobs, its status codes already replaced by their labels.
struct RecentActivityRow {
    QString text;
};

// One open reminder as the panel shows it: its texts made when the reminders were read.
struct ReminderRow {
    QUuid id;
    QString due;
    QString state;
    QString type;
    QString title;
    QString party;
};

// What the dashboard fills and reads, whichever layout placed it.
struct DashboardWidgets {
    std::map<QString, QLabel*> values; // card key -> value label
    std::map<QString, QFrame*> cards; // card key -> the card's frame
    QFrame* wallet = nullptr; // the corporate quick balance
    QLabel* wallet_value = nullptr;
    BarChartWidget* finance_chart = nullptr;
    DonutChartWidget* status_chart = nullptr;
    RecordList<RecentActivityRow>* recent = nullptr;
    RecordList<ReminderRow>* reminders = nullptr;
    QLabel* reminders_footer = nullptr;
    QPushButton* complete_button = nullptr;
    QPushButton* new_button = nullptr;
    QLineEdit* search = nullptr;
    // The header's "Bildirimler": the number of listed reminders due today or earlier in its
    // property `due`, drawn on the bell; a click brings the reminders into view.
    QToolButton* notifications = nullptr;
};

// A value card's four texts.
struct CardText {
    QString key;
    QString title;
    QString caption;
    QString icon;
};

// What the header and the reminders panel do when used.
struct DashboardHandlers {
    std::function<void()> refresh;
    std::function<void()> search;
    std::function<void()> complete;
    std::function<void()> add;
    std::function<void()> selection_changed;
};

// The building blocks the four layouts share; each block registers what it holds in
// `widgets`.
class DashboardBlocks {
public:
    DashboardBlocks(DashboardWidgets& widgets, DashboardHandlers handlers, bool can_write);

    // "Genel Bakış", the search, the notification button, the period badge and "↻ Yenile".
    QFrame* header(int year);
    // Icon and title over the value ("—" until the first refresh) and the caption.
    QFrame* value_card(const QString& object_name, const CardText& text);
    // A frame with the object name and its vertical layout.
    QFrame* panel(const QString& object_name, QVBoxLayout** layout);
    // A section title (`sectionTitle`).
    static QLabel* section_title(const QString& text);
    static QLabel* label(const QString& text, const QString& object_name = {});
    // The bar chart and the donut with their heights.
    BarChartWidget* bar_chart(int minimum_height, int maximum_height);
    DonutChartWidget* donut(int minimum_height, int maximum_height);
    // The recent jobs and the reminders side by side; the panel named first is the left one.
    QSplitter* tables_pair(bool reminders_first, int minimum_height, int maximum_height);
    // Registers a card the layout built itself.
    void add_card(const QString& key, QFrame* frame, QLabel* value);
    DashboardWidgets& widgets() { return widgets_; }

private:
    QFrame* recent_panel();
    QFrame* reminders_panel();

    DashboardWidgets& widgets_;
    DashboardHandlers handlers_;
    bool can_write_;
};

// The four layouts under the header, added to the content's layout.
void build_corporate_layout(DashboardBlocks& blocks, QVBoxLayout* page);
void build_modern_layout(DashboardBlocks& blocks, QVBoxLayout* page);
void build_fintech_layout(DashboardBlocks& blocks, QVBoxLayout* page);
void build_minimal_layout(DashboardBlocks& blocks, QVBoxLayout* page);

} // namespace erp::presentation
