#include "presentation/qt/widgets/page_actions.h"

#include "presentation/qt/widgets/widget_builders.h"

#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace erp::presentation {

ActionButtons::ActionButtons(QWidget* page)
    : QObject(page)
{
}

QPushButton* ActionButtons::make_button(
    const QString& text, bool primary, std::function<void()> run, bool in_context_menu)
{
    // Parented by the layout it goes into, so the page's children keep the layout's order.
    QPushButton* button
        = primary ? primary_button(text, std::move(run)) : normal_button(text, std::move(run));
    buttons_.push_back(button);
    if (in_context_menu) {
        menu_entries_.push_back(button);
    }
    return button;
}

void ActionButtons::attach_context_menu(QTableView* table)
{
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
        QMenu menu(table);
        for (QPushButton* button : menu_entries_) {
            if (button->isHidden()) {
                continue;
            }
            QAction* entry = menu.addAction(button->text());
            entry->setEnabled(button->isEnabled());
            // The entry is the button: a click through it meets every lock the button meets.
            connect(entry, &QAction::triggered, button, &QPushButton::click);
        }
        if (!menu.isEmpty()) {
            menu.exec(table->viewport()->mapToGlobal(at));
        }
    });
}

QLayout* add_menu_button(QLayout* row, const QString& text)
{
    QPushButton* opener = normal_button(text);
    // The buttons' own place: a hidden child of the opener, so they belong to the page.
    auto* holder = new QWidget(opener);
    holder->hide();
    auto* buttons = new QVBoxLayout(holder);
    auto* menu = new QMenu(opener);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, holder, buttons] {
        menu->clear();
        for (int index = 0; index < buttons->count(); ++index) {
            auto* button = qobject_cast<QPushButton*>(buttons->itemAt(index)->widget());
            if (!button || !button->isVisibleTo(holder)) {
                continue;
            }
            QAction* entry = menu->addAction(button->text());
            entry->setEnabled(button->isEnabled());
            QObject::connect(entry, &QAction::triggered, button, &QPushButton::click);
        }
    });
    opener->setMenu(menu);
    row->addWidget(opener);
    return buttons;
}

void set_button_enabled(QPushButton* button, bool enabled)
{
    button->setEnabled(enabled);
}

void set_button_visible(QPushButton* button, bool visible)
{
    if (!button->parentWidget() && visible) {
        // Not in a window yet (its row has no widget): shown now it would open as a window of
        // its own. Not hidden, it shows with its row.
        button->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        return;
    }
    button->setVisible(visible);
}

void set_button_text(QPushButton* button, const QString& text)
{
    button->setText(text);
}

void add_to_row(QLayout* row, QPushButton* button)
{
    row->addWidget(button);
}

} // namespace erp::presentation
