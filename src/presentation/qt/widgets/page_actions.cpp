#include "presentation/qt/widgets/page_actions.h"

#include "presentation/qt/widgets/widget_builders.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

namespace erp::presentation {

namespace {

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

} // namespace

ActionButtons::ActionButtons(QWidget* page)
    : QObject(page)
{
}

QAction* ActionButtons::make_action(const QString& text, std::function<void()> run)
{
    auto* action = new QAction(text, this);
    action->setProperty(kPageActionProperty, true);
    if (run) {
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    }
    return action;
}

QPushButton* ActionButtons::make_button(QLayout* row, QAction* action, bool primary)
{
    // Parented by the layout it goes into, so the page's children keep the layout's order.
    const auto trigger = [action] { action->trigger(); };
    QPushButton* button = primary ? primary_button(action->text(), trigger)
                                  : normal_button(action->text(), trigger);
    row->addWidget(button);
    const auto show = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        // Only a change of the action's visibility touches the button's: a button that is
        // merely not in a window yet stays unhidden.
        const bool hidden = button->testAttribute(Qt::WA_WState_ExplicitShowHide)
            && button->testAttribute(Qt::WA_WState_Hidden);
        if (action->isVisible() == hidden) {
            set_button_visible(button, action->isVisible());
        }
    };
    connect(action, &QAction::changed, button, show);
    show();
    buttons_.emplace_back(action, button);
    return button;
}

QPushButton* ActionButtons::button_of(const QAction* action) const
{
    for (const auto& [shown, button] : buttons_) {
        if (shown == action) {
            return button;
        }
    }
    return nullptr;
}

QMenu* ActionButtons::make_menu(QPushButton* button)
{
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    return menu;
}

void set_action_enabled(QAction* action, bool enabled)
{
    action->setEnabled(enabled);
}

void set_action_visible(QAction* action, bool visible)
{
    action->setVisible(visible);
}

void set_action_text(QAction* action, const QString& text)
{
    action->setText(text);
}

void add_to_menu(QMenu* menu, QAction* action)
{
    menu->addAction(action);
}

} // namespace erp::presentation
