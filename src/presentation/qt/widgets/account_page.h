#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace erp::presentation {

class FlowLayout;

// The frame that the account pages (cash boxes, bank accounts, ...) share: a header with the
// account actions, the search card, the list and its footer. Each page keeps its own texts,
// columns, records and rules; this holds only what is alike.

// The page's vertical layout: 12 px margins, 10 px between its rows.
QVBoxLayout* account_page_layout(QWidget* page);

// The buttons that act on the selected account. "Detay / Ekstre", "Pasife Al" and "Kaldır" are
// the same on every page; the movement and transfer buttons carry the area's wording.
struct AccountActions {
    QPushButton* details = nullptr;
    QPushButton* inflow = nullptr;
    QPushButton* outflow = nullptr;
    QPushButton* transfer = nullptr;
    QPushButton* status = nullptr;
    QPushButton* remove = nullptr;
};
struct AccountActionSlots {
    std::function<void()> details;
    std::function<void()> inflow;
    std::function<void()> outflow;
    std::function<void()> transfer;
    std::function<void()> toggle_active;
    std::function<void()> remove;
};
AccountActions account_actions(const QString& inflow_text, const QString& outflow_text,
    const QString& transfer_text, AccountActionSlots slots);
// Adds the actions, all disabled, to `row` in their order; `between` (the area's own buttons,
// left as they are) goes after the transfer button.
void add_account_actions(
    FlowLayout* row, const AccountActions& actions, std::initializer_list<QWidget*> between = {});
// Details, status and removal for any selected account, movements and transfers only for an
// active one; the status button reads "Pasife Al" or "Aktifleştir". `active` is empty when
// nothing is selected.
void update_account_actions(const AccountActions& actions, std::optional<bool> active);

// The search card (the search box with `placeholder` and "Yenile"), the list card with the
// table and the footer label, added to `layout` in that order.
struct AccountListSlots {
    std::function<void()> search; // the search text changed
    std::function<void()> refresh; // "Yenile"
    std::function<void()> selection_changed;
    std::function<void()> open; // a row double-clicked
};
struct AccountList {
    QLineEdit* search = nullptr;
    QTableWidget* table = nullptr;
    QLabel* footer = nullptr;
};
AccountList add_account_list(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    const QStringList& headers, int stretch_column, const QString& empty_footer,
    AccountListSlots slots);

// The id of the selected row, nothing without a selection.
std::optional<QUuid> selected_row_id(const QTableWidget* table);

// The record with `id` among `records`, nothing when it is not there.
template <typename Record>
std::optional<Record> record_with_id(
    const std::vector<Record>& records, const std::optional<QUuid>& id)
{
    if (id) {
        for (const Record& record : records) {
            if (record.id == *id) {
                return record;
            }
        }
    }
    return std::nullopt;
}

// The accounts a transfer from `source` can go to: the other active ones of its currency.
template <typename Record>
std::vector<Record> transfer_targets(const std::vector<Record>& records, const Record& source)
{
    std::vector<Record> targets;
    for (const Record& record : records) {
        if (record.id != source.id && record.is_active && record.currency == source.currency) {
            targets.push_back(record);
        }
    }
    return targets;
}

// The statement of the selected `account` (nothing when none is selected): `read(id)` through
// attempt_action, then the area's Dialog over it.
template <typename Dialog, typename Record, typename Read>
void show_statement(
    QWidget* page, const QString& title, const std::optional<Record>& account, Read read)
{
    if (!account) {
        return;
    }
    std::optional<decltype(read(account->id))> details;
    if (attempt_action(page, title, [&] { details = read(account->id); })) {
        Dialog dialog(*details, page);
        dialog.exec();
    }
}

// A page's save after its input dialog was accepted: `save` through attempt_action; when it
// went through, `refresh` and then the information `done_text` under `title`.
bool save_and_confirm(QWidget* page, const QString& title, const std::function<void()>& save,
    const std::function<void()>& refresh, const QString& done_text);

// Runs `dialog`; when accepted, saves its data() as above. False when cancelled or refused.
template <typename Dialog, typename Save>
bool submit_dialog(Dialog& dialog, QWidget* page, const QString& title, Save save,
    const std::function<void()>& refresh, const QString& done_text)
{
    if (dialog.exec() != Dialog::Accepted) {
        return false;
    }
    const auto form = dialog.data();
    return save_and_confirm(
        page, title, [&] { save(form); }, refresh, done_text);
}

// `action` through attempt_action, and `refresh` when it went through; the confirm_ form asks
// the Yes/No `question` first and does nothing without a Yes.
bool act_and_refresh(QWidget* page, const QString& title, const std::function<void()>& action,
    const std::function<void()>& refresh);
bool confirm_act_and_refresh(QWidget* page, const QString& question_title, const QString& question,
    const QString& title, const std::function<void()>& action,
    const std::function<void()>& refresh);

// The money text of the common currencies: "₺1.234,50" for TRY, "$…" for USD, "€…" for EUR, any
// other code directly before the amount. Areas with further symbols check those first.
QString currency_money_text(const core::Decimal& value, const QString& currency);

} // namespace erp::presentation
