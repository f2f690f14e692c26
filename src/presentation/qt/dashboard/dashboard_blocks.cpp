#include "presentation/qt/dashboard/dashboard_blocks.h"

#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

constexpr int kTableMinimumHeight = 180;

void call(const std::function<void()>& handler)
{
    if (handler) {
        handler();
    }
}

} // namespace

DashboardBlocks::DashboardBlocks(
    DashboardWidgets& widgets, DashboardHandlers handlers, bool can_write)
    : widgets_(widgets)
    , handlers_(std::move(handlers))
    , can_write_(can_write)
{
}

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
    QObject::connect(widgets_.search, &QLineEdit::returnPressed, frame,
        [handler = handlers_.search] { call(handler); });
    row->addWidget(widgets_.search, 1);

    auto* bell = new QPushButton(QStringLiteral("◌"), frame);
    bell->setObjectName(QStringLiteral("headerIconButton"));
    bell->setToolTip(QStringLiteral("Bildirimler"));
    bell->setFixedSize(38, 38);
    row->addWidget(bell);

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

void DashboardBlocks::add_card(const QString& key, QFrame* frame, QLabel* value)
{
    widgets_.cards[key] = frame;
    widgets_.values[key] = value;
}

QFrame* DashboardBlocks::panel(const QString& object_name, QVBoxLayout** layout)
{
    auto* frame = new QFrame;
    frame->setObjectName(object_name);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(8);
    *layout = inner;
    return frame;
}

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
    const int ring = static_cast<int>(DonutChartWidget::ring_rect(maximum_height).width());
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
    widgets_.reminders->on_selection(
        [handler = handlers_.selection_changed](const ReminderRow*) { call(handler); });
    QTableView* table = widgets_.reminders->table();
    table->setMinimumHeight(kTableMinimumHeight);
    layout->addWidget(table, 1);
    widgets_.reminders_footer
        = label(QStringLiteral("Açık hatırlatma yok"), QStringLiteral("metricSubtitle"));
    layout->addWidget(widgets_.reminders_footer);
    return frame;
}

QSplitter* DashboardBlocks::tables_pair(bool reminders_first, int minimum_height, int maximum_height)
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("activitySplitter"));
    splitter->setChildrenCollapsible(false);
    QFrame* recent = recent_panel();
    QFrame* reminders = reminders_panel();
    if (reminders_first) {
        splitter->addWidget(reminders);
        splitter->addWidget(recent);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
    } else {
        splitter->addWidget(recent);
        splitter->addWidget(reminders);
        splitter->setStretchFactor(0, 2);
        splitter->setStretchFactor(1, 3);
    }
    splitter->setSizes({ 700, 500 });
    // The panels' headings, tables and footer are never squeezed under their own minimum.
    splitter->ensurePolished();
    const int needed = splitter->minimumSizeHint().height();
    splitter->setMinimumHeight(std::max(minimum_height, needed));
    splitter->setMaximumHeight(std::max(maximum_height, needed));
    return splitter;
}

} // namespace erp::presentation
