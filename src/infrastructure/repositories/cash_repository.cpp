#include "infrastructure/repositories/cash_repository.h"

#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/account_rows.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"

#include <string>

namespace erp::infrastructure::repositories {

namespace {

using application::cash::CashAccountDetails;
using application::cash::CashAccountSummary;
using application::cash::CashPosting;
using application::cash::CashTransactionRow;
using application::cash::CreateCashAccountCommand;
using application::cash::CreateCashTransactionCommand;
using application::cash::CreateCashTransferCommand;
using database::SqlRow;
using database::models::CashAccountModel;
using database::models::CashTransactionModel;

// One box with its totals over its live rows. Types that count as money in and out are
// fixed here; a row of any other type counts as neither.
constexpr std::string_view kSummarySelect = R"sql(
SELECT a.id, a.code, a.name, a.currency, a.opening_balance, a.is_active,
       t.total_inflow, t.total_outflow,
       a.opening_balance + t.total_inflow - t.total_outflow AS balance
FROM cash_accounts a
CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(x.amount) FILTER (
               WHERE x.transaction_type IN ('inflow', 'transfer_in')), 0) AS total_inflow,
           COALESCE(SUM(x.amount) FILTER (
               WHERE x.transaction_type IN ('outflow', 'transfer_out')), 0) AS total_outflow
    FROM cash_transactions x
    WHERE x.cash_account_id = a.id AND x.company_id = a.company_id AND x.is_deleted = false
) t
WHERE a.company_id = $1 AND a.is_deleted = false
)sql";

// The box and its statement in one pass: one result row per movement (a single row with NULL
// movement columns when there is none), running balance and totals as window sums.
constexpr std::string_view kDetailsSelect = R"sql(
SELECT a.id, a.code, a.name, a.currency, a.opening_balance, a.is_active,
       COALESCE(SUM(m.inflow) OVER (), 0) AS total_inflow,
       COALESCE(SUM(m.outflow) OVER (), 0) AS total_outflow,
       a.opening_balance + COALESCE(SUM(m.inflow - m.outflow) OVER (), 0) AS balance,
       m.id AS row_id, m.transaction_date, m.transaction_type, m.document_no, m.description,
       m.inflow, m.outflow, m.currency AS row_currency, m.counter_name,
       a.opening_balance + SUM(m.inflow - m.outflow) OVER statement_order AS running_balance
FROM cash_accounts a
LEFT JOIN LATERAL (
    SELECT t.id, t.transaction_date, t.created_at, t.transaction_type, t.document_no,
           t.description, t.currency, c.name AS counter_name,
           CASE WHEN t.transaction_type IN ('inflow', 'transfer_in')
                THEN t.amount ELSE 0 END AS inflow,
           CASE WHEN t.transaction_type IN ('outflow', 'transfer_out')
                THEN t.amount ELSE 0 END AS outflow
    FROM cash_transactions t
    LEFT JOIN cash_accounts c ON c.id = t.counter_cash_account_id
    WHERE t.cash_account_id = a.id AND t.company_id = a.company_id AND t.is_deleted = false
) m ON true
WHERE a.company_id = $1 AND a.id = $2 AND a.is_deleted = false
WINDOW statement_order AS (ORDER BY m.transaction_date, m.created_at, m.id
                           ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)
ORDER BY m.transaction_date, m.created_at, m.id
)sql";

const LedgerTable kCashLedger { CashTransactionModel::table, "cash_account_id",
    "counter_cash_account_id", "document_no" };

LedgerRow ledger_row(const CashPosting& posting)
{
    return LedgerRow {
        .account_id = posting.cash_account_id,
        .transaction_type = posting.transaction_type,
        .transaction_date = posting.transaction_date,
        .amount = posting.amount,
        .currency = posting.currency,
        .number = posting.document_no,
        .description = posting.description,
        .party_id = posting.party_id,
        .source_type = posting.source_type,
        .source_id = posting.source_id,
    };
}

CashAccountSummary summary_from(const SqlRow& row)
{
    return CashAccountSummary {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .currency = row.get<QString>("currency"),
        .opening_balance = money_at(row, "opening_balance"),
        .total_inflow = money_at(row, "total_inflow"),
        .total_outflow = money_at(row, "total_outflow"),
        .balance = money_at(row, "balance"),
        .is_active = row.get<bool>("is_active"),
    };
}

} // namespace

SqlCashRepository::SqlCashRepository(database::Session& session)
    : session_(session)
    , ledger_(session, kCashLedger)
{
}

bool SqlCashRepository::code_exists(const QUuid& company_id, const QString& code)
{
    return live_row_exists(session_, CashAccountModel::table, company_id, "code", code);
}

std::vector<CashAccountSummary> SqlCashRepository::list_all(const QUuid& company_id)
{
    return session_.exec(std::string(kSummarySelect) + " ORDER BY a.code", { company_id })
        .records(summary_from);
}

std::optional<CashAccountSummary> SqlCashRepository::summary(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSummarySelect) + " AND a.id = $2", { company_id, cash_account_id });
    if (!row) {
        return std::nullopt;
    }
    return summary_from(*row);
}

std::optional<CashAccountSummary> SqlCashRepository::get_summary(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    return summary(company_id, cash_account_id);
}

