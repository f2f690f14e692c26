#include "presentation/qt/cash/cash_detail_dialog.h"

#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erp::presentation {

const QHash<QString, QString> CashDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Giriş") },
    { QStringLiteral("outflow"), QStringLiteral("Çıkış") },
    { QStringLiteral("transfer_in"), QStringLiteral("Virman Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Virman Çıkış") },
};

CashDetailDialog::CashDetailDialog(
    const application::cash::CashAccountDetails& details, QWidget* parent)
    : QDialog(parent)
{
    const auto& account = details.account;
    setWindowTitle(QStringLiteral("Kasa Ekstresi - ") + account.name);
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(account.code + QStringLiteral(" · ") + account.name, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    layout->addWidget(heading);

    const auto money = [&](const core::Decimal& value, const QString& currency) {
        return CashPage::money_text(value, currency);
    };
    auto* cards = new QHBoxLayout;
    cards->addWidget(
        amount_card(QStringLiteral("Devir"), money(account.opening_balance, account.currency), 16));
    cards->addWidget(amount_card(
        QStringLiteral("Toplam Giriş"), money(account.total_inflow, account.currency), 16));
    cards->addWidget(amount_card(
        QStringLiteral("Toplam Çıkış"), money(account.total_outflow, account.currency), 16));
    cards->addWidget(
        amount_card(QStringLiteral("Güncel Bakiye"), money(account.balance, account.currency), 16));
    layout->addLayout(cards);

    table_ = statement_table(
        { QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Belge No"),
            QStringLiteral("Açıklama"), QStringLiteral("Karşı Kasa"), QStringLiteral("Giriş"),
            QStringLiteral("Çıkış"), QStringLiteral("Bakiye") },
        3);
    table_->setParent(this);
    table_->setRowCount(static_cast<int>(details.transactions.size()));
    int row = 0;
    for (const auto& line : details.transactions) {
        table_->setItem(
            row, 0, text_item(line.transaction_date.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        table_->setItem(
            row, 1, text_item(TYPE_LABELS.value(line.transaction_type, line.transaction_type)));
        table_->setItem(row, 2, text_item(line.document_no.value_or(QString())));
        table_->setItem(row, 3, text_item(line.description.value_or(QString())));
        table_->setItem(row, 4, text_item(line.counter_cash_account_name.value_or(QString())));
        table_->setItem(row, 5,
            amount_item(line.inflow.is_zero() ? QString() : money(line.inflow, line.currency)));
        table_->setItem(row, 6,
            amount_item(line.outflow.is_zero() ? QString() : money(line.outflow, line.currency)));
        table_->setItem(row, 7, amount_item(money(line.running_balance, line.currency)));
        ++row;
    }
    layout->addWidget(table_, 1);
    layout->addWidget(close_buttons(*this));
}

} // namespace erp::presentation
