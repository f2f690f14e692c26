#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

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

    auto* actions = new QHBoxLayout;
    header->addLayout(titles);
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
    if (stretch_column && *stretch_column >= 0 && *stretch_column < table->columnCount()) {
        columns->setSectionResizeMode(*stretch_column, QHeaderView::Stretch);
    }
    return table;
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
