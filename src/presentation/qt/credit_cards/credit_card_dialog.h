#pragma once

#include "presentation/qt/credit_cards/credit_card_forms.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Kredi Kartı": collects a new company card; checks nothing beyond the widgets' ranges
// and the four characters of the last-four field, every rule is the card area's.
class CreditCardDialog : public QDialog {
    Q_OBJECT

public:
    // The currency codes offered, in order; the first is chosen at start.
    static const QStringList CURRENCIES;

    explicit CreditCardDialog(QWidget* parent = nullptr);

    CreditCardFormData data() const;

private:
    QLineEdit* bank_name_ = nullptr;
    QLineEdit* card_name_ = nullptr;
    QLineEdit* last_four_ = nullptr;
    QLineEdit* card_holder_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* credit_limit_ = nullptr;
    QDoubleSpinBox* opening_debt_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace erp::presentation