std::optional<CashAccountDetails> SqlCashRepository::get_details(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    const database::SqlResult result
        = session_.exec(kDetailsSelect, { company_id, cash_account_id });
    if (result.empty()) {
        return std::nullopt;
    }
    CashAccountDetails details { .account = summary_from(result[0]), .transactions = {} };
    for (const SqlRow& row : result) {
        if (row.is_null("row_id")) {
            break; // the box has no live rows
        }
        details.transactions.push_back(CashTransactionRow {
            .id = row.get<QUuid>("row_id"),
            .transaction_date = row.get<QDateTime>("transaction_date"),
            .transaction_type = row.get<QString>("transaction_type"),
            .document_no = row.get<std::optional<QString>>("document_no"),
            .description = row.get<std::optional<QString>>("description"),
            .inflow = money_at(row, "inflow"),
            .outflow = money_at(row, "outflow"),
            .running_balance = money_at(row, "running_balance"),
            .currency = row.get<QString>("row_currency"),
            .counter_cash_account_name = row.get<std::optional<QString>>("counter_name"),
        });
    }
    return details;
}

CashAccountSummary SqlCashRepository::add_account(
    const QUuid& company_id, const QUuid& user_id, const CreateCashAccountCommand& command)
{
    const QUuid id = database::Base<CashAccountModel>::insert(session_,
        {
            { "company_id", company_id },
            { "branch_id", std::nullopt },
            { "code", command.code },
            { "name", command.name },
            { "currency", command.currency },
            { "opening_balance", command.opening_balance },
            { "is_active", command.is_active },
        },
        user_id);
    return CashAccountSummary {
        .id = id,
        .code = command.code,
        .name = command.name,
        .currency = command.currency,
        .opening_balance = command.opening_balance,
        .total_inflow = application::common::money(0),
        .total_outflow = application::common::money(0),
        .balance = command.opening_balance,
        .is_active = command.is_active,
    };
}

std::optional<CashAccountSummary> SqlCashRepository::set_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id, bool is_active)
{
    const std::optional<Box> found = box(company_id, cash_account_id);
    if (!found
        || !database::Base<CashAccountModel>::update(
            session_, cash_account_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    return summary(company_id, cash_account_id);
}

bool SqlCashRepository::delete_account(
    const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id)
{
    return remove_account(session_, CashAccountModel::table, company_id, user_id, cash_account_id);
}

std::optional<SqlCashRepository::Box> SqlCashRepository::box(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    const std::optional<SqlRow> row
        = session_.exec_optional("SELECT id, name, currency FROM cash_accounts"
                                 " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
            { company_id, cash_account_id });
    if (!row) {
        return std::nullopt;
    }
    return Box { row->get<QUuid>("id"), row->get<QString>("name"), row->get<QString>("currency") };
}

void SqlCashRepository::add_transaction(
    const QUuid& company_id, const QUuid& user_id, const CreateCashTransactionCommand& command)
{
    const std::optional<Box> account = box(company_id, command.cash_account_id);
    if (!account) {
        return; // callers read the box first
    }
    const bool has_source = command.source_type && !command.source_type->isEmpty();
    ledger_.post(company_id, user_id,
        LedgerRow {
            .account_id = account->id,
            .transaction_type = command.transaction_type,
            .transaction_date = command.transaction_date,
            .amount = command.amount,
            .currency = account->currency,
            .number = command.document_no,
            .description = command.description,
            .party_id = command.party_id,
            .source_type = has_source ? *command.source_type
                                      : QString::fromLatin1(application::cash::kManualCashSource),
            .source_id = command.source_id,
        });
}

void SqlCashRepository::add_transfer(
    const QUuid& company_id, const QUuid& user_id, const CreateCashTransferCommand& command)
{
    const std::optional<Box> source = box(company_id, command.source_cash_account_id);
    const std::optional<Box> target = box(company_id, command.target_cash_account_id);
    if (!source || !target) {
        return;
    }
    const QUuid transfer_id = database::new_id();
    const QString description = command.description.value_or(
        source->name + QStringLiteral(" → ") + target->name + QStringLiteral(" kasa virmanı"));
    const auto leg = [&](const Box& own, const Box& counter, const char* type) {
        ledger_.post(company_id, user_id,
            LedgerRow {
                .account_id = own.id,
                .counter_account_id = counter.id,
                .transaction_type = QString::fromLatin1(type),
                .transaction_date = command.transaction_date,
                .amount = command.amount,
                .currency = own.currency,
                .number = command.document_no,
                .description = description,
                .source_type = QString::fromLatin1(application::cash::kCashTransferSource),
                .source_id = transfer_id,
            });
    };
    leg(*source, *target, application::cash::kTransferOut);
    leg(*target, *source, application::cash::kTransferIn);
}

std::optional<core::Decimal> SqlCashRepository::get_balance(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    const std::optional<CashAccountSummary> found = summary(company_id, cash_account_id);
    if (!found) {
        return std::nullopt;
    }
    return found->balance;
}

void SqlCashRepository::lock_accounts(
    const QUuid& company_id, const std::vector<QUuid>& cash_account_ids)
{
    lock_rows(session_, CashAccountModel::table, company_id, cash_account_ids);
}

QUuid SqlCashRepository::post(
    const QUuid& company_id, const QUuid& user_id, const CashPosting& posting)
{
    return ledger_.post(company_id, user_id, ledger_row(posting));
}

std::optional<QUuid> SqlCashRepository::find_posting(
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
{
    return ledger_.find(company_id, source_types, source_id);
}

bool SqlCashRepository::rewrite_posting(const QUuid& company_id, const QUuid& user_id,
    const QUuid& transaction_id, const CashPosting& posting)
{
    return ledger_.rewrite(company_id, user_id, transaction_id, ledger_row(posting));
}

int SqlCashRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return ledger_.void_all(company_id, user_id, source_types, source_id, deleted_at);
}

} // namespace erp::infrastructure::repositories
