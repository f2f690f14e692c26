/*
 * Stores cash boxes and their movements in PostgreSQL and works out a balance as opening balance
 * plus live inflows minus live outflows, so no balance column has to be kept in step. The list and
 * the single summary get their totals from SQL, while the statement reads rows in date order and
 * adds them up in memory. Movements take one way in: the box's own entries, both sides of a
 * transfer and postings from other areas become a LedgerRow and go through ledger_. Reads, locks
 * and writes share one session, so a balance read after a posting includes it. Locks belong before
 * the reads a decision rests on.
 */
#include "infrastructure/repositories/cash_repository.h"

#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/account_rows.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/planner_settings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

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

// The box and its statement in one statement: the box's own row first, then its live
// movements in statement order. The running balance and the totals are summed while reading
// them, so the server only reads and sorts.
constexpr std::string_view kDetailsSelect = R"sql(
SELECT u.id, u.code, u.name, u.currency, u.opening_balance, u.is_active,
       u.row_id, u.transaction_date, u.transaction_type, u.document_no, u.description,
       u.inflow, u.outflow, u.row_currency, u.counter_name
FROM (
    SELECT 0 AS part, a.id, a.code, a.name, a.currency, a.opening_balance, a.is_active,
           NULL::uuid AS row_id, NULL::timestamptz AS transaction_date,
           NULL::timestamptz AS created_at, NULL AS transaction_type, NULL AS document_no,
           NULL AS description, NULL::numeric AS inflow, NULL::numeric AS outflow,
           NULL AS row_currency, NULL AS counter_name
    FROM cash_accounts a
    WHERE a.company_id = $1 AND a.id = $2 AND a.is_deleted = false
    UNION ALL
    SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL,
           t.id, t.transaction_date, t.created_at, t.transaction_type, t.document_no,
           t.description,
           CASE WHEN t.transaction_type IN ('inflow', 'transfer_in') THEN t.amount ELSE 0 END,
           CASE WHEN t.transaction_type IN ('outflow', 'transfer_out') THEN t.amount ELSE 0 END,
           t.currency, c.name
    FROM cash_accounts a
    JOIN cash_transactions t ON t.cash_account_id = a.id AND t.company_id = a.company_id
         AND t.is_deleted = false
    LEFT JOIN cash_accounts c ON c.id = t.counter_cash_account_id
    WHERE a.company_id = $1 AND a.id = $2 AND a.is_deleted = false
) u
ORDER BY u.part, u.transaction_date, u.created_at, u.row_id
)sql";

// Ties the shared ledger code to this table by position: the table, the column of the movement's
// own box, the column of the box on the other side, and the column of the document number.
// Swapping the two account columns would book movements on the wrong box.
const LedgerTable kCashLedger { CashTransactionModel::table, "cash_account_id",
    "counter_cash_account_id", "document_no" };

// Maps a posting from another area onto the shared row shape. The counter account is left unset,
// because in this code only add_transfer has a second box to name. post and rewrite_posting both
// use this mapping, so a new posting field needs adding only here.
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

// Needs the column names of kSummarySelect, totals included. The statement query has no total
// columns, which is why get_details builds its summary itself instead of calling this.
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

// The ledger gets the same session as the reads, so its rows belong to the same transaction and
// are visible to the next summary.
SqlCashRepository::SqlCashRepository(database::Session& session)
    : session_(session)
    , ledger_(session, kCashLedger)
{
}

// Looks at live boxes of the company only, so the code of a removed box does not count as taken.
bool SqlCashRepository::code_exists(const QUuid& company_id, const QString& code)
{
    return live_row_exists(session_, CashAccountModel::table, company_id, "code", code);
}

std::vector<CashAccountSummary> SqlCashRepository::list_all(const QUuid& company_id)
{
    // kSummarySelect ends inside its WHERE clause, so text added to it must go on with AND or
    // ORDER BY.
    return session_.exec(std::string(kSummarySelect) + " ORDER BY a.code", { company_id })
        .records(summary_from);
}

