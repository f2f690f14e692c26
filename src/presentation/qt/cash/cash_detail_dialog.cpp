/*
 * Builds the statement window of one cash box in a single pass through the constructor: four cards
 * with the account's totals, then a table with one row per transaction. All figures, the running
 * balance included, come ready in the details record and are only formatted here. The window is
 * filled once from that record, so later postings need a new dialog built from newly read details.
 */
#include "presentation/qt/cash/cash_detail_dialog.h"

#include "presentation/qt/cash/cash_texts.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"

#include <utility>

namespace erp::presentation {

// Keyed by the code in a row's transaction_type. The two sides of a transfer have separate names,
// so the same transfer reads differently in the source's and the target's statement.
const CodeLabels CashDetailDialog::TYPE_LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Giriş") },
    { QStringLiteral("outflow"), QStringLiteral("Çıkış") },
    { QStringLiteral("transfer_in"), QStringLiteral("Virman Giriş") },
    { QStringLiteral("transfer_out"), QStringLiteral("Virman Çıkış") },
};

CashDetailDialog::CashDetailDialog(
    application::cash::CashAccountDetails details, QWidget* parent)
    : DetailDialog(QStringLiteral("Kasa Ekstresi - ") + details.account.name, { 1100, 650 },
        details.account.code + QStringLiteral(" · ") + details.account.name, parent)
{
    // Stays valid to the end of the constructor: the move below takes only the transactions out of
    // details, not the account.
    const auto& account = details.account;
    add_cards(
        { { QStringLiteral("Devir"), cash_money(account.opening_balance, account.currency) },
            { QStringLiteral("Toplam Giriş"), cash_money(account.total_inflow, account.currency) },
            { QStringLiteral("Toplam Çıkış"), cash_money(account.total_outflow, account.currency) },
            { QStringLiteral("Güncel Bakiye"), cash_money(account.balance, account.currency) } },
        16);

    using Line = application::cash::CashTransactionRow;
    const RecordList<Line>* lines = add_table<Line>(
        {
            { QStringLiteral("Tarih"),
                [](const Line& line) { return date_time_text(line.transaction_date); } },
            { QStringLiteral("İşlem"),
                [](const Line& line) { return TYPE_LABELS.label_of(line.transaction_type); } },
            { QStringLiteral("Belge No"),
                [](const Line& line) { return line.document_no.value_or(QString()); } },
            { QStringLiteral("Açıklama"),
                [](const Line& line) { return line.description.value_or(QString()); } },
            { QStringLiteral("Karşı Kasa"),
                [](const Line& line) {
                    // A row without a counter box gives an empty cell.
                    return line.counter_cash_account_name.value_or(QString());
                } },
            { QStringLiteral("Giriş"),
                [](const Line& line) {
                    // The number goes along with its text, so zero can be recognised from the
                    // figure itself, whatever format the currency has.
                    return nonzero_amount_text(line.inflow, cash_money(line.inflow, line.currency));
                },
                true },
            { QStringLiteral("Çıkış"),
                [](const Line& line) {
                    return nonzero_amount_text(
                        line.outflow, cash_money(line.outflow, line.currency));
                },
                true },
            { QStringLiteral("Bakiye"),
                [](const Line& line) { return cash_money(line.running_balance, line.currency); },
                true },
        },
        3, std::move(details.transactions));
    // Kept so that table() can hand the view to callers after construction.
    table_ = lines->table();
}

} // namespace erp::presentation
