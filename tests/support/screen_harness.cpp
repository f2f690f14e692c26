/*
 * Drives widgets the way a user would and reads back what they show. Most readers and actions
 * first wait for background reads, so a test looks at finished data, and actions wait again for
 * the reads they set off. A lookup that finds nothing usually records a test failure and hands
 * back a neutral value, so the test runs on to its end. The clock, the dialog answers and the
 * window log hook into the application for the life of their objects and undo that when destroyed.
 */
#include "support/screen_harness.h"

#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/button_column.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextLayout>
#include <QVariant>

namespace erp::testing {

// The clock's lambda holds its own copy of `now`, so screen time stands still until the object
// goes.
FixedClock::FixedClock(const QDateTime& now)
    : previous_(presentation::set_screen_clock([now] { return now; }))
{
}

FixedClock::~FixedClock()
{
    // With two of these nested, the inner one puts back the outer one's clock, so they must be
    // destroyed in reverse order of construction.
    presentation::set_screen_clock(previous_);
}

DialogAnswers::DialogAnswers()
{
    // A timer needs the application's event loop, so the application has to exist before the start
    // below.
    ui_app();
    timer_.setInterval(5);
    // A modal dialog's exec() blocks the test's own code but keeps running events, so this timer
    // is what gets in to answer it. Answers must therefore be queued before the step that opens
    // the dialog.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

DialogAnswers::~DialogAnswers()
{
    timer_.stop();
}

void DialogAnswers::answer(std::function<void(QDialog&)> answer)
{
    answers_.push_back(std::move(answer));
}

void DialogAnswers::cancel()
{
    answer([](QDialog& dialog) { dialog.reject(); });
}

void DialogAnswers::poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Ticks go on while a dialog is open. One that was already handled and is still visible is
    // passed over, so that it takes one answer and not one per tick.
    if (!dialog || (dialog == current_ && dialog->isVisible())) {
        return;
    }
    current_ = dialog;
    seen_.append(dialog->windowTitle());
    if (answers_.empty()) {
        // Rejecting after the failure lets the blocked exec() return; otherwise the test would
        // hang instead of failing.
        ADD_FAILURE() << "unanswered dialog \"" << dialog->windowTitle().toStdString() << '"';
        dialog->reject();
        return;
    }
    // The answer leaves the queue before it runs, so it is used once, and an answer that queues
    // others simply puts them at the end.
    std::function<void(QDialog&)> next = std::move(answers_.front());
    answers_.pop_front();
    next(*dialog);
    // A dialog the answer closed may be opened again (a refused save shows it once more): that
    // is a new dialog to answer.
    if (current_ && !current_->isVisible()) {
        current_ = nullptr;
    }
}

ShownWindows::ShownWindows()
{
    ui_app().installEventFilter(this);
}

ShownWindows::~ShownWindows()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// Installed on the application, this sees the events of all its objects, hence the narrowing to
// widgets that are windows of their own. A button shown without a parent is such a window and is
// logged by its caption, as in "QPushButton Kaydet", since its window title says little.
bool ShownWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            seen_.append(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                + (button ? button->text() : widget->windowTitle()));
        }
    }
    // False lets the event go on to its widget; the filter only watches.
    return false;
}

void settle()
{
    ui_app();
    // Handling a result may itself start another read, so the whole round repeats until the event
    // turns leave none in flight.
    do {
        presentation::wait_for_reads();
        // A read's result sets off a chain (the rows, the view's scroll bars, the columns'
        // fit on the viewport's new width), a step an event loop turn.
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    } while (presentation::reads_in_flight() > 0);
}

void reads_done()
{
    // An expectation, not an abort: after a failed wait the caller goes on with whatever the
    // widgets hold by then.
    EXPECT_TRUE(presentation::wait_for_reads()) << "a background read did not end";
}

namespace {

bool row_hidden(const QAbstractItemView& table, int row)
{
    // Only table views are asked about hidden rows; in another kind of view each row counts as
    // visible.
    const auto* rows = qobject_cast<const QTableView*>(&table);
    return rows && rows->isRowHidden(row);
}

} // namespace

// Positions in the result are not model rows once something is hidden: with row 0 hidden, model
// row 1 comes first here, while `cell`, `row_of` and `select_row` still call it 1. Hidden columns
// are not left out.
std::vector<QStringList> visible_rows(const QAbstractItemView& table)
{
    reads_done();
    std::vector<QStringList> rows;
    const QAbstractItemModel* model = table.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (row_hidden(table, row)) {
            continue;
        }
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            cells.append(model->index(row, column).data().toString());
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<QUuid> visible_ids(const QAbstractItemView& table)
{
    reads_done();
    std::vector<QUuid> ids;
    const QAbstractItemModel* model = table.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (!row_hidden(table, row)) {
            // The id is read from column 0's user role. A row without one gives a null id rather
            // than being skipped, which keeps this list in step with `visible_rows`.
            ids.push_back(model->index(row, 0).data(Qt::UserRole).toUuid());
        }
    }
    return ids;
}

