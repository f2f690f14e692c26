#include "presentation/qt/widgets/account_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/flow_layout.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

QVBoxLayout* account_page_layout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    return layout;
}

AccountActions account_actions(const QString& inflow_text, const QString& outflow_text,
    const QString& transfer_text, AccountActionSlots slots)
{
    return { .details = normal_button(QStringLiteral("Detay / Ekstre"), std::move(slots.details)),
        .inflow = normal_button(inflow_text, std::move(slots.inflow)),
        .outflow = normal_button(outflow_text, std::move(slots.outflow)),
        .transfer = normal_button(transfer_text, std::move(slots.transfer)),
        .status = normal_button(QStringLiteral("Pasife Al"), std::move(slots.toggle_active)),
        .remove = normal_button(QStringLiteral("Kaldır"), std::move(slots.remove)) };
}

void add_account_actions(
    FlowLayout* row, const AccountActions& actions, std::initializer_list<QWidget*> between)
{
    for (QPushButton* button :
        { actions.details, actions.inflow, actions.outflow, actions.transfer }) {
        button->setEnabled(false);
        row->addWidget(button);
    }
    for (QWidget* widget : between) {
        row->addWidget(widget);
    }
    for (QPushButton* button : { actions.status, actions.remove }) {
        button->setEnabled(false);
        row->addWidget(button);
    }
}

void update_account_actions(const AccountActions& actions, std::optional<bool> active)
{
    const bool any = active.has_value();
    const bool movable = any && *active;
    actions.details->setEnabled(any);
    actions.inflow->setEnabled(movable);
    actions.outflow->setEnabled(movable);
    actions.transfer->setEnabled(movable);
    actions.status->setEnabled(any);
    actions.remove->setEnabled(any);
    if (any) {
        actions.status->setText(
            *active ? QStringLiteral("Pasife Al") : QStringLiteral("Aktifleştir"));
    }
}

AccountList add_account_list(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    const QStringList& headers, int stretch_column, const QString& empty_footer,
    AccountListSlots slots)
{
    AccountList list;
    const Card search_card = card_widget(page);
    auto* search_row = new QHBoxLayout;
    list.search = new QLineEdit(search_card.frame);
    list.search->setPlaceholderText(placeholder);
    list.search->setClearButtonEnabled(true);
    QObject::connect(list.search, &QLineEdit::textChanged, page, std::move(slots.search));
    search_row->addWidget(list.search, 1);
    search_row->addWidget(normal_button(QStringLiteral("Yenile"), std::move(slots.refresh)));
    search_card.layout->addLayout(search_row);
    layout->addWidget(search_card.frame);

    const Card table_card = card_widget(page);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    list.table = table_widget(headers, stretch_column, table_card.frame);
    list.table->setSortingEnabled(false);
    QObject::connect(
        list.table, &QTableWidget::itemSelectionChanged, page, std::move(slots.selection_changed));
    QObject::connect(list.table, &QTableWidget::cellDoubleClicked, page,
        [open = std::move(slots.open)](int, int) { open(); });
    table_card.layout->addWidget(list.table);
    layout->addWidget(table_card.frame, 1);

    list.footer = new QLabel(empty_footer, page);
    list.footer->setTextFormat(Qt::PlainText);
    layout->addWidget(list.footer);
    return list;
}

std::optional<QUuid> selected_row_id(const QTableWidget* table)
{
    if (table->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    return selected_id(table);
}

bool save_and_confirm(QWidget* page, const QString& title, const std::function<void()>& save,
    const std::function<void()>& refresh, const QString& done_text)
{
    if (!attempt_action(page, title, save)) {
        return false;
    }
    refresh();
    dialogs().information(page, title, done_text);
    return true;
}

bool act_and_refresh(QWidget* page, const QString& title, const std::function<void()>& action,
    const std::function<void()>& refresh)
{
    if (!attempt_action(page, title, action)) {
        return false;
    }
    refresh();
    return true;
}

bool confirm_act_and_refresh(QWidget* page, const QString& question_title, const QString& question,
    const QString& title, const std::function<void()>& action, const std::function<void()>& refresh)
{
    if (!dialogs().question(page, question_title, question)) {
        return false;
    }
    return act_and_refresh(page, title, action, refresh);
}

QString currency_money_text(const core::Decimal& value, const QString& currency)
{
    if (currency == QLatin1String("TRY")) {
        return amount_text(value, QStringLiteral("₺"));
    }
    if (currency == QLatin1String("USD")) {
        return amount_text(value, QStringLiteral("$"));
    }
    if (currency == QLatin1String("EUR")) {
        return amount_text(value, QStringLiteral("€"));
    }
    return amount_text(value, currency);
}

} // namespace erp::presentation
