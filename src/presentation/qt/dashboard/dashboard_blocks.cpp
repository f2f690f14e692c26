/*
 * Builds the parts that the dashboard's layouts share: header, value cards, panels, charts and the
 * two tables. A layout calls the blocks and places what they return, while pointers to the live
 * widgets are left in the DashboardWidgets struct for whoever fills them later. The header has to
 * come before the tables, because the reminders panel ties the bell to its rows only if the bell
 * already exists. Handlers are copied into the connections, which therefore do not depend on the
 * DashboardBlocks object staying alive.
 */
#include "presentation/qt/dashboard/dashboard_blocks.h"

#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

// Applies to both tables and so sets the lower limit of the height that tables_pair works out.
constexpr int kTableMinimumHeight = 180;
// The reminders panel writes this dynamic property and BellButton::paintEvent reads it; both must
// use the same name.
constexpr const char* kDueProperty = "due";

// Handlers are optional. Calling an empty std::function would throw std::bad_function_call, so an
// unset one is skipped.
void call(const std::function<void()>& handler)
{
    if (handler) {
        handler();
    }
}

// A bell in the button's text colour and, while the property `due` is above zero, that number
// on a red badge at its upper right; no glyph of a font, so it looks the same on every desktop.
class BellButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event); // the frame alone: the button has no text
        // Before the first count the property is unset, and an invalid QVariant converts to 0,
        // which means no badge.
        const int due = property(kDueProperty).toInt();
        const QString count = due > 0 ? QString::number(due) : QString();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        // All points of the bell are offsets from this centre, so it follows the button's size. At
        // 38 by 38 the centre is (19, 19), moved down to (19, 20) to leave room for the knob on
        // top.
        const QPointF c = QRectF(rect()).center() + QPointF(0, 1);
        // The outline runs from the lower left rim up the side, over the dome in two mirrored
        // curves and down to the right rim; closing it draws the flat base.
        QPainterPath bell;
        bell.moveTo(c + QPointF(-7.5, 5));
        bell.lineTo(c + QPointF(-5.5, 2.5));
        bell.lineTo(c + QPointF(-5.5, -2));
        bell.cubicTo(c + QPointF(-5.5, -6.5), c + QPointF(-3, -8.5), c + QPointF(0, -8.5));
        bell.cubicTo(c + QPointF(3, -8.5), c + QPointF(5.5, -6.5), c + QPointF(5.5, -2));
        bell.lineTo(c + QPointF(5.5, 2.5));
        bell.lineTo(c + QPointF(7.5, 5));
        bell.closeSubpath();
        painter.drawPath(bell);
        // The clapper spans 5.3 to 9.7 below the centre, just under the base at 5. The knob
        // reaches down to -8.1 and so overlaps the dome's top at -8.5.
        painter.drawEllipse(c + QPointF(0, 7.5), 2.2, 2.2);
        painter.drawEllipse(c + QPointF(0, -9.5), 1.4, 1.4);
        if (count.isEmpty()) {
            return;
        }
        QFont font = painter.font();
        font.setPointSizeF(7);
        font.setBold(true);
        painter.setFont(font);
        // At least 15 wide, which with the height of 15 gives a circle; wider numbers stretch it
        // into a pill. A text 6 wide gives 13, raised to 15; one 12 wide gives 19.
        const qreal diameter
            = std::max<qreal>(15, QFontMetricsF(font).horizontalAdvance(count) + 7);
        // Anchored at the right edge, so a longer number grows to the left. In a button 38 wide
        // the smallest badge covers x from 22 to 37.
        const QRectF badge(width() - diameter - 1, 1, diameter, 15);
        painter.setBrush(QColor(0xDC2626));
        painter.drawRoundedRect(badge, 7.5, 7.5);
        // The pen was off for the filled shapes; text is drawn with the pen, so it has to be set
        // again here.
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, count);
    }
};

} // namespace

