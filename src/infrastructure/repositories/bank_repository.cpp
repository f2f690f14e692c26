/*
 * Keeps a company's bank accounts and their movements in SQL, and derives balances from the
 * movements instead of storing them. Account reads go through one summary query or, for a
 * statement, one combined query whose running balance is summed in memory. Writes of movements,
 * whether entered by hand, made as a transfer or posted for another document, are turned into a
 * LedgerRow plus a fee column and handed to the shared ledger. Balance-dependent work should lock
 * the accounts first, then read the balance, then post.
 */
#include "infrastructure/repositories/bank_repository.h"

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

using application::bank::BankAccountDetails;
using application::bank::BankAccountSummary;
using application::bank::BankPosting;
using application::bank::BankTransactionRow;
using application::bank::CreateBankAccountCommand;
using application::bank::CreateBankTransactionCommand;
using application::bank::CreateBankTransferCommand;
using database::SqlRow;
using database::models::BankAccountModel;
using database::models::BankTransactionModel;

// One account with its totals over its live rows. Types that count as money in and out are
// fixed here; a row of any other type counts as neither, but its fee always counts.
constexpr std::string_view kSummarySelect = R"sql(
SELECT a.id, a.bank_name, a.bank_branch, a.account_number, a.iban, a.currency,
       a.opening_balance, a.is_active, t.total_inflow, t.total_outflow, t.total_fees,
       a.opening_balance + t.total_inflow - t.total_outflow - t.total_fees AS balance
FROM bank_accounts a
CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(x.amount) FILTER (
               WHERE x.transaction_type IN ('inflow', 'transfer_in')), 0) AS total_inflow,
           COALESCE(SUM(x.amount) FILTER (
               WHERE x.transaction_type IN ('outflow', 'transfer_out')), 0) AS total_outflow,
           COALESCE(SUM(x.fee_amount), 0) AS total_fees
    FROM bank_transactions x
    WHERE x.bank_account_id = a.id AND x.company_id = a.company_id AND x.is_deleted = false
) t
WHERE a.company_id = $1 AND a.is_deleted = false
)sql";

// The account and its statement in one statement: the account's own row first, then its live
// movements in statement order. The running balance and the totals are summed while reading
// them, so the server only reads and sorts.
constexpr std::string_view kDetailsSelect = R"sql(
SELECT u.id, u.bank_name, u.bank_branch, u.account_number, u.iban, u.currency,
       u.opening_balance, u.is_active,
       u.row_id, u.transaction_date, u.transaction_type, u.reference_no, u.description,
       u.inflow, u.outflow, u.fee_amount, u.row_currency, u.counter_bank_name, u.counter_iban
FROM (
    SELECT 0 AS part, a.id, a.bank_name, a.bank_branch, a.account_number, a.iban, a.currency,
           a.opening_balance, a.is_active,
           NULL::uuid AS row_id, NULL::timestamptz AS transaction_date,
           NULL::timestamptz AS created_at, NULL AS transaction_type, NULL AS reference_no,
           NULL AS description, NULL::numeric AS inflow, NULL::numeric AS outflow,
           NULL::numeric AS fee_amount, NULL AS row_currency, NULL AS counter_bank_name,
           NULL AS counter_iban
    FROM bank_accounts a
    WHERE a.company_id = $1 AND a.id = $2 AND a.is_deleted = false
    UNION ALL
    SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
           t.id, t.transaction_date, t.created_at, t.transaction_type, t.reference_no,
           t.description,
           CASE WHEN t.transaction_type IN ('inflow', 'transfer_in') THEN t.amount ELSE 0 END,
           CASE WHEN t.transaction_type IN ('outflow', 'transfer_out') THEN t.amount ELSE 0 END,
           t.fee_amount, t.currency, c.bank_name, c.iban
    FROM bank_accounts a
    JOIN bank_transactions t ON t.bank_account_id = a.id AND t.company_id = a.company_id
         AND t.is_deleted = false
    LEFT JOIN bank_accounts c ON c.id = t.counter_bank_account_id
    WHERE a.company_id = $1 AND a.id = $2 AND a.is_deleted = false
) u
ORDER BY u.part, u.transaction_date, u.created_at, u.row_id
)sql";

