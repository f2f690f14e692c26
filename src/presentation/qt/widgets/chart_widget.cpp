/*
 * Keeps a private copy of a theme record and draws the frame and picks the colours that a chart
 * needs from it. The constructor starts with the corporate record, then takes the active manager's
 * record and subscribes to its changes. Each change replaces the copy and schedules a repaint, so
 * painting reads the copy and not the manager.
 */
#include "presentation/qt/widgets/chart_widget.h"

#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace erp::presentation {

ChartWidget::ChartWidget(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , theme_(THEMES.at(QStringLiteral("corporate")))
{
    setMinimumHeight(220);
    if (ThemeManager* manager = active_theme_manager()) {
        // The connection ends with this widget.
        connect(manager, &ThemeManager::themeChanged, this, &ChartWidget::apply_theme);
        // The signal tells only of later changes, so the current record is copied here.
        theme_ = manager->theme();
    }
}

void ChartWidget::apply_theme(const ThemeDefinition& theme)
{
    theme_ = theme;
    update();
}

void ChartWidget::paint_frame(QPainter& painter, const QString& empty_text) const
{
    painter.fillRect(rect(), QColor(theme_.card_background));
    painter.setPen(QColor(theme_.text));
    painter.setFont(QFont(QStringLiteral("Segoe UI"), 11, QFont::Bold));
    painter.drawText(14, 24, title_);
    if (!empty_text.isEmpty()) {
        // An empty chart reads as an empty panel: its text in the middle of the area below
        // the title.
        painter.setPen(QColor(theme_.text_secondary));
        painter.setFont(QFont(QStringLiteral("Segoe UI"), 10));
        painter.drawText(QRectF(rect()).adjusted(14, 32, -14, -8),
            Qt::AlignCenter | Qt::TextWordWrap, empty_text);
    }
}

QColor ChartWidget::palette_color(std::size_t index) const
{
    // An empty palette must leave here, because a modulo by zero is undefined. Otherwise positions
    // wrap: with 5 colours, index 7 gives colour 2.
    if (theme_.chart_palette.isEmpty()) {
        return QColor(theme_.accent);
    }
    const auto size = static_cast<std::size_t>(theme_.chart_palette.size());
    return QColor(theme_.chart_palette.at(static_cast<qsizetype>(index % size)));
}

} // namespace erp::presentation
