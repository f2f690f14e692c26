#include "presentation/qt/theme_style_sheet.h"

#include "presentation/qt/theme_profile_rules.h"

#include <QRegularExpression>
#include <stdexcept>
#include <utility>
#include <vector>

namespace erp::presentation {

namespace {

// ${key} stands for a colour or size of the record, ${accent_NN} for the accent at alpha NN.
constexpr const char* kBaseRules = R"(
QMainWindow, QDialog, QWidget { background: ${background}; color: ${text}; font-family: "${font_family}"; font-size: 10pt; }
QLabel { color: ${text}; background: transparent; }
QLabel#pageTitle, QLabel#dashboardTitle { font-size: 22pt; font-weight: 700; letter-spacing: -0.3px; }
QLabel#pageSubtitle, QLabel#metricSubtitle, QLabel#heroCaption { color: ${text_secondary}; font-size: 9pt; }
QLabel#sectionTitle { font-size: 11pt; font-weight: 700; }
QLabel#cardTitle { font-size: 13pt; font-weight: 700; }
QLabel#cardSubtitle { color: ${text_secondary}; font-size: 9pt; }
QLabel#processFlow { color: ${text}; background: ${accent_26}; border: 1px solid ${accent_51}; border-radius: ${control_radius}px; padding: 14px; font-weight: 600; }
QFrame#sidebar, QFrame#workspaceTopbar { background: ${surface}; border: none; }
QFrame#workspaceTopbar { border-bottom: 1px solid ${border}; }
QLabel#workspaceBrand, QLabel#navBrand { font-weight: 800; letter-spacing: 0.4px; }
QPushButton#shellMenuToggle { font-size: 16pt; padding: 0px; background: ${background}; border-color: ${border}; }
QLineEdit#workspaceSearch { min-height: 20px; margin-left: 18px; }
QLabel#userChip { background: ${accent}; color: ${on_accent}; border-radius: 18px; font-weight: 800; }
QLabel#navSection { color: ${accent}; font-size: 8pt; font-weight: 800; margin-top: 10px; margin-bottom: 2px; }
QFrame#card, QFrame#metricCard, QFrame#dashboardSection, QFrame#heroMetric, QFrame#themeHero, QFrame#dashboardHeader, QFrame#categoryHub, QFrame#pageHeader { background: ${card_background}; border: 1px solid ${border}; border-radius: ${card_radius}px; }
QFrame#pageHeader { padding: 4px 6px; border-left: 3px solid ${accent}; }
QTableWidget#dataTable { border-radius: ${control_radius}px; }
QFrame#dashboardHeader { min-height: 62px; }
QLabel#metricIcon, QLabel#heroIcon { background: ${accent_26}; color: ${accent}; border: 1px solid ${accent_51}; border-radius: ${control_radius}px; font-weight: 800; }
QLabel#metricTitle, QLabel#heroTitle { color: ${text_secondary}; font-size: 9pt; font-weight: 600; }
QLabel#metricValue { color: ${text}; font-size: 19pt; font-weight: 800; }
QLabel#heroValue { color: ${text}; font-size: 16pt; font-weight: 800; }
QPushButton { color: ${text}; background: transparent; border: 1px solid transparent; border-radius: ${control_radius}px; padding: 8px 12px; min-height: 20px; }
QPushButton:hover { background: ${accent_18}; border-color: ${accent_85}; }
QPushButton:pressed { background: ${accent_40}; }
QPushButton#primary { background: ${accent}; border-color: ${accent}; color: ${on_accent}; font-weight: 700; }
QPushButton#primary:hover { background: ${accent}; border-color: ${accent}; }
QPushButton#secondary { background: ${surface}; border-color: ${border}; font-weight: 600; }
QPushButton#workspaceCategory { color: ${text_secondary}; font-weight: 600; padding: 7px 11px; }
QPushButton#workspaceCategory:hover { color: ${accent}; background: ${accent_18}; }
QPushButton#sidebarModule { text-align: left; color: ${text_secondary}; padding: 9px 10px; font-weight: 600; }
QPushButton#sidebarModule:hover { color: ${accent}; background: ${accent_18}; }
QPushButton:disabled { color: ${text_secondary}; border-color: ${border}; background: transparent; }
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox, QDoubleSpinBox { color: ${text}; background: ${surface}; border: 1px solid ${border}; border-radius: ${control_radius}px; padding: 8px; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus, QDateTimeEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid ${accent}; }
QTableView, QTableWidget, QListView, QTreeView { color: ${text}; background: ${surface}; border: 1px solid ${border}; gridline-color: ${border}; selection-background-color: ${accent}; selection-color: ${on_accent}; }
QTableWidget { alternate-background-color: ${background}; }
QHeaderView::section { background: ${card_background}; color: ${text_secondary}; font-weight: 700; padding: 9px 10px; border: none; border-bottom: 1px solid ${border}; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 4px; }
QScrollBar::handle:vertical { background: ${border}; min-height: 32px; border-radius: 5px; }
QScrollBar::handle:vertical:hover { background: ${text_secondary}; }
QToolTip { background: ${surface}; color: ${text}; border: 1px solid ${border}; padding: 6px; }
QWidget#kanbanBoard { background: transparent; }
QFrame#kanbanColumn { background: ${surface}; border: 1px solid ${border}; border-radius: ${card_radius}px; }
QLabel#kanbanHeading { color: ${text}; font-size: 10pt; font-weight: 700; }
QLabel#kanbanCount { color: ${accent}; background: ${accent_26}; border-radius: 10px; min-width: 20px; padding: 3px 6px; font-weight: 700; }
QFrame#kanbanCard { background: ${card_background}; border: 1px solid ${border}; border-radius: ${control_radius}px; }
QFrame#kanbanCard:hover { border-color: ${accent}; }
QLabel#kanbanCardTitle { color: ${text}; font-weight: 700; }
QLabel#kanbanCardMeta, QLabel#kanbanEmpty { color: ${text_secondary}; font-size: 8pt; }
QLabel#kanbanStatus { color: ${accent}; font-size: 8pt; font-weight: 700; }
QPushButton#kanbanDetail { text-align: left; color: ${accent}; padding: 3px 0px; min-height: 14px; font-weight: 700; }
QPushButton#kanbanDetail:hover { background: transparent; border: none; text-decoration: underline; }
)";

[[noreturn]] void invalid_color(const QString& color)
{
    throw std::invalid_argument((QStringLiteral("Geçersiz tema rengi: ") + color).toStdString());
}

QString fill(QString text, const std::vector<std::pair<QString, QString>>& values)
{
    for (const auto& [key, value] : values) {
        text.replace(QStringLiteral("${") + key + QLatin1Char('}'), value);
    }
    return text;
}

} // namespace