// Tells the shared ledger which bank columns play its general roles: the account, the counter
// account and the document number. LedgerRow::number therefore ends up in reference_no.
const LedgerTable kBankLedger { BankTransactionModel::table, "bank_account_id",
    "counter_bank_account_id", "reference_no" };

// The column bank rows carry beyond the shared shape.
database::ColumnValues fee(const core::Decimal& fee_amount)
{
    // Handed to the ledger beside the LedgerRow, which has no fee member. The amount passes
    // through money() first, like the other sums built in this repository.
    return { { "fee_amount", application::common::money(fee_amount) } };
}

// Used for both posting and rewriting, so the two map a BankPosting in the same way. The counter
// account is left unset: a posting touches one bank account, unlike a transfer leg.
LedgerRow ledger_row(const BankPosting& posting)
{
    return LedgerRow {
        .account_id = posting.bank_account_id,
        .transaction_type = posting.transaction_type,
        .transaction_date = posting.transaction_date,
        .amount = posting.amount,
        .currency = posting.currency,
        .number = posting.reference_no,
        .description = posting.description,
        .party_id = posting.party_id,
        .source_type = posting.source_type,
        .source_id = posting.source_id,
    };
}

// Expects the column names of kSummarySelect, totals included. Rows of kDetailsSelect lack the
// totals, which is why get_details fills its summary by hand.
BankAccountSummary summary_from(const SqlRow& row)
{
    return BankAccountSummary {
        .id = row.get<QUuid>("id"),
        .bank_name = row.get<QString>("bank_name"),
        .bank_branch = row.get<std::optional<QString>>("bank_branch"),
        .account_number = row.get<std::optional<QString>>("account_number"),
        .iban = row.get<QString>("iban"),
        .currency = row.get<QString>("currency"),
        .opening_balance = money_at(row, "opening_balance"),
        .total_inflow = money_at(row, "total_inflow"),
        .total_outflow = money_at(row, "total_outflow"),
        .total_fees = money_at(row, "total_fees"),
        .balance = money_at(row, "balance"),
        .is_active = row.get<bool>("is_active"),
    };
}

} // namespace

// The ledger works on the same session as the direct queries, so a balance read after a posting
// already includes it.
SqlBankRepository::SqlBankRepository(database::Session& session)
    : session_(session)
    , ledger_(session, kBankLedger)
{
}

bool SqlBankRepository::iban_exists(const QUuid& company_id, const QString& iban)
{
    return live_row_exists(session_, BankAccountModel::table, company_id, "iban", iban);
}

// kSummarySelect ends inside its WHERE clause, so a caller can append either an ORDER BY, as here,
// or a further AND condition, as summary() does. The IBAN gives several accounts at one bank a
// stable order.
std::vector<BankAccountSummary> SqlBankRepository::list_all(const QUuid& company_id)
{
    return session_
        .exec(std::string(kSummarySelect) + " ORDER BY a.bank_name, a.iban", { company_id })
        .records(summary_from);
}

std::optional<BankAccountSummary> SqlBankRepository::get_summary(
    const QUuid& company_id, const QUuid& bank_account_id)
{
    return summary(company_id, bank_account_id);
}

// An account without movements still yields a row: the lateral part is an aggregate without GROUP
// BY, and COALESCE turns its empty sums into 0. No row therefore means that the account is
// deleted, unknown or belongs to another company.
std::optional<BankAccountSummary> SqlBankRepository::summary(
    const QUuid& company_id, const QUuid& bank_account_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSummarySelect) + " AND a.id = $2", { company_id, bank_account_id });
    if (!row) {
        return std::nullopt;
    }
    return summary_from(*row);
}

