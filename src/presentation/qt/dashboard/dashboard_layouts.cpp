// The four layouts of the dashboard: what stands where, under which title, caption and icon.
// Every panel is named after the figures it shows.
#include "presentation/qt/dashboard/dashboard_blocks.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDate>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <utility>
#include <vector>

namespace erp::presentation {

using namespace dashboard_keys;

namespace {

// What the bar chart and the donut draw, whichever layout holds them.
const QString kBalanceTitle = QStringLiteral("Bakiye İstatistiği");
// The corporate, fintech and minimal layouts use this title; the modern one passes its own, "Proje
// Analizi".
const QString kJobStatesTitle = QStringLiteral("İş Durumları");

// The row is created without a parent. The caller must add it to another layout, which then owns
// it and gives its widgets their parent.
QHBoxLayout* row_layout(int spacing = 8)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    return row;
}

// Value cards in a grid, `columns` per row, filled row by row.
QGridLayout* card_grid(DashboardBlocks& blocks, const QString& object_name,
    const std::vector<CardText>& cards, int columns, int spacing = 8)
{
    // Building the cards also registers their values, so a key listed here must not appear in
    // another card of the same page. `columns` must be above zero because it is used as a divisor.
    auto* grid = new QGridLayout;
    grid->setSpacing(spacing);
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        // The quotient is the row and the remainder the column: with 4 columns, index 5 lands in
        // row 1, column 1.
        grid->addWidget(blocks.value_card(object_name, cards[static_cast<std::size_t>(index)]),
            index / columns, index % columns);
    }
    // Equal stretch keeps the columns equally eager to grow, whatever the length of their texts.
    // It covers columns that a short card list leaves empty as well.
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
    return grid;
}

// A title over a caption (`metricSubtitle`).
QVBoxLayout* title_over_caption(const QString& title, const QString& caption)
{
    // The title label gets no object name, so a style rule can reach it only by its type or
    // through the frame around it; the caption has its own name.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(DashboardBlocks::label(title));
    column->addWidget(DashboardBlocks::label(caption, QStringLiteral("metricSubtitle")));
    return column;
}

// A panel holding a section title over the donut.
QFrame* donut_panel(DashboardBlocks& blocks, const QString& object_name, const QString& title,
    int minimum_height, int maximum_height)
{
    // The donut goes through the blocks and is thereby registered as `status_chart`. A page should
    // hold one such panel, since a second would take over that pointer.
    QVBoxLayout* layout = nullptr;
    QFrame* frame = blocks.panel(object_name, &layout);
    layout->addWidget(DashboardBlocks::section_title(title));
    layout->addWidget(blocks.donut(minimum_height, maximum_height));
    // Takes up spare height, so the title and the donut stay together at the top when the panel is
    // taller than the donut's maximum.
    layout->addStretch(1);
    return frame;
}

// ---- Corporate ----

QFrame* corporate_operation_item(
    DashboardBlocks& blocks, const QString& key, const QString& title, const QString& caption)
{
    // A flat row instead of a value card: title and caption at the left, the number at the right.
    // It makes its own value label and therefore has to register itself.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("wowOperationItem"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    // The stretch gives the texts the spare width and pushes the value to the right edge.
    row->addLayout(title_over_caption(title, caption), 1);
    QLabel* value = DashboardBlocks::label(QStringLiteral("—"), QStringLiteral("activityValue"));
    row->addWidget(value);
    // After this the row is found under its key in the same maps as a value card, so code filling
    // the values need not know the difference.
    blocks.add_card(key, frame, value);
    return frame;
}

// The wallet is not kept in the card maps but in two fields of its own. The other layouts do not
// set them, so code that fills the balance must expect null there.
QFrame* corporate_wallet(DashboardWidgets& widgets)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("wowWallet"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->addWidget(DashboardBlocks::label(QStringLiteral("HIZLI BAKİYE")));
    widgets.wallet_value
        = DashboardBlocks::label(QStringLiteral("₺0,00"), QStringLiteral("walletValue"));
    layout->addWidget(widgets.wallet_value);
    layout->addWidget(DashboardBlocks::label(QStringLiteral("Kasa ve banka toplamı")));
    widgets.wallet = frame;
    return frame;
}

} // namespace

