// The four layouts of the dashboard: what stands where, under which title, caption and icon.
// The fixed texts carry no data and are shown as they are.
#include "presentation/qt/dashboard/dashboard_blocks.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"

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
    auto* grid = new QGridLayout;
    grid->setSpacing(spacing);
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        grid->addWidget(blocks.value_card(object_name, cards[static_cast<std::size_t>(index)]),
            index / columns, index % columns);
    }
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
    return grid;
}

// A title over a caption (`metricSubtitle`).
QVBoxLayout* title_over_caption(const QString& title, const QString& caption)
{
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
    QVBoxLayout* layout = nullptr;
    QFrame* frame = blocks.panel(object_name, &layout);
    layout->addWidget(DashboardBlocks::section_title(title));
    layout->addWidget(blocks.donut(minimum_height, maximum_height));
    layout->addStretch(1);
    return frame;
}

// ---- Corporate ----

QFrame* corporate_operation_item(
    DashboardBlocks& blocks, const QString& key, const QString& title, const QString& caption)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("wowOperationItem"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    row->addLayout(title_over_caption(title, caption), 1);
    QLabel* value = DashboardBlocks::label(QStringLiteral("—"), QStringLiteral("activityValue"));
    row->addWidget(value);
    blocks.add_card(key, frame, value);
    return frame;
}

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

void build_corporate_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    auto* period = new QGridLayout;
    period->setSpacing(12);
    const std::vector<std::pair<CardText, QString>> period_cards {
        { { kReceivable, QStringLiteral("Dönem Geliri"), QStringLiteral("Bu dönem tahsilat"),
              QStringLiteral("●") },
            QStringLiteral("income") },
        { { kPayable, QStringLiteral("Dönem Gideri"), QStringLiteral("Bekleyen ödemeler"),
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
        card->setProperty("tone", tone);
        period->addWidget(card, 0, column);
        period->setColumnStretch(column, 1);
    }
    page->addLayout(period);

    auto* body = row_layout(14);
    auto* main = new QVBoxLayout;
    main->setSpacing(14);
    auto* side = new QVBoxLayout;
    side->setSpacing(14);
    body->addLayout(main, 7);
    body->addLayout(side, 3);

    QVBoxLayout* inner = nullptr;
    QFrame* balance = blocks.panel(QStringLiteral("wowPanel"), &inner);
    inner->addLayout(DashboardBlocks::title_row(QStringLiteral("Bakiye İstatistiği"),
        QStringLiteral("Bu Yıl  ▾"), QStringLiteral("softButton")));
    inner->addWidget(blocks.bar_chart(178, 215));
    main->addWidget(balance);

    auto* pair = row_layout(14);
    QFrame* categories = blocks.panel(QStringLiteral("wowPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Gelir Kategorileri")));
    const std::vector<std::pair<QString, QString>> income_rows {
        { QStringLiteral("Hizmet Gelirleri"), QStringLiteral("blue") },
        { QStringLiteral("Ürün Satışları"), QStringLiteral("orange") },
        { QStringLiteral("Diğer Gelirler"), QStringLiteral("purple") },
        { QStringLiteral("Tahsilatlar"), QStringLiteral("green") },
    };
    for (const auto& [text, tone] : income_rows) {
        QFrame* item
            = DashboardBlocks::fixed_row(QStringLiteral("wowListItem"), text, QStringLiteral("0%"));
        item->setProperty("tone", tone);
        inner->addWidget(item);
    }
    inner->addStretch(1);
    pair->addWidget(categories, 1);
    pair->addWidget(donut_panel(blocks, QStringLiteral("wowPanel"),
                        QStringLiteral("Gider İstatistiği"), 132, 165),
        1);
    main->addLayout(pair);
    main->addWidget(blocks.tables_pair(false, 150, 205), 1);

    DashboardWidgets& widgets = blocks.widgets();
    side->addWidget(corporate_wallet(widgets));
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
    QFrame* expenses = blocks.panel(QStringLiteral("wowPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Aylık Gider Dağılımı")));
    for (const QString& text : { QStringLiteral("Personel"), QStringLiteral("Tedarik"),
             QStringLiteral("Ofis"), QStringLiteral("Diğer") }) {
        inner->addWidget(DashboardBlocks::fixed_row({}, text, QStringLiteral("%0")));
    }
    side->addWidget(expenses);
    side->addStretch(1);
    page->addLayout(body, 1);
}

// ---- Modern ----

