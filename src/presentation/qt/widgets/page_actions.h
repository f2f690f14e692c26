#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace erp::presentation {

// One action of a page, defined once: its text and run, and as functions of the selected
// record (nullptr for none) whether it is enabled and shown and what it reads. Without a
// function the action is always enabled, always shown, and keeps its text; `label` is asked
// only while a record is selected. `primary` styles the button that shows it.
template <typename Record> struct PageAction {
    QString text;
    std::function<void()> run;
    std::function<bool(const Record*)> enabled {};
    std::function<bool(const Record*)> visible {};
    std::function<QString(const Record&)> label {};
    bool primary = false;
};

// Whether a record is selected: the enabled state of every action that acts on one.
template <typename Record> bool any_selected(const Record* record)
{
    return record != nullptr;
}

// Marks the QActions of PageActions, so that read-only mode finds and locks them.
inline constexpr const char* kPageActionProperty = "erp_page_action";

// The part of the page actions that does not depend on the record type: each action is one
// QAction, and whatever shows it (a button, an entry of a menu button, an entry of a context
// menu) shows that QAction, so its text, enabled state and visibility are the same everywhere.
class ActionButtons : public QObject {
public:
    explicit ActionButtons(QWidget* page);

    // The button that shows `action`; nullptr for an action no button shows.
    QPushButton* button_of(const QAction* action) const;

protected:
    QAction* make_action(const QString& text, std::function<void()> run);
    // A button of `row` that shows `action` and triggers it.
    QPushButton* make_button(QLayout* row, QAction* action, bool primary);
    // The menu that `button` opens.
    static QMenu* make_menu(QPushButton* button);

private:
    std::vector<std::pair<const QAction*, QPushButton*>> buttons_;
};

// A page's actions that follow its selection (one place decides them all).
//
//   actions_ = new PageActions<CashAccountSummary>(this);
//   actions_->add(header.actions, { .text = "Detay / Ekstre", .run = [this] { show_details(); },
//       .enabled = any_selected<CashAccountSummary> });
//   list_->on_selection([this](const CashAccountSummary* box) { actions_->update(box); });
//
// A context menu (attach_row_menu) adds the page's actions themselves: `menu.addAction(edit_)`.
template <typename Record> class PageActions : public ActionButtons {
public:
    using ActionButtons::ActionButtons;

    // The action alone, for a context menu; its state is that of "no selection" until the
    // first update.
    QAction* add(PageAction<Record> action);
    // The action shown by a button of `row` (the header's action row, any layout).
    QAction* add(QLayout* row, PageAction<Record> action);
    // The action as an entry of `menu` (one that add_menu returned).
    QAction* add(QMenu* menu, PageAction<Record> action);
    // A button of `row` for `opener` that opens a menu of further actions, for a header with
    // more actions than one line holds; a hidden action has no entry.
    QMenu* add_menu(QLayout* row, PageAction<Record> opener);
    // Sets every action for the selected `record` (nullptr for none).
    void update(const Record* record)
    {
        for (const Entry& entry : entries_) {
            apply(entry, record);
        }
    }

private:
    struct Entry {
        QAction* action;
        PageAction<Record> rules;
    };
    static void apply(const Entry& entry, const Record* record);

    std::vector<Entry> entries_;
};

// Shared by every PageActions: the action's state.
void set_action_enabled(QAction* action, bool enabled);
void set_action_visible(QAction* action, bool visible);
void set_action_text(QAction* action, const QString& text);
void add_to_menu(QMenu* menu, QAction* action);

template <typename Record> QAction* PageActions<Record>::add(PageAction<Record> action)
{
    QAction* made = make_action(action.text, action.run);
    entries_.push_back({ made, std::move(action) });
    apply(entries_.back(), nullptr);
    return made;
}

template <typename Record>
QAction* PageActions<Record>::add(QLayout* row, PageAction<Record> action)
{
    const bool primary = action.primary;
    QAction* made = add(std::move(action));
    make_button(row, made, primary);
    return made;
}

template <typename Record> QAction* PageActions<Record>::add(QMenu* menu, PageAction<Record> action)
{
    QAction* made = add(std::move(action));
    add_to_menu(menu, made);
    return made;
}

template <typename Record>
QMenu* PageActions<Record>::add_menu(QLayout* row, PageAction<Record> opener)
{
    const bool primary = opener.primary;
    return make_menu(make_button(row, add(std::move(opener)), primary));
}

template <typename Record> void PageActions<Record>::apply(const Entry& entry, const Record* record)
{
    const PageAction<Record>& rules = entry.rules;
    set_action_enabled(entry.action, !rules.enabled || rules.enabled(record));
    if (rules.visible) {
        set_action_visible(entry.action, rules.visible(record));
    }
    if (record && rules.label) {
        set_action_text(entry.action, rules.label(*record));
    }
}

} // namespace erp::presentation
