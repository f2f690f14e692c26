#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QTableWidget;
class QWidget;

namespace erp::presentation {

// The lines a dialog has taken from its entry row (an invoice's, a quote's): a read-only table
// redrawn from the dialog's own list of lines, one row per line in their order, each row ending
// in its buttons ("Sil", "Düzenle" …). A button names the line of its row as the table was last
// drawn, so after a removal every remaining button acts on its own line. The dialog keeps the
// lines and computes their amounts with the engine's function; this only shows them. (The
// LineEditor is the other shape: lines edited in place in the table itself.)
//
//   lines_ = new LineTable<EnteredLine>({ { "Ürün", [](const auto& l) { return l.name; } },
//       { "Satır Toplamı", [this](const auto& l) { return total_text(l); }, true } },
//       { 0, 1 }, { "Sil" }, this);
//   lines_->on_button([this](int, std::size_t line) { remove(line); });
//   lines_->show_lines(entered_);
template <typename Line> struct LineColumn {
    QString header;
    std::function<QString(const Line&)> text;
    bool amount = false; // right-aligned, vertically centred
};

// The part of a line table that does not depend on the line type.
class LineTableFrame : public QObject {
public:
    // The table (object name "dataTable": whole rows, no editing, alternating rows, no row
    // header; `stretch_columns` share the spare width, their long texts wrapping, the others
    // fit their contents) with a last column without caption for the row buttons, parented to
    // `parent`.
    LineTableFrame(const QStringList& headers, const std::vector<int>& stretch_columns,
        QStringList row_buttons, QWidget* parent);

    QTableWidget* table() const { return table_; }
    // `clicked(button position in row_buttons, line position)`.
    void on_button(std::function<void(int, std::size_t)> clicked) { clicked_ = std::move(clicked); }

protected:
    struct Cell {
        QString text;
        bool amount = false;
    };
    // Replaces every row in one pass, updates off while it fills.
    void fill_rows(
        std::size_t rows, int columns, const std::function<Cell(std::size_t, int)>& cells);

private:
    QTableWidget* table_ = nullptr;
    QStringList row_buttons_;
    std::function<void(int, std::size_t)> clicked_;
};

template <typename Line> class LineTable : public LineTableFrame {
public:
    LineTable(std::vector<LineColumn<Line>> columns, const std::vector<int>& stretch_columns,
        QStringList row_buttons, QWidget* parent)
        : LineTableFrame(headers(columns), stretch_columns, std::move(row_buttons), parent)
        , columns_(std::move(columns))
    {
    }

    void show_lines(const std::vector<Line>& lines)
    {
        fill_rows(
            lines.size(), static_cast<int>(columns_.size()), [&](std::size_t line, int column) {
                const LineColumn<Line>& def = columns_[static_cast<std::size_t>(column)];
                return Cell { def.text(lines[line]), def.amount };
            });
    }

private:
    static QStringList headers(const std::vector<LineColumn<Line>>& columns)
    {
        QStringList list;
        for (const LineColumn<Line>& column : columns) {
            list.append(column.header);
        }
        return list;
    }

    std::vector<LineColumn<Line>> columns_;
};

} // namespace erp::presentation
