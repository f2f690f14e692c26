#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QTimeEdit;

namespace erp::presentation {

// One manual movement on a customer or supplier account: a debit, a credit, a collection or a
// payment. A collection or payment also names the cash box or bank account the money goes
// through, chosen among the active ones of the movement's currency. It calls nothing; the
// area checks the rest when the caller posts the record. Used by the party page and the
// payments centre.
class PartyTransactionDialog : public QDialog {
    Q_OBJECT

public:
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;

    PartyTransactionDialog(const QString& party_code, const QString& party_name,
        const QString& transaction_type, const QString& currency = QStringLiteral("TRY"),
        const std::vector<CashAccountSummary>& cash_accounts = {},
        const std::vector<BankAccountSummary>& bank_accounts = {}, QWidget* parent = nullptr);

    // The movement as entered; what the caller posts once the dialog was accepted.
    PartyTransactionFormData data() const;

private:
    bool settles() const;
    bool cash_source() const;
    QString currency() const;
    void currency_changed();
    void source_changed();
    // The check of "Kaydet": a collection or payment needs an account of its currency.
    bool check();

    QString transaction_type_;
    std::vector<CashAccountSummary> cash_accounts_;
    std::vector<BankAccountSummary> bank_accounts_;
    QFormLayout* form_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QComboBox* currency_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* cash_ = nullptr;
    QComboBox* bank_ = nullptr;
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QLineEdit* description_ = nullptr;
    QCheckBox* use_due_date_ = nullptr;
    QDateEdit* due_date_ = nullptr;
};

} // namespace erp::presentation
