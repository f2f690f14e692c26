#include "presentation/qt/bank/bank_detail_dialog.h"

#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QTableWidget>

namespace erp::presentation {

const QHash<QString, QString> BankDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Para Girişi") },
    { QStringLiteral("outflow"), QStringLiteral("Para Çıkışı") },
    { QStringLiteral("transfer_in"), QStringLiteral("Transfer Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Transfer Çıkış") },
};

BankDetailDialog::BankDetailDialog(
    const application::bank::BankAccountDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Banka Ekstresi - ") + details.account.bank_name, { 1220, 700 },
        details.account.display_name(), parent)
{
    const auto& account = details.account;
    add_line(QStringLiteral("IBAN: ") + BankPage::iban_text(account.iban));

    const auto money = [](const core::Decimal& value, const QString& currency) {
        return money_text(value, currency, MoneyStyle::Symbol);
    };
    const QString& currency = account.currency;
    add_cards({ { QStringLiteral("Devir"), money(account.opening_balance, currency) },
                  { QStringLiteral("Toplam Giriş"), money(account.total_inflow, currency) },
                  { QStringLiteral("Toplam Çıkış"), money(account.total_outflow, currency) },
                  { QStringLiteral("Banka Masrafı"), money(account.total_fees, currency) },
                  { QStringLiteral("Güncel Bakiye"), money(account.balance, currency) } },
        15);

    table_ = add_table(
        { QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Referans No"),
            QStringLiteral("Açıklama"), QStringLiteral("Karşı Hesap"), QStringLiteral("Giriş"),
            QStringLiteral("Çıkış"), QStringLiteral("Masraf"), QStringLiteral("Bakiye") },
        3, static_cast<int>(details.transactions.size()));
    const auto optional_amount = [&](const core::Decimal& value, const QString& code) {
        return nonzero_amount_item(value, money(value, code));
    };
    const TableBatch batch(table_);
    int row = 0;
    for (const auto& line : details.transactions) {
        table_->setItem(row, 0, date_time_item(line.transaction_date));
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
}

} // namespace erp::presentation