QStringList header_texts(const QAbstractItemView& table)
{
    reads_done();
    QStringList headers;
    const QAbstractItemModel* model = table.model();
    for (int column = 0; model && column < model->columnCount(); ++column) {
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    }
    return headers;
}

QVariant cell_data(const QAbstractItemView& table, int row, int column, int role)
{
    reads_done();
    const QAbstractItemModel* model = table.model();
    const QModelIndex index = model ? model->index(row, column) : QModelIndex();
    if (!index.isValid()) {
        ADD_FAILURE() << "no cell " << row << ", " << column;
        return {};
    }
    return index.data(role);
}

QString cell(const QAbstractItemView& table, int row, int column)
{
    reads_done();
    return cell_data(table, row, column, Qt::DisplayRole).toString();
}

// Counts the model's rows, hidden ones included.
int row_count(const QAbstractItemView& table)
{
    reads_done();
    return table.model() ? table.model()->rowCount() : 0;
}

// Gives the model row of the first exact match, hidden rows included, or -1 without recording a
// failure, so a test can also use it to check that a text is absent.
int row_of(const QAbstractItemView& table, int column, const QString& text)
{
    reads_done();
    const QAbstractItemModel* model = table.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text) {
            return row;
        }
    }
    return -1;
}

void select_row(QAbstractItemView& table, int row)
{
    reads_done();
    const QModelIndex index = table.model() ? table.model()->index(row, 0) : QModelIndex();
    if (!index.isValid()) {
        ADD_FAILURE() << "no row " << row;
        return;
    }
    // The whole row is selected because selectedRows(), which `selected_id` relies on, reports
    // only rows selected across their full width.
    table.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    reads_done();
}

void double_click_row(QAbstractItemView& table, int row)
{
    reads_done();
    select_row(table, row);
    // The signal is emitted directly, with no mouse event, so the row need not be scrolled into
    // view. The selection comes first, as it would with a real double click.
    Q_EMIT table.doubleClicked(table.model()->index(row, 0));
    reads_done();
}

// No value means either that nothing is selected or that the selected row carries no id; with
// several rows selected the first one reported counts.
std::optional<QUuid> selected_id(const QAbstractItemView& table)
{
    reads_done();
    const QModelIndexList rows
        = table.selectionModel() ? table.selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const QVariant id = rows.first().data(Qt::UserRole);
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}

std::vector<QTableView*> data_tables(QWidget& root)
{
    reads_done();
    std::vector<QTableView*> tables;
    for (QTableView* table : root.findChildren<QTableView*>(QStringLiteral("dataTable"))) {
        tables.push_back(table);
    }
    return tables;
}

QTableView& data_table(QWidget& root, int index)
{
    reads_done();
    const std::vector<QTableView*> tables = data_tables(root);
    if (index < 0 || static_cast<std::size_t>(index) >= tables.size()) {
        ADD_FAILURE() << "no table " << index;
        // A reference has to be returned even on failure. This empty table has no model, so
        // `row_count` gives 0 and `visible_rows` an empty list.
        static QTableView none;
        return none;
    }
    return *tables[static_cast<std::size_t>(index)];
}

void press_row_button(QAbstractItemView& table, const QString& text, int row)
{
    reads_done();
    const QAbstractItemModel* model = table.model();
    for (int column = 0; model && column < model->columnCount(); ++column) {
        auto* buttons = qobject_cast<presentation::ButtonColumn*>(table.itemDelegateForColumn(column));
        if (!buttons || buttons->text() != text) {
            continue;
        }
        // Both conditions are needed: the column as a whole can be disabled, and a single row can
        // be without a button.
        if (!buttons->is_enabled() || !presentation::ButtonColumn::has_button(table, row, column)) {
            ADD_FAILURE() << "row " << row << " has no enabled \"" << text.toStdString() << '"';
            return;
        }
        buttons->click(row);
        reads_done();
        return;
    }
    ADD_FAILURE() << "no row button \"" << text.toStdString() << '"';
}

QComboBox* filter_box(QWidget& root, const QString& first_item)
{
    for (QComboBox* combo : root.findChildren<QComboBox*>()) {
        // The first item identifies the box whatever is currently chosen in it.
        if (combo->count() > 0 && combo->itemText(0) == first_item) {
            return combo;
        }
    }
    ADD_FAILURE() << "no filter \"" << first_item.toStdString() << '"';
    return nullptr;
}

QString list_footer(const QWidget& root)
{
    presentation::wait_for_reads();
    const auto* footer = root.findChild<QLabel*>(QStringLiteral("listFooter"));
    if (!footer) {
        ADD_FAILURE() << "no list footer";
        return {};
    }
    return footer->text();
}

