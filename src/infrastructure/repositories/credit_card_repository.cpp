/*
 * Stores credit cards and their charges and payments in SQL, and works out each card's debt from
 * its live movements when it is read, so no stored balance has to be kept in step. Card rows are
 * inserted, updated and soft-deleted here directly, while movements go through the ledger helper,
 * which works on the same session. Every read is limited to one company and to rows not marked
 * deleted. The list and the single-card read let the database sum the movements; the statement
 * read sums them row by row, and both end in the same debt formula.
 */
#include "infrastructure/repositories/credit_card_repository.h"

#include "application/common/normalize.h"
#include "core/date_time.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/account_rows.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <algorithm>
#include <string>

namespace erp::infrastructure::repositories {

namespace {

using application::credit_cards::CreateCreditCardCommand;
using application::credit_cards::CreateCreditCardTransactionCommand;
using application::credit_cards::CreditCardDetails;
using application::credit_cards::CreditCardPosting;
using application::credit_cards::CreditCardSummary;
using application::credit_cards::CreditCardTransactionRow;
using database::SqlRow;
using database::models::CreditCardModel;
using database::models::CreditCardTransactionModel;

// One card with the sums of its live rows.
constexpr std::string_view kSummarySelect = R"sql(
SELECT c.id, c.bank_name, c.card_name, c.last_four, c.card_holder, c.currency,
       c.credit_limit, c.opening_debt, c.is_active, t.total_charges, t.total_payments
FROM credit_cards c
CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(x.amount) FILTER (WHERE x.transaction_type = 'charge'), 0)
               AS total_charges,
           COALESCE(SUM(x.amount) FILTER (WHERE x.transaction_type = 'payment'), 0)
               AS total_payments
    FROM credit_card_transactions x
    WHERE x.credit_card_id = c.id AND x.company_id = c.company_id AND x.is_deleted = false
) t
WHERE c.company_id = $1 AND c.is_deleted = false
)sql";

// The card and its statement in one statement: the card's own row first, then its live
// movements in statement order. The running debt and the totals are summed while reading
// them, so the server only reads and sorts.
constexpr std::string_view kDetailsSelect = R"sql(
SELECT u.id, u.bank_name, u.card_name, u.last_four, u.card_holder, u.currency,
       u.credit_limit, u.opening_debt, u.is_active,
       u.row_id, u.transaction_date, u.transaction_type, u.document_no, u.description,
       u.charge, u.payment, u.row_currency
FROM (
    SELECT 0 AS part, c.id, c.bank_name, c.card_name, c.last_four, c.card_holder, c.currency,
           c.credit_limit, c.opening_debt, c.is_active,
           NULL::uuid AS row_id, NULL::timestamptz AS transaction_date,
           NULL::timestamptz AS created_at, NULL AS transaction_type, NULL AS document_no,
           NULL AS description, NULL::numeric AS charge, NULL::numeric AS payment,
           NULL AS row_currency
    FROM credit_cards c
    WHERE c.company_id = $1 AND c.id = $2 AND c.is_deleted = false
    UNION ALL
    SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
           t.id, t.transaction_date, t.created_at, t.transaction_type, t.document_no,
           t.description,
           CASE WHEN t.transaction_type = 'charge' THEN t.amount ELSE 0 END,
           CASE WHEN t.transaction_type = 'payment' THEN t.amount ELSE 0 END,
           t.currency
    FROM credit_cards c
    JOIN credit_card_transactions t ON t.credit_card_id = c.id AND t.company_id = c.company_id
         AND t.is_deleted = false
    WHERE c.company_id = $1 AND c.id = $2 AND c.is_deleted = false
) u
ORDER BY u.part, u.transaction_date, u.created_at, u.row_id
)sql";

