#include "presentation/qt/widgets/quantity_text.h"

#include <QDoubleSpinBox>

namespace erp::presentation {

QDoubleSpinBox* quantity_spin_box(double minimum, double maximum, double start, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(4);
    box->setRange(minimum, maximum);
    box->setGroupSeparatorShown(true);
    box->setValue(start);
    return box;
}

} // namespace erp::presentation
