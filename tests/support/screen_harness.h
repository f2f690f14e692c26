#pragma once

#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace erp::testing {

// Message boxes, questions and file choosers of a screen test: answered from queues and
// recorded (see ScriptedDialogService).
using presentation::ScriptedDialogService;

// The screens' clock fixed at one time while this lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::function<QDateTime()> previous_;
};

// The program's own modal dialogs (a page's exec() of a QDialog): each one that opens while
// this lives is handed to the next queued answer, which fills it and accepts or rejects it.
// A dialog with no answer left is rejected and fails the test.
class DialogAnswers {
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void answer(std::function<void(QDialog&)> answer);
    // An answer for a dialog of class `D`; another class fails the test and is rejected.
    template <typename D> void answer_as(std::function<void(D&)> typed)
    {
        answer([typed = std::move(typed)](QDialog& dialog) {
            auto* wanted = dynamic_cast<D*>(&dialog);
            if (!wanted) {
                ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
                dialog.reject();
                return;
            }
            typed(*wanted);
        });
    }
    // Rejects the next dialog (a user who cancels) and records its window title.
    void cancel();

    // Window titles of the dialogs seen, in order.
    const QStringList& seen() const { return seen_; }
    std::size_t pending() const { return answers_.size(); }

private:
    void poll();

    QTimer timer_;
    std::deque<std::function<void(QDialog&)>> answers_;
    QPointer<QDialog> current_;
    QStringList seen_;
};

// Runs the events waiting now, the zero-delay timers of a page's first refresh included.
void settle();

// The windows that open while this lives: a widget with no parent shown on its own (a stray
// window), as "{class} {text or title}" in order. The program's own dialogs count too.
class ShownWindows : public QObject {
public:
    ShownWindows();
    ~ShownWindows() override;
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    const QStringList& seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList seen_;
};

// Tables are read through their model, as a user sees them: the rows the view shows (after
// its search, filters and sort), each cell's display text.
//
// The texts of every cell of the rows not hidden, in table order.
std::vector<QStringList> visible_rows(const QAbstractItemView& table);
// The record ids (user-role data of column 0) of the rows not hidden.
std::vector<QUuid> visible_ids(const QAbstractItemView& table);
QStringList header_texts(const QAbstractItemView& table);
// The display text of one cell, and any other role of it; the rows a view shows.
QString cell(const QAbstractItemView& table, int row, int column);
QVariant cell_data(const QAbstractItemView& table, int row, int column, int role);
int row_count(const QAbstractItemView& table);
// The first row whose cell in `column` reads `text`, -1 when none does.
int row_of(const QAbstractItemView& table, int column, const QString& text);
// The texts of the figure cards ("metricValue" labels) inside `root`, in creation order.
QStringList metric_values(const QWidget& root);
// The text of the list footer inside `root` (the label the kit names "listFooter"); fails the
// test when there is none.
QString list_footer(const QWidget& root);
// The drop-down filter inside `root` whose first entry reads `first_item` ("Tüm Durumlar", the
// entry that shows every row); fails the test and gives nullptr when there is none.
QComboBox* filter_box(QWidget& root, const QString& first_item);
// Makes `row` the current, selected row as a click would; a double click on it.
void select_row(QAbstractItemView& table, int row);
void double_click_row(QAbstractItemView& table, int row);
// The record id of the selected row, nothing without a selection.
std::optional<QUuid> selected_id(const QAbstractItemView& table);
// The tables ("dataTable" views) inside `root`, in creation order; the one at `index`, which
// fails the test when there is none.
std::vector<QTableView*> data_tables(QWidget& root);
QTableView& data_table(QWidget& root, int index = 0);
// Presses the row button `text` of `row` (a ButtonColumn's), as a click would; a missing or
// disabled button fails the test.
void press_row_button(QAbstractItemView& table, const QString& text, int row);

// The push button inside `root` whose text, "&" removed and trimmed, is `text`; nullptr when
// there is none.
QPushButton* find_button(QWidget& root, const QString& text);
// The page action (PageActions) inside `root` whose text is `text`, shown by a button or only by
// a menu entry; nullptr when there is none.
QAction* find_action(QWidget& root, const QString& text);
// Clicks that button, or triggers that action where no button shows it; a missing or disabled
// one fails the test and clicks nothing.
void press(QWidget& root, const QString& text);

// A label's text as the user reads it: no-break spaces read as blanks, word joiners unseen.
QString read_text(const QLabel& label);
// The lines a word-wrapped plain-text label shows at its present width, each as read_text.
QStringList shown_lines(const QLabel& label);
// The parts of a wrapped label's pieces (its text split at `separator`) that a line break cut
// off, as read; empty when every line holds whole pieces.
QStringList cut_pieces(const QLabel& label, const QString& separator);

// Whether a closed choice shows its current entry whole (not cut at its edge).
bool shows_whole_choice(const QComboBox& combo);

// The colour of one pixel of the widget as rendered now.
QColor pixel_at(QWidget& widget, const QPoint& point);

// The two window sizes every screen is pictured at.
inline constexpr std::array<QSize, 2> kScreenSizes { { QSize(1366, 768), QSize(1440, 900) } };
// "<stem>-<width>x<height>".
QString sized_name(const QString& stem, QSize size);
// Saves the widget as "<name>.png" in the screenshot folder and expects the file there.
void shoot(QWidget& widget, const QString& name);
// The window at each of kScreenSizes: resized, shown and settled; then `prepare` (a row to
// select, say) and settled again; shot as "<stem>-<width>x<height>".
void shoot_at_sizes(
    QWidget& window, const QString& stem, const std::function<void()>& prepare = {});

} // namespace erp::testing
