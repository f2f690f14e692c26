#pragma once

#include "application/backoffice/order_records.h"
#include "application/common/lookup_option.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

template <typename Line> class LineTable;

// "Yeni Satın Alma Siparişi" / "Yeni Satış Siparişi": the party, number, dates, currency and
// note of a new order, and its lines entered one by one from the entry row (the product's
// purchase or sales price proposed). Saving needs a party, a number and a line; every other
// rule is the back office's.
class OrderDialog : public QDialog {
    Q_OBJECT

public:
    using LookupOption = application::common::LookupOption;

    OrderDialog(const QString& order_type, const std::vector<LookupOption>& parties,
        const std::vector<LookupOption>& products, QWidget* parent = nullptr);

    // The order as entered: the number and the note as typed, the lines in entry order.
    application::backoffice::CreateOrderCommand data() const;

    // The price an option's `extra` ("purchase|sales") proposes for `order_type`; 0 when that
    // part is missing or no number.
    static core::Decimal proposed_price(const QString& extra, const QString& order_type);

private:
    // A line as entered: the product it was made of (for its code) and the line itself.
    struct EnteredLine {
        LookupOption product;
        application::backoffice::OrderLineInput line;
    };

    void propose_price();
    void add_line();
    void remove_line(std::size_t line);
    void redraw();
    bool complete();
    QString currency() const;

    QString order_type_;
    std::vector<LookupOption> products_;
    QComboBox* party_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QDateEdit* order_date_ = nullptr;
    QDateEdit* delivery_date_ = nullptr;
    QComboBox* currency_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QComboBox* product_ = nullptr;
    QDoubleSpinBox* quantity_ = nullptr;
    QDoubleSpinBox* unit_price_ = nullptr;
    std::vector<EnteredLine> lines_;
    // The currency the lines and the total were last drawn in: a change of the currency alone
    // does not redraw them.
    QString drawn_currency_;
    LineTable<EnteredLine>* table_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace erp::presentation