// A card's row with the totals of its live movements.
CreditCardSummary summary_with(
    const SqlRow& row, const core::Decimal& charges, const core::Decimal& payments)
{
    // Charges raise the debt and payments lower it, starting from the opening debt. With a limit
    // of 10000, an opening debt of 500, charges of 2000 and payments of 800, the debt is 1700 and
    // the available limit 8300.
    const core::Decimal limit = money_at(row, "credit_limit");
    const core::Decimal opening = money_at(row, "opening_debt");
    const core::Decimal debt = opening + charges - payments;
    // The available limit never goes below zero: a limit of 1000 with a debt of 1200 gives 0. It
    // has no upper bound, so an overpaid card with a debt of -200 shows 1200 available on that
    // same limit.
    return CreditCardSummary {
        .id = row.get<QUuid>("id"),
        .bank_name = row.get<QString>("bank_name"),
        .card_name = row.get<QString>("card_name"),
        .last_four = row.get<QString>("last_four"),
        .card_holder = row.get<std::optional<QString>>("card_holder"),
        .currency = row.get<QString>("currency"),
        .credit_limit = limit,
        .opening_debt = opening,
        .total_charges = charges,
        .total_payments = payments,
        .outstanding_debt = debt,
        .available_limit = std::max(application::common::money(0), limit - debt),
        .is_active = row.get<bool>("is_active"),
    };
}

// Fits only rows of kSummarySelect, which carry total_charges and total_payments. Rows of
// kDetailsSelect lack these columns, so get_details passes its own sums to summary_with.
CreditCardSummary summary_from(const SqlRow& row)
{
    return summary_with(row, money_at(row, "total_charges"), money_at(row, "total_payments"));
}

// Tells the shared ledger code which table holds the movements, which column points to the card
// and which column holds the document number.
constexpr LedgerTable kCardLedger { CreditCardTransactionModel::table, "credit_card_id", {},
    "document_no" };

// Maps a posting to the ledger's general row, with the card taking the place of the account. Both
// post and rewrite_posting go through it, so a new field added here reaches inserts and rewrites
// alike.
LedgerRow ledger_row(const CreditCardPosting& posting)
{
    return LedgerRow {
        .account_id = posting.credit_card_id,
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

} // namespace

// The ledger gets the same session as the card queries, so postings and card reads see each
// other's changes within one transaction.
SqlCreditCardRepository::SqlCreditCardRepository(database::Session& session)
    : session_(session)
    , ledger_(session, kCardLedger)
{
}

// Inactive cards are listed too; only deleted ones are left out. The select ends inside its WHERE
// clause, so the ordering can simply be appended, and the id settles the order of cards with equal
// names.
std::vector<CreditCardSummary> SqlCreditCardRepository::list_all(const QUuid& company_id)
{
    return session_
        .exec(std::string(kSummarySelect) + " ORDER BY c.bank_name, c.card_name, c.id",
            { company_id })
        .records(summary_from);
}

std::optional<CreditCardSummary> SqlCreditCardRepository::get_summary(
    const QUuid& company_id, const QUuid& credit_card_id)
{
    return summary(company_id, credit_card_id);
}

// Adds the card id as a further condition to the open WHERE clause of kSummarySelect, where $1 is
// already the company. The result is empty for an unknown or deleted card and for a card of
// another company.
std::optional<CreditCardSummary> SqlCreditCardRepository::summary(
    const QUuid& company_id, const QUuid& credit_card_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSummarySelect) + " AND c.id = $2", { company_id, credit_card_id });
    if (!row) {
        return std::nullopt;
    }
    return summary_from(*row);
}

