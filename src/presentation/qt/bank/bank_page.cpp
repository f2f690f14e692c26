#include "presentation/qt/bank/bank_page.h"

#include "presentation/qt/bank/bank_account_dialog.h"
#include "presentation/qt/bank/bank_detail_dialog.h"
#include "presentation/qt/bank/bank_transaction_dialog.h"
#include "presentation/qt/bank/bank_transfer_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Banka");
const QString kTransferTitle = QStringLiteral("Banka Transferi");
constexpr int kSearchColumns = 5; // bank, branch, account number, IBAN text, currency

} // namespace

QString BankPage::money_text(const core::Decimal& value, const QString& currency)
{
    if (currency == QLatin1String("GBP")) {
        return amount_text(value, QStringLiteral("£"));
    }
    return currency_money_text(value, currency);
}

QString BankPage::iban_text(const QString& iban)
{
    QStringList groups;
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        groups.append(iban.mid(i, 4));
    }
    return groups.join(QLatin1Char(' '));
}

BankPage::BankPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = account_page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Banka Yönetimi"),
        QStringLiteral("Banka hesaplarını, para giriş-çıkışlarını, masrafları ve hesaplar arası "
                       "transferleri yönetin."));
    actions_ = account_actions(QStringLiteral("Para Girişi"), QStringLiteral("Para Çıkışı"),
        QStringLiteral("Havale / Virman"),
        { .details = [this] { show_details(); },
            .inflow = [this] { add_transaction(QString::fromLatin1(application::bank::kInflow)); },
            .outflow
            = [this] { add_transaction(QString::fromLatin1(application::bank::kOutflow)); },
            .transfer = [this] { transfer(); },
            .toggle_active = [this] { toggle_active(); },
            .remove = [this] { delete_account(); } });
    // Cards change no bank balance: the page is not re-read when the management closes.
    auto* cards_button = normal_button(QStringLiteral("Kredi Kartları"), [this] {
        open_credit_card_management({ .list_cards = callables_.list_credit_cards,
                                        .create_card = callables_.create_credit_card,
                                        .set_active = callables_.set_credit_card_active,
                                        .delete_card = callables_.delete_credit_card },
            this);
    });
    add_account_actions(header.actions, actions_, { cards_button });
    header.actions->addWidget(
        primary_button(QStringLiteral("+ Yeni Banka Hesabı"), [this] { create_account(); }));
    layout->addLayout(header.header);

    auto* cards = new QHBoxLayout;
    cards->addWidget(
        metric_card(QStringLiteral("Banka Hesabı"), QStringLiteral("0"), &count_value_, this));
    cards->addWidget(metric_card(
        QStringLiteral("Toplam TRY Bakiye"), QStringLiteral("₺0,00"), &try_balance_value_, this));
    cards->addWidget(
        metric_card(QStringLiteral("Aktif Hesap"), QStringLiteral("0"), &active_value_, this));
    layout->addLayout(cards);

    list_ = add_account_list(this, layout,
        QStringLiteral("Banka, şube, hesap numarası veya IBAN ara..."),
        { QStringLiteral("Banka"), QStringLiteral("Şube"), QStringLiteral("Hesap No"),
            QStringLiteral("IBAN"), QStringLiteral("Para Birimi"), QStringLiteral("Devir"),
            QStringLiteral("Toplam Giriş"), QStringLiteral("Toplam Çıkış"),
            QStringLiteral("Masraf"), QStringLiteral("Bakiye"), QStringLiteral("Durum") },
        0, QStringLiteral("0 banka hesabı"),
        { .search = [this] { apply_search(); },
            .refresh = [this] { refresh(); },
            .selection_changed = [this] { update_buttons(); },
            .open = [this] { show_details(); } });

    QTimer::singleShot(0, this, [this] { refresh(); });
}

