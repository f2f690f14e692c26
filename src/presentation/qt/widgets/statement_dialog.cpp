/*
 * Assembles a statement dialog from top to bottom in one vertical layout: statement_frame creates
 * the layout and heading, the card and table helpers append to it. Each helper adds at the
 * layout's end, so the order of calls is the order on screen.
 */
#include "presentation/qt/widgets/statement_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erp::presentation {

StatementFrame statement_frame(
    QDialog& dialog, const QString& window_title, int width, int height, const QString& heading)
{
    dialog.setWindowTitle(window_title);
    dialog.resize(width, height);
    StatementFrame frame;
    frame.layout = new QVBoxLayout(&dialog);
    frame.heading = new QLabel(heading, &dialog);
    frame.heading->setTextFormat(Qt::PlainText);
    frame.heading->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    frame.layout->addWidget(frame.heading);
    return frame;
}

void add_statement_cards(
    QVBoxLayout* layout, const std::vector<std::pair<QString, QString>>& cards, int point_size)
{
    auto* row = new QHBoxLayout;
    for (const auto& [caption, amount] : cards) {
        // No parent is passed here; addLayout below hands the cards to the widget the outer layout
        // belongs to.
        row->addWidget(amount_card(caption, amount, point_size));
    }
    layout->addLayout(row);
}

QTableWidget* add_statement_table(
    QDialog& dialog, QVBoxLayout* layout, const QStringList& headers, int stretch_column, int rows)
{
    QTableWidget* table = statement_table(headers, stretch_column);
    table->setParent(&dialog);
    // The new rows hold no items yet, so item() returns null for a cell until the caller sets one.
    table->setRowCount(rows);
    layout->addWidget(table, 1);
    layout->addWidget(close_buttons(dialog));
    return table;
}

QTableWidgetItem* statement_date_item(const QDateTime& date)
{
    return text_item(date.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QTableWidgetItem* nonzero_amount_item(const core::Decimal& value, const QString& text)
{
    // The test is on value, not on text, so a zero leaves the cell blank even when text reads
    // "0,00".
    return amount_item(value.is_zero() ? QString() : text);
}

} // namespace erp::presentation
