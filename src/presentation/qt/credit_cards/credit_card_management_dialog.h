#pragma once

#include "application/credit_cards/credit_card_records.h"
#include "presentation/qt/credit_cards/credit_card_callables.h"

#include <QDialog>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace erp::presentation {

// "Kredi Kartları": the company's credit cards with limit, debt and available limit, the TRY
// card debt, and new cards, the active flag and removal. It keeps only the list it last read;
// every rule is the callables'. Charges and payments are entered elsewhere.
class CreditCardManagementDialog : public QDialog {
    Q_OBJECT

public:
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    using Callables = CreditCardManagementCallables;

    // Reads the list once before it is shown.
    explicit CreditCardManagementDialog(Callables callables, QWidget* parent = nullptr);

    void refresh();
    // False when the read while building failed outside the error family: such a dialog is
    // not to be shown.
    bool ready() const { return ready_; }

    // "₺1.234,50", "$…", "€…", "£…", any other code directly before the amount.
    static QString money_text(const core::Decimal& value, const QString& currency);

private:
    // True when the list was read; an ErpError is shown as a warning, any other failure ends
    // the read without a message.
    bool read();
    std::optional<CreditCardSummary> selected() const;
    void update_buttons();
    void create_card();
    void toggle_active();
    void delete_card();

    Callables callables_;
    std::vector<CreditCardSummary> cards_;
    bool ready_ = true;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* status_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
};

// Builds a new management dialog over `callables` and runs it modally; when its first read
// failed outside the error family nothing is shown.
void open_credit_card_management(
    const CreditCardManagementDialog::Callables& callables, QWidget* parent);

} // namespace erp::presentation
