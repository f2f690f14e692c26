#include "presentation/qt/cash/cash_detail_dialog.h"

#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QTableWidget>

namespace erp::presentation {

const QHash<QString, QString> CashDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Giriş") },
    { QStringLiteral("outflow"), QStringLiteral("Çıkış") },
    { QStringLiteral("transfer_in"), QStringLiteral("Virman Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Virman Çıkış") },
};

CashDetailDialog::CashDetailDialog(
    const application::cash::CashAccountDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Kasa Ekstresi - ") + details.account.name, { 1100, 650 },
        details.account.code + QStringLiteral(" · ") + details.account.name, parent)
{
    const auto& account = details.account;
    const auto money = [](const core::Decimal& value, const QString& currency) {
        return money_text(value, currency, MoneyStyle::Gold);
    };
    add_cards(
        { { QStringLiteral("Devir"), money(account.opening_balance, account.currency) },
            { QStringLiteral("Toplam Giriş"), money(account.total_inflow, account.currency) },
            { QStringLiteral("Toplam Çıkış"), money(account.total_outflow, account.currency) },
            { QStringLiteral("Güncel Bakiye"), money(account.balance, account.currency) } },
        16);

    table_ = add_table(
        { QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Belge No"),
            QStringLiteral("Açıklama"), QStringLiteral("Karşı Kasa"), QStringLiteral("Giriş"),
            QStringLiteral("Çıkış"), QStringLiteral("Bakiye") },
        3, static_cast<int>(details.transactions.size()));
    const TableBatch batch(table_);
    int row = 0;
    for (const auto& line : details.transactions) {
        table_->setItem(row, 0, date_time_item(line.transaction_date));
        table_->setItem(
            row, 1, text_item(TYPE_LABELS.value(line.transaction_type, line.transaction_type)));
        table_->setItem(row, 2, text_item(line.document_no.value_or(QString())));
        table_->setItem(row, 3, text_item(line.description.value_or(QString())));
        table_->setItem(row, 4, text_item(line.counter_cash_account_name.value_or(QString())));
        table_->setItem(
            row, 5, nonzero_amount_item(line.inflow, money(line.inflow, line.currency)));
        table_->setItem(
            row, 6, nonzero_amount_item(line.outflow, money(line.outflow, line.currency)));
        table_->setItem(row, 7, amount_item(money(line.running_balance, line.currency)));
        ++row;
    }
}

} // namespace erp::presentation
