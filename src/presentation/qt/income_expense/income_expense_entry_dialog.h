#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/income_expense/income_expense_records.h"
#include "presentation/qt/income_expense/income_expense_forms.h"

#include <QDateTime>
#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// A new income or expense entry, or an edit of a hand-made one. The payment source
// ("channel") decides which fields are offered: a cash box, a bank account or a company card
// that moves at once, a person or supplier the company now owes, or a barter with no money
// movement. It checks nothing; "Kaydet" closes it and the area's rules decide.
//
// An edit keeps what the entry stored where the lists no longer offer it (a passive box, a
// category gone from the list): the stored item is added and chosen, so a save the user meant
// for another field never moves the entry elsewhere unasked. A date and time the user did not
// change give back the stored instant itself.
class IncomeExpenseEntryDialog : public QDialog {
    Q_OBJECT

public:
    using IncomeExpenseCategorySummary = application::income_expense::IncomeExpenseCategorySummary;
    using IncomeExpenseEntrySummary = application::income_expense::IncomeExpenseEntrySummary;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    // `categories` are those of `entry_type`; the lists are the active boxes, accounts and cards
    // of every currency. With `entry` the dialog edits it.
    IncomeExpenseEntryDialog(const QString& entry_type,
        std::vector<IncomeExpenseCategorySummary> categories,
        std::vector<CashAccountSummary> cash_accounts,
        std::vector<BankAccountSummary> bank_accounts, std::vector<CreditCardSummary> credit_cards,
        QWidget* parent = nullptr, const std::optional<IncomeExpenseEntrySummary>& entry = {});

    IncomeExpenseEntryFormData data() const;

private:
    QString channel() const;
    void load(const IncomeExpenseEntrySummary& entry);
    void channel_changed();
    void cash_changed();
    void bank_changed();
    void card_changed();

    QString entry_type_;
    std::vector<CashAccountSummary> cash_accounts_;
    std::vector<BankAccountSummary> bank_accounts_;
    std::vector<CreditCardSummary> credit_cards_;
    QFormLayout* form_ = nullptr;
    QLabel* help_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* cash_ = nullptr;
    QLabel* cash_info_ = nullptr;
    QComboBox* bank_ = nullptr;
    QLabel* bank_info_ = nullptr;
    QComboBox* card_ = nullptr;
    QLabel* card_info_ = nullptr;
    QLineEdit* person_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    // An edit's stored instant and the wall clock the field showed for it.
    std::optional<QDateTime> stored_date_;
    QDateTime shown_date_;
};

} // namespace erp::presentation