// Builds the statement from a single query, so the head and its movements come from the same
// snapshot. The balance follows the formula of kSummarySelect and must be changed together with
// it, or the list and the statement would disagree.
std::optional<BankAccountDetails> SqlBankRepository::get_details(
    const QUuid& company_id, const QUuid& bank_account_id)
{
    // The sort in statement order stays in memory (see kStatementSortMemory).
    const database::SqlResult result
        = with_planner_setting(session_, kWorkMem, kStatementSortMemory,
            [&] { return session_.exec(kDetailsSelect, { company_id, bank_account_id }); });
    // A live account without movements still returns its own row, so an empty result means there
    // is no such account.
    if (result.empty()) {
        return std::nullopt;
    }
    // Sorting by part first guarantees that row 0 is the account. Its movement columns are NULL,
    // and in the rows after it the account columns are NULL, so the two kinds must not be read
    // alike.
    const SqlRow head = result[0];
    const core::Decimal opening = money_at(head, "opening_balance");
    core::Decimal inflow = application::common::money(0);
    core::Decimal outflow = application::common::money(0);
    core::Decimal fees = application::common::money(0);
    // The first callback maps a result row to a movement, and the second returns the balance after
    // that movement, which goes into running_balance. The sums are captured by reference, so the
    // second must run once per movement and in statement order.
    std::vector<BankTransactionRow> rows = statement_movements(
        result, &BankTransactionRow::running_balance,
        [](const SqlRow& row) {
            // The LEFT JOIN gives NULL here for a movement without a counter account. The IBAN is
            // read as a plain string just inside the branch, because it comes from the same joined
            // row as the bank name. The join does not filter deleted accounts, so an old transfer
            // keeps its counter name.
            std::optional<QString> counter_name;
            if (const auto counter_bank = row.get<std::optional<QString>>("counter_bank_name")) {
                counter_name = application::bank::bank_account_name(
                    *counter_bank, row.get<QString>("counter_iban"));
            }
            return BankTransactionRow {
                .id = row.get<QUuid>("row_id"),
                .transaction_date = row.get<QDateTime>("transaction_date"),
                .transaction_type = row.get<QString>("transaction_type"),
                .reference_no = row.get<std::optional<QString>>("reference_no"),
                .description = row.get<std::optional<QString>>("description"),
                .inflow = money_at(row, "inflow"),
                .outflow = money_at(row, "outflow"),
                .fee_amount = money_at(row, "fee_amount"),
                .running_balance = {},
                .currency = row.get<QString>("row_currency"),
                .counter_bank_account_name = std::move(counter_name),
            };
        },
        [&](const BankTransactionRow& movement) {
            inflow += movement.inflow;
            outflow += movement.outflow;
            fees += movement.fee_amount;
            // With an opening balance of 1000, an inflow of 200 with fee 5 gives 1000 + 200 - 0 -
            // 5 = 1195. An outflow of 300 with fee 2 then gives 1000 + 200 - 300 - 7 = 893. A
            // movement of a type that is neither in nor out changes the balance by its fee alone.
            return opening + inflow - outflow - fees;
        });
    // The sums are complete only after the movements above have been built, so this has to stay
    // behind that call. The closing balance equals the last running balance, or the opening
    // balance when there are no movements.
    return BankAccountDetails {
        .account = BankAccountSummary {
            .id = head.get<QUuid>("id"),
            .bank_name = head.get<QString>("bank_name"),
            .bank_branch = head.get<std::optional<QString>>("bank_branch"),
            .account_number = head.get<std::optional<QString>>("account_number"),
            .iban = head.get<QString>("iban"),
            .currency = head.get<QString>("currency"),
            .opening_balance = opening,
            .total_inflow = application::common::money(inflow),
            .total_outflow = application::common::money(outflow),
            .total_fees = application::common::money(fees),
            .balance = application::common::money(opening + inflow - outflow - fees),
            .is_active = head.get<bool>("is_active"),
        },
        .transactions = std::move(rows),
    };
}

