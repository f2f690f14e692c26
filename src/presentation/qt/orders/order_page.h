#pragma once

#include "presentation/qt/orders/order_callables.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class PageActions;
template <typename Record> class RecordList;

// The orders of one type, purchase ("Satın Alma Yönetimi") or sales ("Satış Siparişleri"),
// under four figure cards, carried from draft through approval to receipt into stock or
// dispatch from it, or to cancellation. It keeps only the list it last read.
class OrderPage : public QWidget {
    Q_OBJECT

public:
    using OrderSummary = application::backoffice::OrderSummary;
    using Callables = OrderPageCallables;

    // `order_type` is "purchase" or "sales": the page's texts and the type of its new orders.
    OrderPage(QString order_type, Callables callables, QWidget* parent = nullptr);

    void refresh();

private:
    void new_order();
    void show_order();
    void set_status(const QString& status);
    void cancel_order();
    void process_stock();
    bool purchase() const;

    QString order_type_;
    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<OrderSummary>* list_ = nullptr;
    PageActions<OrderSummary>* actions_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* drafts_ = nullptr;
    QLabel* approved_ = nullptr;
    QLabel* amount_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace erp::presentation
