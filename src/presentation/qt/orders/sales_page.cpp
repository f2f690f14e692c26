/*
 * Fills itself with a single order page of type "sales", without margins. That page gets its own
 * copy of the order callables and does all the work.
 */
#include "presentation/qt/orders/sales_page.h"

#include "presentation/qt/orders/order_page.h"

#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

SalesPage::SalesPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    orders_ = new OrderPage(QStringLiteral("sales"), callables_.orders, this);
    layout->addWidget(orders_);
}

} // namespace erp::presentation
