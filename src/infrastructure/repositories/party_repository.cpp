/*
 * Keeps party cards, their address, IBAN and contacts, and the party ledger, all on one session.
 * No balance is stored on the card: it is the sum of debit minus credit over live ledger rows,
 * taken in SQL for summaries and while reading for details. Changes to a card first make sure that
 * the party is live in the company, then write, then read the result back. Postings made for other
 * documents go through the shared ledger functions with the document_type and document_id link.
 * Deleting marks rows and keeps them, so reads filter on is_deleted.
 */
#include "infrastructure/repositories/party_repository.h"

#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/planner_settings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <string>

namespace erp::infrastructure::repositories {

namespace {

using application::parties::CreatePartyCommand;
using application::parties::CreatePartyContactCommand;
using application::parties::CreatePartyTransactionCommand;
using application::parties::PartyContactSummary;
using application::parties::PartyDetails;
using application::parties::PartyPosting;
using application::parties::PartySummary;
using application::parties::PartyTransactionRow;
using application::parties::UpdatePartyCommand;
using database::Base;
using database::SqlRow;
using database::models::PartyAddressModel;
using database::models::PartyBankAccountModel;
using database::models::PartyContactModel;
using database::models::PartyModel;
using database::models::PartyTransactionModel;

// Goes in front of kListFrom or kOneFrom, so both must name the party p and the sum b. A party
// without live ledger rows has a NULL sum in either form, which COALESCE turns into 0.
constexpr std::string_view kSummaryColumns = R"sql(
SELECT p.id, p.code, p.party_type, p.name, p.legal_name, p.authorized_person, p.phone, p.email,
       p.tax_number, COALESCE(b.balance, 0) AS balance, p.is_active, p.is_deleted
)sql";

// Every party of the company joined to one grouped sum over the company's live ledger rows.
constexpr std::string_view kListFrom = R"sql(
FROM parties p
LEFT JOIN (
    SELECT party_id, SUM(debit - credit) AS balance
    FROM party_transactions
    WHERE company_id = $1 AND is_deleted = false
    GROUP BY party_id
) b ON b.party_id = p.id
WHERE p.company_id = $1 AND (p.is_deleted = false OR $2::boolean)
ORDER BY p.is_deleted, p.name, p.code
)sql";

// One party with the sum over its own rows; a removed one only when $3 asks for it.
constexpr std::string_view kOneFrom = R"sql(
FROM parties p
CROSS JOIN LATERAL (
    SELECT SUM(t.debit - t.credit) AS balance
    FROM party_transactions t
    WHERE t.party_id = p.id AND t.company_id = p.company_id AND t.is_deleted = false
) b
WHERE p.company_id = $1 AND p.id = $2 AND (p.is_deleted = false OR $3::boolean)
)sql";

// The card with its address and IBAN first, then its live ledger rows in statement order, in
// one statement. The running balance and the card's balance are summed while reading them, so
// the server only reads and sorts.
constexpr std::string_view kDetailsSelect = R"sql(
SELECT u.id, u.code, u.party_type, u.name, u.legal_name, u.authorized_person, u.phone,
       u.email, u.tax_office, u.tax_number, u.national_id, u.notes, u.risk_limit,
       u.default_currency, u.is_active, u.is_deleted, u.address, u.iban,
       u.transaction_date, u.document_type, u.document_no, u.description, u.debit, u.credit,
       u.row_currency
FROM (
    SELECT 0 AS part, p.id, p.code, p.party_type, p.name, p.legal_name, p.authorized_person,
           p.phone, p.email, p.tax_office, p.tax_number, p.national_id, p.notes, p.risk_limit,
           p.default_currency, p.is_active, p.is_deleted, a.address, ba.iban,
           NULL::uuid AS row_id, NULL::timestamptz AS transaction_date,
           NULL::timestamptz AS created_at, NULL AS document_type, NULL AS document_no,
           NULL AS description, NULL::numeric AS debit, NULL::numeric AS credit,
           NULL AS row_currency
    FROM parties p
    LEFT JOIN LATERAL (
        SELECT x.address FROM party_addresses x
        WHERE x.party_id = p.id AND x.is_deleted = false
        ORDER BY x.is_default DESC, x.created_at, x.id LIMIT 1
    ) a ON true
    LEFT JOIN LATERAL (
        SELECT x.iban FROM party_bank_accounts x
        WHERE x.party_id = p.id AND x.is_deleted = false
        ORDER BY x.is_default DESC, x.created_at, x.id LIMIT 1
    ) ba ON true
    WHERE p.company_id = $1 AND p.id = $2 AND (p.is_deleted = false OR $3::boolean)
    UNION ALL
    SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
           NULL, NULL, NULL, NULL, NULL,
           x.id, x.transaction_date, x.created_at, x.document_type, x.document_no,
           x.description, x.debit, x.credit, x.currency
    FROM parties p
    JOIN party_transactions x ON x.party_id = p.id AND x.company_id = p.company_id
         AND x.is_deleted = false
    WHERE p.company_id = $1 AND p.id = $2 AND (p.is_deleted = false OR $3::boolean)
) u
ORDER BY u.part, u.transaction_date, u.created_at, u.row_id
)sql";

