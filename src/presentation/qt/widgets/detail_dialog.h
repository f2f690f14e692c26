#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/record_list.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <utility>
#include <vector>

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace erp::presentation {

// The frame of a record's detail or statement dialog: the window title and starting size, the
// header (a 20pt bold plain-text heading, then the lines and figure cards the area adds), its
// tables (one under the header, or one per tab), and at the bottom the row with "Kapat".
// Areas derive their dialog from it and fill it in their constructor:
//
//   CashDetailDialog::CashDetailDialog(const CashAccountDetails& details, QWidget* parent)
//       : DetailDialog("Kasa Ekstresi - " + name, { 1100, 650 }, code + " · " + name, parent)
//   {
//       add_cards({ { "Devir", ... }, ... }, 16);
//       add_table<CashStatementLine>({ { "Tarih", ... }, ... }, 3, details.transactions);
//   }
class DetailDialog : public QDialog {
    Q_OBJECT

public:
    DetailDialog(
        const QString& window_title, QSize size, const QString& heading, QWidget* parent = nullptr);

    // Hidden when the heading is empty (a dialog whose header the area builds itself).
    QLabel* heading() const { return heading_; }
    // The tabs, nullptr while no tab was added.
    QTabWidget* tabs() const { return tabs_; }

protected:
    // A plain-text line under what the header holds so far.
    QLabel* add_line(const QString& text);
    // A row of figure cards ("card" frames): each caption over its amount, bold in
    // `point_size`.
    void add_cards(const std::vector<std::pair<QString, QString>>& cards, int point_size);
    // A read-only list of `records` (see RecordList: whole rows, no row numbers, columns to
    // their contents and `stretch_column` taking the rest): under the header, or as the page
    // `tab_title` of the dialog's tabs.
    template <typename Record>
    RecordList<Record>* add_table(std::vector<Column<Record>> columns,
        std::optional<int> stretch_column, std::vector<Record> records)
    {
        auto* list = new RecordList<Record>(std::move(columns), stretch_column, this);
        list->fill(std::move(records));
        add_widget(list->table(), 1);
        return list;
    }
    template <typename Record>
    RecordList<Record>* add_tab(const QString& tab_title, std::vector<Column<Record>> columns,
        std::optional<int> stretch_column, std::vector<Record> records)
    {
        auto* list = new RecordList<Record>(std::move(columns), stretch_column, this);
        list->fill(std::move(records));
        add_tab(tab_title, list->table());
        return list;
    }
    // A tab of the area's own making (a form, a table with its buttons or footer).
    void add_tab(const QString& tab_title, QWidget* page);
    // Anything else, in the header's place order.
    void add_widget(QWidget* widget, int stretch = 0);

private:
    QVBoxLayout* layout_ = nullptr;
    QLabel* heading_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

// Cells of a detail table: an amount's text, blank when the amount is zero (the date and time
// of a cell is date_time_text() of formatters.h).
QString nonzero_amount_text(const core::Decimal& value, const QString& text);

} // namespace erp::presentation