namespace {

QFrame* modern_schedule(DashboardBlocks& blocks)
{
    QVBoxLayout* inner = nullptr;
    QFrame* frame = blocks.panel(QStringLiteral("projectSchedulePanel"), &inner);
    inner->addLayout(DashboardBlocks::title_row(
        QStringLiteral("Çalışma Takvimi"), QStringLiteral("Bu hafta  ▾")));
    auto* week = row_layout(3);
    const std::vector<std::pair<QString, QString>> days {
        { QStringLiteral("Pzt"), QStringLiteral("21") },
        { QStringLiteral("Sal"), QStringLiteral("22") },
        { QStringLiteral("Çar"), QStringLiteral("23") },
        { QStringLiteral("Per"), QStringLiteral("24") },
        { QStringLiteral("Cum"), QStringLiteral("25") },
        { QStringLiteral("Cmt"), QStringLiteral("26") },
        { QStringLiteral("Paz"), QStringLiteral("27") },
    };
    for (const auto& [weekday, number] : days) {
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("projectDay"));
        chip->setProperty("active", weekday == QStringLiteral("Cum"));
        auto* column = new QVBoxLayout(chip);
        column->setContentsMargins(3, 3, 3, 3);
        column->setSpacing(1);
        QLabel* name = DashboardBlocks::label(weekday, QStringLiteral("metricSubtitle"));
        name->setAlignment(Qt::AlignCenter);
        QLabel* day = DashboardBlocks::label(number);
        day->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        column->addWidget(day);
        week->addWidget(chip, 1);
    }
    inner->addLayout(week);
    const std::vector<std::array<QString, 3>> meetings {
        { QStringLiteral("10:20"), QStringLiteral("Müşteri sunum hazırlığı"),
            QStringLiteral("violet") },
        { QStringLiteral("14:00"), QStringLiteral("Üretim kontrol toplantısı"),
            QStringLiteral("orange") },
    };
    for (const auto& [time, title, tone] : meetings) {
        auto* meeting = new QFrame;
        meeting->setObjectName(QStringLiteral("projectMeeting"));
        meeting->setProperty("tone", tone);
        auto* row = new QHBoxLayout(meeting);
        row->setContentsMargins(8, 5, 8, 5);
        row->addWidget(DashboardBlocks::label(time, QStringLiteral("listValue")));
        row->addLayout(title_over_caption(title, QStringLiteral("Takvimden takip edin")), 1);
        row->addWidget(new QPushButton(QStringLiteral("Gör")));
        inner->addWidget(meeting);
    }
    inner->addStretch(1);
    return frame;
}

} // namespace

void build_modern_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    auto* overview = row_layout();
    QVBoxLayout* inner = nullptr;
    QFrame* earnings = blocks.panel(QStringLiteral("projectEarningsPanel"), &inner);
    inner->addLayout(DashboardBlocks::title_row(
        QStringLiteral("Ortalama Kazanç"), QStringLiteral("Yıllık  ▾"), QStringLiteral("softButton")));
    inner->addWidget(
        DashboardBlocks::label(QStringLiteral("● Gelir     ● Gider"), QStringLiteral("projectLegend")));
    inner->addWidget(blocks.bar_chart(145, 178));
    overview->addWidget(earnings, 2);
    overview->addWidget(modern_schedule(blocks), 1);
    page->addLayout(overview);

    page->addLayout(card_grid(blocks, QStringLiteral("projectMetricCard"),
        { { kTotalJobs, QStringLiteral("Toplam Proje"), QStringLiteral("Tüm iş kartları"),
              QStringLiteral("▦") },
            { kActiveJobs, QStringLiteral("Aktif Proje"), QStringLiteral("Devam eden işler"),
                QStringLiteral("◆") },
            { kDeliveredJobs, QStringLiteral("Tamamlanan"), QStringLiteral("Teslim edilen"),
                QStringLiteral("✓") },
            { kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Açık bakiyeli"),
                QStringLiteral("₺") } },
        4));

    auto* money = row_layout();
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
    lower->addWidget(blocks.tables_pair(true, 150, 190), 3);
    lower->addWidget(donut_panel(blocks, QStringLiteral("projectAnalysisPanel"),
                         QStringLiteral("Proje Analizi"), 130, 160),
        1);
    page->addLayout(lower, 1);
}

// ---- Fintech ----

