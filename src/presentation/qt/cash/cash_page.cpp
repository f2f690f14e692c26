#include "presentation/qt/cash/cash_page.h"

#include "core/exceptions.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/cash/cash_transaction_dialog.h"
#include "presentation/qt/cash/cash_transfer_dialog.h"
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
#include <map>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Kasa");
const QString kTransferTitle = QStringLiteral("Virman");
constexpr int kSearchColumns = 3; // code, name, currency

} // namespace

QString CashPage::money_text(const core::Decimal& value, const QString& currency)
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
    if (currency == QLatin1String("XAU")) {
        return amount_text(value, QString(), QStringLiteral(" gr"));
    }
    return amount_text(value, currency);
}

CashPage::CashPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    const PageHeader header = page_header(QStringLiteral("Kasa Yönetimi"),
        QStringLiteral("TL, USD, EUR ve altın kasalarını; giriş, çıkış, devir ve virman "
                       "hareketleriyle yönetin."));
    details_button_ = normal_button(QStringLiteral("Detay / Ekstre"), [this] { show_details(); });
    inflow_button_ = normal_button(QStringLiteral("Giriş"),
        [this] { add_transaction(QString::fromLatin1(application::cash::kInflow)); });
    outflow_button_ = normal_button(QStringLiteral("Çıkış"),
        [this] { add_transaction(QString::fromLatin1(application::cash::kOutflow)); });
    transfer_button_ = normal_button(QStringLiteral("Virman"), [this] { transfer(); });
    status_button_ = normal_button(QStringLiteral("Pasife Al"), [this] { toggle_active(); });
    delete_button_ = normal_button(QStringLiteral("Kaldır"), [this] { delete_account(); });
    for (QPushButton* button : { details_button_, inflow_button_, outflow_button_, transfer_button_,
             status_button_, delete_button_ }) {
        button->setEnabled(false);
        header.actions->addWidget(button);
    }
    header.actions->addWidget(
        primary_button(QStringLiteral("+ Yeni Kasa"), [this] { create_account(); }));
    layout->addLayout(header.header);

    const Card search_card = card_widget(this);
    auto* search_row = new QHBoxLayout;
    search_ = new QLineEdit(search_card.frame);
    search_->setPlaceholderText(QStringLiteral("Kasa kodu veya adı ara..."));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this] { apply_search(); });
    search_row->addWidget(search_, 1);
    search_row->addWidget(normal_button(QStringLiteral("Yenile"), [this] { refresh(); }));
    search_card.layout->addLayout(search_row);
    layout->addWidget(search_card.frame);

    const Card table_card = card_widget(this);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    table_ = table_widget(
        { QStringLiteral("Kod"), QStringLiteral("Kasa Adı"), QStringLiteral("Para Birimi"),
            QStringLiteral("Devir"), QStringLiteral("Toplam Giriş"), QStringLiteral("Toplam Çıkış"),
            QStringLiteral("Bakiye"), QStringLiteral("Durum") },
        1, table_card.frame);
    table_->setSortingEnabled(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { show_details(); });
    table_card.layout->addWidget(table_);
    layout->addWidget(table_card.frame, 1);

    footer_ = new QLabel(QStringLiteral("0 kasa"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);

    QTimer::singleShot(0, this, [this] { refresh(); });
}