// Contacts are selected by party alone, without the company. get_details therefore runs this only
// after the card was found under the company.
constexpr std::string_view kContactsSelect = R"sql(
SELECT id, name, title, phone, email, is_primary
FROM party_contacts
WHERE party_id = $1 AND is_deleted = false
ORDER BY is_primary DESC, name, id
)sql";

// Reads by column name, so each column used here must stay in kSummaryColumns.
PartySummary summary_from(const SqlRow& row)
{
    return PartySummary {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .party_type = row.get<QString>("party_type"),
        .name = row.get<QString>("name"),
        .legal_name = row.get<std::optional<QString>>("legal_name"),
        .authorized_person = row.get<std::optional<QString>>("authorized_person"),
        .phone = row.get<std::optional<QString>>("phone"),
        .email = row.get<std::optional<QString>>("email"),
        .tax_number = row.get<std::optional<QString>>("tax_number"),
        .balance = money_at(row, "balance"),
        .is_active = row.get<bool>("is_active"),
        .is_deleted = row.get<bool>("is_deleted"),
    };
}

// The row a card shows among the party's address or bank-account rows: live, default first,
// then the oldest.
std::optional<QUuid> card_row(
    database::Session& session, const database::TableDef& table, const QUuid& party_id)
{
    // The order must stay the same as in the address and IBAN subqueries of kDetailsSelect.
    // Otherwise an edit would change a different row from the one the card shows.
    const std::optional<SqlRow> row
        = session.exec_optional("SELECT id FROM " + std::string(table.name)
                + " WHERE party_id = $1 AND is_deleted = false"
                  " ORDER BY is_default DESC, created_at, id LIMIT 1",
            { party_id });
    if (!row) {
        return std::nullopt;
    }
    return row->get<QUuid>("id");
}

// Takes the create and the update command alike, so both need these fields under the same names.
// Address and IBAN are absent because they live in tables of their own and are written by
// sync_address and sync_iban.
database::ColumnValues card_columns(const auto& card)
{
    return {
        { "code", card.code },
        { "party_type", card.party_type },
        { "name", card.name },
        { "legal_name", card.legal_name },
        { "tax_office", card.tax_office },
        { "tax_number", card.tax_number },
        { "national_id", card.national_id },
        { "authorized_person", card.authorized_person },
        { "phone", card.phone },
        { "email", card.email },
        { "notes", card.notes },
        { "risk_limit", card.risk_limit },
        { "default_currency", card.default_currency },
        { "is_active", card.is_active },
    };
}

// The columns that both post and rewrite_posting write. The party is among them, so a rewrite can
// move a posting to another party. Company, document id and exchange rate are set by post only and
// survive a rewrite.
database::ColumnValues posting_columns(const PartyPosting& posting)
{
    return {
        { "party_id", posting.party_id },
        { "transaction_date", posting.transaction_date },
        { "document_type", posting.document_type },
        { "document_no", posting.document_no },
        { "description", posting.description },
        { "debit", application::common::money(posting.debit) },
        { "credit", application::common::money(posting.credit) },
        { "currency", posting.currency },
        { "due_date", posting.due_date },
    };
}

} // namespace

SqlPartyRepository::SqlPartyRepository(database::Session& session)
    : session_(session)
{
}

