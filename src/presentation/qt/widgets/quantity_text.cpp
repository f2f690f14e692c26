#include "presentation/qt/widgets/quantity_text.h"

#include "presentation/qt/widgets/number_fields.h"

#include <QDoubleSpinBox>

namespace erp::presentation {

QDoubleSpinBox* quantity_spin_box(double minimum, double maximum, double start, QWidget* parent)
{
    QDoubleSpinBox* box = number_spin_box(parent);
    box->setDecimals(4);
    box->setRange(minimum, maximum);
    box->setGroupSeparatorShown(true);
    box->setValue(start);
    return box;
}

} // namespace erp::presentation
