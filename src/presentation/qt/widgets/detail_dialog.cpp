/*
 * Stacks a heading, lines, cards and tables in one vertical layout whose last item is the close
 * row. The constructor puts that row in first, and the add functions insert before it, so content
 * appears in the order of the calls. Tabs share one tab widget, which takes its place in that
 * order when the first tab is added.
 */
#include "presentation/qt/widgets/detail_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace erp::presentation {

DetailDialog::DetailDialog(
    const QString& window_title, QSize size, const QString& heading, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(window_title);
    resize(size);
    layout_ = new QVBoxLayout(this);
    heading_ = new QLabel(heading, this);
    heading_->setTextFormat(Qt::PlainText);
    heading_->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    heading_->setVisible(!heading.isEmpty());
    layout_->addWidget(heading_);
    // The close row stays last: everything else is inserted before it.
    layout_->addWidget(close_buttons(*this));
}

void DetailDialog::add_widget(QWidget* widget, int stretch)
{
    widget->setParent(this);
    // The index count - 1 is that of the close row: with a heading and the row, count is 2 and the
    // widget goes in at 1.
    layout_->insertWidget(layout_->count() - 1, widget, stretch);
}

QLabel* DetailDialog::add_line(const QString& text)
{
    auto* line = new QLabel(text, this);
    line->setTextFormat(Qt::PlainText);
    add_widget(line);
    return line;
}

void DetailDialog::add_cards(const std::vector<std::pair<QString, QString>>& cards, int point_size)
{
    auto* row = new QHBoxLayout;
    for (const auto& [caption, amount] : cards) {
        // The cards have no parent yet; inserting the row into the dialog's layout below gives
        // them one.
        row->addWidget(amount_card(caption, amount, point_size));
    }
    layout_->insertLayout(layout_->count() - 1, row);
}

void DetailDialog::add_tab(const QString& tab_title, QWidget* page)
{
    // Created on first use, so a dialog without tabs has no empty tab area.
    if (!tabs_) {
        tabs_ = new QTabWidget(this);
        add_widget(tabs_, 1);
    }
    tabs_->addTab(page, tab_title);
}

QString nonzero_amount_text(const core::Decimal& value, const QString& text)
{
    return value.is_zero() ? QString() : text;
}

} // namespace erp::presentation
