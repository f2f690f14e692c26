#include "support/screen_harness.h"

#include "presentation/qt/widgets/screen_kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVariant>

namespace erp::testing {

FixedClock::FixedClock(const QDateTime& now)
    : previous_(presentation::set_screen_clock([now] { return now; }))
{
}

FixedClock::~FixedClock()
{
    presentation::set_screen_clock(previous_);
}

DialogAnswers::DialogAnswers()
{
    ui_app();
    timer_.setInterval(5);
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
    if (!dialog || (dialog == current_ && dialog->isVisible())) {
        return;
    }
    current_ = dialog;
    seen_.append(dialog->windowTitle());
    if (answers_.empty()) {
        ADD_FAILURE() << "unanswered dialog \"" << dialog->windowTitle().toStdString() << '"';
        dialog->reject();
        return;
    }
    std::function<void(QDialog&)> next = std::move(answers_.front());
    answers_.pop_front();
    next(*dialog);
    // A dialog the answer closed may be opened again (a refused save shows it once more): that
    // is a new dialog to answer.
    if (current_ && !current_->isVisible()) {
        current_ = nullptr;
    }
}

void settle()
{
    ui_app();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::vector<QStringList> visible_rows(const QTableWidget& table)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.isRowHidden(row)) {
            continue;
        }
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            cells.append(item ? item->text() : QString());
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<QUuid> visible_ids(const QTableWidget& table)
{
    std::vector<QUuid> ids;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.isRowHidden(row)) {
            continue;
        }
        const QTableWidgetItem* item = table.item(row, 0);
        ids.push_back(item ? item->data(Qt::UserRole).toUuid() : QUuid());
    }
    return ids;
}

QStringList header_texts(const QTableWidget& table)
{
    QStringList headers;
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem* item = table.horizontalHeaderItem(column);
        headers.append(item ? item->text() : QString());
    }
    return headers;
}

void select_row(QTableWidget& table, int row)
{
    table.setCurrentCell(row, 0);
    table.selectRow(row);
}

QPushButton* find_button(QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->text().remove(QLatin1Char('&')).trimmed() == text) {
            return button;
        }
    }
    return nullptr;
}

void press(QWidget& root, const QString& text)
{
    QPushButton* button = find_button(root, text);
    if (!button) {
        ADD_FAILURE() << "no button \"" << text.toStdString() << '"';
        return;
    }
    if (!button->isEnabled()) {
        ADD_FAILURE() << "button \"" << text.toStdString() << "\" is disabled";
        return;
    }
    button->click();
}

QColor pixel_at(QWidget& widget, const QPoint& point)
{
    return widget.grab().toImage().pixelColor(point);
}

QStringList metric_values(const QWidget& root)
{
    QStringList values;
    for (const QLabel* label : root.findChildren<QLabel*>(QStringLiteral("metricValue"))) {
        values.append(label->text());
    }
    return values;
}

QString sized_name(const QString& stem, QSize size)
{
    return QStringLiteral("%1-%2x%3").arg(stem).arg(size.width()).arg(size.height());
}

void shoot(QWidget& widget, const QString& name)
{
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
            prepare();
            settle();
        }
        shoot(window, sized_name(stem, size));
    }
}

} // namespace erp::testing
