#pragma once

#include "presentation/qt/parties/party_callables.h"
#include "presentation/qt/widgets/detail_dialog.h"

#include <QString>

class QLabel;
class QPushButton;

namespace erp::presentation {

// "Cari Detayı": the account card of one customer or supplier. The header says who owes whom
// and how much; the tabs hold the customer's jobs (local mode, with all the job callables),
// the statement with its running balance, every card field, and the contact persons, which
// are added and removed here. The card's own fields are edited on the page.
class PartyDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    using PartyDetails = application::parties::PartyDetails;

    // Takes the card's rows over (a long statement is not copied).
    PartyDetailDialog(
        PartyDetails details, PartyDetailCallables callables, QWidget* parent = nullptr);

    // The card read again (after a job collection): the balance, the statement and its footer.
    void refresh_finance();
    // The whole card read again, its contacts too; a failed read is shown (the kit calls it
    // after a save whose outcome is unknown).
    void refresh();

private:
    QWidget* statement_tab();
    QWidget* general_tab();
    QWidget* contacts_tab();
    void show_balance();
    void fill_statement();
    void fill_contacts();
    void add_contact();
    void delete_contact();

    PartyDetails details_;
    PartyDetailCallables callables_;
    QLabel* balance_caption_ = nullptr;
    QLabel* balance_amount_ = nullptr;
    RecordList<application::parties::PartyTransactionRow>* statement_ = nullptr;
    QLabel* statement_footer_ = nullptr;
    RecordList<application::parties::PartyContactSummary>* contacts_ = nullptr;
};

} // namespace erp::presentation
