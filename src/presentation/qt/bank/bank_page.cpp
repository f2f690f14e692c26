/*
 * Shows the bank accounts as a searchable list under three total cards and starts the actions on
 * them. Data enters through refresh(), which reads the accounts, fills the list and then
 * recalculates the cards from it. An action takes the selected account, opens its dialog or
 * question, calls the matching function in callables_ and, once that has succeeded, refreshes
 * instead of patching the list. Actions that outlast an open form work on a copy of the account,
 * since a refresh may replace the records meanwhile.
 */
#include "presentation/qt/bank/bank_page.h"

#include "presentation/qt/bank/bank_account_dialog.h"
#include "presentation/qt/bank/bank_detail_dialog.h"
#include "presentation/qt/bank/bank_texts.h"
#include "presentation/qt/bank/bank_transaction_dialog.h"
#include "presentation/qt/bank/bank_transfer_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/account_page.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/refresh_on_show.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace erp::presentation {

using application::bank::BankAccountSummary;

namespace {

const QString kTitle = QStringLiteral("Banka");
const QString kTransferTitle = QStringLiteral("Banka Transferi");
// Must stay below kTitle: constants in one source file are initialized in the order they are
// written, and this one reads the title.
const Failure kFailure = Failure::quiet(kTitle);

std::vector<Column<BankAccountSummary>> columns()
{
    using Account = BankAccountSummary;
    // Turns a pointer to a Decimal member into a column function: amount(&Account::balance) gives
    // one that returns bank_money(account.balance, account.currency). The field is captured by
    // value because the function outlives this call.
    const auto amount = [](core::Decimal Account::*field) {
        return [field](
                   const Account& account) { return bank_money(account.*field, account.currency); };
    };
    return {
        { QStringLiteral("Banka"), [](const Account& a) { return a.bank_name; }, false, true },
        { QStringLiteral("Şube"), [](const Account& a) { return a.bank_branch.value_or(QString()); },
            false, true },
        { QStringLiteral("Hesap No"),
            [](const Account& a) { return a.account_number.value_or(QString()); }, false, true },
        { QStringLiteral("IBAN"), [](const Account& a) { return BankPage::iban_text(a.iban); },
            false, true },
        { QStringLiteral("Para Birimi"), [](const Account& a) { return a.currency; }, false, true },
        { QStringLiteral("Devir"), amount(&Account::opening_balance), true },
        { QStringLiteral("Toplam Giriş"), amount(&Account::total_inflow), true },
        { QStringLiteral("Toplam Çıkış"), amount(&Account::total_outflow), true },
        { QStringLiteral("Masraf"), amount(&Account::total_fees), true },
        { QStringLiteral("Bakiye"), amount(&Account::balance), true },
        { QStringLiteral("Durum"),
            [](const Account& a) {
                return a.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
    };
}

} // namespace

// Counts characters as they come, so the IBAN is expected without blanks. "TR12000634" becomes
// "TR12 0006 34": the last group may be shorter, and 26 characters give seven groups, the last
// with two. An empty IBAN gives an empty text.
QString BankPage::iban_text(const QString& iban)
{
    QStringList groups;
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        groups.append(iban.mid(i, 4));
    }
    return groups.join(QLatin1Char(' '));
}

// The order of construction matters: the selection handler uses actions_, and refresh() uses list_
// and reader_, so the object that triggers a refresh on show is created last.
BankPage::BankPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);
    const PageHeader header = page_header(QStringLiteral("Banka Yönetimi"),
        QStringLiteral("Banka hesaplarını, para giriş-çıkışlarını, masrafları ve hesaplar arası "
                       "transferleri yönetin."));
    // Cards change no bank balance: the page is not re-read when the management closes.
    auto* cards_button = normal_button(QStringLiteral("Kredi Kartları"), [this] {
        open_credit_card_management({ .list_cards = callables_.list_credit_cards,
                                        .create_card = callables_.create_credit_card,
                                        .set_active = callables_.set_credit_card_active,
                                        .delete_card = callables_.delete_credit_card },
            this);
    });
    actions_ = new PageActions<BankAccountSummary>(this);
    add_account_actions(*actions_, header.actions, QStringLiteral("Para Girişi"),
        QStringLiteral("Para Çıkışı"), QStringLiteral("Havale / Virman"),
        { .details = [this] { show_details(); },
            .inflow = [this] { add_transaction(QString::fromLatin1(application::bank::kInflow)); },
            .outflow
            = [this] { add_transaction(QString::fromLatin1(application::bank::kOutflow)); },
            .transfer = [this] { transfer(); },
            .toggle_active = [this] { toggle_active(); },
            .remove = [this] { delete_account(); } },
        { cards_button });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Banka Hesabı"),
            .run = [this] { create_account(); },
            .primary = true });
    layout->addLayout(header.header);

    auto* cards = new QHBoxLayout;
    // The zeros are placeholders until the first read; the label pointers filled in here are what
    // update_cards() writes to later.
    cards->addWidget(
        metric_card(QStringLiteral("Banka Hesabı"), QStringLiteral("0"), &count_value_, this));
    cards->addWidget(metric_card(
        QStringLiteral("Toplam TRY Bakiye"), QStringLiteral("₺0,00"), &try_balance_value_, this));
    cards->addWidget(
        metric_card(QStringLiteral("Aktif Hesap"), QStringLiteral("0"), &active_value_, this));
    layout->addLayout(cards);

    list_ = new RecordList<BankAccountSummary>(columns(), 0, this);
    const ListFrame frame = add_list_frame(this, layout,
        QStringLiteral("Banka, şube, hesap numarası veya IBAN ara..."), list_->table(),
        [this] { refresh(); }, QStringLiteral("0 banka hesabı"));
    list_->set_search(frame.search);
    // Tells the search result from the whole: with 12 accounts of which 3 match, the footer reads
    // "3 gösteriliyor · Toplam 12 banka hesabı".
    list_->set_footer(frame.footer, [](const std::vector<const BankAccountSummary*>& shown,
                                        std::size_t all) {
        return QStringLiteral("%1 gösteriliyor · Toplam %2 banka hesabı").arg(shown.size()).arg(all);
    });
    list_->on_selection([this](const BankAccountSummary* account) { actions_->update(account); });
    list_->on_open([this](const BankAccountSummary&) { show_details(); });

    // Each time the page comes into view it reads again: another page may have posted to an
    // account.
    reader_ = new BackgroundRead(
        this, Failure::read(kTitle, QStringLiteral("Banka hesapları yüklenemedi:")));
    new RefreshOnShow(this, [this] { refresh(); });
}

