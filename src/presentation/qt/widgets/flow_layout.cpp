/*
 * Lays items out in right-aligned lines and starts a new line when the next item does not fit.
 * arrange does the work for both of Qt's questions: heightForWidth runs it without moving
 * anything, setGeometry runs it to place the items, so the height asked for and the height used
 * agree. Items given to addItem belong to the layout until takeAt hands them out.
 */
#include "presentation/qt/widgets/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace erp::presentation {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , gap_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // The widest single item: anything narrower wraps.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->sizeHint());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        width += item->sizeHint().width() + (shown++ > 0 ? gap_ : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return { width + margins.left() + margins.right(), height + margins.top() + margins.bottom() };
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> line;
    int line_width = 0;
    int line_height = 0;
    int y = area.y();
    // Runs once a line is complete, since the right-aligned start needs its full width; a line
    // wider than the area starts at the left edge instead of at a negative offset.
    const auto place = [&] {
        int x = area.x() + std::max(0, area.width() - line_width);
        for (QLayoutItem* item : line) {
            const QSize hint = item->sizeHint();
            if (apply) {
                item->setGeometry(QRect(QPoint(x, y + (line_height - hint.height()) / 2), hint));
            }
            x += hint.width() + gap_;
        }
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        const int needed = line.isEmpty() ? hint.width() : line_width + gap_ + hint.width();
        // An item wider than the area still gets a line of its own, because an empty line never
        // wraps. At width 200 with a gap of 8, items of 80 and 60 take 148; a third of 50 would
        // need 206 and starts the next line.
        if (!line.isEmpty() && needed > area.width()) {
            place();
            y += line_height + gap_;
            line.clear();
            line_width = 0;
            line_height = 0;
        }
        line_width = line.isEmpty() ? hint.width() : line_width + gap_ + hint.width();
        line_height = std::max(line_height, hint.height());
        line.append(item);
    }
    if (!line.isEmpty()) {
        place();
        y += line_height;
    }
    const QMargins margins = contentsMargins();
    // y began below the top margin, so only the bottom one is still to be added.
    return y - rect.y() + margins.bottom();
}

} // namespace erp::presentation