std::optional<CreditCardDetails> SqlCreditCardRepository::get_details(
    const QUuid& company_id, const QUuid& credit_card_id)
{
    const database::SqlResult result
        = session_.exec(kDetailsSelect, { company_id, credit_card_id });
    // A live card without movements still yields its own row, so an empty result means that there
    // is no such card. Movements cannot appear alone, because their half of the union joins the
    // same live card.
    if (result.empty()) {
        return std::nullopt;
    }
    // The card's row has part 0 and sorts before every movement. The order matters, since movement
    // rows hold NULL in all the card columns.
    const SqlRow head = result[0];
    const core::Decimal opening = money_at(head, "opening_debt");
    core::Decimal charges = application::common::money(0);
    core::Decimal payments = application::common::money(0);
    // The first function builds a movement and the second gives the debt after it, which goes into
    // running_debt through the member pointer. With an opening debt of 500, a charge of 200 gives
    // 700 and a following payment of 300 gives 400.
    std::vector<CreditCardTransactionRow> rows = statement_movements(
        result, &CreditCardTransactionRow::running_debt,
        [](const SqlRow& row) {
            // The movement's own id and currency come from row_id and row_currency, because the
            // plain id and currency columns belong to the card and are NULL here.
            return CreditCardTransactionRow {
                .id = row.get<QUuid>("row_id"),
                .transaction_date = row.get<QDateTime>("transaction_date"),
                .transaction_type = row.get<QString>("transaction_type"),
                .document_no = row.get<std::optional<QString>>("document_no"),
                .description = row.get<std::optional<QString>>("description"),
                .charge = money_at(row, "charge"),
                .payment = money_at(row, "payment"),
                .running_debt = {},
                .currency = row.get<QString>("row_currency"),
            };
        },
        [&](const CreditCardTransactionRow& movement) {
            // The movement is added before the debt is returned, so the running debt includes it.
            // The sums are captured by reference and also serve as the card's totals, which is why
            // they are read only after the whole statement has been walked.
            charges += movement.charge;
            payments += movement.payment;
            return opening + charges - payments;
        });
    return CreditCardDetails {
        .card = summary_with(
            head, application::common::money(charges), application::common::money(payments)),
        .transactions = std::move(rows),
    };
}

// Looks for an exact match on bank, card name and last four digits. An inactive card counts as
// existing, while a deleted one does not and leaves its combination free for reuse.
bool SqlCreditCardRepository::card_exists(const QUuid& company_id, const QString& bank_name,
    const QString& card_name, const QString& last_four)
{
    return session_
        .exec_optional("SELECT 1 FROM credit_cards WHERE company_id = $1 AND bank_name = $2"
                       " AND card_name = $3 AND last_four = $4 AND is_deleted = false LIMIT 1",
            { company_id, bank_name, card_name, last_four })
        .has_value();
}

CreditCardSummary SqlCreditCardRepository::add_card(
    const QUuid& company_id, const QUuid& user_id, const CreateCreditCardCommand& command)
{
    const QUuid id = database::Base<CreditCardModel>::insert(session_,
        {
            { "company_id", company_id },
            { "bank_name", command.bank_name },
            { "card_name", command.card_name },
            { "last_four", command.last_four },
            { "card_holder", command.card_holder },
            { "currency", command.currency },
            { "credit_limit", command.credit_limit },
            { "opening_debt", command.opening_debt },
            { "is_active", command.is_active },
        },
        user_id);
    // A new card has no movements, so the summary is built from the command without another query:
    // the totals are zero and the debt equals the opening debt. The limit is floored as in
    // summary_with, so an opening debt of 6000 on a limit of 5000 leaves 0 available.
    const core::Decimal zero = application::common::money(0);
    return CreditCardSummary {
        .id = id,
        .bank_name = command.bank_name,
        .card_name = command.card_name,
        .last_four = command.last_four,
        .card_holder = command.card_holder,
        .currency = command.currency,
        .credit_limit = command.credit_limit,
        .opening_debt = command.opening_debt,
        .total_charges = zero,
        .total_payments = zero,
        .outstanding_debt = command.opening_debt,
        .available_limit = std::max(zero, command.credit_limit - command.opening_debt),
        .is_active = command.is_active,
    };
}