// Keeps a reference to `widgets`, which must outlive this object. `can_write` only decides whether
// the two reminder buttons are visible.
DashboardBlocks::DashboardBlocks(
    DashboardWidgets& widgets, DashboardHandlers handlers, bool can_write)
    : widgets_(widgets)
    , handlers_(std::move(handlers))
    , can_write_(can_write)
{
}

// Plain text is forced so that a text containing markup characters is shown literally instead of
// being detected as rich text. The label has no parent until a layout takes it.
QLabel* DashboardBlocks::label(const QString& text, const QString& object_name)
{
    auto* result = new QLabel(text);
    result->setTextFormat(Qt::PlainText);
    if (!object_name.isEmpty()) {
        result->setObjectName(object_name);
    }
    return result;
}

QLabel* DashboardBlocks::section_title(const QString& text)
{
    return label(text, QStringLiteral("sectionTitle"));
}

// Sets `search` and `notifications`. Call it before tables_pair, or the bell gets neither a count
// nor a click action.
QFrame* DashboardBlocks::header(int year)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("dashboardHeader"));
    frame->setMaximumHeight(58);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(label(QStringLiteral("Genel Bakış"), QStringLiteral("dashboardTitle")));
    row->addStretch(1);

    widgets_.search = new QLineEdit(frame);
    widgets_.search->setObjectName(QStringLiteral("dashboardSearch"));
    widgets_.search->setPlaceholderText(QStringLiteral("Hızlı ara: müşteri, iş veya belge..."));
    widgets_.search->setClearButtonEnabled(true);
    widgets_.search->setMaximumWidth(280);
    // The handler is captured by copy instead of through `this`, and `frame` as context ends the
    // connection when the header is destroyed.
    QObject::connect(widgets_.search, &QLineEdit::returnPressed, frame,
        [handler = handlers_.search] { call(handler); });
    row->addWidget(widgets_.search, 1);

    // A tool button: it only shows what the page holds, so read-only mode leaves it usable.
    auto* bell = new BellButton(frame);
    bell->setObjectName(QStringLiteral("headerIconButton"));
    bell->setToolTip(QStringLiteral("Bildirimler"));
    bell->setAccessibleName(QStringLiteral("Bildirimler"));
    bell->setCursor(Qt::PointingHandCursor);
    bell->setFixedSize(38, 38);
    widgets_.notifications = bell;
    row->addWidget(bell);

    // The line break puts the year above its caption within one label; plain text format keeps it.
    auto* badge = label(QString::number(year) + QStringLiteral("\nAktif dönem"),
        QStringLiteral("periodBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(78, 38);
    row->addWidget(badge);

    row->addWidget(primary_button(
        QStringLiteral("↻ Yenile"), [handler = handlers_.refresh] { call(handler); }, frame));
    return frame;
}

QFrame* DashboardBlocks::value_card(const QString& object_name, const CardText& text)
{
    auto* frame = new QFrame;
    frame->setObjectName(object_name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(13, 10, 13, 10);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* icon = label(text.icon, QStringLiteral("metricIcon"));
    icon->setFixedSize(30, 30);
    icon->setAlignment(Qt::AlignCenter);
    top->addWidget(icon);
    top->addWidget(label(text.title, QStringLiteral("metricTitle")), 1);
    layout->addLayout(top);
    QLabel* value = label(QStringLiteral("—"), QStringLiteral("metricValue"));
    layout->addWidget(value);
    layout->addWidget(label(text.caption, QStringLiteral("metricSubtitle")));
    add_card(text.key, frame, value);
    return frame;
}

// The maps hold one entry per key. Registering a key twice replaces the pointers, and the earlier
// card would stay on screen without being reachable through the maps.
void DashboardBlocks::add_card(const QString& key, QFrame* frame, QLabel* value)
{
    widgets_.cards[key] = frame;
    widgets_.values[key] = value;
}

// Hands back two things: the frame to place, and through `layout` the box to fill. `layout` must
// not be null, and the box belongs to the frame.
QFrame* DashboardBlocks::panel(const QString& object_name, QVBoxLayout** layout)
{
    auto* frame = new QFrame;
    frame->setObjectName(object_name);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 8, 14, 8);
    inner->setSpacing(8);
    *layout = inner;
    return frame;
}

// There is one slot for the chart, so a page should call this once; a second call would redirect
// `finance_chart` to the newer widget.
BarChartWidget* DashboardBlocks::bar_chart(int minimum_height, int maximum_height)
{
    widgets_.finance_chart = new BarChartWidget;
    widgets_.finance_chart->setMinimumHeight(minimum_height);
    widgets_.finance_chart->setMaximumHeight(maximum_height);
    return widgets_.finance_chart;
}

DonutChartWidget* DashboardBlocks::donut(int minimum_height, int maximum_height)
{
    widgets_.status_chart = new DonutChartWidget;
    widgets_.status_chart->setMinimumHeight(minimum_height);
    widgets_.status_chart->setMaximumHeight(maximum_height);
    // Room beside the ring for the longest legend line, as the chart draws it.
    const QFontMetrics legend(QFont(QStringLiteral("Segoe UI"), 9));
    // The ring is measured at the maximum height, so the width reserved below does not depend on
    // the height the chart gets at first.
    const int ring = static_cast<int>(DonutChartWidget::ring_rect(maximum_height).width());
    // The sample line stands for the longest label with a five-digit count. With a ring of 120 and
    // a text of 130 the minimum would be 120 + 60 + 130 + 12 = 322.
    widgets_.status_chart->setMinimumWidth(
        ring + 60 + legend.horizontalAdvance(QStringLiteral("Tahsilat bekleyen: 00000")) + 12);
    return widgets_.status_chart;
}

QFrame* DashboardBlocks::recent_panel()
{
    QVBoxLayout* layout = nullptr;
    QFrame* frame = panel(QStringLiteral("dashboardTablePanel"), &layout);
    layout->addWidget(section_title(QStringLiteral("Son İşlemler")));
    widgets_.recent = new RecordList<RecentActivityRow>(
        { { .header = QStringLiteral("İşlem"),
            .text = [](const RecentActivityRow& row) { return row.text; } } },
        0, frame);
    QTableView* table = widgets_.recent->table();
    // One column of long lines; its heading stays in sight at the left.
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setMinimumHeight(kTableMinimumHeight);
    layout->addWidget(table, 1);
    return frame;
}

QFrame* DashboardBlocks::reminders_panel()
{
    QVBoxLayout* layout = nullptr;
    QFrame* frame = panel(QStringLiteral("dashboardTablePanel"), &layout);
    auto* heading = new QHBoxLayout;
    heading->addWidget(section_title(QStringLiteral("Notlar ve Hatırlatmalar")));
    heading->addStretch(1);
    widgets_.complete_button = normal_button(QStringLiteral("Tamamlandı"),
        [handler = handlers_.complete] { call(handler); }, frame);
    widgets_.new_button = primary_button(
        QStringLiteral("+ Yeni"), [handler = handlers_.add] { call(handler); }, frame);
    // The buttons are created in read-only mode too and merely hidden, so `complete_button` and
    // `new_button` are set either way.
    widgets_.complete_button->setVisible(can_write_);
    widgets_.new_button->setVisible(can_write_);
    heading->addWidget(widgets_.complete_button);
    heading->addWidget(widgets_.new_button);
    layout->addLayout(heading);

    widgets_.reminders = new RecordList<ReminderRow>(
        { { .header = QStringLiteral("Zaman"), .text = [](const ReminderRow& r) { return r.due; } },
            { .header = QStringLiteral("Durum"),
                .text = [](const ReminderRow& r) { return r.state; } },
            { .header = QStringLiteral("Tür"),
                .text = [](const ReminderRow& r) { return r.type; } },
            { .header = QStringLiteral("Not / Başlık"),
                .text = [](const ReminderRow& r) { return r.title; } },
            { .header = QStringLiteral("Cari"),
                .text = [](const ReminderRow& r) { return r.party; } } },
        3, frame);
    // The selected row is not passed on, since the handler takes no argument; the receiver has to
    // find out the selection itself.
    widgets_.reminders->on_selection(
        [handler = handlers_.selection_changed](const ReminderRow*) { call(handler); });
    QTableView* table = widgets_.reminders->table();
    table->setMinimumHeight(kTableMinimumHeight);
    layout->addWidget(table, 1);
    widgets_.reminders_footer
        = label(QStringLiteral("Açık hatırlatma yok"), QStringLiteral("metricSubtitle"));
    layout->addWidget(widgets_.reminders_footer);
    if (QToolButton* bell = widgets_.notifications) {
        // The bell counts the listed reminders that are due: overdue or due today.
        QAbstractItemModel* model = table->model();
        // Counts by the displayed text of column 1, "Durum". Moving that column or rewording these
        // two states must be matched here, or the bell shows a wrong number. Rows reading
        // "Gecikmiş", "Bugün" and something else give 2.
        const auto recount = [bell, model] {
            int due = 0;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString state = model->index(row, 1).data().toString();
                if (state == QStringLiteral("Gecikmiş") || state == QStringLiteral("Bugün")) {
                    ++due;
                }
            }
            bell->setProperty(kDueProperty, due);
            // Changing a dynamic property does not repaint a widget, so the new number needs an
            // explicit update.
            bell->update();
        };
        // With the bell as context these connections end when it is destroyed, so `recount` does
        // not run on a deleted button.
        QObject::connect(model, &QAbstractItemModel::modelReset, bell, recount);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, bell, recount);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, bell, recount);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, bell, recount);
        QObject::connect(bell, &QToolButton::clicked, table, [frame, table] {
            // The scroll area is looked up on each click because the frame has no parent yet while
            // it is being built. If none is found, only the focus moves.
            for (QWidget* up = frame->parentWidget(); up; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    area->ensureWidgetVisible(frame);
                    break;
                }
            }
            table->setFocus(Qt::OtherFocusReason);
        });
    }
    return frame;
}

