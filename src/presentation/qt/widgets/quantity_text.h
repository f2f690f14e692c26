#pragma once

#include "core/decimal.h"

#include <QString>

class QDoubleSpinBox;
class QWidget;

namespace erp::presentation {

// A quantity as stock screens write it: at most four decimals (half to even), "." between
// thousands, "," before the decimals, trailing zeros and a bare comma dropped:
// 1234.5 -> "1.234,5", 1000 -> "1.000", 0.0001 -> "0,0001", -2.5 -> "-2,5". The stock area's
// own messages write quantities the same way.
QString quantity_text(const core::Decimal& value);

// A quantity field: four decimals with group separators, in the range given.
QDoubleSpinBox* quantity_spin_box(
    double minimum, double maximum, double start, QWidget* parent = nullptr);

} // namespace erp::presentation
