/*
 * Shows cards in one line when they fit, else in two columns, else in one. columns_for() makes the
 * choice from the widest size hint, and arrange() rebuilds the grid when the number changes. The
 * choice is made again on a resize and on a layout request, so a card whose size hint changes
 * needs no call from outside.
 */
#include "presentation/qt/widgets/card_row.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <algorithm>

namespace erp::presentation {

CardRow::CardRow(QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    // The row's own minimum is minimumSizeHint(), not the width of all cards in one line.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
}

void CardRow::add(QWidget* card)
{
    card->setParent(this);
    cards_.push_back(card);
    arrange(static_cast<int>(cards_.size()));
}

QSize CardRow::minimumSizeHint() const
{
    int width = 0;
    for (const QWidget* card : cards_) {
        width = std::max(width, card->minimumSizeHint().width());
    }
    return { width, grid_->minimumSize().height() };
}

int CardRow::columns_for(int width) const
{
    const int count = static_cast<int>(cards_.size());
    int widest = 0;
    for (const QWidget* card : cards_) {
        widest = std::max(widest, card->sizeHint().width());
    }
    // Four cards with a widest hint of 150 and gaps of 10 need 630 for one line and 310 for two
    // columns: a width of 500 gives 2, and three columns are not tried.
    for (int columns : { count, 2 }) {
        if (columns <= count
            && columns * widest + (columns - 1) * grid_->horizontalSpacing() <= width) {
            return columns;
        }
    }
    return 1;
}

void CardRow::arrange(int columns)
{
    columns = std::max(1, columns);
    // Refilling the grid posts a new layout request, which comes back here through event();
    // stopping at an unchanged number keeps that from going round without end.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (QWidget* card : cards_) {
        grid_->removeWidget(card);
    }
    for (int column = 0; column < grid_->columnCount(); ++column) {
        grid_->setColumnStretch(column, 0);
    }
    for (int index = 0; index < static_cast<int>(cards_.size()); ++index) {
        grid_->addWidget(cards_[static_cast<std::size_t>(index)], index / columns, index % columns);
    }
    for (int column = 0; column < columns; ++column) {
        grid_->setColumnStretch(column, 1);
    }
    updateGeometry();
}

bool CardRow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && !cards_.empty()) {
        arrange(columns_for(width()));
    }
    return QWidget::event(event);
}

void CardRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(columns_for(event->size().width()));
}

} // namespace erp::presentation
