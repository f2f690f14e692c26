#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QDialog;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace erp::presentation {

// The frame of an account statement (a cash box's, a bank account's, ...): the window title,
// the starting size and the 20pt bold plain-text heading; the dialog's vertical layout, to
// which the caller adds its own lines, then the cards and the table below.
struct StatementFrame {
    QVBoxLayout* layout = nullptr;
    QLabel* heading = nullptr;
};
StatementFrame statement_frame(
    QDialog& dialog, const QString& window_title, int width, int height, const QString& heading);

// The row of figure cards: each caption over its amount, bold in `point_size`.
void add_statement_cards(
    QVBoxLayout* layout, const std::vector<std::pair<QString, QString>>& cards, int point_size);

// The statement table (see statement_table) with `rows` empty rows, then the "Kapat" button
// box, added below the rest; the caller fills the rows.
QTableWidget* add_statement_table(
    QDialog& dialog, QVBoxLayout* layout, const QStringList& headers, int stretch_column, int rows);

// Cells of a statement row: the date and time as "dd.MM.yyyy HH:mm"; an amount that stays
// blank when it is zero.
QTableWidgetItem* statement_date_item(const QDateTime& date);
QTableWidgetItem* nonzero_amount_item(const core::Decimal& value, const QString& text);

} // namespace erp::presentation
