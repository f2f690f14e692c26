#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace erp::presentation {

// One button of a page, defined once: its text and click, and as functions of the selected
// record (nullptr for none) whether it is enabled and shown and what it reads. Without a
// function the button is always enabled, always shown, and keeps its text; `label` is asked
// only while a record is selected. A button `in_context_menu` is also an entry of the list's
// context menu, which is the same button: the entry is enabled exactly when the button is,
// so read-only mode (which disables the buttons by their texts) holds for both.
template <typename Record> struct PageAction {
    QString text;
    std::function<void()> run;
    std::function<bool(const Record*)> enabled {};
    std::function<bool(const Record*)> visible {};
    std::function<QString(const Record&)> label {};
    bool primary = false;
    bool in_context_menu = false;
};

// Whether a record is selected: the enabled state of every button that acts on one.
template <typename Record> bool any_selected(const Record* record)
{
    return record != nullptr;
}

// The part of the page actions that does not depend on the record type.
class ActionButtons : public QObject {
public:
    explicit ActionButtons(QWidget* page);

    // The list whose right click opens the context menu of the entries added with
    // `in_context_menu`.
    void attach_context_menu(QTableView* table);
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

protected:
    QPushButton* make_button(
        const QString& text, bool primary, std::function<void()> run, bool in_context_menu);

private:
    std::vector<QPushButton*> buttons_;
    std::vector<QPushButton*> menu_entries_;
};

// A page's buttons that follow its selection (one place decides them all).
//
//   actions_ = new PageActions<CashAccountSummary>(this);
//   actions_->add(header.actions, { .text = "Detay / Ekstre", .run = [this] { show_details(); },
//       .enabled = any_selected<CashAccountSummary>, .in_context_menu = true });
//   list_->on_selection([this](const CashAccountSummary* box) { actions_->update(box); });
template <typename Record> class PageActions : public ActionButtons {
public:
    using ActionButtons::ActionButtons;

    // Adds the button to `row` (the header's action row, any layout) and returns it; its state is
    // that of "no selection" until the first update.
    QPushButton* add(QLayout* row, PageAction<Record> action);
    // Sets every button for the selected `record` (nullptr for none).
    void update(const Record* record)
    {
        for (const Entry& entry : entries_) {
            apply(entry, record);
        }
    }

private:
    struct Entry {
        QPushButton* button;
        PageAction<Record> action;
    };
    static void apply(const Entry& entry, const Record* record);

    std::vector<Entry> entries_;
};

// A button of `row` that opens a menu of further page buttons, for a header with more actions
// than one line holds. The returned layout takes those buttons as any row does
// (`PageActions::add(menu, ...)`); they stay out of sight, and each entry of the menu is its
// button: its text, enabled exactly when the button is (read-only mode holds), a click through
// it is the button's click, and a hidden button has no entry.
QLayout* add_menu_button(QLayout* row, const QString& text);

// Shared by every PageActions: the button's state.
void set_button_enabled(QPushButton* button, bool enabled);
void set_button_visible(QPushButton* button, bool visible);
void set_button_text(QPushButton* button, const QString& text);
void add_to_row(QLayout* row, QPushButton* button);

template <typename Record>
QPushButton* PageActions<Record>::add(QLayout* row, PageAction<Record> action)
{
    QPushButton* button
        = make_button(action.text, action.primary, action.run, action.in_context_menu);
    add_to_row(row, button);
    entries_.push_back({ button, std::move(action) });
    apply(entries_.back(), nullptr);
    return button;
}

template <typename Record> void PageActions<Record>::apply(const Entry& entry, const Record* record)
{
    const PageAction<Record>& action = entry.action;
    set_button_enabled(entry.button, !action.enabled || action.enabled(record));
    if (action.visible) {
        set_button_visible(entry.button, action.visible(record));
    }
    if (record && action.label) {
        set_button_text(entry.button, action.label(*record));
    }
}

} // namespace erp::presentation
