#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace erp::presentation {

// A label showing `text` as plain text (never read as rich text), in the style's font.
QLabel* plain_label(const QString& text, QWidget* parent = nullptr);

// A plain-text label in `point_size`, of `weight` (QFont weights: 400 normal, 700 bold), wrapped
// when asked: the headings and sub-lines of dialogs whose Part gives their own sizes.
QLabel* text_label(const QString& text, int point_size, int weight = 400, bool wrapped = false,
    QWidget* parent = nullptr);
// The same at three quarters opacity: the quieter line under a heading, a hint.
QLabel* muted_label(
    const QString& text, int point_size, bool wrapped = false, QWidget* parent = nullptr);

// The caption of a field (above or before it) that names the field: its buddy, for the
// keyboard and assistive tools, and for tests, which find a field by its caption.
QLabel* field_caption(const QString& caption, QWidget* field, QWidget* parent = nullptr);

// `pieces` joined by `separator`, for a wrapped line of figures ("Genel Toplam: ₺1.234,50"):
// nothing inside a piece breaks (its blanks are no-break spaces, a slash is followed by a word
// joiner), so the line breaks only between two pieces and a caption stays beside its figure.
QString unbroken_pieces(const QStringList& pieces, const QString& separator);

} // namespace erp::presentation
