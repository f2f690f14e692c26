/*
 * Appends widgets to a layout in list order; an empty list adds nothing.
 */
#include "presentation/qt/widgets/account_page.h"

#include <QLayout>

namespace erp::presentation {

void add_widgets(QLayout* row, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
}

} // namespace erp::presentation
