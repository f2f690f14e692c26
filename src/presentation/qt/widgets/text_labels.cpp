/*
 * Builds labels in layers: plain_label fixes the text format, text_label adds size, weight and
 * wrapping, and muted_label fades the result. unbroken_pieces prepares the text of a wrapped line.
 */
#include "presentation/qt/widgets/text_labels.h"

#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace erp::presentation {

QLabel* plain_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* text_label(const QString& text, int point_size, int weight, bool wrapped, QWidget* parent)
{
    QLabel* label = plain_label(text, parent);
    label->setWordWrap(wrapped);
    // A style sheet, so the theme's own label rules cannot override the size.
    label->setStyleSheet(
        QStringLiteral("font-size: %1pt; font-weight: %2;").arg(point_size).arg(weight));
    return label;
}

QLabel* muted_label(const QString& text, int point_size, bool wrapped, QWidget* parent)
{
    QLabel* label = text_label(text, point_size, 400, wrapped, parent);
    // The effect fades the label as drawn, so it works with whatever text colour the theme sets.
    auto* effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(0.75);
    label->setGraphicsEffect(effect);
    return label;
}

QLabel* field_caption(const QString& caption, QWidget* field, QWidget* parent)
{
    QLabel* label = plain_label(caption, parent);
    // Once a buddy is set, an "&" in the caption marks a shortcut key that moves the focus to the
    // field; a literal one is written "&&".
    label->setBuddy(field);
    return label;
}

QString unbroken_pieces(const QStringList& pieces, const QString& separator)
{
    QStringList kept;
    kept.reserve(pieces.size());
    for (QString piece : pieces) {
        // No-break spaces for the blanks, a word joiner after a slash ("Şahıs/tedarikçi").
        kept.append(piece.replace(QLatin1Char(' '), QChar(0x00A0))
                        .replace(QLatin1Char('/'), QStringLiteral("/\u2060")));
    }
    // The separator goes in unchanged, so its ordinary blanks are where the line can wrap.
    return kept.join(separator);
}

} // namespace erp::presentation
