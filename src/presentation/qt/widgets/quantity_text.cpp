#include "presentation/qt/widgets/quantity_text.h"

#include "application/inventory/inventory_service.h"

#include <QDoubleSpinBox>

namespace erp::presentation {

QString quantity_text(const core::Decimal& value)
{
    return application::inventory::_fmt_quantity(value);
}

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
