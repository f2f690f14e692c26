#pragma once

#include "presentation/qt/payments/payments_callables.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> struct KeyedRecords;

// The page "Ödemeler": what customers owe, what the company owes its suppliers, and what it
// owes people who paid company expenses from their own pocket, in one place. A customer
// collection or a supplier payment is entered here through the party page's movement dialog;
// personal debts are only shown (they are paid back on the income and expense page).
class PaymentsPage : public QWidget {
    Q_OBJECT

public:
    using Callables = PaymentsPageCallables;
    using PartySummary = application::parties::PartySummary;

    // Without `can_write` the collection and payment buttons of the tables are disabled.
    explicit PaymentsPage(Callables callables, bool can_write = true, QWidget* parent = nullptr);

    // Reads the parties and the personal debts again (list_personal_payables when given, else
    // the overview's); a failed read keeps what is shown.
    void refresh();

private:
    struct DebtRow;

    struct Shown;
    void show_read(Shown shown);
    // The movement dialog for the party of `row` of `view` (a party row's button).
    void post(const QTableView* view, int row, const QString& transaction_type);
    void button_column(QTableView* view, int column, const QString& text, bool primary,
        const QString& transaction_type);

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    bool can_write_ = true;
    QLabel* summary_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    RecordList<PartySummary>* receivables_ = nullptr;
    RecordList<PartySummary>* movements_ = nullptr;
    RecordList<DebtRow>* debts_ = nullptr;
};

} // namespace erp::presentation
