#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace erp::presentation {

// The lines of a quote, an invoice or an order: a table whose rows the user adds, removes and
// edits in place, a computed column per line and the totals under it. The arithmetic is never
// the editor's: each screen passes the engine's own function (the one its service stores
// with), so the preview and the stored document agree.
class LineEditor : public QWidget {
    Q_OBJECT

public:
    enum class Kind {
        Text, // a line edit
        Choice, // a drop-down of `choices`; the value is the chosen item's data
        Number, // a spin box with `decimals` places, Turkish digits
        Computed, // read-only: `computed(line)`, right-aligned
    };
    // One cell of a line: a text (Text, Choice) or a number (Number).
    struct Value {
        QString text {};
        core::Decimal number {};
    };
    using Line = std::vector<Value>;
    struct Column {
        QString header {};
        Kind kind = Kind::Text;
        int decimals = 2;
        double minimum = 0;
        double maximum = 999999999999.99;
        Value start {};
        // Choice: the items' labels and data, in order.
        std::vector<std::pair<QString, QString>> choices {};
        std::function<QString(const Line&)> computed {};
        int max_length = 0; // Text: at most this many characters (0: no limit)
    };
    // The totals under the table for all lines, as the engine computes them.
    using Totals = std::function<QString(const std::vector<Line>&)>;

    LineEditor(std::vector<Column> columns, int stretch_column, Totals totals,
        const QString& add_text, const QString& remove_text, QWidget* parent = nullptr);

    // Adds a line with the columns' start values (or `values`), selects it and returns its row.
    int add_line();
    int add_line(const Line& values);
    // Removes the selected line; nothing without one.
    void remove_selected();
    void set_lines(const std::vector<Line>& lines);
    std::vector<Line> lines() const;
    int line_count() const;

    QTableWidget* table() const { return table_; }
    QLabel* totals_label() const { return totals_; }

Q_SIGNALS:
    // A line was added, removed or edited; the computed cells and the totals are new already.
    void linesChanged();

private:
    Line line_at(int row) const;
    void recompute();
    void update_buttons();

    std::vector<Column> columns_;
    Totals totals_text_;
    QTableWidget* table_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace erp::presentation