QSplitter* DashboardBlocks::tables_pair(bool reminders_first, int minimum_height, int maximum_height)
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("activitySplitter"));
    // Dragging the handle cannot shrink a panel to nothing.
    splitter->setChildrenCollapsible(false);
    QFrame* recent = recent_panel();
    QFrame* reminders = reminders_panel();
    if (reminders_first) {
        splitter->addWidget(reminders);
        splitter->addWidget(recent);
        // Stretch factors go by position, not by panel: the reminders get 3 and the recent jobs 2
        // in both orders.
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
    } else {
        splitter->addWidget(recent);
        splitter->addWidget(reminders);
        splitter->setStretchFactor(0, 2);
        splitter->setStretchFactor(1, 3);
    }
    // The panes start in the ratio of their stretch, so the reminders' five columns have room.
    splitter->setSizes(reminders_first ? QList<int> { 600, 400 } : QList<int> { 400, 600 });
    // The panels' headings, tables and footer are never squeezed under their own minimum.
    splitter->ensurePolished();
    // The recent panel alone needs 180 for the table, 16 for margins and 8 for spacing, 204 plus
    // its title. Requested limits such as 150 and 190 are therefore both raised to `needed`, which
    // fixes the height.
    const int needed = splitter->minimumSizeHint().height();
    splitter->setMinimumHeight(std::max(minimum_height, needed));
    // Raised together with the minimum, so the maximum cannot end up below it.
    splitter->setMaximumHeight(std::max(maximum_height, needed));
    return splitter;
}

} // namespace erp::presentation
