#pragma once

#include "presentation/qt/credit_cards/credit_card_callables.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"

#include <QDialog>

class QLabel;

namespace erp::presentation {

// "Kredi Kartları": the company's credit cards with limit, debt and available limit, the TRY
// card debt, and new cards, the active flag and removal. It keeps only the list it last read;
// every rule is the callables'. Charges and payments are entered elsewhere.
class CreditCardManagementDialog : public QDialog {
    Q_OBJECT

public:
    using Callables = CreditCardManagementCallables;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    // Reads the list once before it is shown.
    explicit CreditCardManagementDialog(Callables callables, QWidget* parent = nullptr);

    void refresh();
    // False when the read while building failed outside the error family: such a dialog is
    // not to be shown.
    bool ready() const { return ready_; }

private:
    // False when the list read failed outside the error family (an ErpError is shown as a
    // warning, any other failure ends the read without a message).
    bool read();
    void create_card();
    void toggle_active();
    void delete_card();

    Callables callables_;
    bool ready_ = true;
    QLabel* summary_ = nullptr;
    QLabel* footer_ = nullptr;
    RecordList<CreditCardSummary>* list_ = nullptr;
    PageActions<CreditCardSummary>* actions_ = nullptr;
};

// Builds a new management dialog over `callables` and runs it modally; when its first read
// failed outside the error family nothing is shown.
void open_credit_card_management(
    const CreditCardManagementDialog::Callables& callables, QWidget* parent);

} // namespace erp::presentation
