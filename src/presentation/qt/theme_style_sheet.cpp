/*
 * Turns one theme record into the complete style sheet text. build_qss first makes a table of
 * values: the record's own texts and sizes, the accent at several alphas, and the paths of small
 * arrow and tick pictures. It then joins the base rules with the profile's rules and lets fill()
 * put the values in. Nothing is kept in memory between calls except a compiled pattern, but the
 * pictures stay in the temporary folder, where later calls find them. A malformed accent ends the
 * build with an exception, before any text is returned.
 */
#include "presentation/qt/theme_style_sheet.h"

#include "presentation/qt/theme_profile_rules.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSaveFile>
#include <functional>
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
QTableView#dataTable { border-radius: ${control_radius}px; }
QFrame#dashboardHeader { min-height: 62px; }
QLabel#metricIcon, QLabel#heroIcon { background: ${accent_26}; color: ${accent}; border: 1px solid ${accent_51}; border-radius: ${control_radius}px; font-weight: 800; }
QLabel#metricTitle, QLabel#heroTitle { color: ${text_secondary}; font-size: 9pt; font-weight: 600; }
QLabel#metricValue { color: ${text}; font-size: 19pt; font-weight: 800; }
QLabel#heroValue { color: ${text}; font-size: 16pt; font-weight: 800; }
QWidget#reportCards QLabel#metricValue { font-size: 15pt; }
QPushButton { color: ${text}; background: transparent; border: 1px solid transparent; border-radius: ${control_radius}px; padding: 8px 12px; min-height: 20px; }
QPushButton:hover { background: ${accent_18}; border-color: ${accent_85}; }
QPushButton:pressed { background: ${accent_40}; }
QPushButton#primary { background: ${accent}; border-color: ${accent}; color: ${on_accent}; font-weight: 700; }
QPushButton#primary:hover { background: ${accent}; border-color: ${accent}; }
QPushButton#secondary { background: ${surface}; border-color: ${border}; font-weight: 600; }
QPushButton::menu-indicator { image: none; width: 0px; }
QToolButton#headerIconButton { color: ${text}; background: ${surface}; border: 1px solid ${border}; border-radius: ${control_radius}px; }
QToolButton#headerIconButton:hover { background: ${accent_18}; border-color: ${accent_85}; }
QPushButton#workspaceCategory { color: ${text_secondary}; font-weight: 600; padding: 7px 11px; }
QPushButton#workspaceCategory:hover { color: ${accent}; background: ${accent_18}; }
QPushButton#sidebarModule { text-align: left; color: ${text_secondary}; padding: 9px 10px; font-weight: 600; }
QPushButton#sidebarModule:hover { color: ${accent}; background: ${accent_18}; }
QPushButton:disabled { color: ${text_secondary}; border-color: ${border}; background: transparent; }
QPushButton#primary:disabled, QPushButton#secondary:disabled { color: ${text_secondary}; background: ${background}; border-color: ${border}; font-weight: 600; }
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox, QDoubleSpinBox { color: ${text}; background: ${surface}; border: 1px solid ${border}; border-radius: ${control_radius}px; padding: 8px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled, QDateEdit:disabled, QDateTimeEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { color: ${text_secondary}; background: ${background}; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus, QDateTimeEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid ${accent}; }
QComboBox, QDateEdit, QDateTimeEdit { padding-right: 28px; }
QSpinBox, QDoubleSpinBox { padding-right: 26px; }
QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 26px; border: none; background: transparent; }
QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow { image: url("${arrow_down}"); width: 10px; height: 6px; }
QComboBox::down-arrow:on, QComboBox::down-arrow:hover, QDateTimeEdit::down-arrow:hover, QDateEdit::down-arrow:hover { image: url("${arrow_down_accent}"); }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 24px; border: none; background: transparent; }
QAbstractSpinBox::up-button { subcontrol-position: top right; margin-top: 3px; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin-bottom: 3px; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: ${accent_18}; border-radius: 4px; }
QAbstractSpinBox::up-arrow { image: url("${arrow_up}"); width: 8px; height: 5px; }
QAbstractSpinBox::down-arrow { image: url("${arrow_down}"); width: 8px; height: 5px; }
QAbstractSpinBox::up-arrow:hover { image: url("${arrow_up_accent}"); }
QAbstractSpinBox::down-arrow:hover { image: url("${arrow_down_accent}"); }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url("${arrow_up_off}"); }
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url("${arrow_down_off}"); }
QCheckBox { color: ${text}; background: transparent; spacing: 8px; }
QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid ${border}; border-radius: 4px; background: ${surface}; }
QCheckBox::indicator:hover { border-color: ${accent}; }
QCheckBox::indicator:checked { background: ${accent}; border-color: ${accent}; image: url("${check_mark}"); }
QCheckBox::indicator:disabled { background: ${background}; border-color: ${border}; }
QComboBox QAbstractItemView { color: ${text}; background: ${surface}; border: 1px solid ${border}; selection-background-color: ${accent}; selection-color: ${on_accent}; }
QTabWidget::pane { border: 1px solid ${border}; border-radius: ${control_radius}px; background: ${card_background}; top: -1px; }
QTabBar::tab { color: ${text_secondary}; background: transparent; border: none; border-bottom: 2px solid transparent; padding: 9px 16px; margin-right: 2px; font-weight: 600; }
QTabBar::tab:selected { color: ${accent}; border-bottom: 2px solid ${accent}; }
QTabBar::tab:hover:!selected { color: ${text}; background: ${accent_18}; }
QDialogButtonBox { background: transparent; border: none; dialogbuttonbox-buttons-have-icons: 0; }
QDialogButtonBox QPushButton { background: ${surface}; border-color: ${border}; font-weight: 600; min-width: 64px; }
QDialogButtonBox QPushButton:default { background: ${accent}; border-color: ${accent}; color: ${on_accent}; font-weight: 700; }
QDialogButtonBox QPushButton:disabled { color: ${text_secondary}; background: ${background}; border-color: ${border}; }
QTableView, QListView, QTreeView { color: ${text}; background: ${surface}; border: 1px solid ${border}; gridline-color: ${border}; selection-background-color: ${accent}; selection-color: ${on_accent}; }
QTableView { alternate-background-color: ${background}; }
QHeaderView::section { background: ${card_background}; color: ${text_secondary}; font-weight: 700; padding: 9px 10px; border: none; border-bottom: 1px solid ${border}; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 4px; }
QScrollBar::handle:vertical { background: ${border}; min-height: 32px; border-radius: 5px; }
QScrollBar::handle:vertical:hover { background: ${text_secondary}; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 4px; }
QScrollBar::handle:horizontal { background: ${border}; min-width: 32px; border-radius: 5px; }
QScrollBar::handle:horizontal:hover { background: ${text_secondary}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: transparent; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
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

// Marked noreturn because translucent_color goes on to read the match after calling it, which is
// valid only if control never comes back. ThemeManager::set_theme does not catch the exception, so
// it reaches whoever asked for the theme.
[[noreturn]] void invalid_color(const QString& color)
{
    throw std::invalid_argument((QStringLiteral("Geçersiz tema rengi: ") + color).toStdString());
}

// A small picture in `color`, as a PNG file the style sheet can name (style sheets take images
// from files only); written once per picture and colour into the temporary folder.
QString style_image(const QString& kind, const QString& color, QSize size,
    const std::function<void(QPainter&)>& draw)
{
    // The '#' is dropped and the letters lowered, so "#7C5CFF" and "#7c5cff" share one file, whose
    // name for an upward arrow ends in "arrow-up-7c5cff.png".
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("velkordin-erp-%1-%2.png")
                                           .arg(kind, QString(color).remove(QLatin1Char('#')).toLower()));
    // A file from an earlier call or run is used as it is. Size and shape are not part of the
    // name, so a changed drawing shows up only under a new `kind` or once the old file is gone.
    if (QFileInfo::exists(path)) {
        return path;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this the area around the shape would show
    // whatever was in memory.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    // Another program's window may read the file at the same time: it appears whole or not at all.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() renames it to the final name. If opening
    // or encoding fails, commit() is not reached and the destructor drops the partial file. The
    // path is returned in either case and nothing is thrown, so a picture that could not be
    // written does not stop the theme from being applied.
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG")) {
        file.commit();
    }
    return path;
}