// Deleted parties are not filtered out, so a removed card still holds its code. An update passes
// its own party to be left out of the search; with no id given, the first half of the OR is true
// and every party of the company counts. The cast gives PostgreSQL a type for the parameter even
// when it is NULL.
bool SqlPartyRepository::code_exists(
    const QUuid& company_id, const QString& code, const std::optional<QUuid>& exclude_party_id)
{
    return session_
        .exec_optional("SELECT 1 FROM parties WHERE company_id = $1 AND code = $2"
                       " AND ($3::uuid IS NULL OR id <> $3::uuid) LIMIT 1",
            { company_id, code, exclude_party_id })
        .has_value();
}

std::vector<PartySummary> SqlPartyRepository::list_all(
    const QUuid& company_id, bool include_deleted)
{
    // The balances sum the whole ledger by its covering index, in party order.
    return with_planner_setting(session_, kRandomPageCost, kCachedRandomPageCost, [&] {
        // include_deleted is $2 in this query but $3 in kOneFrom and kDetailsSelect, where $2 is
        // the party.
        return session_
            .exec(std::string(kSummaryColumns) + std::string(kListFrom),
                { company_id, include_deleted })
            .records(summary_from);
    });
}

std::optional<PartySummary> SqlPartyRepository::get_summary(
    const QUuid& company_id, const QUuid& party_id, bool include_deleted)
{
    // The sum in kOneFrom has no GROUP BY, so it yields one row even for a party with no ledger
    // rows. An empty result therefore means that the party itself was not found, not that its
    // ledger is empty.
    const std::optional<SqlRow> row
        = session_.exec_optional(std::string(kSummaryColumns) + std::string(kOneFrom),
            { company_id, party_id, include_deleted });
    if (!row) {
        return std::nullopt;
    }
    return summary_from(*row);
}

// Finds live parties only. update, set_active and restore end with it, so their answer shows the
// stored row with its current balance.
std::optional<PartySummary> SqlPartyRepository::summary(
    const QUuid& company_id, const QUuid& party_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSummaryColumns) + std::string(kOneFrom), { company_id, party_id, false });
    if (!row) {
        return std::nullopt;
    }
    return summary_from(*row);
}

// Two statements: the card with its ledger, then the contacts. Both halves of the first one filter
// the party alike, so a party that is unknown, of another company or deleted without being asked
// for gives no rows at all.
std::optional<PartyDetails> SqlPartyRepository::get_details(
    const QUuid& company_id, const QUuid& party_id, bool include_deleted)
{
    const database::SqlResult result
        = session_.exec(kDetailsSelect, { company_id, party_id, include_deleted });
    if (result.empty()) {
        return std::nullopt;
    }
    // Row 0 is the card because its part is 0 and the ledger rows have part 1. In the card row the
    // ledger columns are NULL, and in ledger rows the card columns are NULL, so each kind must be
    // read only for its own columns.
    const SqlRow card = result[0];
    PartyDetails details {
        .id = card.get<QUuid>("id"),
        .code = card.get<QString>("code"),
        .party_type = card.get<QString>("party_type"),
        .name = card.get<QString>("name"),
        .legal_name = card.get<std::optional<QString>>("legal_name"),
        .authorized_person = card.get<std::optional<QString>>("authorized_person"),
        .phone = card.get<std::optional<QString>>("phone"),
        .email = card.get<std::optional<QString>>("email"),
        .tax_office = card.get<std::optional<QString>>("tax_office"),
        .tax_number = card.get<std::optional<QString>>("tax_number"),
        .national_id = card.get<std::optional<QString>>("national_id"),
        .iban = card.get<std::optional<QString>>("iban"),
        .address = card.get<std::optional<QString>>("address"),
        .notes = card.get<std::optional<QString>>("notes"),
        .risk_limit = money_at(card, "risk_limit"),
        .default_currency = card.get<QString>("default_currency"),
        .is_active = card.get<bool>("is_active"),
        .is_deleted = card.get<bool>("is_deleted"),
        .balance = {},
    };
    // The total runs in the order of the query: transaction date, then creation time, then id. A
    // debit of 100, a credit of 30 and a debit of 5.50 show running balances of 100, 70 and 75.50.
    core::Decimal balance = application::common::money(0);
    // The subtraction cannot go below zero, since an empty result has already returned; a card
    // without ledger rows reserves 0.
    details.transactions.reserve(static_cast<std::size_t>(result.size() - 1));
    for (int i = 1; i < result.size(); ++i) {
        const SqlRow row = result[i];
        PartyTransactionRow movement {
            .transaction_date = row.get<QDateTime>("transaction_date"),
            .document_type = row.get<QString>("document_type"),
            .document_no = row.get<std::optional<QString>>("document_no"),
            .description = row.get<std::optional<QString>>("description"),
            .debit = money_at(row, "debit"),
            .credit = money_at(row, "credit"),
            .running_balance = {},
            .currency = row.get<QString>("row_currency"),
        };
        balance += movement.debit - movement.credit;
        // Only the copy shown on the row is rounded. The total carries on unrounded, so rounding
        // does not build up from row to row.
        movement.running_balance = application::common::money(balance);
        details.transactions.push_back(std::move(movement));
    }
    // Equals the last row's running balance, or zero when the loop had no rows.
    details.balance = application::common::money(balance);
    for (const SqlRow& row : session_.exec(kContactsSelect, { party_id })) {
        details.contacts.push_back(PartyContactSummary {
            .id = row.get<QUuid>("id"),
            .name = row.get<QString>("name"),
            .title = row.get<std::optional<QString>>("title"),
            .phone = row.get<std::optional<QString>>("phone"),
            .email = row.get<std::optional<QString>>("email"),
            .is_primary = row.get<bool>("is_primary"),
        });
    }
    return details;
}