void build_fintech_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    page->addLayout(card_grid(blocks, QStringLiteral("posSalesCard"),
        { { kReceivable, QStringLiteral("Brüt Satış"), QStringLiteral("Bekleyen cari hareket"),
              QStringLiteral("↗") },
            { kCash, QStringLiteral("Nakit Satış"), QStringLiteral("Kasa toplamı"),
                QStringLiteral("₺") },
            { kBank, QStringLiteral("Kart / Banka"), QStringLiteral("Hesap bakiyesi"),
                QStringLiteral("B") },
            { kPayable, QStringLiteral("Tedarik Ödemesi"), QStringLiteral("Ödenecek"),
                QStringLiteral("↘") } },
        4));

    auto* middle = row_layout();
    QVBoxLayout* inner = nullptr;
    QFrame* earning = blocks.panel(QStringLiteral("posEarningPanel"), &inner);
    inner->addLayout(DashboardBlocks::title_row(
        QStringLiteral("Kazanç İstatistiği"), QStringLiteral("Yıllık  ▾")));
    auto* chips = row_layout();
    for (const auto& [title, caption] : std::vector<std::pair<QString, QString>> {
             { QStringLiteral("Satış"), QStringLiteral("Güncel") },
             { QStringLiteral("Gelir"), QStringLiteral("Bu dönem") },
             { QStringLiteral("Kâr"), QStringLiteral("Net sonuç") } }) {
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("posMiniMetric"));
        auto* column = new QVBoxLayout(chip);
        column->setContentsMargins(8, 6, 8, 6);
        column->addLayout(title_over_caption(title, caption));
        chips->addWidget(chip, 1);
    }
    inner->addLayout(chips);
    inner->addWidget(blocks.bar_chart(135, 165));
    middle->addWidget(earning, 2);

    QFrame* quick = blocks.panel(QStringLiteral("posQuickPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Operasyon")));
    inner->addLayout(card_grid(blocks, QStringLiteral("posQuickCard"),
        { { kActiveJobs, QStringLiteral("Üretimde"), QStringLiteral("Aktif iş"),
              QStringLiteral("İŞ") },
            { kDeliveredJobs, QStringLiteral("Teslim"), QStringLiteral("Tamamlandı"),
                QStringLiteral("✓") },
            { kTotalJobs, QStringLiteral("Stok / İş"), QStringLiteral("Toplam kayıt"),
                QStringLiteral("▦") },
            { kCollectionJobs, QStringLiteral("Tahsilat"), QStringLiteral("Bekleyen"),
                QStringLiteral("!") } },
        2, 6));
    middle->addWidget(quick, 1);
    page->addLayout(middle);

    auto* lower = row_layout();
    lower->addWidget(donut_panel(blocks, QStringLiteral("posInventoryPanel"),
                         QStringLiteral("Stok ve İş Akışı"), 135, 165),
        1);
    lower->addWidget(blocks.tables_pair(false, 150, 190), 3);
    page->addLayout(lower, 1);
}

// ---- Minimal ----

void build_minimal_layout(DashboardBlocks& blocks, QVBoxLayout* page)
{
    auto* top = row_layout();
    QVBoxLayout* inner = nullptr;
    QFrame* board = blocks.panel(QStringLiteral("crmMetricBoard"), &inner);
    inner->addLayout(card_grid(blocks, QStringLiteral("crmContactCard"),
        { { kActiveJobs, QStringLiteral("Yeni Talep"), QStringLiteral("Bu hafta"),
              QStringLiteral("●") },
            { kDeliveredJobs, QStringLiteral("Teslim"), QStringLiteral("Tamamlanan"),
                QStringLiteral("✓") },
            { kTotalJobs, QStringLiteral("Fırsatlar"), QStringLiteral("Toplam iş"),
                QStringLiteral("▦") },
            { kCollectionJobs, QStringLiteral("Takipte"), QStringLiteral("Tahsilat"),
                QStringLiteral("!") },
            { kReceivable, QStringLiteral("Cari Alacak"), QStringLiteral("Müşteri bakiye"),
                QStringLiteral("↙") },
            { kPayable, QStringLiteral("Ödemeler"), QStringLiteral("Planlanan"),
                QStringLiteral("↗") } },
        3));
    top->addWidget(board, 2);
    QFrame* growth = blocks.panel(QStringLiteral("crmGrowthPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Gelir Büyümesi")));
    inner->addWidget(
        DashboardBlocks::label(QStringLiteral("Bu dönem nakit akışı"), QStringLiteral("metricSubtitle")));
    inner->addWidget(blocks.bar_chart(140, 172));
    top->addWidget(growth, 1);
    page->addLayout(top);

    auto* context = row_layout();
    auto* balance = new QFrame;
    balance->setObjectName(QStringLiteral("crmBalancePanel"));
    auto* cards = new QHBoxLayout(balance);
    cards->setContentsMargins(10, 8, 10, 8);
    cards->addWidget(blocks.value_card(QStringLiteral("crmBalanceCard"),
                         { kCash, QStringLiteral("Kasa"), QStringLiteral("Kullanılabilir"),
                             QStringLiteral("₺") }),
        1);
    cards->addWidget(blocks.value_card(QStringLiteral("crmBalanceCard"),
                         { kBank, QStringLiteral("Banka"), QStringLiteral("Hesap bakiyesi"),
                             QStringLiteral("B") }),
        1);
    context->addWidget(balance, 1);
    QFrame* funnel = blocks.panel(QStringLiteral("crmFunnelPanel"), &inner);
    inner->addWidget(DashboardBlocks::section_title(QStringLiteral("Müşteri Fırsatları")));
    for (const auto& [text, number] : std::vector<std::pair<QString, QString>> {
             { QStringLiteral("Yeni görüşme"), QStringLiteral("12") },
             { QStringLiteral("Teklif aşaması"), QStringLiteral("8") },
             { QStringLiteral("Onay bekleyen"), QStringLiteral("4") } }) {
        inner->addWidget(DashboardBlocks::fixed_row({}, text, number));
    }
    context->addWidget(funnel, 1);
    page->addLayout(context);

    auto* lower = row_layout();
    lower->addWidget(blocks.tables_pair(false, 155, 195), 3);
    lower->addWidget(donut_panel(blocks, QStringLiteral("crmStatusPanel"),
                         QStringLiteral("Müşteri Durumu"), 135, 165),
        1);
    page->addLayout(lower, 1);
}

} // namespace erp::presentation