// Stacks the row of period cards over a body with two columns: charts and tables at the left,
// wallet and job figures at the right. Across both parts each of the nine card keys is registered
// once.
void build_corporate_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    auto* period = new QGridLayout;
    period->setSpacing(12);
    // Each entry pairs a card's texts with its tone. The position in the list is also the column
    // on screen, so reordering entries moves the cards.
    const std::vector<std::pair<CardText, QString>> period_cards {
        { { kMonthCollections, QStringLiteral("Dönem Geliri"), QStringLiteral("Bu ay iş tahsilatı"),
              QStringLiteral("●") },
            QStringLiteral("income") },
        { { kReceivable, QStringLiteral("Cari Alacak"), QStringLiteral("Tahsil edilecek"),
              QStringLiteral("↙") },
            QStringLiteral("income") },
        { { kPayable, QStringLiteral("Cari Borç"), QStringLiteral("Bekleyen ödemeler"),
              QStringLiteral("●") },
            QStringLiteral("expense") },
        { { kCash, QStringLiteral("Toplam Kasa"), QStringLiteral("Kullanılabilir nakit"),
              QStringLiteral("₺") },
            QStringLiteral("profit") },
        { { kBank, QStringLiteral("Toplam Banka"), QStringLiteral("Hesap bakiyesi"),
              QStringLiteral("B") },
            QStringLiteral("saving") },
    };
    for (int column = 0; column < static_cast<int>(period_cards.size()); ++column) {
        const auto& [text, tone] = period_cards[static_cast<std::size_t>(column)];
        QFrame* card = blocks.value_card(QStringLiteral("wowPeriodCard"), text);
        card->setMinimumHeight(78);
        // Style sheet rules can match a dynamic property, but they are evaluated when the widget
        // is polished. Setting it before the card is shown avoids having to polish it again.
        card->setProperty("tone", tone);
        period->addWidget(card, 0, column);
        period->setColumnStretch(column, 1);
    }
    page->addLayout(period);

    auto* body = row_layout(14);
    auto* main = new QVBoxLayout;
    main->setSpacing(10);
    auto* side = new QVBoxLayout;
    side->setSpacing(14);
    // The main column and the side column share the width 7 to 3.
    body->addLayout(main, 7);
    body->addLayout(side, 3);

    // The balances and the job states side by side, so the tables below stay in sight on a
    // low screen.
    QVBoxLayout* inner = nullptr;
    auto* charts = row_layout(14);
    // `inner` is overwritten by each call of panel, so a panel has to be filled before the next
    // one is made with the same variable.
    QFrame* balance = blocks.panel(QStringLiteral("wowPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(kBalanceTitle));
    inner->addWidget(blocks.bar_chart(178, 215));
    charts->addWidget(balance, 3);
    charts->addWidget(
        donut_panel(blocks, QStringLiteral("wowPanel"), kJobStatesTitle, 132, 165), 2);
    main->addLayout(charts);
    // Recent jobs at the left, reminders at the right. The heights are wishes only: tables_pair
    // raises them to what the panels need.
    main->addWidget(blocks.tables_pair(false, 150, 205), 1);

    DashboardWidgets& widgets = blocks.widgets();
    side->addWidget(corporate_wallet(widgets));
    // From here on `inner` belongs to the jobs panel; the balance panel was completed above.
    QFrame* jobs = blocks.panel(QStringLiteral("wowPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("İş ve Tahsilat")));
    inner->addWidget(corporate_operation_item(
        blocks, kActiveJobs, QStringLiteral("Aktif İş"), QStringLiteral("Devam ediyor")));
    inner->addWidget(corporate_operation_item(
        blocks, kDeliveredJobs, QStringLiteral("Teslim"), QStringLiteral("Tamamlandı")));
    inner->addWidget(corporate_operation_item(
        blocks, kTotalJobs, QStringLiteral("Toplam İş"), QStringLiteral("Tüm kayıtlar")));
    inner->addWidget(corporate_operation_item(
        blocks, kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Bakiye bekleyen")));
    side->addWidget(jobs);
    // Keeps the wallet and the jobs panel at the top when the main column is taller.
    side->addStretch(1);
    // The body gets the page's spare height, while the period cards keep theirs.
    page->addLayout(body, 1);
}

// ---- Modern ----

namespace {

// The current week, Monday first, today marked (`active`).
QFrame* modern_schedule(DashboardBlocks& blocks)
{
    // The week is worked out once, while the page is built; nothing in this function renews it
    // when the day changes.
    QVBoxLayout* inner = nullptr;
    QFrame* frame = blocks.panel(QStringLiteral("projectSchedulePanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Çalışma Takvimi")));
    auto* week = row_layout(3);
    // The order must stay Monday to Sunday, because the loop uses the same offset for the name and
    // for the date.
    static const std::array<QString, 7> weekdays { QStringLiteral("Pzt"), QStringLiteral("Sal"),
        QStringLiteral("Çar"), QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
        QStringLiteral("Paz") };
    // Converted to local time before the date is taken, so the marked day changes at local
    // midnight and not at midnight UTC.
    const QDate today = screen_now().toLocalTime().date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Wednesday gives 1 - 3 = -2 days, a
    // Sunday 1 - 7 = -6, and a Monday stays where it is.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (int offset = 0; offset < 7; ++offset) {
        // Calendar arithmetic carries over month ends, so a week may read 30, 31, 1.
        const QDate date = monday.addDays(offset);
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("projectDay"));
        // Holds true for one of the seven chips, as today always lies in the week counted from its
        // own Monday.
        chip->setProperty("active", date == today);
        auto* column = new QVBoxLayout(chip);
        column->setContentsMargins(3, 3, 3, 3);
        column->setSpacing(1);
        QLabel* name = DashboardBlocks::label(
            weekdays[static_cast<std::size_t>(offset)], QStringLiteral("metricSubtitle"));
        name->setAlignment(Qt::AlignCenter);
        QLabel* day = DashboardBlocks::label(
            QString::number(date.day()), QStringLiteral("projectDayNumber"));
        day->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        column->addWidget(day);
        // Equal stretch makes the seven days share the width evenly.
        week->addWidget(chip, 1);
    }
    inner->addLayout(week);
    inner->addStretch(1);
    return frame;
}

} // namespace

// Three rows: chart and job figures, money figures, then tables with the side column. The job grid
// and the money row together register eight card keys; `kMonthCollections` and the wallet are left
// out.
void build_modern_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    // The balances beside the four job figures, the money figures under them, and the tables
    // beside the week and the job states: the whole page in sight on a low screen.
    auto* overview = row_layout();
    QVBoxLayout* inner = nullptr;
    QFrame* earnings = blocks.panel(QStringLiteral("projectEarningsPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(kBalanceTitle));
    inner->addWidget(blocks.bar_chart(145, 178));
    overview->addWidget(earnings, 2);
    auto* projects = new QVBoxLayout;
    // Four cards in two columns make a square of two rows: total and active jobs above, delivered
    // and collection jobs below.
    projects->addLayout(card_grid(blocks, QStringLiteral("projectMetricCard"),
        { { kTotalJobs, QStringLiteral("Toplam Proje"), QStringLiteral("Tüm iş kartları"),
              QStringLiteral("▦") },
            { kActiveJobs, QStringLiteral("Aktif Proje"), QStringLiteral("Devam eden işler"),
                QStringLiteral("◆") },
            { kDeliveredJobs, QStringLiteral("Tamamlanan"), QStringLiteral("Teslim edilen"),
                QStringLiteral("✓") },
            { kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Açık bakiyeli"),
                QStringLiteral("₺") } },
        2));
    // The chart beside this grid can be taller; the stretch takes the difference so the cards are
    // not pulled apart.
    projects->addStretch(1);
    overview->addLayout(projects, 1);
    page->addLayout(overview);

    auto* money = row_layout();
    // The temporary list lives until the loop ends, so the references to its entries stay valid
    // throughout.
    for (const CardText& text : std::vector<CardText> {
             { kCash, QStringLiteral("Kasa"), QStringLiteral("Kullanılabilir nakit"),
                 QStringLiteral("₺") },
             { kBank, QStringLiteral("Banka"), QStringLiteral("Hesap bakiyesi"), QStringLiteral("B") },
             { kReceivable, QStringLiteral("Cari Alacak"), QStringLiteral("Tahsil edilecek"),
                 QStringLiteral("↙") },
             { kPayable, QStringLiteral("Borç"), QStringLiteral("Ödenecek"), QStringLiteral("↗") } }) {
        money->addWidget(blocks.value_card(QStringLiteral("projectMoneyCard"), text), 1);
    }
    page->addLayout(money);

    auto* lower = row_layout();
    // Here the reminders come first and stand at the left, unlike in the other three layouts. The
    // pair gets three quarters of the stretch, the week and the donut one.
    lower->addWidget(blocks.tables_pair(true, 150, 190), 3);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(modern_schedule(blocks));
    // This panel takes the height the calendar leaves over. The donut inside stays within 130 to
    // 160, and the rest becomes empty space below it.
    side->addWidget(donut_panel(blocks, QStringLiteral("projectAnalysisPanel"),
                        QStringLiteral("Proje Analizi"), 130, 160),
        1);
    lower->addLayout(side, 1);
    page->addLayout(lower, 1);
}

// ---- Fintech ----

void build_fintech_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    // Four cards in four columns fill a single row with the money figures.
    page->addLayout(card_grid(blocks, QStringLiteral("posSalesCard"),
        { { kReceivable, QStringLiteral("Cari Alacak"), QStringLiteral("Bekleyen cari hareket"),
              QStringLiteral("↗") },
            { kCash, QStringLiteral("Kasa"), QStringLiteral("Kasa toplamı"), QStringLiteral("₺") },
            { kBank, QStringLiteral("Kart / Banka"), QStringLiteral("Hesap bakiyesi"),
                QStringLiteral("B") },
            { kPayable, QStringLiteral("Cari Borç"), QStringLiteral("Ödenecek"),
                QStringLiteral("↘") } },
        4));

    auto* middle = row_layout();
    QVBoxLayout* inner = nullptr;
    QFrame* earning = blocks.panel(QStringLiteral("posEarningPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(kBalanceTitle));
    inner->addWidget(blocks.bar_chart(135, 165));
    middle->addWidget(earning, 2);

    // Built here but placed only in the lower row further down; until then the frame has no
    // parent. It must still be added there, or its registered cards would never be shown.
    QFrame* quick = blocks.panel(QStringLiteral("posQuickPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Operasyon")));
    // Two columns with a tighter spacing of 6, since this panel gets only a quarter of the lower
    // row's stretch.
    inner->addLayout(card_grid(blocks, QStringLiteral("posQuickCard"),
        { { kActiveJobs, QStringLiteral("Üretimde"), QStringLiteral("Aktif iş"),
              QStringLiteral("İŞ") },
            { kDeliveredJobs, QStringLiteral("Teslim"), QStringLiteral("Tamamlandı"),
                QStringLiteral("✓") },
            { kTotalJobs, QStringLiteral("Toplam İş"), QStringLiteral("Toplam kayıt"),
                QStringLiteral("▦") },
            { kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Bekleyen"),
                QStringLiteral("!") } },
        2, 6));
    inner->addStretch(1);
    // The job states beside the balances and the job figures beside the tables: the two
    // rows keep the same height, so the page stays in sight on a low screen.
    middle->addWidget(
        donut_panel(blocks, QStringLiteral("posInventoryPanel"), kJobStatesTitle, 135, 165), 1);
    page->addLayout(middle);

    auto* lower = row_layout();
    // The job figures and the tables share the width 1 to 3; adding the panel here also hands its
    // ownership to the page.
    lower->addWidget(quick, 1);
    lower->addWidget(blocks.tables_pair(false, 150, 190), 3);
    page->addLayout(lower, 1);
}

// ---- Minimal ----

void build_minimal_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    // The job figures over the money figures in one board beside the balances, the tables
    // beside the job states: two rows, the whole page in sight on a low screen.
    auto* top = row_layout();
    // Serves the metric board first and the balance panel after it, so the statements filling one
    // must stay ahead of the call that makes the other.
    QVBoxLayout* inner = nullptr;
    QFrame* board = blocks.panel(QStringLiteral("crmMetricBoard"), &inner);
    // Eight cards in four columns: indexes 0 to 3 put the job figures in the first row, 4 to 7 the
    // money figures in the second. Adding or removing a card shifts the later ones across that
    // border.
    inner->addLayout(card_grid(blocks, QStringLiteral("crmContactCard"),
        { { kActiveJobs, QStringLiteral("Aktif İş"), QStringLiteral("Devam eden"),
              QStringLiteral("●") },
            { kDeliveredJobs, QStringLiteral("Teslim"), QStringLiteral("Tamamlanan"),
                QStringLiteral("✓") },
            { kTotalJobs, QStringLiteral("Toplam İş"), QStringLiteral("Tüm kayıtlar"),
                QStringLiteral("▦") },
            { kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Bakiye bekleyen"),
                QStringLiteral("!") },
            { kReceivable, QStringLiteral("Cari Alacak"), QStringLiteral("Müşteri bakiye"),
                QStringLiteral("↙") },
            { kPayable, QStringLiteral("Cari Borç"), QStringLiteral("Ödenecek"),
                QStringLiteral("↗") },
            { kCash, QStringLiteral("Kasa"), QStringLiteral("Kullanılabilir"), QStringLiteral("₺") },
            { kBank, QStringLiteral("Banka"), QStringLiteral("Hesap bakiyesi"),
                QStringLiteral("B") } },
        4));
    // The board gets twice the stretch of the chart, because it has four cards side by side.
    top->addWidget(board, 2);
    QFrame* growth = blocks.panel(QStringLiteral("crmGrowthPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(kBalanceTitle));
    inner->addWidget(DashboardBlocks::label(
        QStringLiteral("Kasa, banka ve cari bakiyeler"), QStringLiteral("metricSubtitle")));
    inner->addWidget(blocks.bar_chart(140, 172));
    top->addWidget(growth, 1);
    page->addLayout(top);

    auto* lower = row_layout();
    // Three parts of the stretch for the tables and one for the job states, in the row that
    // receives the page's spare height.
    lower->addWidget(blocks.tables_pair(false, 155, 195), 3);
    lower->addWidget(donut_panel(blocks, QStringLiteral("crmStatusPanel"), kJobStatesTitle, 135, 165),
        1);
    page->addLayout(lower, 1);
}

} // namespace erp::presentation
