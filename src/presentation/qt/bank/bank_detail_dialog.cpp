#include "presentation/qt/bank/bank_detail_dialog.h"

#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erp::presentation {

const QHash<QString, QString> BankDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Para Girişi") },
    { QStringLiteral("outflow"), QStringLiteral("Para Çıkışı") },
    { QStringLiteral("transfer_in"), QStringLiteral("Transfer Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Transfer Çıkış") },
};

BankDetailDialog::BankDetailDialog(
    const application::bank::BankAccountDetails& details, QWidget* parent)
    : QDialog(parent)
{
    const auto& account = details.account;
    setWindowTitle(QStringLiteral("Banka Ekstresi - ") + account.bank_name);
    resize(1220, 700);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(account.display_name(), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    layout->addWidget(heading);
    auto* iban = new QLabel(QStringLiteral("IBAN: ") + BankPage::iban_text(account.iban), this);
    iban->setTextFormat(Qt::PlainText);
    layout->addWidget(iban);

    const auto money = [](const core::Decimal& value, const QString& currency) {
        return BankPage::money_text(value, currency);
    };
    const QString& currency = account.currency;
    auto* cards = new QHBoxLayout;
    cards->addWidget(
        amount_card(QStringLiteral("Devir"), money(account.opening_balance, currency), 15));
    cards->addWidget(
        amount_card(QStringLiteral("Toplam Giriş"), money(account.total_inflow, currency), 15));
    cards->addWidget(
        amount_card(QStringLiteral("Toplam Çıkış"), money(account.total_outflow, currency), 15));
    cards->addWidget(
        amount_card(QStringLiteral("Banka Masrafı"), money(account.total_fees, currency), 15));
    cards->addWidget(
        amount_card(QStringLiteral("Güncel Bakiye"), money(account.balance, currency), 15));
    layout->addLayout(cards);

    table_ = statement_table(
        { QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Referans No"),
            QStringLiteral("Açıklama"), QStringLiteral("Karşı Hesap"), QStringLiteral("Giriş"),
            QStringLiteral("Çıkış"), QStringLiteral("Masraf"), QStringLiteral("Bakiye") },
        3);
    table_->setParent(this);
    table_->setRowCount(static_cast<int>(details.transactions.size()));
    const auto optional_amount = [&](const core::Decimal& value, const QString& code) {
        return amount_item(value.is_zero() ? QString() : money(value, code));
    };
    int row = 0;
    for (const auto& line : details.transactions) {
        table_->setItem(
            row, 0, text_item(line.transaction_date.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        table_->setItem(
            row, 1, text_item(TYPE_LABELS.value(line.transaction_type, line.transaction_type)));
        table_->setItem(row, 2, text_item(line.reference_no.value_or(QString())));
        table_->setItem(row, 3, text_item(line.description.value_or(QString())));
        table_->setItem(row, 4, text_item(line.counter_bank_account_name.value_or(QString())));
        table_->setItem(row, 5, optional_amount(line.inflow, line.currency));
        table_->setItem(row, 6, optional_amount(line.outflow, line.currency));
        table_->setItem(row, 7, optional_amount(line.fee_amount, line.currency));
        table_->setItem(row, 8, amount_item(money(line.running_balance, line.currency)));
        ++row;
    }
    layout->addWidget(table_, 1);
    layout->addWidget(close_buttons(*this));
}

} // namespace erp::presentation