// Returns the summary without reading the row back. It does not look for a duplicate IBAN itself;
// iban_exists is the separate question for that.
BankAccountSummary SqlBankRepository::add_account(
    const QUuid& company_id, const QUuid& user_id, const CreateBankAccountCommand& command)
{
    const QUuid id = database::Base<BankAccountModel>::insert(session_,
        {
            { "company_id", company_id },
            { "branch_id", std::nullopt },
            { "bank_name", command.bank_name },
            { "bank_branch", command.bank_branch },
            { "account_number", command.account_number },
            { "iban", command.iban },
            { "currency", command.currency },
            { "opening_balance", command.opening_balance },
            { "is_active", command.is_active },
        },
        user_id);
    // A new account has no movements yet, so its totals are zero and its balance is the opening
    // balance.
    const core::Decimal zero = application::common::money(0);
    return BankAccountSummary {
        .id = id,
        .bank_name = command.bank_name,
        .bank_branch = command.bank_branch,
        .account_number = command.account_number,
        .iban = command.iban,
        .currency = command.currency,
        .opening_balance = command.opening_balance,
        .total_inflow = zero,
        .total_outflow = zero,
        .total_fees = zero,
        .balance = command.opening_balance,
        .is_active = command.is_active,
    };
}

std::optional<BankAccountSummary> SqlBankRepository::set_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& bank_account_id, bool is_active)
{
    // The update is addressed by id alone, so the lookup before it is what keeps one company from
    // switching another company's account. The order matters: || skips the update when the lookup
    // finds nothing.
    if (!account(company_id, bank_account_id)
        || !database::Base<BankAccountModel>::update(
            session_, bank_account_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    return summary(company_id, bank_account_id);
}

bool SqlBankRepository::delete_account(
    const QUuid& company_id, const QUuid& user_id, const QUuid& bank_account_id)
{
    return remove_account(session_, BankAccountModel::table, company_id, user_id, bank_account_id);
}

// A light lookup for the write paths, without summing movements. It supplies the display name and
// the currency, and it does not look at is_active, so an inactive account is returned as well.
std::optional<SqlBankRepository::Account> SqlBankRepository::account(
    const QUuid& company_id, const QUuid& bank_account_id)
{
    const std::optional<SqlRow> row
        = session_.exec_optional("SELECT id, bank_name, iban, currency FROM bank_accounts"
                                 " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
            { company_id, bank_account_id });
    if (!row) {
        return std::nullopt;
    }
    return Account {
        row->get<QUuid>("id"),
        application::bank::bank_account_name(
            row->get<QString>("bank_name"), row->get<QString>("iban")),
        row->get<QString>("currency"),
    };
}

// Posts one movement with its own fee. The currency is taken from the account and not from the
// command, so the row always matches the account it stands on.
void SqlBankRepository::add_transaction(
    const QUuid& company_id, const QUuid& user_id, const CreateBankTransactionCommand& command)
{
    const std::optional<Account> found = account(company_id, command.bank_account_id);
    if (!found) {
        // Nothing is written and nothing is reported in this case, so a caller that skipped the
        // check would not notice the lost movement.
        return; // callers read the account first
    }
    // A missing and an empty source type are treated alike: both are stored as a manual entry. The
    // source id is passed on unchanged in either case.
    const bool has_source = command.source_type && !command.source_type->isEmpty();
    ledger_.post(company_id, user_id,
        LedgerRow {
            .account_id = found->id,
            .transaction_type = command.transaction_type,
            .transaction_date = command.transaction_date,
            .amount = command.amount,
            .currency = found->currency,
            .number = command.reference_no,
            .description = command.description,
            .party_id = command.party_id,
            .source_type = has_source ? *command.source_type
                                      : QString::fromLatin1(application::bank::kManualBankSource),
            .source_id = command.source_id,
        },
        fee(command.fee_amount));
}

// Writes a transfer as two movements, one per account, each naming the other as its counter
// account. For an amount of 500 with a fee of 3, the source falls by 503 and the target rises by
// 500.
void SqlBankRepository::add_transfer(
    const QUuid& company_id, const QUuid& user_id, const CreateBankTransferCommand& command)
{
    const std::optional<Account> source = account(company_id, command.source_bank_account_id);
    const std::optional<Account> target = account(company_id, command.target_bank_account_id);
    // Both accounts are checked before the first leg is posted, so a missing target cannot leave
    // money taken from the source without arriving anywhere.
    if (!source || !target) {
        return;
    }
    // Both legs carry this id as their source id, which is what ties them together as one
    // transfer.
    const QUuid transfer_id = database::new_id();
    // The generated text replaces an absent description only; a description that is present but
    // empty is kept as it is.
    const QString description = command.description.value_or(source->account_name
        + QStringLiteral(" → ") + target->account_name + QStringLiteral(" banka transferi"));
    // The fee stands on the source leg only.
    const auto leg = [&](const Account& own, const Account& counter, const char* type,
                         const core::Decimal& fee_amount) {
        // The amount is written unsigned in direction: the transaction type decides whether the
        // queries count it as inflow or outflow. Both legs take the same amount, each in its own
        // account's currency, and nothing here converts it.
        ledger_.post(company_id, user_id,
            LedgerRow {
                .account_id = own.id,
                .counter_account_id = counter.id,
                .transaction_type = QString::fromLatin1(type),
                .transaction_date = command.transaction_date,
                .amount = command.amount,
                .currency = own.currency,
                .number = command.reference_no,
                .description = description,
                .source_type = QString::fromLatin1(application::bank::kBankTransferSource),
                .source_id = transfer_id,
            },
            fee(fee_amount));
    };
    leg(*source, *target, application::bank::kTransferOut, command.fee_amount);
    // The accounts swap roles and the fee is left at zero; passing the command's fee again would
    // charge the transfer twice.
    leg(*target, *source, application::bank::kTransferIn, core::Decimal());
}

// Takes the balance from the same query as the account list, so the two agree. It takes no lock,
// so the figure may be outdated by the time a caller acts on it.
std::optional<core::Decimal> SqlBankRepository::get_balance(
    const QUuid& company_id, const QUuid& bank_account_id)
{
    const std::optional<BankAccountSummary> found = summary(company_id, bank_account_id);
    if (!found) {
        return std::nullopt;
    }
    return found->balance;
}

bool SqlBankRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    return lock_live_row(session_, database::models::PartyModel::table, company_id, party_id);
}

// Balances are summed from the movements and not stored in the locked rows. A caller that checks
// cover before paying out therefore has to lock, then read the balance, then post; a balance read
// before the lock may miss another desktop's posting.
void SqlBankRepository::lock_accounts(
    const QUuid& company_id, const std::vector<QUuid>& bank_account_ids)
{
    lock_rows(session_, BankAccountModel::table, company_id, bank_account_ids);
}

// Posts a movement on behalf of another document and returns its id. Unlike add_transaction it
// does not look the account up and takes the currency from the posting, so the caller must supply
// a matching pair. The fee is zero, as BankPosting supplies none here.
QUuid SqlBankRepository::post(
    const QUuid& company_id, const QUuid& user_id, const BankPosting& posting)
{
    return ledger_.post(company_id, user_id, ledger_row(posting), fee(core::Decimal()));
}

// Takes several source types because the id is searched together with a set of them, not with a
// single one. The same pair of types and id serves void_postings.
std::optional<QUuid> SqlBankRepository::find_posting(
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
{
    return ledger_.find(company_id, source_types, source_id);
}

// Takes the movement's own id, such as one from find_posting, and not the id of the source
// document. No fee is passed along, in contrast to post().
bool SqlBankRepository::rewrite_posting(const QUuid& company_id, const QUuid& user_id,
    const QUuid& transaction_id, const BankPosting& posting)
{
    return ledger_.rewrite(company_id, user_id, transaction_id, ledger_row(posting));
}

// The deletion time comes from the caller, so the rows voided in one step can share a timestamp
// with changes made elsewhere in that step.
int SqlBankRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return ledger_.void_all(company_id, user_id, source_types, source_id, deleted_at);
}

} // namespace erp::infrastructure::repositories
