/*
 * Shows the cash boxes as a searchable list with a footer of balances, and runs the actions on
 * them. A background read fills the list; an action works on the selected record of that list,
 * asks through a dialog or question where it needs to, and passes the box's id to a callable.
 * After a successful write the page does not patch its list from the returned record but reads
 * everything again through refresh(). The constructor wires these parts together, and its order
 * matters because the callbacks use the members it sets.
 */
#include "presentation/qt/cash/cash_page.h"

#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/cash/cash_texts.h"
#include "presentation/qt/cash/cash_transaction_dialog.h"
#include "presentation/qt/cash/cash_transfer_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/account_page.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/refresh_on_show.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace erp::presentation {

using application::cash::CashAccountSummary;

namespace {

const QString kTitle = QStringLiteral("Kasa");
const QString kTransferTitle = QStringLiteral("Virman");
// Must stay below kTitle: namespace-scope objects in one file are initialized in the order of
// their definition, and this one reads the title.
const Failure kFailure = Failure::quiet(kTitle);

std::vector<Column<CashAccountSummary>> columns()
{
    using Box = CashAccountSummary;
    // Makes a cell function from a pointer to one of the amount members. The inner lambda holds
    // the pointer by value, so it outlives this call, and it takes the currency from the row's own
    // box, as one column can mix currencies.
    const auto amount = [](core::Decimal Box::*field) {
        return [field](const Box& box) { return cash_money(box.*field, box.currency); };
    };
    return {
        { QStringLiteral("Kod"), [](const Box& box) { return box.code; }, false, true },
        { QStringLiteral("Kasa Adı"), [](const Box& box) { return box.name; }, false, true },
        { QStringLiteral("Para Birimi"), [](const Box& box) { return box.currency; }, false, true },
        { QStringLiteral("Devir"), amount(&Box::opening_balance), true },
        { QStringLiteral("Toplam Giriş"), amount(&Box::total_inflow), true },
        { QStringLiteral("Toplam Çıkış"), amount(&Box::total_outflow), true },
        { QStringLiteral("Bakiye"), amount(&Box::balance), true },
        { QStringLiteral("Durum"),
            [](const Box& box) {
                return box.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
    };
}

// "{n} kasa", then per currency (by code) the balances of the boxes shown.
QString footer(const std::vector<const CashAccountSummary*>& shown, std::size_t)
{
    // Counts the boxes passed in as shown; the second argument is ignored.
    QString text = QStringLiteral("%1 kasa").arg(shown.size());
    // Without boxes the text ends here, with no trailing separator, and equals the "0 kasa" the
    // footer starts with.
    if (shown.empty()) {
        return text;
    }
    std::map<QString, core::Decimal> totals;
    for (const CashAccountSummary* box : shown) {
        // The first box of a currency starts from a default Decimal. Boxes of USD 100, EUR 20 and
        // USD 50 leave EUR 20 and USD 150, shown as "3 kasa · EUR: €20,00 · USD: $150,00"; amounts
        // of different currencies are never added together.
        totals[box->currency] = totals[box->currency] + box->balance;
    }
    QStringList entries;
    for (const auto& [currency, total] : totals) {
        entries.append(currency + QStringLiteral(": ") + cash_money(total, currency));
    }
    return text + QStringLiteral(" · ") + entries.join(QStringLiteral(" · "));
}

} // namespace

CashPage::CashPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);
    const PageHeader header = page_header(QStringLiteral("Kasa Yönetimi"),
        QStringLiteral("TL, USD, EUR ve altın kasalarını; giriş, çıkış, devir ve virman "
                       "hareketleriyle yönetin."));
    // Created before the list, because the list's selection callback below calls it.
    actions_ = new PageActions<CashAccountSummary>(this);
    // The lambdas read list_ only when an action is run, so they can be set up while it is still
    // null. Inflow and outflow share one method and differ only in the type code they pass.
    add_account_actions(*actions_, header.actions, QStringLiteral("Giriş"),
        QStringLiteral("Çıkış"), QStringLiteral("Virman"),
        { .details = [this] { show_details(); },
            .inflow = [this] { add_transaction(QString::fromLatin1(application::cash::kInflow)); },
            .outflow
            = [this] { add_transaction(QString::fromLatin1(application::cash::kOutflow)); },
            .transfer = [this] { transfer(); },
            .toggle_active = [this] { toggle_active(); },
            .remove = [this] { delete_account(); } });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Kasa"),
            .run = [this] { create_account(); },
            .primary = true });
    layout->addLayout(header.header);

    list_ = new RecordList<CashAccountSummary>(columns(), 1, this);
    const ListFrame frame = add_list_frame(this, layout, QStringLiteral("Kasa kodu veya adı ara..."),
        list_->table(), [this] { refresh(); }, QStringLiteral("0 kasa"));
    list_->set_search(frame.search);
    list_->set_footer(frame.footer, footer);
    list_->on_selection([this](const CashAccountSummary* box) { actions_->update(box); });
    // Opening a row takes the same path as the details action, through the selection rather than
    // the record handed in.
    list_->on_open([this](const CashAccountSummary&) { show_details(); });

    // Each time the page comes into view it reads again: another page may have posted to a box.
    reader_ = new BackgroundRead(
        this, Failure::read(kTitle, QStringLiteral("Kasa kayıtları yüklenemedi:")));
    // Set up last: refresh() uses reader_ at once and list_ when the result arrives.
    new RefreshOnShow(this, [this] { refresh(); });
}

