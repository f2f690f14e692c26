#pragma once

#include "application/bank/bank_records.h"
#include "presentation/qt/bank/bank_callables.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/widgets/account_page.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace erp::presentation {

// The page "Banka Yönetimi" (tab "Banka" of "Finans"): the bank accounts with their totals and
// three figure cards, and from there the statement, inflows and outflows with fees, transfers,
// the active flag, removal, new accounts and the company's credit cards. It keeps only the
// list it last read; every rule is the callables'.
class BankPage : public QWidget {
    Q_OBJECT

public:
    using BankAccountSummary = application::bank::BankAccountSummary;
    using BankAccountDetails = application::bank::BankAccountDetails;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    using Callables = BankPageCallables;

    explicit BankPage(Callables callables, QWidget* parent = nullptr);

    void refresh();

    // "₺1.234,50", "$…", "€…", "£…", any other code directly before the amount.
    static QString money_text(const core::Decimal& value, const QString& currency);
    // The IBAN in groups of four from the left, joined by blanks.
    static QString iban_text(const QString& iban);

private:
    std::optional<BankAccountSummary> selected() const;
    void apply_search();
    void update_buttons();
    void create_account();
    void add_transaction(const QString& type);
    void transfer();
    void show_details();
    void toggle_active();
    void delete_account();

    Callables callables_;
    std::vector<BankAccountSummary> accounts_;
    QLabel* count_value_ = nullptr;
    QLabel* try_balance_value_ = nullptr;
    QLabel* active_value_ = nullptr;
    AccountActions actions_;
    AccountList list_;
};

} // namespace erp::presentation
