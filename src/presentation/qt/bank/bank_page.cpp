#include "presentation/qt/bank/bank_page.h"

#include "presentation/qt/bank/bank_account_dialog.h"
#include "presentation/qt/bank/bank_detail_dialog.h"
#include "presentation/qt/bank/bank_transaction_dialog.h"
#include "presentation/qt/bank/bank_transfer_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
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
    if (currency == QLatin1String("TRY")) {
        return amount_text(value, QStringLiteral("₺"));
    }
    if (currency == QLatin1String("USD")) {
        return amount_text(value, QStringLiteral("$"));
    }
    if (currency == QLatin1String("EUR")) {
        return amount_text(value, QStringLiteral("€"));
    }
    if (currency == QLatin1String("GBP")) {
        return amount_text(value, QStringLiteral("£"));
    }
    return amount_text(value, currency);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    const PageHeader header = page_header(QStringLiteral("Banka Yönetimi"),
        QStringLiteral("Banka hesaplarını, para giriş-çıkışlarını, masrafları ve hesaplar arası "
                       "transferleri yönetin."));
    details_button_ = normal_button(QStringLiteral("Detay / Ekstre"), [this] { show_details(); });
    inflow_button_ = normal_button(QStringLiteral("Para Girişi"),
        [this] { add_transaction(QString::fromLatin1(application::bank::kInflow)); });
    outflow_button_ = normal_button(QStringLiteral("Para Çıkışı"),
        [this] { add_transaction(QString::fromLatin1(application::bank::kOutflow)); });
    transfer_button_ = normal_button(QStringLiteral("Havale / Virman"), [this] { transfer(); });
    auto* cards_button = normal_button(QStringLiteral("Kredi Kartları"), [this] {
        if (callables_.open_credit_cards) {
            callables_.open_credit_cards(this);
        } else {
            dialogs().information(this, QStringLiteral("Kredi Kartları"),
                QStringLiteral("Kredi kartı yönetimi bu sürümde henüz kullanılamıyor."));
        }
    });
    status_button_ = normal_button(QStringLiteral("Pasife Al"), [this] { toggle_active(); });
    delete_button_ = normal_button(QStringLiteral("Kaldır"), [this] { delete_account(); });
    for (QPushButton* button :
        { details_button_, inflow_button_, outflow_button_, transfer_button_ }) {
        button->setEnabled(false);
        header.actions->addWidget(button);
    }
    header.actions->addWidget(cards_button);
    for (QPushButton* button : { status_button_, delete_button_ }) {
        button->setEnabled(false);
        header.actions->addWidget(button);
    }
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

    const Card search_card = card_widget(this);
    auto* search_row = new QHBoxLayout;
    search_ = new QLineEdit(search_card.frame);
    search_->setPlaceholderText(QStringLiteral("Banka, şube, hesap numarası veya IBAN ara..."));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this] { apply_search(); });
    search_row->addWidget(search_, 1);
    search_row->addWidget(normal_button(QStringLiteral("Yenile"), [this] { refresh(); }));
    search_card.layout->addLayout(search_row);
    layout->addWidget(search_card.frame);

    const Card table_card = card_widget(this);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    table_ = table_widget(
        { QStringLiteral("Banka"), QStringLiteral("Şube"), QStringLiteral("Hesap No"),
            QStringLiteral("IBAN"), QStringLiteral("Para Birimi"), QStringLiteral("Devir"),
            QStringLiteral("Toplam Giriş"), QStringLiteral("Toplam Çıkış"),
            QStringLiteral("Masraf"), QStringLiteral("Bakiye"), QStringLiteral("Durum") },
        0, table_card.frame);
    table_->setSortingEnabled(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { show_details(); });
    table_card.layout->addWidget(table_);
    layout->addWidget(table_card.frame, 1);

    footer_ = new QLabel(QStringLiteral("0 banka hesabı"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);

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

    table_->clearContents();
    table_->setRowCount(static_cast<int>(accounts_.size()));
    int active = 0;
    core::Decimal try_balance(0);
    for (int row = 0; row < static_cast<int>(accounts_.size()); ++row) {
        const BankAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
        const QString& currency = account.currency;
        table_->setItem(row, 0, text_item(account.bank_name));
        table_->setItem(row, 1, text_item(account.bank_branch.value_or(QString())));
        table_->setItem(row, 2, text_item(account.account_number.value_or(QString())));
        table_->setItem(row, 3, text_item(iban_text(account.iban)));
        table_->setItem(row, 4, text_item(currency));
        table_->setItem(row, 5, amount_item(money_text(account.opening_balance, currency)));
        table_->setItem(row, 6, amount_item(money_text(account.total_inflow, currency)));
        table_->setItem(row, 7, amount_item(money_text(account.total_outflow, currency)));
        table_->setItem(row, 8, amount_item(money_text(account.total_fees, currency)));
        table_->setItem(row, 9, amount_item(money_text(account.balance, currency)));
        table_->setItem(row, 10,
            text_item(account.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif")));
        set_row_id(table_, row, account.id);
        active += account.is_active ? 1 : 0;
        if (currency == QLatin1String("TRY")) {
            try_balance = try_balance + account.balance;
        }
    }
    count_value_->setText(QString::number(accounts_.size()));
    active_value_->setText(QString::number(active));
    try_balance_value_->setText(money_text(try_balance, QStringLiteral("TRY")));
    table_->clearSelection();
    table_->setCurrentCell(-1, -1);
    apply_search();
}

void BankPage::apply_search()
{
    const int visible = filter_rows(table_, search_->text(), kSearchColumns);
    footer_->setText(QStringLiteral("%1 gösteriliyor · Toplam %2 banka hesabı")
                         .arg(visible)
                         .arg(accounts_.size()));
    update_buttons();
}

std::optional<BankPage::BankAccountSummary> BankPage::selected() const
{
    if (table_->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QUuid> id = selected_id(table_);
    if (!id) {
        return std::nullopt;
    }
    for (const BankAccountSummary& account : accounts_) {
        if (account.id == *id) {
            return account;
        }
    }
    return std::nullopt;
}

void BankPage::update_buttons()
{
    const std::optional<BankAccountSummary> account = selected();
    const bool any = account.has_value();
    const bool active = any && account->is_active;
    details_button_->setEnabled(any);
    inflow_button_->setEnabled(active);
    outflow_button_->setEnabled(active);
    transfer_button_->setEnabled(active);
    status_button_->setEnabled(any);
    delete_button_->setEnabled(any);
    if (any) {
        status_button_->setText(
            account->is_active ? QStringLiteral("Pasife Al") : QStringLiteral("Aktifleştir"));
    }
}

void BankPage::create_account()
{
    BankAccountDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const BankAccountFormData form = dialog.data();
    if (attempt_action(this, kTitle, [&] { callables_.create_account(form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Banka hesabı başarıyla oluşturuldu."));
    }
}

void BankPage::add_transaction(const QString& type)
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    BankTransactionDialog dialog(
        type, account->display_name(), account->currency, account->balance, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const BankTransactionFormData form = dialog.data();
    if (attempt_action(this, kTitle, [&] { callables_.add_transaction(account->id, form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Banka hareketi başarıyla kaydedildi."));
    }
}

void BankPage::transfer()
{
    const std::optional<BankAccountSummary> source = selected();
    if (!source) {
        return;
    }
    std::vector<BankAccountSummary> targets;
    for (const BankAccountSummary& account : accounts_) {
        if (account.id != source->id && account.is_active && account.currency == source->currency) {
            targets.push_back(account);
        }
    }
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif banka hesabı bulunamadı."));
        return;
    }
    BankTransferDialog dialog(*source, targets, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const BankTransferFormData form = dialog.data();
    if (attempt_action(this, kTransferTitle, [&] { callables_.transfer(source->id, form); })) {
        refresh();
        dialogs().information(
            this, kTransferTitle, QStringLiteral("Transfer başarıyla kaydedildi."));
    }
}

void BankPage::show_details()
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    std::optional<BankAccountDetails> details;
    if (!attempt_action(this, kTitle, [&] { details = callables_.get_details(account->id); })) {
        return;
    }
    BankDetailDialog dialog(*details, this);
    dialog.exec();
}

void BankPage::toggle_active()
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    if (attempt_action(
            this, kTitle, [&] { callables_.set_active(account->id, !account->is_active); })) {
        refresh();
    }
}

void BankPage::delete_account()
{
    const std::optional<BankAccountSummary> account = selected();
    if (!account) {
        return;
    }
    const bool yes = dialogs().question(this, QStringLiteral("Hesabı Kaldır"),
        QStringLiteral("'%1' hesabı kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş hareketler "
                       "korunur.")
            .arg(account->bank_name));
    if (!yes) {
        return;
    }
    if (attempt_action(this, kTitle, [&] { callables_.delete_account(account->id); })) {
        refresh();
    }
}

} // namespace erp::presentation
