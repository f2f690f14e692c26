/*
 * Lays cards out in equal columns, as many as fit the width up to a limit. columns_for() takes the
 * number from the widest card's minimum, and arrange() puts the cards into the grid in the order
 * they were added. A resize checks the number by itself; after a change of the cards' contents
 * refit() has to be called for that.
 */
#include "presentation/qt/widgets/card_grid.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <algorithm>

namespace erp::presentation {

CardGrid::CardGrid(int columns, QWidget* parent, int spacing)
    : QWidget(parent)
    , max_columns_(std::max(1, columns))
    , spacing_(spacing)
    , grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    // The grid decides its own least width (one column), not the layout of the moment.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
    grid_->setSpacing(spacing_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardGrid::add(QWidget* card)
{
    card->setParent(this);
    cards_.push_back(card);
    // Before the first arrangement shown_columns_ is 0, and the limit is used.
    arrange(shown_columns_ > 0 ? shown_columns_ : max_columns_);
}

int CardGrid::widest_card() const
{
    int widest = 0;
    for (const QWidget* card : cards_) {
        widest = std::max(widest, card->minimumSizeHint().width());
    }
    return widest;
}

int CardGrid::columns_for(int width) const
{
    const int card = std::max(1, widest_card());
    // n cards need n widths and n - 1 gaps; one more gap on both sides makes that a plain
    // division. With cards 200 wide and gaps of 10, a width of 620 gives 630 / 210 = 3 columns,
    // while 619 gives 2.
    return std::clamp((width + spacing_) / (card + spacing_), 1, max_columns_);
}

void CardGrid::arrange(int columns)
{
    shown_columns_ = columns;
    for (QWidget* card : cards_) {
        grid_->removeWidget(card);
    }
    // QGridLayout keeps its column count when widgets are removed, so a stretch left from a wider
    // arrangement would let empty columns take width.
    for (int column = 0; column < grid_->columnCount(); ++column) {
        grid_->setColumnStretch(column, 0);
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const int index = static_cast<int>(i);
        grid_->addWidget(cards_[i], index / columns, index % columns);
    }
    for (int column = 0; column < columns; ++column) {
        grid_->setColumnStretch(column, 1);
    }
    updateGeometry();
}

void CardGrid::refit()
{
    if (const int columns = columns_for(width()); columns != shown_columns_) {
        arrange(columns);
    }
    // Needed with unchanged columns too, since new texts can change the height.
    updateGeometry();
}

QSize CardGrid::minimumSizeHint() const
{
    return { widest_card(), heightForWidth(widest_card()) };
}

int CardGrid::heightForWidth(int width) const
{
    const int columns = columns_for(width);
    const int count = static_cast<int>(cards_.size());
    // Rounds up: 5 cards in 3 columns give 7 / 3 = 2 rows. No cards give 0 rows and a height of 0.
    const int rows = (count + columns - 1) / columns;
    const int column_width = (width - spacing_ * (columns - 1)) / columns;
    int height = 0;
    for (int row = 0; row < rows; ++row) {
        int tallest = 0;
        for (int column = 0; column < columns && row * columns + column < count; ++column) {
            const QWidget* card = cards_[static_cast<std::size_t>(row * columns + column)];
            tallest = std::max(tallest,
                card->hasHeightForWidth() ? card->heightForWidth(column_width)
                                          : card->sizeHint().height());
        }
        height += tallest;
    }
    return height + spacing_ * std::max(0, rows - 1);
}

void CardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (const int columns = columns_for(event->size().width()); columns != shown_columns_) {
        arrange(columns);
    }
}

} // namespace erp::presentation
