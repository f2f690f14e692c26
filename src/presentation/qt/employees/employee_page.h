#pragma once

#include "presentation/qt/employees/employee_callables.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class PageActions;
template <typename Record> class RecordList;

// The page "Personel Yönetimi" of "Personel": the company's employees, terminated ones
// included; new cards, personnel actions, termination and the card with its history. It keeps
// only the list it last read; employees are never edited or deleted here.
class EmployeePage : public QWidget {
    Q_OBJECT

public:
    using EmployeeSummary = application::backoffice::EmployeeSummary;
    using Callables = EmployeePageCallables;

    explicit EmployeePage(Callables callables, QWidget* parent = nullptr);

    void refresh();

    // A termination date typed as "GG.AA.YYYY" (two-digit day and month, four-digit year, and
    // nothing else); no value for any other text or a day that does not exist.
    static std::optional<QDate> typed_date(const QString& text);

private:
    void new_employee();
    void add_action();
    void terminate();
    void show_employee();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<EmployeeSummary>* list_ = nullptr;
    PageActions<EmployeeSummary>* actions_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace erp::presentation
