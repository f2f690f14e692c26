#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace erp::presentation {

// A plain-text label in `point_size`, of `weight` (QFont weights: 400 normal, 700 bold), wrapped
// when asked: the headings and sub-lines of dialogs whose Part gives their own sizes.
QLabel* text_label(const QString& text, int point_size, int weight = 400, bool wrapped = false,
    QWidget* parent = nullptr);
// The same at three quarters opacity: the quieter line under a heading, a hint.
QLabel* muted_label(
    const QString& text, int point_size, bool wrapped = false, QWidget* parent = nullptr);

} // namespace erp::presentation
