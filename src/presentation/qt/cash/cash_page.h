#pragma once

#include "presentation/qt/cash/cash_callables.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"

#include <QWidget>


namespace erp::presentation {

class BackgroundRead;

// The page "Kasa Yönetimi" (tab "Kasa" of "Finans"): the cash boxes with their totals, and
// from there the statement, inflows and outflows, transfers, the active flag, removal and new
// boxes. It keeps only the list it last read; every rule is the callables'.
class CashPage : public QWidget {
    Q_OBJECT

public:
    using Callables = CashPageCallables;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using CashAccountDetails = application::cash::CashAccountDetails;

    explicit CashPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again and redraws it.
    void refresh();

private:
    void create_account();
    void add_transaction(const QString& type);
    void transfer();
    void show_details();
    void toggle_active();
    void delete_account();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<CashAccountSummary>* list_ = nullptr;
    PageActions<CashAccountSummary>* actions_ = nullptr;
};

} // namespace erp::presentation
