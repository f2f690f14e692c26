#pragma once

#include "presentation/qt/orders/order_callables.h"

#include <QWidget>

namespace erp::presentation {

class OrderPage;

// The page of "Satış" (local mode): the order page of sales orders filling the whole page. The
// offer callables are kept with the rest; the page shows no offers.
class SalesPage : public QWidget {
    Q_OBJECT

public:
    using Callables = SalesPageCallables;

    explicit SalesPage(Callables callables, QWidget* parent = nullptr);

    OrderPage* orders() const { return orders_; }

private:
    Callables callables_;
    OrderPage* orders_ = nullptr;
};

} // namespace erp::presentation