void BankPage::refresh()
{
    std::vector<BankAccountSummary> accounts;
    if (!attempt_read(this, kTitle, QStringLiteral("Banka hesapları yüklenemedi:"),
            [&] { accounts = callables_.list_accounts(); })) {
        return;
    }
    accounts_ = std::move(accounts);

    QTableWidget* table = list_.table;
    table->clearContents();
    table->setRowCount(static_cast<int>(accounts_.size()));
    int active = 0;
    core::Decimal try_balance(0);
    for (int row = 0; row < static_cast<int>(accounts_.size()); ++row) {
        const BankAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
        const QString& currency = account.currency;
        table->setItem(row, 0, text_item(account.bank_name));
        table->setItem(row, 1, text_item(account.bank_branch.value_or(QString())));
        table->setItem(row, 2, text_item(account.account_number.value_or(QString())));
        table->setItem(row, 3, text_item(iban_text(account.iban)));
        table->setItem(row, 4, text_item(currency));
        table->setItem(row, 5, amount_item(money_text(account.opening_balance, currency)));
        table->setItem(row, 6, amount_item(money_text(account.total_inflow, currency)));
        table->setItem(row, 7, amount_item(money_text(account.total_outflow, currency)));
        table->setItem(row, 8, amount_item(money_text(account.total_fees, currency)));
        table->setItem(row, 9, amount_item(money_text(account.balance, currency)));
        table->setItem(row, 10,
            text_item(account.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif")));
        set_row_id(table, row, account.id);
        active += account.is_active ? 1 : 0;
        if (currency == QLatin1String("TRY")) {
            try_balance = try_balance + account.balance;
        }
    }
    count_value_->setText(QString::number(accounts_.size()));
    active_value_->setText(QString::number(active));
    try_balance_value_->setText(money_text(try_balance, QStringLiteral("TRY")));
    table->clearSelection();
    table->setCurrentCell(-1, -1);
    apply_search();
}

void BankPage::apply_search()
{
    const int visible = filter_rows(list_.table, list_.search->text(), kSearchColumns);
    list_.footer->setText(QStringLiteral("%1 gösteriliyor · Toplam %2 banka hesabı")
                              .arg(visible)
                              .arg(accounts_.size()));
    update_buttons();
}

std::optional<BankPage::BankAccountSummary> BankPage::selected() const
{
    return record_with_id(accounts_, selected_row_id(list_.table));
}

void BankPage::update_buttons()
{
    const std::optional<BankAccountSummary> account = selected();
    update_account_actions(
        actions_, account ? std::optional<bool>(account->is_active) : std::nullopt);
}

void BankPage::create_account()
{
    BankAccountDialog dialog(this);
    submit_dialog(
        dialog, this, kTitle,
        [&](const BankAccountFormData& form) { callables_.create_account(form); },
        [this] { refresh(); }, QStringLiteral("Banka hesabı başarıyla oluşturuldu."));
}

void BankPage::add_transaction(const QString& type)
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    BankTransactionDialog dialog(
        type, account->display_name(), account->currency, account->balance, this);
    submit_dialog(
        dialog, this, kTitle,
        [&](const BankTransactionFormData& form) { callables_.add_transaction(account->id, form); },
        [this] { refresh(); }, QStringLiteral("Banka hareketi başarıyla kaydedildi."));
}

void BankPage::transfer()
{
    const std::optional<BankAccountSummary> source = selected();
    if (!source) {
        return;
    }
    const std::vector<BankAccountSummary> targets = transfer_targets(accounts_, *source);
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif banka hesabı bulunamadı."));
        return;
    }
    BankTransferDialog dialog(*source, targets, this);
    submit_dialog(
        dialog, this, kTransferTitle,
        [&](const BankTransferFormData& form) { callables_.transfer(source->id, form); },
        [this] { refresh(); }, QStringLiteral("Transfer başarıyla kaydedildi."));
}

void BankPage::show_details()
{
    show_statement<BankDetailDialog>(this, kTitle, selected(), callables_.get_details);
}

void BankPage::toggle_active()
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    act_and_refresh(
        this, kTitle, [&] { callables_.set_active(account->id, !account->is_active); },
        [this] { refresh(); });
}

void BankPage::delete_account()
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    confirm_act_and_refresh(
        this, QStringLiteral("Hesabı Kaldır"),
        QStringLiteral("'%1' hesabı kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş hareketler "
                       "korunur.")
            .arg(account->bank_name),
        kTitle, [&] { callables_.delete_account(account->id); }, [this] { refresh(); });
}

} // namespace erp::presentation