std::optional<CreditCardSummary> SqlCreditCardRepository::set_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& credit_card_id, bool is_active)
{
    // Setting the value a card already has still matches the row and moves its version on. No
    // affected row means that the company has no such live card.
    const bool updated = session_
                             .exec("UPDATE credit_cards SET is_active = $3, updated_by_id = $4,"
                                   " version = version + 1"
                                   " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                                 { company_id, credit_card_id, is_active, user_id })
                             .affected_rows()
        > 0;
    if (!updated) {
        return std::nullopt;
    }
    // Read again after the update, so the answer carries the new state together with the current
    // totals.
    return summary(company_id, credit_card_id);
}

// Answers false when the card is missing or already deleted, so a second call changes nothing.
// Movements are not touched, but they can no longer be reached through get_details, which needs a
// live card.
bool SqlCreditCardRepository::delete_card(
    const QUuid& company_id, const QUuid& user_id, const QUuid& credit_card_id)
{
    // Soft delete and deactivation are one change of the row: version moves by one.
    return session_
               .exec("UPDATE credit_cards SET is_deleted = true, is_active = false,"
                     " deleted_at = $3, deleted_by_id = $4, updated_by_id = $4,"
                     " version = version + 1"
                     " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                   { company_id, credit_card_id, core::DateTime::now_utc(), user_id })
               .affected_rows()
        > 0;
}

void SqlCreditCardRepository::add_transaction(const QUuid& company_id, const QUuid& user_id,
    const CreateCreditCardTransactionCommand& command)
{
    // The movement takes its currency from the card and not from the command, so the amounts
    // summed for the card share one currency.
    const std::optional<SqlRow> card = session_.exec_optional(
        "SELECT currency FROM credit_cards WHERE company_id = $1 AND id = $2"
        " AND is_deleted = false",
        { company_id, command.credit_card_id });
    if (!card) {
        return; // callers read the card first
    }
    // A source type that is absent or empty counts as a manual entry and is stored under the
    // manual source name. The check also guards the dereference of the optional below.
    const bool has_source = command.source_type && !command.source_type->isEmpty();
    ledger_.post(company_id, user_id,
        LedgerRow {
            .account_id = command.credit_card_id,
            .transaction_type = command.transaction_type,
            .transaction_date = command.transaction_date,
            .amount = command.amount,
            .currency = card->get<QString>("currency"),
            .number = command.document_no,
            .description = command.description,
            .party_id = command.party_id,
            .source_type = has_source
                ? *command.source_type
                : QString::fromLatin1(application::credit_cards::kManualCreditCardSource),
            .source_id = command.source_id,
        });
}

// Returns nothing, so a caller that needs to know whether the card exists has to read it as well.
void SqlCreditCardRepository::lock_card(const QUuid& company_id, const QUuid& credit_card_id)
{
    lock_rows(session_, CreditCardModel::table, company_id, { credit_card_id });
}

// Unlike lock_card, this reports whether a live party of the company was there to lock.
bool SqlCreditCardRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    return lock_live_row(session_, database::models::PartyModel::table, company_id, party_id);
}

// Answers the id of the new movement, the value rewrite_posting later takes as transaction_id. The
// currency is taken from the posting here, whereas add_transaction reads it from the card.
QUuid SqlCreditCardRepository::post(
    const QUuid& company_id, const QUuid& user_id, const CreditCardPosting& posting)
{
    return ledger_.post(company_id, user_id, ledger_row(posting));
}

// Accepts several source types, so one source document can be looked up under any of the types it
// may have been posted with.
std::optional<QUuid> SqlCreditCardRepository::find_posting(
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
{
    return ledger_.find(company_id, source_types, source_id);
}

// The posting has to describe the whole movement and not just the changed fields, since every
// field of it is handed to the ledger, empty optionals included.
bool SqlCreditCardRepository::rewrite_posting(const QUuid& company_id, const QUuid& user_id,
    const QUuid& transaction_id, const CreditCardPosting& posting)
{
    return ledger_.rewrite(company_id, user_id, transaction_id, ledger_row(posting));
}

// The caller supplies the deletion time, so records voided together can share one timestamp.
// Movements marked deleted drop out of the totals and the statement, as both selects read live
// rows only.
int SqlCreditCardRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return ledger_.void_all(company_id, user_id, source_types, source_id, deleted_at);
}

} // namespace erp::infrastructure::repositories