QString translucent_color(const QString& color, int alpha)
{
    static const QRegularExpression six_hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = six_hex.match(color);
    if (!match.hasMatch()) {
        invalid_color(color);
    }
    const QString hex = match.captured(1);
    const auto channel
        = [&hex](int at) { return QString::number(hex.mid(at, 2).toInt(nullptr, 16)); };
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(channel(0), channel(2), channel(4), QString::number(alpha));
}

QString build_qss(const ThemeDefinition& theme)
{
    const bool dark_on_accent = theme.profile == QLatin1String("crm_analytics");
    const std::vector<std::pair<QString, QString>> values {
        { QStringLiteral("background"), theme.background },
        { QStringLiteral("surface"), theme.surface },
        { QStringLiteral("card_background"), theme.card_background },
        { QStringLiteral("text_secondary"), theme.text_secondary },
        { QStringLiteral("text"), theme.text },
        { QStringLiteral("border"), theme.border },
        { QStringLiteral("accent_18"), translucent_color(theme.accent, 18) },
        { QStringLiteral("accent_26"), translucent_color(theme.accent, 26) },
        { QStringLiteral("accent_40"), translucent_color(theme.accent, 40) },
        { QStringLiteral("accent_51"), translucent_color(theme.accent, 51) },
        { QStringLiteral("accent_85"), translucent_color(theme.accent, 85) },
        { QStringLiteral("accent"), theme.accent },
        { QStringLiteral("on_accent"),
            dark_on_accent ? QStringLiteral("#101114") : QStringLiteral("#FFFFFF") },
        { QStringLiteral("font_family"), theme.font_family },
        { QStringLiteral("card_radius"), QString::number(theme.card_radius) },
        { QStringLiteral("control_radius"), QString::number(theme.control_radius) },
    };
    return fill(QString::fromUtf8(kBaseRules) + profile_rules_template(theme.profile), values);
}

} // namespace erp::presentation