// Shared by get_summary, set_active and get_balance, so all three see the same totals. The company
// is part of the condition: the id of another company's box gives an empty result, just like an
// unknown or removed one.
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
    // The sort in statement order stays in memory (see kStatementSortMemory).
    const database::SqlResult result
        = with_planner_setting(session_, kWorkMem, kStatementSortMemory,
            [&] { return session_.exec(kDetailsSelect, { company_id, cash_account_id }); });
    // A live box without movements still yields its own row from the first half of the UNION, so
    // an empty result means that the box itself was not found.
    if (result.empty()) {
        return std::nullopt;
    }
    // The ORDER BY puts part 0 first, so row 0 is the box. Its movement columns are NULL and must
    // not be read as a movement.
    const SqlRow head = result[0];
    const core::Decimal opening = money_at(head, "opening_balance");
    // Both sums are changed by the second callback below through references. They are complete
    // only after statement_movements has returned, so the summary must be built after it.
    core::Decimal inflow = application::common::money(0);
    core::Decimal outflow = application::common::money(0);
    // The first callback turns a row into a movement, the second gives the balance after that
    // movement for the member named here. The order of the rows matters, as the second callback
    // carries its sums from one movement to the next.
    std::vector<CashTransactionRow> rows = statement_movements(
        result, &CashTransactionRow::running_balance,
        [](const SqlRow& row) {
            // The running balance stays empty at this point because it depends on the movements
            // before this one. The counter name is absent when the LEFT JOIN finds no other box,
            // as for a plain inflow or outflow.
            return CashTransactionRow {
                .id = row.get<QUuid>("row_id"),
                .transaction_date = row.get<QDateTime>("transaction_date"),
                .transaction_type = row.get<QString>("transaction_type"),
                .document_no = row.get<std::optional<QString>>("document_no"),
                .description = row.get<std::optional<QString>>("description"),
                .inflow = money_at(row, "inflow"),
                .outflow = money_at(row, "outflow"),
                .running_balance = {},
                .currency = row.get<QString>("row_currency"),
                .counter_cash_account_name = row.get<std::optional<QString>>("counter_name"),
            };
        },
        [&](const CashTransactionRow& movement) {
            // With an opening balance of 100, an inflow of 50 returns 150 and a following outflow
            // of 30 returns 120. A type that is neither in nor out has 0 in both columns, so it is
            // listed but leaves the balance as it was.
            inflow += movement.inflow;
            outflow += movement.outflow;
            return opening + inflow - outflow;
        });
    // The closing balance uses the same three sums as the last running balance, so the head of the
    // statement and its last line agree. Without movements it equals the opening balance.
    return CashAccountDetails {
        .account = CashAccountSummary {
            .id = head.get<QUuid>("id"),
            .code = head.get<QString>("code"),
            .name = head.get<QString>("name"),
            .currency = head.get<QString>("currency"),
            .opening_balance = opening,
            .total_inflow = application::common::money(inflow),
            .total_outflow = application::common::money(outflow),
            .balance = application::common::money(opening + inflow - outflow),
            .is_active = head.get<bool>("is_active"),
        },
        .transactions = std::move(rows),
    };
}

CashAccountSummary SqlCashRepository::add_account(
    const QUuid& company_id, const QUuid& user_id, const CreateCashAccountCommand& command)
{
    // No branch is stored with the box. The insert returns the new id, which the summary below
    // needs.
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
    // Built from the command without a second read: a box just inserted has no movements, so both
    // totals are zero and the balance is the opening balance.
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
    // The update below goes by id alone, so this read is what keeps a caller from switching a box
    // of another company or a removed one.
    const std::optional<Box> found = box(company_id, cash_account_id);
    if (!found
        || !database::Base<CashAccountModel>::update(
            session_, cash_account_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    // Read again after the update, so the answer carries the new flag together with current
    // totals.
    return summary(company_id, cash_account_id);
}

// Hands the work and the answer to remove_account under this table's name. No condition on the
// balance or on existing movements is applied at this level.
bool SqlCashRepository::delete_account(
    const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id)
{
    return remove_account(session_, CashAccountModel::table, company_id, user_id, cash_account_id);
}

// A light read for callers that need just the name and currency, without summing movements. It
// takes no lock; lock_accounts does that.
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
    // An empty source type is treated like a missing one: both are stored as a manual cash entry.
    // A filled one is kept together with the command's source id.
    const bool has_source = command.source_type && !command.source_type->isEmpty();
    // The currency is taken from the box and not from the command, so a movement entered here has
    // the currency of its box.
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
    // Both boxes are read before anything is written. If either is missing nothing is posted, so
    // one side of a transfer cannot be booked without the other.
    if (!source || !target) {
        return;
    }
    // Both legs carry this id as their source id, which is what links the two rows as one
    // transfer.
    const QUuid transfer_id = database::new_id();
    // The built text is used only when the command has no description; one that is present but
    // empty is kept. Boxes named A and B give "A → B kasa virmanı".
    const QString description = command.description.value_or(
        source->name + QStringLiteral(" → ") + target->name + QStringLiteral(" kasa virmanı"));
    // Writes one side, seen from its own box. Moving 100 from A to B gives a transfer_out of 100
    // on A naming B, and a transfer_in of 100 on B naming A. The naming is what lets each
    // statement show the other box.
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

// Sums the movements again at each call and takes no lock. A caller that decides on the result,
// such as whether a payment fits, should hold the box through lock_accounts first, or another
// transaction may post in between.
std::optional<core::Decimal> SqlCashRepository::get_balance(
    const QUuid& company_id, const QUuid& cash_account_id)
{
    const std::optional<CashAccountSummary> found = summary(company_id, cash_account_id);
    if (!found) {
        return std::nullopt;
    }
    return found->balance;
}

bool SqlCashRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    return lock_live_row(session_, database::models::PartyModel::table, company_id, party_id);
}

// The fixed lock order matters for transfers: A to B and B to A running together both lock the
// same box first, so one waits for the other instead of the two blocking each other.
void SqlCashRepository::lock_accounts(
    const QUuid& company_id, const std::vector<QUuid>& cash_account_ids)
{
    lock_rows(session_, CashAccountModel::table, company_id, cash_account_ids);
}

// Unlike add_transaction, the box is not read first: account, currency and source go to the ledger
// just as the posting states them.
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

// The row is built as in post, so the posting must be complete and not just hold the changed
// fields.
bool SqlCashRepository::rewrite_posting(const QUuid& company_id, const QUuid& user_id,
    const QUuid& transaction_id, const CashPosting& posting)
{
    return ledger_.rewrite(company_id, user_id, transaction_id, ledger_row(posting));
}

// The deletion time comes from the caller, so a document and its movements can share one moment.
// Rows marked deleted drop out of both selects above, and the balance changes at the next read.
int SqlCashRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return ledger_.void_all(company_id, user_id, source_types, source_id, deleted_at);
}

} // namespace erp::infrastructure::repositories
