#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/cash/cash_callables.h"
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

    using Callables = CashPageCallables;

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