// Inserts the card first because the address and bank rows need its id. No check for a code
// already in use is made here; code_exists answers that separately.
PartySummary SqlPartyRepository::add(
    const QUuid& company_id, const QUuid& user_id, const CreatePartyCommand& command)
{
    database::ColumnValues values = card_columns(command);
    values.push_back({ "company_id", company_id });
    const QUuid id = Base<PartyModel>::insert(session_, values, user_id);
    // A party inserted a moment ago has no address or bank rows, so false saves the lookup and
    // leaves only an insert or nothing.
    sync_address(user_id, id, command.address, false);
    sync_iban(user_id, id, command.iban, command.default_currency, false);
    // Built from the command without reading back, and the balance is zero because a new party has
    // no ledger rows yet.
    return PartySummary {
        .id = id,
        .code = command.code,
        .party_type = command.party_type,
        .name = command.name,
        .legal_name = command.legal_name,
        .authorized_person = command.authorized_person,
        .phone = command.phone,
        .email = command.email,
        .tax_number = command.tax_number,
        .balance = application::common::money(0),
        .is_active = command.is_active,
        .is_deleted = false,
    };
}

bool SqlPartyRepository::is_live_party(const QUuid& company_id, const QUuid& party_id)
{
    return is_live_row(session_, PartyModel::table, company_id, party_id);
}

std::optional<PartySummary> SqlPartyRepository::update(
    const QUuid& company_id, const QUuid& user_id, const UpdatePartyCommand& command)
{
    // The update by id carries no company condition, so is_live_party has to come first. When
    // either step fails, the address and IBAN are left untouched.
    if (!is_live_party(company_id, command.party_id)
        || !Base<PartyModel>::update(session_, command.party_id, card_columns(command), user_id)) {
        return std::nullopt;
    }
    sync_address(user_id, command.party_id, command.address, true);
    sync_iban(user_id, command.party_id, command.iban, command.default_currency, true);
    return summary(company_id, command.party_id);
}

// Brings the one address the card shows in line with the given text: changes the row when both
// exist, inserts when only the text exists, and deletes when only the row exists. With neither,
// nothing is written. has_rows false means that the caller knows there are no rows yet.
void SqlPartyRepository::sync_address(const QUuid& user_id, const QUuid& party_id,
    const std::optional<QString>& address, bool has_rows)
{
    const std::optional<QUuid> row
        = has_rows ? card_row(session_, PartyAddressModel::table, party_id) : std::nullopt;
    if (address && row) {
        // Only the text and the default mark change; title, type and country stay as stored.
        // Marking the row keeps it the first choice of card_row at the next read.
        Base<PartyAddressModel>::update(
            session_, *row, { { "address", *address }, { "is_default", true } }, user_id);
    } else if (address) {
        Base<PartyAddressModel>::insert(session_,
            {
                { "party_id", party_id },
                { "address_type", "invoice" },
                { "title", "Fatura Adresi" },
                { "country", "Türkiye" },
                { "address", *address },
                { "is_default", true },
            },
            user_id);
    } else if (row) {
        // Only the row the card showed goes. If the party has further live addresses, the next in
        // card_row's order is shown from then on.
        Base<PartyAddressModel>::soft_delete(session_, *row, user_id);
    }
}

