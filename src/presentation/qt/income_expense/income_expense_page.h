#pragma once

#include "presentation/qt/income_expense/income_expense_callables.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Gelir / Gider": every income and expense entry of the company, the hand-made ones
// and those other areas post (a job collection), with totals per currency for the rows shown
// and what the company still owes to people and suppliers. From here categories and entries
// are made, hand-made entries corrected or removed, and a personal or unpaid expense paid back.
// The mode "payments" words the same page for payments; every rule is the callables'.
class IncomeExpensePage : public QWidget {
    Q_OBJECT

public:
    using Callables = IncomeExpensePageCallables;
    using IncomeExpenseEntrySummary = application::income_expense::IncomeExpenseEntrySummary;
    using IncomeExpenseCategorySummary = application::income_expense::IncomeExpenseCategorySummary;
    using IncomeExpenseOverview = application::income_expense::IncomeExpenseOverview;

    explicit IncomeExpensePage(Callables callables,
        const QString& page_title = QStringLiteral("Gelir / Gider Yönetimi"),
        const QString& page_subtitle = {}, const QString& mode = QStringLiteral("all"),
        QWidget* parent = nullptr);

    // Reads the categories and the entries again; a failed read keeps what is shown.
    void refresh();

private:
    struct Accounts;
    struct Read;
    void show_overview(IncomeExpenseOverview overview);
    void show_read(Read read);
    void update_totals(const std::vector<const IncomeExpenseEntrySummary*>& shown);
    void update_payables(
        const std::vector<application::income_expense::PersonalPayableTotal>& payables);
    bool read_accounts(Accounts& accounts);
    void create_category();
    void create_entry(const QString& entry_type);
    void edit_entry();
    void delete_entry();
    void reimburse();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    QString page_title_;
    bool payments_ = false;
    std::vector<IncomeExpenseCategorySummary> categories_;
    RecordList<IncomeExpenseEntrySummary>* list_ = nullptr;
    PageActions<IncomeExpenseEntrySummary>* actions_ = nullptr;
    QComboBox* type_filter_ = nullptr;
    QComboBox* currency_filter_ = nullptr;
    std::array<QLabel*, 4> card_values_ {};
};

} // namespace erp::presentation