void BankPage::refresh()
{
    // The read gets its own copy of the callable, so it does not reach into the page while it
    // runs; the page's widgets are touched only in the second function, which receives the result.
    reader_->run([list = callables_.list_accounts] { return list(); },
        [this](std::vector<BankAccountSummary> accounts) {
            // The list is filled first because the cards are calculated from its records.
            list_->fill(std::move(accounts));
            update_cards();
        });
}

// The cards count every account whatever the search; TRY balances only, without conversion.
void BankPage::update_cards()
{
    int active = 0;
    core::Decimal try_balance(0);
    for (const BankAccountSummary& account : list_->records()) {
        active += account.is_active ? 1 : 0;
        // Inactive accounts add their balance too. With 100 TRY active, 50 TRY inactive and 20 USD
        // active the cards show 3 accounts, 2 active and 150 TRY.
        if (account.currency == QLatin1String("TRY")) {
            try_balance = try_balance + account.balance;
        }
    }
    count_value_->setText(QString::number(list_->records().size()));
    active_value_->setText(QString::number(active));
    try_balance_value_->setText(bank_money(try_balance, QStringLiteral("TRY")));
}

void BankPage::create_account()
{
    BankAccountDialog dialog(this);
    // The new list is requested only if the form was saved, and before the message, so the reload
    // does not wait for the message to be closed.
    if (submit_form(dialog, this, kFailure,
            [&](const BankAccountFormData& form) { callables_.create_account(form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Banka hesabı başarıyla oluşturuldu."));
    }
}

void BankPage::add_transaction(const QString& type)
{
    const BankAccountSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    // A copy, because the pointer leads into the list's records and a refresh while the dialog is
    // open may replace them. The posting then still goes to the account the dialog was opened for.
    const BankAccountSummary account = *selected;
    BankTransactionDialog dialog(
        type, account.display_name(), account.currency, account.balance, this);
    if (submit_form(dialog, this, kFailure, [&](const BankTransactionFormData& form) {
            callables_.add_transaction(account.id, form);
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Banka hareketi başarıyla kaydedildi."));
    }
}

void BankPage::transfer()
{
    const BankAccountSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    const BankAccountSummary source = *selected;
    // Chosen from all the records, not just those the search shows, so a filtered list does not
    // hide a possible target.
    const std::vector<BankAccountSummary> targets = transfer_targets(list_->records(), source);
    // Without a target the form could not be completed, so the user is told why instead of getting
    // an empty choice.
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif banka hesabı bulunamadı."));
        return;
    }
    BankTransferDialog dialog(source, targets, this);
    // Uses the transfer title for failures, so an error carries the same heading as the messages
    // of this action.
    if (submit_form(dialog, this, Failure::quiet(kTransferTitle),
            [&](const BankTransferFormData& form) { callables_.transfer(source.id, form); })) {
        refresh();
        dialogs().information(this, kTransferTitle, QStringLiteral("Transfer başarıyla kaydedildi."));
    }
}

void BankPage::show_details()
{
    // Reading a statement changes nothing, so no refresh follows.
    if (const BankAccountSummary* account = list_->selected()) {
        show_statement<BankDetailDialog>(this, kFailure, *account, callables_.get_details);
    }
}

void BankPage::toggle_active()
{
    const BankAccountSummary* account = list_->selected();
    // Without a selection the right side is not evaluated, so the pointer is never used when null.
    // The new state is the opposite of the one in the list, and no question is asked, since a
    // second click reverses it.
    if (account
        && guarded(this, kFailure,
            [&] { callables_.set_active(account->id, !account->is_active); })) {
        refresh();
    }
}

void BankPage::delete_account()
{
    const BankAccountSummary* account = list_->selected();
    if (!account) {
        return;
    }
    // Copied before the question opens, because the list may be refilled before the user answers.
    // The name needs no copy: it is put into the text before the box appears.
    const QUuid id = account->id;
    // The steps are chained so that a "no" skips the deletion, and a refused deletion skips the
    // refresh.
    if (dialogs().question(this, QStringLiteral("Hesabı Kaldır"),
            QStringLiteral("'%1' hesabı kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş "
                           "hareketler korunur.")
                .arg(account->bank_name))
        && guarded(this, kFailure, [&] { callables_.delete_account(id); })) {
        refresh();
    }
}

} // namespace erp::presentation