// Follows the same four cases as sync_address, on the bank-account rows. The currency is the
// party's default currency, so an update with an unchanged IBAN still carries a new default
// currency to the bank row.
void SqlPartyRepository::sync_iban(const QUuid& user_id, const QUuid& party_id,
    const std::optional<QString>& iban, const QString& currency, bool has_rows)
{
    const std::optional<QUuid> row
        = has_rows ? card_row(session_, PartyBankAccountModel::table, party_id) : std::nullopt;
    if (iban && row) {
        Base<PartyBankAccountModel>::update(session_, *row,
            { { "iban", *iban }, { "currency", currency }, { "is_default", true } }, user_id);
    } else if (iban) {
        Base<PartyBankAccountModel>::insert(session_,
            {
                { "party_id", party_id },
                { "iban", *iban },
                { "currency", currency },
                { "is_default", true },
            },
            user_id);
    } else if (row) {
        Base<PartyBankAccountModel>::soft_delete(session_, *row, user_id);
    }
}

std::optional<PartySummary> SqlPartyRepository::set_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& party_id, bool is_active)
{
    // Writes the flag alone and leaves the rest of the card as it is. A deleted party cannot be
    // activated this way; it has to be restored first.
    if (!is_live_party(company_id, party_id)
        || !Base<PartyModel>::update(session_, party_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    return summary(company_id, party_id);
}

// Records a movement that no document stands behind. document_id is NULL, and NULL equals no id in
// SQL, so find_posting and void_postings never reach such a row. Debit and credit are written as
// passed in, without the rounding that posting_columns applies.
void SqlPartyRepository::add_transaction(const QUuid& company_id, const QUuid& user_id,
    const CreatePartyTransactionCommand& command, const core::Decimal& debit,
    const core::Decimal& credit, const QString& document_type)
{
    Base<PartyTransactionModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", command.party_id },
            { "transaction_date", command.transaction_date },
            { "document_type", document_type },
            { "document_id", std::nullopt },
            { "document_no", command.document_no },
            { "description", command.description },
            { "debit", debit },
            { "credit", credit },
            { "currency", command.currency },
            { "exchange_rate", core::Decimal(1) },
            { "due_date", command.due_date },
        },
        user_id);
}

std::optional<PartyDetails> SqlPartyRepository::add_contact(
    const QUuid& company_id, const QUuid& user_id, const CreatePartyContactCommand& command)
{
    // The contact row is written with a party but no company, so this check is what ties the new
    // contact to the company.
    if (!is_live_party(company_id, command.party_id)) {
        return std::nullopt;
    }
    if (command.is_primary) {
        // At most one primary contact per party: the new one.
        session_.exec("UPDATE party_contacts SET is_primary = false, updated_by_id = $2,"
                      " version = version + 1"
                      " WHERE party_id = $1 AND is_deleted = false AND is_primary",
            { command.party_id, user_id });
    }
    // Must follow the update above, which would otherwise clear the new contact's primary mark as
    // well.
    Base<PartyContactModel>::insert(session_,
        {
            { "party_id", command.party_id },
            { "name", command.name },
            { "title", command.title },
            { "phone", command.phone },
            { "email", command.email },
            { "is_primary", command.is_primary },
        },
        user_id);
    return get_details(company_id, command.party_id);
}

std::optional<PartyDetails> SqlPartyRepository::delete_contact(
    const QUuid& company_id, const QUuid& user_id, const QUuid& party_id, const QUuid& contact_id)
{
    // The delete below goes by contact id alone, so the join first proves that the live contact
    // belongs to this party and the party to this company.
    const bool found = session_
                           .exec_optional("SELECT 1 FROM party_contacts c"
                                          " JOIN parties p ON p.id = c.party_id"
                                          " WHERE c.id = $1 AND c.party_id = $2"
                                          " AND c.is_deleted = false AND p.company_id = $3"
                                          " AND p.is_deleted = false",
                               { contact_id, party_id, company_id })
                           .has_value();
    // Nothing is promoted in its place: after its primary contact is deleted, a party has none
    // until a contact is marked again.
    if (!found || !Base<PartyContactModel>::soft_delete(session_, contact_id, user_id)) {
        return std::nullopt;
    }
    return get_details(company_id, party_id);
}

