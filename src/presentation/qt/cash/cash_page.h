#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/cash/cash_forms.h"
#include "presentation/qt/widgets/account_page.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace erp::presentation {

// The page "Kasa Yönetimi" (tab "Kasa" of "Finans"): the cash boxes with their totals, and
// from there the statement, inflows and outflows, transfers, the active flag, removal and new
// boxes. It keeps only the list it last read; every rule is the callables'.
class CashPage : public QWidget {
    Q_OBJECT

public:
    using CashAccountSummary = application::cash::CashAccountSummary;
    using CashAccountDetails = application::cash::CashAccountDetails;

    struct Callables {
        std::function<std::vector<CashAccountSummary>()> list_accounts;
        std::function<CashAccountSummary(const CashAccountFormData&)> create_account;
        std::function<CashAccountDetails(const QUuid&)> get_details;
        std::function<CashAccountSummary(const QUuid&, bool)> set_active;
        std::function<void(const QUuid&)> delete_account;
        // The box's totals after the write (source first for a transfer); the page reads its
        // list again instead.
        std::function<CashAccountSummary(const QUuid&, const CashTransactionFormData&)>
            add_transaction;
        std::function<std::pair<CashAccountSummary, CashAccountSummary>(
            const QUuid&, const CashTransferFormData&)>
            transfer;
    };

    explicit CashPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again and redraws it.
    void refresh();

    // The money text of this page and of its statement: "₺1.234,50", "$…", "€…",
    // "10,50 gr" for gold, any other code directly before the amount.
    static QString money_text(const core::Decimal& value, const QString& currency);

private:
    std::optional<CashAccountSummary> selected() const;
    void apply_search();
    void update_buttons();
    void create_account();
    void add_transaction(const QString& type);
    void transfer();
    void show_details();
    void toggle_active();
    void delete_account();

    Callables callables_;
    std::vector<CashAccountSummary> accounts_;
    AccountActions actions_;
    AccountList list_;
};

} // namespace erp::presentation
