#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/income_expense/income_expense_records.h"
#include "presentation/qt/income_expense/income_expense_forms.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;

namespace erp::presentation {

// Pays back, in full or in part, what a person or supplier is still owed for an expense, from
// a cash box, a bank account or a card in the entry's currency. It checks nothing; the area
// refuses a wrong amount or source.
class PersonalExpenseReimbursementDialog : public QDialog {
    Q_OBJECT

public:
    using IncomeExpenseEntrySummary = application::income_expense::IncomeExpenseEntrySummary;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    PersonalExpenseReimbursementDialog(const IncomeExpenseEntrySummary& entry,
        const std::vector<CashAccountSummary>& cash_accounts,
        const std::vector<BankAccountSummary>& bank_accounts,
        const std::vector<CreditCardSummary>& credit_cards, QWidget* parent = nullptr);

    PersonalExpenseReimbursementFormData data() const;

private:
    QString source() const;
    void source_changed();

    QFormLayout* form_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* cash_ = nullptr;
    QComboBox* bank_ = nullptr;
    QComboBox* card_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QLineEdit* notes_ = nullptr;
};

} // namespace erp::presentation