// Voided postings do not count, so a party whose ledger rows were all voided answers false. The
// search stops at the first live row.
bool SqlPartyRepository::has_transactions(const QUuid& company_id, const QUuid& party_id)
{
    return session_
        .exec_optional("SELECT 1 FROM party_transactions"
                       " WHERE company_id = $1 AND party_id = $2 AND is_deleted = false LIMIT 1",
            { company_id, party_id })
        .has_value();
}

// Changes the party row alone: ledger rows, contacts, address and bank rows keep their state and
// are there again after a restore. False means that no live party matched, which includes one
// already deleted.
bool SqlPartyRepository::soft_delete(
    const QUuid& company_id, const QUuid& user_id, const QUuid& party_id)
{
    // Soft delete and deactivation are one change of the row: version moves by one.
    return session_
               .exec("UPDATE parties SET is_deleted = true, is_active = false,"
                     " deleted_at = $3, deleted_by_id = $4, updated_by_id = $4,"
                     " version = version + 1"
                     " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                   { company_id, party_id, core::DateTime::now_utc(), user_id })
               .affected_rows()
        > 0;
}

// Works on deleted parties only, so a live one gives no result. The card comes back inactive,
// because soft_delete cleared the flag without keeping its earlier value; set_active turns it on
// again.
std::optional<PartySummary> SqlPartyRepository::restore(
    const QUuid& company_id, const QUuid& user_id, const QUuid& party_id)
{
    const bool restored = session_
                              .exec("UPDATE parties SET is_deleted = false, deleted_at = NULL,"
                                    " deleted_by_id = NULL, is_active = false,"
                                    " updated_by_id = $3, version = version + 1"
                                    " WHERE company_id = $1 AND id = $2 AND is_deleted = true",
                                  { company_id, party_id, user_id })
                              .affected_rows()
        > 0;
    if (!restored) {
        return std::nullopt;
    }
    return summary(company_id, party_id);
}

// A unit of work that also locks a record of the party should take this lock first. Two of them
// locking in opposite orders could each wait for the other.
void SqlPartyRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    lock_rows(session_, PartyModel::table, company_id, { party_id });
}

// Adds what stays fixed for the life of the posting: the company, the producing document and an
// exchange rate of 1. find_posting can later reach the row through that document id and its type.
QUuid SqlPartyRepository::post(
    const QUuid& company_id, const QUuid& user_id, const PartyPosting& posting)
{
    database::ColumnValues values = posting_columns(posting);
    values.push_back({ "company_id", company_id });
    values.push_back({ "document_id", posting.document_id });
    values.push_back({ "exchange_rate", core::Decimal(1) });
    return Base<PartyTransactionModel>::insert(session_, values, user_id);
}

std::optional<QUuid> SqlPartyRepository::find_posting(
    const QUuid& company_id, const std::vector<QString>& document_types, const QUuid& document_id)
{
    // The link is passed explicitly because the shared functions default to source_type and
    // source_id, while this table uses document_type and document_id.
    return find_live_posting(session_, PartyTransactionModel::table, company_id, document_types,
        document_id, kDocumentLink);
}

bool SqlPartyRepository::rewrite_posting(const QUuid& company_id, const QUuid& user_id,
    const QUuid& transaction_id, const PartyPosting& posting)
{
    // Checks company and live state before the update by id, so a voided posting is not rewritten
    // and the answer is false. The document id stays, but the document type is taken from the new
    // posting, so later searches must include that type.
    return is_live_row(session_, PartyTransactionModel::table, company_id, transaction_id)
        && Base<PartyTransactionModel>::update(
            session_, transaction_id, posting_columns(posting), user_id);
}

// The caller supplies the deletion time, so postings voided by several calls can share one stamp.
// Answers how many rows were live until now, and 0 for an empty type list.
int SqlPartyRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& document_types, const QUuid& document_id,
    const QDateTime& deleted_at)
{
    return void_live_postings(session_, PartyTransactionModel::table, company_id, user_id,
        document_types, document_id, deleted_at, kDocumentLink);
}

} // namespace erp::infrastructure::repositories
