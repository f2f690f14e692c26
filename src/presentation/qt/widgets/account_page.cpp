#include "presentation/qt/widgets/account_page.h"

#include <QLayout>
#include <QVBoxLayout>

namespace erp::presentation {

QVBoxLayout* account_page_layout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    return layout;
}

void add_widgets(QLayout* row, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
}

} // namespace erp::presentation