QPushButton* find_button(QWidget& root, const QString& text)
{
    reads_done();
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        // The ampersand marks the shortcut letter, so "&Kaydet" is found as "Kaydet". All
        // ampersands are dropped, so a `text` that contains one never matches.
        if (button->text().remove(QLatin1Char('&')).trimmed() == text) {
            return button;
        }
    }
    return nullptr;
}

QAction* find_action(QWidget& root, const QString& text)
{
    reads_done();
    for (QAction* action : root.findChildren<QAction*>()) {
        // Only actions marked as page actions count, which keeps out those that other widgets own
        // for themselves.
        if (action->property(presentation::kPageActionProperty).toBool()
            && action->text().remove(QLatin1Char('&')).trimmed() == text) {
            return action;
        }
    }
    return nullptr;
}

void press(QWidget& root, const QString& text)
{
    QPushButton* button = find_button(root, text);
    // The menu is searched only when no button has the caption, so a disabled button fails the
    // press even if an enabled action of the same name exists.
    if (QAction* action = button ? nullptr : find_action(root, text)) {
        if (!action->isEnabled()) {
            ADD_FAILURE() << "action \"" << text.toStdString() << "\" is disabled";
            return;
        }
        action->trigger();
        reads_done();
        return;
    }
    if (!button) {
        ADD_FAILURE() << "no button \"" << text.toStdString() << '"';
        return;
    }
    // click() on a disabled button silently does nothing, so the test would otherwise go on as if
    // it had been pressed.
    if (!button->isEnabled()) {
        ADD_FAILURE() << "button \"" << text.toStdString() << "\" is disabled";
        return;
    }
    button->click();
    reads_done();
}

QString read_text(const QLabel& label)
{
    // No-break spaces become plain ones and word joiners vanish, so a test can compare with text
    // typed normally.
    return label.text().replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}

QStringList shown_lines(const QLabel& label)
{
    // As a plain label draws a wrapped text: word wrap within its contents, in its own font.
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const int width = label.contentsRect().width() - 2 * label.margin();
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the line's
        // start and length are read.
        line.setLineWidth(width);
        // The layout's positions refer to the label's raw text, so the piece is cut out first and
        // cleaned afterwards; removing joiners earlier would shift them.
        lines.append(label.text()
                .mid(line.textStart(), line.textLength())
                .trimmed()
                .replace(QChar(0x00A0), QLatin1Char(' '))
                .remove(QChar(0x2060)));
    }
    layout.endLayout();
    return lines;
}

// Finds pieces that word wrap splits over two lines. With separator " • ", the text "Ali Veli • 12
// gün" wrapped after "12" shows "Ali Veli • 12" and "gün"; "Ali Veli" is a whole piece, so the
// result is "12" and "gün".
QStringList cut_pieces(const QLabel& label, const QString& separator)
{
    QStringList whole;
    for (const QString& piece : read_text(label).split(separator)) {
        whole.append(piece.trimmed());
    }
    // A line starts or ends at a separator's mark ("•", "|"), or between blanks.
    const QString mark = separator.trimmed().isEmpty() ? separator : separator.trimmed();
    QStringList cut;
    for (const QString& line : shown_lines(label)) {
        for (const QString& part : line.split(mark)) {
            if (!part.trimmed().isEmpty() && !whole.contains(part.trimmed())) {
                cut.append(part.trimmed());
            }
        }
    }
    return cut;
}

bool shows_whole_choice(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field = combo.style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // Measures the current text against the style's edit field, which excludes the arrow and
    // frame; an exact fit counts as whole.
    return combo.fontMetrics().horizontalAdvance(combo.currentText()) <= field.width();
}

QColor pixel_at(QWidget& widget, const QPoint& point)
{
    reads_done();
    // The point indexes the grabbed image's pixels, which match widget coordinates at a device
    // pixel ratio of 1.
    return widget.grab().toImage().pixelColor(point);
}

QStringList metric_values(const QWidget& root)
{
    reads_done();
    QStringList values;
    for (const QLabel* label : root.findChildren<QLabel*>(QStringLiteral("metricValue"))) {
        values.append(label->text());
    }
    return values;
}

// For example, "liste" at 1366 by 768 gives "liste-1366x768".
QString sized_name(const QString& stem, QSize size)
{
    return QStringLiteral("%1-%2x%3").arg(stem).arg(size.width()).arg(size.height());
}

void shoot(QWidget& widget, const QString& name)
{
    reads_done();
    save_screenshot(widget, name);
    EXPECT_TRUE(QFileInfo::exists(QDir(screenshot_dir()).filePath(name + QStringLiteral(".png"))))
        << name.toStdString();
}

void shoot_at_sizes(QWidget& window, const QString& stem, const std::function<void()>& prepare)
{
    for (const QSize size : kScreenSizes) {
        window.resize(size);
        window.show();
        settle();
        if (prepare) {
            // Runs again at each size on the same window, so `prepare` must bear repeating; the
            // second settle lets its effects reach the screen before the picture is taken.
            prepare();
            settle();
        }
        shoot(window, sized_name(stem, size));
    }
}

} // namespace erp::testing
