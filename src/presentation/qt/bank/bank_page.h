#pragma once

#include "presentation/qt/bank/bank_callables.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"

#include <QWidget>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

// The page "Banka Yönetimi" (tab "Banka" of "Finans"): the bank accounts with their totals and
// three figure cards, and from there the statement, inflows and outflows with fees, transfers,
// the active flag, removal, new accounts and the company's credit cards. It keeps only the
// list it last read; every rule is the callables'.
class BankPage : public QWidget {
    Q_OBJECT

public:
    using Callables = BankPageCallables;
    using BankAccountSummary = application::bank::BankAccountSummary;
    using BankAccountDetails = application::bank::BankAccountDetails;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    explicit BankPage(Callables callables, QWidget* parent = nullptr);

    void refresh();

    // The IBAN in groups of four from the left, joined by blanks.
    static QString iban_text(const QString& iban);

private:
    void update_cards();
    void create_account();
    void add_transaction(const QString& type);
    void transfer();
    void show_details();
    void toggle_active();
    void delete_account();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    QLabel* count_value_ = nullptr;
    QLabel* try_balance_value_ = nullptr;
    QLabel* active_value_ = nullptr;
    RecordList<BankAccountSummary>* list_ = nullptr;
    PageActions<BankAccountSummary>* actions_ = nullptr;
};

} // namespace erp::presentation
