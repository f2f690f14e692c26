#include "presentation/qt/widgets/button_column.h"

#include "presentation/qt/widgets/record_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

constexpr int kButtonRole = RecordModelBase::kButtonRole;
constexpr int kInset = 3;
constexpr int kRowHeight = 40;

} // namespace

ButtonColumn::ButtonColumn(QAbstractItemView* table, int column, QString text, bool primary,
    std::function<void(int row)> clicked)
    : QStyledItemDelegate(table)
    , table_(table)
    , column_(column)
    , text_(std::move(text))
    , clicked_(std::move(clicked))
    , look_(new QPushButton(table))
    , selected_look_(new QPushButton(table))
{
    // Never shown: they only carry the object name the style sheet styles buttons by. They
    // have no text, so nothing that looks for buttons by their text finds them.
    look_->setObjectName(primary ? QStringLiteral("primary") : QStringLiteral("secondary"));
    look_->hide();
    selected_look_->setObjectName(QStringLiteral("secondary"));
    selected_look_->hide();
    table_->setItemDelegateForColumn(column_, this);
    // Rows of a table keep one height: tall enough for the button.
    if (auto* rows = qobject_cast<QTableView*>(table_)) {
        QHeaderView* header = rows->verticalHeader();
        header->setDefaultSectionSize(std::max(header->defaultSectionSize(), kRowHeight));
    }
    table_->installEventFilter(this);
}

bool ButtonColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = table_->currentIndex();
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            && current.isValid() && current.column() == column_
            && has_button(*table_, current.row(), column_)) {
            click(current.row());
            return true;
        }
    }
    // The delegate's own filter takes what it watches for an open editor: it would answer
    // the view's focus loss, Tab, Enter and Escape with commitData and closeEditor for the
    // view itself. The view is no editor, and the column opens none.
    if (watched == table_) {
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool ButtonColumn::has_button(const QAbstractItemView& view, int row, int column)
{
    const QAbstractItemModel* model = view.model();
    return model && model->index(row, column).data(kButtonRole).toBool();
}

void ButtonColumn::set_enabled(bool enabled)
{
    enabled_ = enabled;
    table_->viewport()->update();
}

void ButtonColumn::click(int row)
{
    if (enabled_ && has_button(*table_, row, column_) && clicked_) {
        clicked_(row);
    }
}

QRect ButtonColumn::button_rect(const QRect& cell) const
{
    // As wide as its text needs, at the start of the cell, however wide the column is.
    const QRect inner = cell.adjusted(kInset * 2, kInset, -kInset * 2, -kInset);
    look_->ensurePolished();
    const int wanted = look_->fontMetrics().horizontalAdvance(text_) + 40;
    return QRect(inner.topLeft(), QSize(std::min(inner.width(), wanted), inner.height()));
}

void ButtonColumn::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(kButtonRole).toBool()) {
        return;
    }
    QPushButton* look = option.state & QStyle::State_Selected ? selected_look_ : look_;
    look->ensurePolished();
    QStyleOptionButton button;
    button.initFrom(look);
    button.rect = button_rect(option.rect);
    button.text = text_;
    button.state = QStyle::State_Raised;
    if (enabled_) {
        button.state |= QStyle::State_Enabled;
        if (option.state & QStyle::State_MouseOver) {
            button.state |= QStyle::State_MouseOver;
        }
        if (pressed_.isValid() && pressed_ == index) {
            button.state |= QStyle::State_Sunken;
        }
    }
    look->style()->drawControl(QStyle::CE_PushButton, &button, painter, look);
}

QSize ButtonColumn::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(kButtonRole).toBool()) {
        return base;
    }
    look_->ensurePolished();
    const int width = look_->fontMetrics().horizontalAdvance(text_) + 40 + kInset * 4;
    return { std::max(base.width(), width), std::max(base.height(), kRowHeight) };
}

bool ButtonColumn::editorEvent(QEvent* event, QAbstractItemModel* model,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press
        = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((!press && !release) || !index.data(kButtonRole).toBool()) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool inside = button_rect(option.rect).contains(mouse->position().toPoint());
    if (press) {
        pressed_ = inside && enabled_ ? QPersistentModelIndex(index) : QPersistentModelIndex();
        table_->viewport()->update(option.rect);
        return inside;
    }
    const bool was_pressed = pressed_.isValid() && pressed_ == index;
    pressed_ = QPersistentModelIndex();
    table_->viewport()->update(option.rect);
    if (inside && was_pressed && mouse->button() == Qt::LeftButton) {
        // After the view has finished with this click: what the button opens may refill the list.
        const int row = index.row();
        QMetaObject::invokeMethod(
            this, [this, row] { click(row); }, Qt::QueuedConnection);
        return true;
    }
    return inside;
}

} // namespace erp::presentation