void CashPage::refresh()
{
    std::vector<CashAccountSummary> accounts;
    if (!attempt_read(this, kTitle, QStringLiteral("Kasa kayıtları yüklenemedi:"),
            [&] { accounts = callables_.list_accounts(); })) {
        return;
    }
    accounts_ = std::move(accounts);

    table_->clearContents();
    table_->setRowCount(static_cast<int>(accounts_.size()));
    for (int row = 0; row < static_cast<int>(accounts_.size()); ++row) {
        const CashAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, text_item(account.code));
        table_->setItem(row, 1, text_item(account.name));
        table_->setItem(row, 2, text_item(account.currency));
        table_->setItem(row, 3, amount_item(money_text(account.opening_balance, account.currency)));
        table_->setItem(row, 4, amount_item(money_text(account.total_inflow, account.currency)));
        table_->setItem(row, 5, amount_item(money_text(account.total_outflow, account.currency)));
        table_->setItem(row, 6, amount_item(money_text(account.balance, account.currency)));
        table_->setItem(row, 7,
            text_item(account.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif")));
        set_row_id(table_, row, account.id);
    }
    table_->clearSelection();
    table_->setCurrentCell(-1, -1);
    apply_search();
}

void CashPage::apply_search()
{
    const int visible = filter_rows(table_, search_->text(), kSearchColumns);
    std::map<QString, core::Decimal> totals; // ordered by currency code
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (!table_->isRowHidden(row)) {
            const CashAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
            totals[account.currency] = totals[account.currency] + account.balance;
        }
    }
    QString footer = QStringLiteral("%1 kasa").arg(visible);
    if (visible > 0) {
        QStringList entries;
        for (const auto& [currency, total] : totals) {
            entries.append(currency + QStringLiteral(": ") + money_text(total, currency));
        }
        footer += QStringLiteral(" · ") + entries.join(QStringLiteral(" · "));
    }
    footer_->setText(footer);
    update_buttons();
}

std::optional<CashPage::CashAccountSummary> CashPage::selected() const
{
    if (table_->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QUuid> id = selected_id(table_);
    if (!id) {
        return std::nullopt;
    }
    for (const CashAccountSummary& account : accounts_) {
        if (account.id == *id) {
            return account;
        }
    }
    return std::nullopt;
}

void CashPage::update_buttons()
{
    const std::optional<CashAccountSummary> account = selected();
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

void CashPage::create_account()
{
    CashAccountDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CashAccountFormData form = dialog.data();
    if (attempt_action(this, kTitle, [&] { callables_.create_account(form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Kasa kartı başarıyla oluşturuldu."));
    }
}

void CashPage::add_transaction(const QString& type)
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    CashTransactionDialog dialog(type, account->name, account->currency, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CashTransactionFormData form = dialog.data();
    if (attempt_action(this, kTitle, [&] { callables_.add_transaction(account->id, form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Kasa hareketi başarıyla kaydedildi."));
    }
}

void CashPage::transfer()
{
    const std::optional<CashAccountSummary> source = selected();
    if (!source) {
        return;
    }
    std::vector<CashAccountSummary> targets;
    for (const CashAccountSummary& account : accounts_) {
        if (account.id != source->id && account.is_active && account.currency == source->currency) {
            targets.push_back(account);
        }
    }
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif kasa bulunamadı."));
        return;
    }
    CashTransferDialog dialog(*source, targets, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CashTransferFormData form = dialog.data();
    if (attempt_action(this, kTransferTitle, [&] { callables_.transfer(source->id, form); })) {
        refresh();
        dialogs().information(
            this, kTransferTitle, QStringLiteral("Virman işlemi başarıyla kaydedildi."));
    }
}

void CashPage::show_details()
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    std::optional<CashAccountDetails> details;
    if (!attempt_action(this, kTitle, [&] { details = callables_.get_details(account->id); })) {
        return;
    }
    CashDetailDialog dialog(*details, this);
    dialog.exec();
}

void CashPage::toggle_active()
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    if (attempt_action(
            this, kTitle, [&] { callables_.set_active(account->id, !account->is_active); })) {
        refresh();
    }
}

void CashPage::delete_account()
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    const bool yes = dialogs().question(this, QStringLiteral("Kasayı Kaldır"),
        QStringLiteral("'%1' kasası kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş "
                       "hareketler denetim için korunur.")
            .arg(account->name));
    if (!yes) {
        return;
    }
    if (attempt_action(this, kTitle, [&] { callables_.delete_account(account->id); })) {
        refresh();
    }
}

} // namespace erp::presentation
