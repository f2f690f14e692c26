#pragma once

#include "application/common/quantity_text.h"

class QDoubleSpinBox;
class QWidget;

namespace erp::presentation {

// A quantity as every screen writes it ("1.234,5"): the engine's one form, so that a screen
// and the stock area's messages write a quantity alike.
using application::common::quantity_text;

// A quantity field: four decimals with group separators, in the range given.
QDoubleSpinBox* quantity_spin_box(
    double minimum, double maximum, double start, QWidget* parent = nullptr);

} // namespace erp::presentation
