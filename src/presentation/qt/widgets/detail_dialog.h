#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QLabel;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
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
//       QTableWidget* rows = add_table({ "Tarih", ... }, 3, count);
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
    // A read-only table (whole rows, no row numbers, columns to their contents and
    // `stretch_column` taking the rest) with `rows` empty rows: under the header, or as the
    // page `tab_title` of the dialog's tabs.
    QTableWidget* add_table(const QStringList& headers, int stretch_column, int rows);
    QTableWidget* add_tab(
        const QString& tab_title, const QStringList& headers, int stretch_column, int rows);
    // A tab of the area's own making (a form, a table with its buttons or footer).
    void add_tab(const QString& tab_title, QWidget* page);
    // Anything else, in the header's place order.
    void add_widget(QWidget* widget, int stretch = 0);

private:
    QVBoxLayout* layout_ = nullptr;
    QLabel* heading_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

// Cells of a detail table: the date and time as "dd.MM.yyyy HH:mm"; an amount (right-aligned)
// that stays blank when it is zero.
QTableWidgetItem* date_time_item(const QDateTime& date);
QTableWidgetItem* nonzero_amount_item(const core::Decimal& value, const QString& text);

} // namespace erp::presentation
