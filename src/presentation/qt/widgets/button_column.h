#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QPushButton;

namespace erp::presentation {

// A button in one column of a list, drawn by the list itself instead of one widget per row,
// so a list of tens of thousands of rows with a button on each fills and scrolls as fast as a
// plain one. A row shows the button when its cell in that column answers true for
// RecordModelBase::kButtonRole (a column whose `button` says so for the row's record); the
// cell has no text, so a search never reads it. The button takes the look of a push button
// with the object name "primary" or "secondary" of the active design (on a selected row always
// "secondary", so it stands out of the highlight); Space or Enter on the current cell presses
// it, as a click does.
class ButtonColumn : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Installed on `column` of `view` (which owns it); `clicked` receives the view's row.
    ButtonColumn(QAbstractItemView* view, int column, QString text, bool primary,
        std::function<void(int row)> clicked);

    // Whether `row` of `view` shows a button in `column`.
    static bool has_button(const QAbstractItemView& view, int row, int column);

    void set_enabled(bool enabled);
    bool is_enabled() const { return enabled_; }
    const QString& text() const { return text_; }
    // What a click on the button of `row` does: nothing when the button is disabled or the
    // row has none.
    void click(int row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Space or Enter on the current cell of the column presses its button.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QRect button_rect(const QRect& cell) const;

    QAbstractItemView* table_;
    int column_;
    QString text_;
    std::function<void(int)> clicked_;
    QPushButton* look_;
    // The look on a selected row, whose highlight is the accent a primary button wears.
    QPushButton* selected_look_;
    bool enabled_ = true;
    QPersistentModelIndex pressed_;
};

} // namespace erp::presentation
