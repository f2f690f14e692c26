/*
 * Holds four blocks of Qt style rules and hands out the one that belongs to a profile name. The
 * blocks are templates: build_qss appends the chosen one to its base rules and then fills the
 * placeholders of both together. Because the block comes last, a rule here beats a base rule with
 * the same selector, which is how a profile changes radii, borders and backgrounds. Colours
 * written as fixed numbers stay the same whatever the theme record says.
 */
#include "presentation/qt/theme_profile_rules.h"

namespace erp::presentation {

namespace {

// Corporate: a light banking dashboard with gradient period cards and a warm wallet card.
constexpr const char* kFinanceBanking = R"(
QFrame#dashboardHeader, QFrame#themeHero { background: transparent; border: none; }
QFrame#heroMetric { border-radius: 10px; min-height: 72px; }
QFrame#metricCard { border-radius: 10px; border-top: 3px solid ${accent}; }
QFrame#dashboardSection { border-radius: 12px; }
QFrame#corporateKpiCard, QFrame#corporateInsight, QFrame#corporateActivityPanel, QFrame#corporateTablePanel { background: ${card_background}; border: 1px solid ${border}; border-radius: 12px; }
QFrame#corporateKpiCard { min-height: 82px; }
QLabel#corporateKpiIcon { background: ${accent_26}; color: ${accent}; border: 1px solid ${accent_51}; border-radius: 10px; font-size: 13pt; font-weight: 800; }
QFrame#corporateActivityItem { background: ${background}; border: none; border-radius: 8px; }
QLabel#activityValue { color: ${text}; font-size: 16pt; font-weight: 800; }
QFrame#wowPeriodCard, QFrame#wowPanel, QFrame#wowOperationItem { background: ${card_background}; border: 1px solid ${border}; border-radius: 12px; }
QFrame#wowPeriodCard { min-height: 74px; }
QFrame#wowPeriodCard QLabel#metricValue { font-size: 17pt; }
QFrame#wowPeriodCard[tone="income"] { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #F1FCFF, stop: 1 #D9F8FD); }
QFrame#wowPeriodCard[tone="expense"] { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #FFF9F0, stop: 1 #FFF0DA); }
QFrame#wowPeriodCard[tone="profit"] { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #F8F4FF, stop: 1 #EDE3FF); }
QFrame#wowPeriodCard[tone="saving"] { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #F2FFF8, stop: 1 #DDF9E9); }
QFrame#wowPanel { min-height: 84px; }
QFrame#wowWallet { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #F63B79, stop: 0.52 #FF7B35, stop: 1 #F5C52E); border: none; border-radius: 13px; min-height: 104px; }
QFrame#wowWallet QLabel { color: #FFFFFF; }
QLabel#walletValue { color: #FFFFFF; font-size: 23pt; font-weight: 800; }
QFrame#wowOperationItem { background: ${background}; border: none; border-radius: 8px; }
QFrame#wowListItem { border: none; border-bottom: 1px solid ${border}; }
QLabel#listValue { color: ${accent}; font-weight: 800; }
QPushButton#softButton { background: ${surface}; border: 1px solid ${border}; }
QFrame#corporateTablePanel QTableView { border-radius: 8px; }
QHeaderView::section { background: ${background}; font-size: 8pt; }
QFrame#kanbanColumn { border-top: 3px solid ${accent}; }
)";

// Modern: a dark project-control dashboard on fixed navy tones.
constexpr const char* kProjectControl = R"(
QFrame#workspaceTopbar { background: #0D1322; border-bottom: 1px solid #263552; }
QLabel#workspaceBrand { color: #F3F6FF; }
QFrame#dashboardHeader { background: #0D1322; border: 1px solid #263552; border-radius: 14px; }
QFrame#themeHero { background: transparent; border: none; }
QFrame#heroMetric, QFrame#metricCard { background: #111A2B; border: 1px solid #263552; border-radius: 16px; }
QFrame#metricCard { border-top: 2px solid ${accent}; }
QFrame#dashboardSection { background: #111827; border: 1px solid #263552; border-radius: 16px; }
QTableView { alternate-background-color: #0D1322; }
QHeaderView::section { background: #111A2B; border-bottom: 1px solid #263552; }
QFrame#kanbanColumn { background: #111827; border-radius: 16px; border-top: 3px solid ${accent}; }
QFrame#kanbanCard { background: #111A2B; border-radius: 11px; }
QFrame#modernProjectCard, QFrame#modernMoneyCard, QFrame#modernChartPanel, QFrame#dashboardTablePanel { background: #111A2B; border: 1px solid #263552; border-radius: 14px; }
QFrame#modernProjectCard { min-height: 92px; border-top: 2px solid ${accent}; }
QFrame#modernMoneyCard { min-height: 74px; }
QFrame#modernChartPanel { background: #0D1322; }
QFrame#dashboardTablePanel QTableView { background: #0D1322; border-radius: 9px; }
QFrame#projectEarningsPanel, QFrame#projectSchedulePanel, QFrame#projectAnalysisPanel, QFrame#projectMetricCard, QFrame#projectMoneyCard { background: #111A2B; border: 1px solid #263552; border-radius: 14px; }
QFrame#projectEarningsPanel { border-top: 3px solid #7C5CFF; }
QFrame#projectSchedulePanel { border-top: 3px solid #38BDF8; }
QFrame#projectMetricCard { min-height: 74px; border-left: 3px solid #7C5CFF; }
QFrame#projectMoneyCard { min-height: 66px; }
QLabel#projectLegend { color: #98A8C8; font-size: 9pt; }
QFrame#projectDay { background: #0D1322; border: none; border-radius: 8px; min-width: 34px; }
QFrame#projectDay[active="true"] { background: #7C5CFF; }
QFrame#projectDay[active="true"] QLabel { color: #FFFFFF; }
QFrame#projectMeeting { background: #0D1322; border: none; border-left: 3px solid #7C5CFF; border-radius: 6px; }
QFrame#projectMeeting[tone="orange"] { border-left: 3px solid #F8B84E; }
)";

// Fintech: a warm workshop dashboard with deep green status panels.
constexpr const char* kPosInventory = R"(
QFrame#workspaceTopbar { border-bottom: 3px solid ${accent}; }
QPushButton#sidebarModule { padding: 9px 6px; }
QLabel#navBrand { letter-spacing: 0px; }
QFrame#dashboardHeader { background: transparent; border: none; }
QFrame#themeHero { background: #2F473D; border: none; border-radius: 12px; }
QFrame#themeHero QLabel#heroTitle, QFrame#themeHero QLabel#heroCaption { color: #D9E8DD; }
QFrame#themeHero QLabel#heroValue { color: #FFFFFF; }
QFrame#heroMetric { background: transparent; border: none; border-right: 1px solid rgba(255, 255, 255, 51); border-radius: 0px; }
QFrame#metricCard { border-radius: 8px; border-top: 3px solid ${accent}; }
QFrame#dashboardSection, QFrame#card { border-radius: 8px; }
QHeaderView::section { background: #F2E9DC; color: #624738; }
QFrame#kanbanColumn { border-radius: 8px; border-top: 3px solid ${accent}; }
QFrame#kanbanCard { border-radius: 6px; }
QFrame#fintechMetricBoard { background: transparent; border: none; }
QFrame#fintechActionCard, QFrame#fintechStatusPanel, QFrame#fintechFlowPanel, QFrame#dashboardTablePanel { background: ${card_background}; border: 1px solid ${border}; border-radius: 9px; }
QFrame#fintechActionCard { min-height: 78px; border-top: 3px solid ${accent}; }
QFrame#fintechStatusPanel { background: #2F473D; border: none; }
QFrame#fintechStatusPanel QLabel#sectionTitle { color: #FFFFFF; }
QFrame#fintechFlowPanel { border-left: 4px solid ${accent}; }
QFrame#posSalesCard, QFrame#posEarningPanel, QFrame#posQuickPanel, QFrame#posInventoryPanel, QFrame#posQuickCard { background: ${card_background}; border: 1px solid ${border}; border-radius: 9px; }
QFrame#posSalesCard { min-height: 74px; border-left: 4px solid ${accent}; }
QFrame#posSalesCard QLabel#metricIcon { background: #FFF0E8; color: ${accent}; }
QFrame#posEarningPanel { border-top: 3px solid #31775F; }
QFrame#posQuickPanel { background: #2F473D; border: none; }
QFrame#posQuickPanel QLabel#sectionTitle { color: #FFFFFF; }
QFrame#posQuickCard { background: #3B584B; border: none; border-radius: 7px; min-height: 64px; }
QFrame#posQuickCard QLabel { color: #FFFFFF; }
QFrame#posQuickCard QLabel#metricSubtitle { color: #D9E8DD; }
QFrame#posQuickCard QLabel#metricIcon { background: #FFF0E8; color: ${accent}; }
QFrame#posMiniMetric { background: #F6EEE3; border: 1px solid ${border}; border-radius: 7px; }
QFrame#posInventoryPanel { border-left: 4px solid ${accent}; }
)";

// Minimal: a high-contrast analytics dashboard with thin rules and square corners.
constexpr const char* kCrmAnalytics = R"(
QFrame#workspaceTopbar { background: #181A1F; border-bottom: 1px solid #383D49; }
QLabel#workspaceBrand { color: #FFFFFF; }
QFrame#dashboardHeader { background: transparent; border: none; }
QFrame#themeHero { background: transparent; border: none; border-bottom: 1px solid #383D49; border-radius: 0px; }
QFrame#heroMetric { background: transparent; border: none; border-radius: 0px; }
QFrame#metricCard { border-radius: 3px; border: 1px solid #383D49; border-left: 3px solid ${accent}; }
QFrame#dashboardSection, QFrame#card { border-radius: 3px; }
QHeaderView::section { background: #1D2027; font-size: 8pt; }
QFrame#kanbanColumn { border-radius: 3px; border-left: 3px solid ${accent}; }
QFrame#kanbanCard { border-radius: 2px; }
QFrame#minimalSummaryCard, QFrame#minimalAnalysis, QFrame#dashboardTablePanel { background: #181A1F; border: 1px solid #383D49; border-radius: 3px; }
QFrame#minimalSummaryCard { min-height: 68px; border-left: 3px solid ${accent}; }
QFrame#minimalAnalysis { border-top: 2px solid ${accent}; }
QFrame#dashboardTablePanel QTableView { background: #101114; }
QFrame#crmMetricBoard, QFrame#crmGrowthPanel, QFrame#crmBalancePanel, QFrame#crmFunnelPanel, QFrame#crmStatusPanel, QFrame#crmContactCard, QFrame#crmBalanceCard { background: #181A1F; border: 1px solid #383D49; border-radius: 3px; }
QFrame#crmContactCard { min-height: 67px; border-left: 3px solid ${accent}; }
QFrame#crmContactCard QLabel#metricValue { font-size: 16pt; }
QFrame#crmContactCard QLabel#metricIcon { background: #282719; color: #FFCC15; border: 1px solid #564C13; }
QFrame#crmGrowthPanel { border-top: 3px solid #FFCC15; }
QFrame#crmBalancePanel { background: #101114; }
QFrame#crmBalanceCard { background: transparent; border: none; border-right: 1px solid #383D49; }
QFrame#crmFunnelPanel { border-left: 3px solid #70E0AF; }
QFrame#crmStatusPanel { border-top: 3px solid #5B8CFF; }
)";

} // namespace

// The name is compared exactly, with case: "crm_analytics" fails the first three tests and gets
// its block, while "CRM_Analytics" gets an empty text. The result still contains its placeholders
// and is no usable style sheet until they are filled. A placeholder added to a block needs a key
// of the same name in build_qss, otherwise it stays in the finished sheet as plain text. A new
// profile needs its own block and its own test here.
QString profile_rules_template(const QString& profile)
{
    // Order matters inside this block: wowOperationItem first gets the card background and a
    // border from the shared rule, and its own later rule replaces them with the page background
    // and no border. The tones of wowPeriodCard come from the widget's dynamic property "tone"; a
    // card with another tone, or none, keeps the plain card background.
    if (profile == QLatin1String("finance_banking")) {
        return QString::fromUtf8(kFinanceBanking);
    }
    // The accent is the only placeholder in this block, so the record's background, surface and
    // border do not reach the frames coloured here. The rules for "active" and "tone" read dynamic
    // properties, which Qt evaluates when it polishes a widget; code that changes such a property
    // on a visible widget must have the style polished again to see the new look.
    if (profile == QLatin1String("project_control")) {
        return QString::fromUtf8(kProjectControl);
    }
    // The dark green panels need label colours of their own, since the base rules give labels the
    // record's text colour. In posQuickCard the white label rule is more specific than the base
    // rule for metricSubtitle, so the subtitle's softer colour is set again with both object
    // names, which outranks the white. The line between hero metrics is white at alpha 51 of 255,
    // which is 20 percent.
    if (profile == QLatin1String("pos_inventory")) {
        return QString::fromUtf8(kPosInventory);
    }
    // The same profile name is tested in build_qss, where it selects dark text and a dark tick on
    // the accent; renaming it in one place would separate the two. In crmBalanceCard "border:
    // none" must stay before "border-right", because the shorthand resets all four sides and would
    // remove the line if it came second.
    if (profile == QLatin1String("crm_analytics")) {
        return QString::fromUtf8(kCrmAnalytics);
    }
    // An unknown profile is no error: build_qss then appends nothing and the theme is drawn with
    // the base rules alone.
    return {};
}

} // namespace erp::presentation