// A filled triangle pointing up or down.
QString arrow_image(const QString& color, bool up)
{
    // The picture is 20 by 12 pixels, twice the 10 by 6 the style sheet gives the arrows of combo
    // boxes and date fields. The direction is part of the name because both directions exist in
    // the same colour.
    return style_image(up ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down"), color,
        QSize(20, 12), [&](QPainter& painter) {
            // Without a pen the shape ends exactly at its corner points; an outline would add
            // width around them and reach the picture's edge.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(color));
            // y grows downwards, so the upward arrow has its base at 11.5 and its tip at 0.5, and
            // the downward one the reverse. The half pixel left at top and bottom gives
            // antialiasing room within the height of 12.
            painter.drawPolygon(up
                    ? QPolygonF({ QPointF(1, 11.5), QPointF(19, 11.5), QPointF(10, 0.5) })
                    : QPolygonF({ QPointF(1, 0.5), QPointF(19, 0.5), QPointF(10, 11.5) }));
        });
}

// The tick of a checked box.
QString check_image(const QString& color)
{
    return style_image(QStringLiteral("check"), color, QSize(16, 16), [&](QPainter& painter) {
        // The braces are needed: with round brackets this line would declare a function named
        // `pen`.
        QPen pen { QColor(color) };
        pen.setWidthF(2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The stroke reaches 1.1 pixels to each side of the line, half of 2.2. The tick therefore
        // spans about 2.4 to 13.6 across and 3.4 to 12.9 down, inside the 16 by 16 picture, and
        // the round caps are not cut off.
        painter.drawPolyline(QPolygonF({ QPointF(3.5, 8.5), QPointF(6.8, 11.8), QPointF(12.5, 4.5) }));
    });
}

// Works on its own copy of the text and replaces each key wherever it occurs. A placeholder
// without a key stays in the text, and a key that is not used does no harm.
QString fill(QString text, const std::vector<std::pair<QString, QString>>& values)
{
    for (const auto& [key, value] : values) {
        // The search includes the closing brace, so "${text}" does not match the start of
        // "${text_secondary}" and "${accent}" leaves "${accent_18}" alone. The order of the pairs
        // is therefore free as long as no value contains a placeholder itself.
        text.replace(QStringLiteral("${") + key + QLatin1Char('}'), value);
    }
    return text;
}

} // namespace

