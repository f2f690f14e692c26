#pragma once

#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/page_actions.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QLayout;
class QWidget;

namespace erp::presentation {

// What the account pages (cash boxes, bank accounts, cards) share beyond the kit: the account
// actions and their rules, the transfer targets, the statement. Each page keeps its own
// texts, columns and records.

void add_widgets(QLayout* row, std::initializer_list<QWidget*> widgets);

// "Pasife Al" (reading "Aktifleştir" for a passive record) and "Kaldır", both for any selected
// record.
template <typename Record>
void add_status_actions(PageActions<Record>& actions, QLayout* row,
    std::function<void()> toggle_active, std::function<void()> remove)
{
    actions.add(row,
        { .text = QStringLiteral("Pasife Al"),
            .run = std::move(toggle_active),
            .enabled = any_selected<Record>,
            .label = [](const Record& record) {
                return record.is_active ? QStringLiteral("Pasife Al")
                                        : QStringLiteral("Aktifleştir");
            } });
    actions.add(row,
        { .text = QStringLiteral("Kaldır"), .run = std::move(remove), .enabled = any_selected<Record> });
}


// "Detay / Ekstre", the movement and transfer buttons (the area's wording), the area's own
// widgets (`between`), then "Pasife Al" / "Aktifleştir" and "Kaldır": details, status and
// removal for any selected account, movements and transfers only for an active one.
struct AccountActionSlots {
    std::function<void()> details;
    std::function<void()> inflow;
    std::function<void()> outflow;
    std::function<void()> transfer;
    std::function<void()> toggle_active;
    std::function<void()> remove;
};
template <typename Record>
void add_account_actions(PageActions<Record>& actions, QLayout* row, const QString& inflow_text,
    const QString& outflow_text, const QString& transfer_text, AccountActionSlots slots,
    std::initializer_list<QWidget*> between = {})
{
    const auto active = [](const Record* account) { return account && account->is_active; };
    actions.add(row,
        { .text = QStringLiteral("Detay / Ekstre"),
            .run = std::move(slots.details),
            .enabled = any_selected<Record> });
    actions.add(row, { .text = inflow_text, .run = std::move(slots.inflow), .enabled = active });
    actions.add(row, { .text = outflow_text, .run = std::move(slots.outflow), .enabled = active });
    actions.add(
        row, { .text = transfer_text, .run = std::move(slots.transfer), .enabled = active });
    add_widgets(row, between);
    add_status_actions(actions, row, std::move(slots.toggle_active), std::move(slots.remove));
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

// The statement of `account`: `read(id)` off the window's thread (the page's detail reader,
// its failure as `failure` says), then the area's Dialog over it.
template <typename Dialog, typename Record, typename Read>
void show_statement(QWidget* page, const Failure& failure, const Record& account, Read read)
{
    open_after_read(
        page, failure, [read = std::move(read), id = account.id] { return read(id); },
        [page](auto details) {
            Dialog dialog(std::move(details), page);
            dialog.exec();
        });
}

} // namespace erp::presentation
