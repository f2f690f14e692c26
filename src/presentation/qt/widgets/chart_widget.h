#pragma once

#include "presentation/qt/theme_definition.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace erp::presentation {

// The common part of the self-painted charts: a title and a copy of a theme record, kept in
// step with the active theme manager (the "corporate" record when there is none).
class ChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit ChartWidget(const QString& title, QWidget* parent = nullptr);

    QString title() const { return title_; }
    const ThemeDefinition& theme() const { return theme_; }

public Q_SLOTS:
    // Stores a copy of the record and repaints.
    void apply_theme(const erp::presentation::ThemeDefinition& theme);

protected:
    // The background in card_background, the title at (14, 24), and with `empty_text` not
    // empty that text at (14, 56) in text_secondary.
    void paint_frame(QPainter& painter, const QString& empty_text = {}) const;
    // The chart colour at a position, by position modulo the palette length.
    QColor palette_color(std::size_t index) const;

private:
    QString title_;
    ThemeDefinition theme_;
};

} // namespace erp::presentation
