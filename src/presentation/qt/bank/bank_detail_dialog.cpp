/*
 * Lays out one account's statement from top to bottom: the IBAN line, a row of total cards, then
 * the table of movements. Everything is filled once in the constructor from the details passed in,
 * and no total is calculated here. The cards are written in the account's currency, the table rows
 * each in their own.
 */
#include "presentation/qt/bank/bank_detail_dialog.h"

#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/bank/bank_texts.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"

#include <utility>

namespace erp::presentation {

// Keyed by the transaction_type of a row. A new type needs an entry here to get a readable name in
// the statement.
const CodeLabels BankDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Para Girişi") },
    { QStringLiteral("outflow"), QStringLiteral("Para Çıkışı") },
    { QStringLiteral("transfer_in"), QStringLiteral("Transfer Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Transfer Çıkış") },
};

BankDetailDialog::BankDetailDialog(
    application::bank::BankAccountDetails details, QWidget* parent)
    : DetailDialog(QStringLiteral("Banka Ekstresi - ") + details.account.bank_name, { 1220, 700 },
        details.account.display_name(), parent)
{
    // A reference into the parameter, not a copy. It stays good to the end because only the
    // transactions are moved out, in the last step.
    const auto& account = details.account;
    add_line(QStringLiteral("IBAN: ") + BankPage::iban_text(account.iban));

    const QString& currency = account.currency;
    add_cards({ { QStringLiteral("Devir"), bank_money(account.opening_balance, currency) },
                  { QStringLiteral("Toplam Giriş"), bank_money(account.total_inflow, currency) },
                  { QStringLiteral("Toplam Çıkış"), bank_money(account.total_outflow, currency) },
                  { QStringLiteral("Banka Masrafı"), bank_money(account.total_fees, currency) },
                  { QStringLiteral("Güncel Bakiye"), bank_money(account.balance, currency) } },
        15);

    // Hands over both the number and its finished text, so the decision rests on the value and not
    // on how it is written. Inflow, outflow and fee use it; the running balance does not, since a
    // balance of zero is information of its own.
    const auto optional_amount = [](const core::Decimal& value, const QString& code) {
        return nonzero_amount_text(value, bank_money(value, code));
    };
    using Line = application::bank::BankTransactionRow;
    // The column functions take optional_amount by value, because the table may call them after
    // this constructor has returned and its locals are gone. Missing references, descriptions and
    // counter accounts become empty cells.
    const RecordList<Line>* lines = add_table<Line>(
        {
            { QStringLiteral("Tarih"),
                [](const Line& line) { return date_time_text(line.transaction_date); } },
            { QStringLiteral("İşlem"),
                [](const Line& line) { return TYPE_LABELS.label_of(line.transaction_type); } },
            { QStringLiteral("Referans No"),
                [](const Line& line) { return line.reference_no.value_or(QString()); } },
            { QStringLiteral("Açıklama"),
                [](const Line& line) { return line.description.value_or(QString()); } },
            { QStringLiteral("Karşı Hesap"),
                [](const Line& line) {
                    return line.counter_bank_account_name.value_or(QString());
                } },
            { QStringLiteral("Giriş"),
                [optional_amount](
                    const Line& line) { return optional_amount(line.inflow, line.currency); },
                true },
            { QStringLiteral("Çıkış"),
                [optional_amount](
                    const Line& line) { return optional_amount(line.outflow, line.currency); },
                true },
            { QStringLiteral("Masraf"),
                [optional_amount](
                    const Line& line) { return optional_amount(line.fee_amount, line.currency); },
                true },
            { QStringLiteral("Bakiye"),
                [](const Line& line) { return bank_money(line.running_balance, line.currency); },
                true },
        },
        3, std::move(details.transactions));
    // Kept so that table() can hand out the view; the record list itself is not stored here.
    table_ = lines->table();
}

} // namespace erp::presentation