void CashPage::refresh()
{
    // The read gets its own copy of the callable, so the work off the window's thread does not
    // reach into the page; only the result handler touches the list.
    reader_->run([list = callables_.list_accounts] { return list(); },
        [this](std::vector<CashAccountSummary> accounts) { list_->fill(std::move(accounts)); });
}

void CashPage::create_account()
{
    CashAccountDialog dialog(this);
    if (submit_form(dialog, this, kFailure,
            [&](const CashAccountFormData& form) { callables_.create_account(form); })) {
        // Starts the background read before the message opens, so the list can be renewed while
        // the user reads it.
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Kasa kartı başarıyla oluşturuldu."));
    }
}

void CashPage::add_transaction(const QString& type)
{
    const CashAccountSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    // A copy, because selected() points to a record of the list, and a read that ends while the
    // dialog is open may refill that list.
    const CashAccountSummary account = *selected;
    CashTransactionDialog dialog(type, account.name, account.currency, this);
    if (submit_form(dialog, this, kFailure, [&](const CashTransactionFormData& form) {
            callables_.add_transaction(account.id, form);
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Kasa hareketi başarıyla kaydedildi."));
    }
}

void CashPage::transfer()
{
    const CashAccountSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    const CashAccountSummary source = *selected;
    // Chosen from the records last read, without a new call, so a box created elsewhere in the
    // meantime is offered only after a refresh.
    const std::vector<CashAccountSummary> targets = transfer_targets(list_->records(), source);
    // Stops before the dialog, whose target box would otherwise be empty and yield a null id.
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif kasa bulunamadı."));
        return;
    }
    CashTransferDialog dialog(source, targets, this);
    // Uses the transfer title for failures too, so they match the other messages of this action.
    if (submit_form(dialog, this, Failure::quiet(kTransferTitle),
            [&](const CashTransferFormData& form) { callables_.transfer(source.id, form); })) {
        refresh();
        dialogs().information(
            this, kTransferTitle, QStringLiteral("Virman işlemi başarıyla kaydedildi."));
    }
}

void CashPage::show_details()
{
    if (const CashAccountSummary* account = list_->selected()) {
        // Hands over the function and not its result, which leaves reading the details to
        // show_statement. Nothing is written, so no refresh follows.
        show_statement<CashDetailDialog>(this, kFailure, *account, callables_.get_details);
    }
}

void CashPage::toggle_active()
{
    const CashAccountSummary* account = list_->selected();
    // Sends the wanted state, not a request to flip: a box last read as active sends false, even
    // if someone else has made it passive since.
    if (account
        && guarded(this, kFailure,
            [&] { callables_.set_active(account->id, !account->is_active); })) {
        refresh();
    }
}

void CashPage::delete_account()
{
    const CashAccountSummary* account = list_->selected();
    if (!account) {
        return;
    }
    // Taken before the question opens, so the later delete does not depend on the list's record
    // still being there.
    const QUuid id = account->id;
    // The deletion runs only after a yes, as && stops at the first false; a refused question or a
    // failed call leaves the list as it is.
    if (dialogs().question(this, QStringLiteral("Kasayı Kaldır"),
            QStringLiteral("'%1' kasası kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş "
                           "hareketler denetim için korunur.")
                .arg(account->name))
        && guarded(this, kFailure, [&] { callables_.delete_account(id); })) {
        refresh();
    }
}

} // namespace erp::presentation
