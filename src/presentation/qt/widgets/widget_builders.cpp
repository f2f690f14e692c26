#include "presentation/qt/widgets/widget_builders.h"

#include "presentation/qt/widgets/flow_layout.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace erp::presentation {

namespace {

QPushButton* button(
    const QString& text, const QString& object_name, std::function<void()> slot, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(object_name);
    result->setMinimumHeight(38);
    if (slot) {
        QObject::connect(
            result, &QPushButton::clicked, result, [slot = std::move(slot)] { slot(); });
    }
    return result;
}

// Switches the stretch columns between sharing the spare width and their contents' width, so
// that on a narrow table they are never cut below their texts.
class StretchColumnKeeper : public QObject {
public:
    StretchColumnKeeper(QTableWidget* table, std::vector<int> columns)
        : QObject(table)
        , table_(table)
        , columns_(std::move(columns))
    {
        table->viewport()->installEventFilter(this);
        const auto later = [this] { schedule(); };
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, this, later);
        QObject::connect(table->model(), &QAbstractItemModel::dataChanged, this, later);
        QObject::connect(table->model(), &QAbstractItemModel::modelReset, this, later);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            schedule();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void schedule()
    {
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] { update(); });
        }
    }

    void update()
    {
        pending_ = false;
        // A hidden table (in a tab not shown yet) has no width to judge by; it is judged when
        // it is shown.
        if (!table_->isVisible()) {
            return;
        }
        QHeaderView* columns = table_->horizontalHeader();
        int needed = 0;
        for (int column = 0; column < table_->columnCount(); ++column) {
            needed += std::max(
                static_cast<const QAbstractItemView*>(table_)->sizeHintForColumn(column),
                columns->sectionSizeHint(column));
        }
        const QHeaderView::ResizeMode mode = needed <= table_->viewport()->width()
            ? QHeaderView::Stretch
            : QHeaderView::ResizeToContents;
        for (const int column : columns_) {
            columns->setSectionResizeMode(column, mode);
        }
    }

    QTableWidget* table_;
    std::vector<int> columns_;
    bool pending_ = false;
};

} // namespace

PageHeader page_header(const QString& title, const QString& subtitle)
{
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("pageHeader"));

    auto* titles = new QVBoxLayout;
    auto* title_label = new QLabel(title);
    title_label->setObjectName(QStringLiteral("pageTitle"));
    title_label->setTextFormat(Qt::PlainText);
    auto* subtitle_label = new QLabel(subtitle);
    subtitle_label->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle_label->setTextFormat(Qt::PlainText);
    subtitle_label->setWordWrap(true);
    titles->addWidget(title_label);
    titles->addWidget(subtitle_label);

    // The titles take the spare width, so the subtitle wraps only when it must; the buttons
    // wrap onto further lines when the page is narrow.
    auto* actions = new FlowLayout;
    header->addLayout(titles, 1);
    header->addStretch();
    header->addLayout(actions);
    return PageHeader { header, actions };
}

QPushButton* primary_button(const QString& text, std::function<void()> slot, QWidget* parent)
{
    return button(text, QStringLiteral("primary"), std::move(slot), parent);
}

QPushButton* normal_button(const QString& text, std::function<void()> slot, QWidget* parent)
{
    return button(text, QStringLiteral("secondary"), std::move(slot), parent);
}

QTableWidget* table_widget(
    const QStringList& headers, std::optional<int> stretch_column, QWidget* parent)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QStringLiteral("dataTable"));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    QHeaderView* columns = table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (stretch_column) {
        share_spare_width(table, { *stretch_column });
    }
    return table;
}

void share_spare_width(QTableWidget* table, std::vector<int> columns)
{
    std::erase_if(
        columns, [table](int column) { return column < 0 || column >= table->columnCount(); });
    if (columns.empty()) {
        return;
    }
    for (const int column : columns) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    new StretchColumnKeeper(table, std::move(columns));
}

Card card_widget(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    return Card { frame, layout };
}

void set_row_id(QTableWidget* table, int row, const QUuid& id)
{
    if (QTableWidgetItem* item = table->item(row, 0)) {
        item->setData(Qt::UserRole, QVariant::fromValue(id));
    }
}

std::optional<QUuid> selected_id(const QTableWidget* table)
{
    const int row = table->currentRow();
    if (row < 0) {
        return std::nullopt;
    }
    const QTableWidgetItem* item = table->item(row, 0);
    if (!item) {
        return std::nullopt;
    }
    const QVariant data = item->data(Qt::UserRole);
    if (!data.isValid()) {
        return std::nullopt;
    }
    const QUuid id = data.toUuid();
    if (id.isNull()) {
        return std::nullopt;
    }
    return id;
}

} // namespace erp::presentation
