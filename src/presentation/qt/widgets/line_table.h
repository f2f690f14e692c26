#pragma once

#include "presentation/qt/widgets/record_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QTableView;
class QWidget;

namespace erp::presentation {

// The lines a dialog has taken from its entry row (an invoice's, a quote's, an order's): a
// read-only table redrawn from the dialog's own list of lines, one row per line in their
// order, each row ending in its buttons ("Sil", "Düzenle" …), one column each. A button names
// the line of its row as the table was last drawn, so after a removal every remaining button
// acts on its own line. The dialog keeps the lines and computes their amounts with the
// engine's function; this only shows them.
//
//   lines_ = new LineTable<EnteredLine>({ { "Ürün", [](const auto& l) { return l.name; } },
//       { "Satır Toplamı", [this](const auto& l) { return total_text(l); }, true } },
//       { 0, 1 }, { "Sil" }, this);
//   lines_->on_button([this](int, std::size_t line) { remove(line); });
//   lines_->show_lines(entered_);
class LineTableFrame : public QObject {
public:
    // The view over `model` ("dataTable", see record_view) with the columns of `row_buttons`
    // after the model's own, parented to `parent`; `stretch_columns` share the spare width.
    LineTableFrame(RecordModelBase* model, const std::vector<int>& stretch_columns,
        const QStringList& row_buttons, QWidget* parent);

    QTableView* table() const { return table_; }
    // `clicked(button position in row_buttons, line position)`.
    void on_button(std::function<void(int, std::size_t)> clicked) { clicked_ = std::move(clicked); }

private:
    QTableView* table_ = nullptr;
    std::function<void(int, std::size_t)> clicked_;
};

template <typename Line> class LineTable : public LineTableFrame {
public:
    LineTable(std::vector<Column<Line>> columns, const std::vector<int>& stretch_columns,
        const QStringList& row_buttons, QWidget* parent)
        : LineTable(new RecordModel<Line>(with_buttons(std::move(columns), row_buttons), nullptr),
            stretch_columns, row_buttons, parent)
    {
    }

    void show_lines(std::vector<Line> lines) { model_->fill(std::move(lines)); }
    const std::vector<Line>& lines() const { return model_->records(); }
    // A header of the dialog's own over a column (a caption over the row buttons).
    void set_header(int column, const QString& text) { model_->set_header(column, text); }

private:
    LineTable(RecordModel<Line>* model, const std::vector<int>& stretch_columns,
        const QStringList& row_buttons, QWidget* parent)
        : LineTableFrame(model, stretch_columns, row_buttons, parent)
        , model_(model)
    {
    }

    static std::vector<Column<Line>> with_buttons(
        std::vector<Column<Line>> columns, const QStringList& row_buttons)
    {
        for (qsizetype index = 0; index < row_buttons.size(); ++index) {
            columns.push_back(
                { .header = QString(), .text = {}, .button = [](const Line&) { return true; } });
        }
        return columns;
    }

    RecordModel<Line>* model_;
};

} // namespace erp::presentation
