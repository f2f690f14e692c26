#pragma once

#include <QString>

class QDoubleSpinBox;
class QWidget;

namespace erp::presentation {

// The number field every factory of the kit builds (money_spin_box, percent_spin_box,
// quantity_spin_box and the one below): a QDoubleSpinBox that narrow_number_box can size for
// an everyday value.
QDoubleSpinBox* number_spin_box(QWidget* parent = nullptr);

// A number field with `decimals` places and group separators, in the range given, at `start`:
// what money_spin_box, quantity_spin_box and unit_price_spin_box each fix.
QDoubleSpinBox* grouped_spin_box(
    int decimals, double minimum, double maximum, double start, QWidget* parent = nullptr);

// A unit price: four decimals with group separators, in the range given.
QDoubleSpinBox* unit_price_spin_box(
    double minimum, double maximum, double start, QWidget* parent = nullptr);

// A kit number field of a crowded line-entry row: without step buttons (typed, or stepped with
// the arrow keys and the wheel) and as wide as `sample` needs, not as its largest value would,
// so that the row gives its spare width to the names beside it.
void narrow_number_box(QDoubleSpinBox& box, const QString& sample);

} // namespace erp::presentation
