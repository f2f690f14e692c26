/*
 * Makes the quantity field by fixing four decimals on grouped_spin_box(), which does the setup.
 */
#include "presentation/qt/widgets/quantity_text.h"

#include "presentation/qt/widgets/number_fields.h"


namespace erp::presentation {

QDoubleSpinBox* quantity_spin_box(double minimum, double maximum, double start, QWidget* parent)
{
    return grouped_spin_box(4, minimum, maximum, start, parent);
}

} // namespace erp::presentation