// Writes the colour in the rgba() form of style sheets, with alpha counted from 0 to 255:
// "#7C5CFF" with alpha 26 becomes "rgba(124, 92, 255, 26)", about 10 percent opaque. The '#' may
// be missing, but short forms such as "#FFF" and colour names throw. Alpha is written as given, so
// the caller keeps it in range.
QString translucent_color(const QString& color, int alpha)
{
    // Static, so the pattern is compiled once and not for each of the five alphas of every theme.
    static const QRegularExpression six_hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = six_hex.match(color);
    if (!match.hasMatch()) {
        invalid_color(color);
    }
    const QString hex = match.captured(1);
    // Reads two digits at 0, 2 and 4, for red, green and blue. The conversion cannot fail, because
    // the pattern has let through hexadecimal digits only.
    const auto channel
        = [&hex](int at) { return QString::number(hex.mid(at, 2).toInt(nullptr, 16)); };
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(channel(0), channel(2), channel(4), QString::number(alpha));
}

// Besides returning text, this writes the pictures that are not in the temporary folder yet: two
// arrows in each of three colours and one tick. The accent must have six hexadecimal digits
// because its translucent forms are calculated; the other colours are copied into the rules as
// they are written.
QString build_qss(const ThemeDefinition& theme)
{
    // One flag decides both the text on accent backgrounds and the tick of checked boxes, so the
    // two have the same colour on the same accent.
    const bool dark_on_accent = theme.profile == QLatin1String("crm_analytics");
    // A key must be spelled exactly as in the templates. The number in an accent key is the alpha
    // passed beside it, out of 255: 51 is 20 percent and 85 a third. Change both together, or the
    // name no longer tells the strength.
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
        { QStringLiteral("arrow_down_accent"), arrow_image(theme.accent, false) },
        { QStringLiteral("arrow_up_accent"), arrow_image(theme.accent, true) },
        { QStringLiteral("arrow_down_off"), arrow_image(theme.border, false) },
        { QStringLiteral("arrow_up_off"), arrow_image(theme.border, true) },
        { QStringLiteral("arrow_down"), arrow_image(theme.text_secondary, false) },
        { QStringLiteral("arrow_up"), arrow_image(theme.text_secondary, true) },
        { QStringLiteral("check_mark"),
            check_image(dark_on_accent ? QStringLiteral("#101114") : QStringLiteral("#FFFFFF")) },
    };
    // The profile's rules must follow the base rules, since of two equally specific rules the
    // later one wins: with card_radius 14 the base gives a metricCard 14 pixels, but
    // "crm_analytics" still ends at 3. Filling comes after joining, so one pass serves the
    // placeholders of both parts.
    return fill(QString::fromUtf8(kBaseRules) + profile_rules_template(theme.profile), values);
}

} // namespace erp::presentation
