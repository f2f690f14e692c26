/*
 * Reads and writes income and expense categories and entries as SQL on one shared session, and
 * carries changes to an entry over to the cash, bank and card ledgers. Adding an entry writes its
 * row alone; updating one then rewrites, posts or voids its movement in each ledger, deleting one
 * voids its movements, and reimbursing one posts a new movement. The ledger repositories are built
 * on the spot over the same session, so the entry and its movements belong to the same unit of
 * work. Callers that check before they write should take the matching lock first.
 */
#include "infrastructure/repositories/income_expense_repository.h"

#include "application/common/normalize.h"
#include "core/date_time.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <string>

namespace erp::infrastructure::repositories {

namespace {

namespace ie = application::income_expense;
using database::SqlRow;
using database::models::IncomeExpenseCategoryModel;
using database::models::IncomeExpenseEntryModel;

// Entries with their category and, where named, their box, account and card (removed ones
// included, as an entry keeps naming them).
constexpr std::string_view kEntrySelect = R"sql(
SELECT e.id, e.entry_date, e.entry_type, e.category_id, c.code AS category_code,
       c.name AS category_name, e.cash_account_id, ca.code AS cash_account_code,
       ca.name AS cash_account_name, e.document_no, e.description, e.amount, e.currency,
       e.payment_channel, e.paid_by_name, e.reimbursed_amount, e.source_type,
       e.bank_account_id, ba.bank_name AS bank_account_name, e.credit_card_id,
       cc.bank_name || ' · ' || cc.card_name || ' · **** ' || cc.last_four AS credit_card_name
FROM income_expense_entries e
JOIN income_expense_categories c ON c.id = e.category_id
LEFT JOIN cash_accounts ca ON ca.id = e.cash_account_id
LEFT JOIN bank_accounts ba ON ba.id = e.bank_account_id
LEFT JOIN credit_cards cc ON cc.id = e.credit_card_id
WHERE e.company_id = $1 AND e.is_deleted = false
)sql";

// Reads columns by name, so a query that feeds it has to select id, code, name and category_type
// under exactly these names.
ie::IncomeExpenseCategorySummary category_from(const SqlRow& row)
{
    return { .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .category_type = row.get<QString>("category_type") };
}

// The names are those of kEntrySelect, aliases included. The box, account and card come from left
// joins and are read as optionals; the category comes from an inner join and is read plainly. The
// card's name is joined with ||, which yields null as soon as one part is null, so an entry
// without a card gets no name instead of bare separators.
ie::IncomeExpenseEntrySummary entry_from(const SqlRow& row)
{
    return ie::IncomeExpenseEntrySummary {
        .id = row.get<QUuid>("id"),
        .entry_date = row.get<QDateTime>("entry_date"),
        .entry_type = row.get<QString>("entry_type"),
        .category_id = row.get<QUuid>("category_id"),
        .category_code = row.get<QString>("category_code"),
        .category_name = row.get<QString>("category_name"),
        .cash_account_id = row.get<std::optional<QUuid>>("cash_account_id"),
        .cash_account_code = row.get<std::optional<QString>>("cash_account_code"),
        .cash_account_name = row.get<std::optional<QString>>("cash_account_name"),
        .document_no = row.get<std::optional<QString>>("document_no"),
        .description = row.get<std::optional<QString>>("description"),
        .amount = money_at(row, "amount"),
        .currency = row.get<QString>("currency"),
        .payment_channel = row.get<QString>("payment_channel"),
        .paid_by_name = row.get<std::optional<QString>>("paid_by_name"),
        .reimbursed_amount = money_at(row, "reimbursed_amount"),
        .source_type = row.get<std::optional<QString>>("source_type"),
        .bank_account_id = row.get<std::optional<QUuid>>("bank_account_id"),
        .bank_account_name = row.get<std::optional<QString>>("bank_account_name"),
        .credit_card_id = row.get<std::optional<QUuid>>("credit_card_id"),
        .credit_card_name = row.get<std::optional<QString>>("credit_card_name"),
    };
}

// An exact, case-sensitive comparison with a constant of the application layer, which holds its
// codes as plain C strings.
bool is(const QString& value, const char* code)
{
    return value == QLatin1String(code);
}

// Only the income type is tested: any other value counts as an expense, so entry_type must be
// valid before it gets here.
QString movement_source(const QString& entry_type)
{
    return QString::fromLatin1(
        is(entry_type, ie::kIncome) ? ie::kIncomeMovementSource : ie::kExpenseMovementSource);
}

// Turns a code constant into the QString that commands, postings and SQL parameters take. For
// Latin-1 text only, which is why the Turkish descriptions below use QStringLiteral.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Keeps a reference, so the session must outlive the repository.
SqlIncomeExpenseRepository::SqlIncomeExpenseRepository(database::Session& session)
    : session_(session)
{
}

// Sees live categories only, so the code of a removed one can be used again. The answer stays true
// until the insert only if the caller took lock_category_code first.
bool SqlIncomeExpenseRepository::category_code_exists(const QUuid& company_id, const QString& code)
{
    return session_
        .exec_optional("SELECT 1 FROM income_expense_categories"
                       " WHERE company_id = $1 AND code = $2 AND is_deleted = false LIMIT 1",
            { company_id, code })
        .has_value();
}

// The id comes last in the order so that categories with the same type and name keep a fixed order
// between calls.
std::vector<ie::IncomeExpenseCategorySummary> SqlIncomeExpenseRepository::list_categories(
    const QUuid& company_id)
{
    return session_
        .exec("SELECT id, code, name, category_type FROM income_expense_categories"
              " WHERE company_id = $1 AND is_deleted = false ORDER BY category_type, name, id",
            { company_id })
        .records(category_from);
}

// An id of another company gives nullopt, just like an unknown or removed one.
std::optional<ie::IncomeExpenseCategorySummary> SqlIncomeExpenseRepository::get_category(
    const QUuid& company_id, const QUuid& category_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        "SELECT id, code, name, category_type FROM income_expense_categories"
        " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
        { company_id, category_id });
    if (!row) {
        return std::nullopt;
    }
    return category_from(*row);
}

// The summary returned is built from the command and the new id, without reading the row back. A
// value that the database changed on insert would therefore not show in it.
ie::IncomeExpenseCategorySummary SqlIncomeExpenseRepository::add_category(const QUuid& company_id,
    const QUuid& user_id, const ie::CreateIncomeExpenseCategoryCommand& command)
{
    const QUuid id = database::Base<IncomeExpenseCategoryModel>::insert(session_,
        {
            { "company_id", company_id },
            { "code", command.code },
            { "name", command.name },
            { "category_type", command.category_type },
            { "parent_id", std::nullopt },
        },
        user_id);
    return {
        .id = id, .code = command.code, .name = command.name, .category_type = command.category_type
    };
}

// Newest entry date first; entries of the same date follow by creation time and then by id, so the
// order is stable. Entries of a removed category stay in the list, as the join does not filter on
// the category's own is_deleted.
std::vector<ie::IncomeExpenseEntrySummary> SqlIncomeExpenseRepository::list_entries(
    const QUuid& company_id)
{
    return session_
        .exec(
            std::string(kEntrySelect) + " ORDER BY e.entry_date DESC, e.created_at DESC, e.id DESC",
            { company_id })
        .records(entry_from);
}

// Gives one total per payer and currency, in no set order. A payer with 100.00 of which 40.00 is
// repaid, and another 50.00 in the same currency, gets 60.00 + 50.00 = 110.00; a debt in a second
// currency gets its own row. As the condition admits only rows with amount above
// reimbursed_amount, no overpaid entry can lower a total.
std::vector<ie::PersonalPayableTotal> SqlIncomeExpenseRepository::list_personal_payables(
    const QUuid& company_id)
{
    // The conditions as literals, so that ix_income_expense_personal_payables always serves it.
    return session_
        .exec("SELECT e.paid_by_name, e.currency, SUM(e.amount - e.reimbursed_amount) AS amount"
              " FROM income_expense_entries e WHERE e.company_id = $1 AND "
                + std::string(kOpenPersonalDebt) + " GROUP BY e.paid_by_name, e.currency",
            { company_id })
        .records([](const SqlRow& row) {
            // The name is read as a plain QString, though entry_from reads it as an optional: a
            // null name fails the comparison in kOpenPersonalDebt, so it cannot reach this point.
            return ie::PersonalPayableTotal { .paid_by_name = row.get<QString>("paid_by_name"),
                .currency = row.get<QString>("currency"),
                .amount = money_at(row, "amount") };
        });
}

// The extra condition extends the WHERE clause that ends kEntrySelect, whose $1 is already the
// company; the entry's id must therefore be $2.
std::optional<ie::IncomeExpenseEntrySummary> SqlIncomeExpenseRepository::get_entry(
    const QUuid& company_id, const QUuid& entry_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kEntrySelect) + " AND e.id = $2", { company_id, entry_id });
    if (!row) {
        return std::nullopt;
    }
    return entry_from(*row);
}

// Inserts the entry row and nothing else: no cash, bank or card movement is posted here. The id
// returned is what such a movement must carry as source_id for update_entry and delete_entry to
// find it again.
QUuid SqlIncomeExpenseRepository::add_entry(const QUuid& company_id, const QUuid& user_id,
    const ie::CreateIncomeExpenseEntryCommand& command, const QString& currency)
{
    // Reimbursement starts at zero and not null, because reimburse_personal_expense adds to it and
    // kOpenPersonalDebt compares the amount with it; either would yield null from a null.
    const core::Decimal zero = application::common::money(0);
    return database::Base<IncomeExpenseEntryModel>::insert(session_,
        {
            { "company_id", company_id },
            { "category_id", command.category_id },
            { "cost_center_id", std::nullopt },
            { "party_id", std::nullopt },
            { "cash_account_id", command.cash_account_id },
            { "bank_account_id", command.bank_account_id },
            { "credit_card_id", command.credit_card_id },
            { "entry_date", command.entry_date },
            { "entry_type", command.entry_type },
            { "payment_channel", command.payment_channel },
            { "amount", application::common::money(command.amount) },
            { "vat_rate", zero },
            { "withholding_rate", zero },
            { "currency", currency },
            { "document_no", command.document_no },
            { "description", command.description },
            { "paid_by_name", command.paid_by_name },
            { "reimbursed_amount", zero },
            { "document_id", std::nullopt },
            { "source_type", latin(ie::kManualEntrySource) },
            { "source_id", std::nullopt },
        },
        user_id);
}

// Updates the row, then brings the three ledgers in line with payment_channel. In each, a matching
// channel rewrites the movement found or posts a new one, and any other channel voids what is
// found. Moving a 100.00 expense from cash to bank thus voids the cash row and posts a bank
// outflow of 100.00. With a channel that is none of the three, the entry ends with no movement of
// its own. What has been reimbursed so far is left as it is.
void SqlIncomeExpenseRepository::update_entry(const QUuid& company_id, const QUuid& user_id,
    const ie::UpdateIncomeExpenseEntryCommand& command, const QString& currency)
{
    // The row count tells whether a live entry of this company was there to update.
    const bool updated
        = session_
              .exec("UPDATE income_expense_entries SET category_id = $3,"
                    " cash_account_id = $4, bank_account_id = $5,"
                    " credit_card_id = $6, entry_date = $7, entry_type = $8,"
                    " payment_channel = $9, amount = $10, currency = $11,"
                    " document_no = $12, description = $13, paid_by_name = $14,"
                    " updated_by_id = $15, version = version + 1"
                    " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                  { company_id, command.entry_id, command.category_id, command.cash_account_id,
                      command.bank_account_id, command.credit_card_id, command.entry_date,
                      command.entry_type, command.payment_channel,
                      application::common::money(command.amount), currency, command.document_no,
                      command.description, command.paid_by_name, user_id })
              .affected_rows()
        > 0;
    // Without this return, an unknown or removed entry would still get movements posted in its
    // name.
    if (!updated) {
        return;
    }
    // One time for all ledgers, so that movements voided by the same update carry the same
    // deletion time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool is_income = is(command.entry_type, ie::kIncome);
    const QString own_source = movement_source(command.entry_type);
    // Both types are searched because the update may have changed entry_type. An expense turned
    // into income still has its movement under the expense source; a search for own_source alone
    // would miss it and post a second one beside it. The reimbursement source is left out on
    // purpose, so that a repayment is not taken for the entry's own movement and overwritten.
    const std::vector<QString> own_sources
        = { latin(ie::kIncomeMovementSource), latin(ie::kExpenseMovementSource) };

    // Cash: the entry's one own row follows its channel.
    SqlCashRepository cash(session_);
    const std::optional<QUuid> cash_row
        = cash.find_posting(company_id, own_sources, command.entry_id);
    // The cash channel requires cash_account_id to be set, as it is dereferenced without a test.
    // The bank and card branches need their own ids in the same way.
    if (is(command.payment_channel, ie::kChannelCash)) {
        const application::cash::CashPosting posting {
            .cash_account_id = *command.cash_account_id,
            .transaction_type
            = latin(is_income ? application::cash::kInflow : application::cash::kOutflow),
            .transaction_date = command.entry_date,
            .amount = command.amount,
            .currency = currency,
            .document_no = command.document_no,
            .description = command.description,
            .source_type = own_source,
            .source_id = command.entry_id,
        };
        // Rewriting the row found keeps the entry at one movement; it also moves the amount to
        // another box or flips its direction, since the posting carries both.
        if (cash_row) {
            cash.rewrite_posting(company_id, user_id, *cash_row, posting);
        } else {
            cash.post(company_id, user_id, posting);
        }
    } else if (cash_row) {
        // The entry no longer runs through cash, so its old row must stop counting in the box.
        cash.void_postings(company_id, user_id, own_sources, command.entry_id, now);
    }

    // The same steps for the bank ledger, where the entry's document number goes into
    // reference_no.
    SqlBankRepository bank(session_);
    const std::optional<QUuid> bank_row
        = bank.find_posting(company_id, own_sources, command.entry_id);
    if (is(command.payment_channel, ie::kChannelBank)) {
        const application::bank::BankPosting posting {
            .bank_account_id = *command.bank_account_id,
            .transaction_type
            = latin(is_income ? application::bank::kInflow : application::bank::kOutflow),
            .transaction_date = command.entry_date,
            .amount = command.amount,
            .currency = currency,
            .reference_no = command.document_no,
            .description = command.description,
            .source_type = own_source,
            .source_id = command.entry_id,
        };
        if (bank_row) {
            bank.rewrite_posting(company_id, user_id, *bank_row, posting);
        } else {
            bank.post(company_id, user_id, posting);
        }
    } else if (bank_row) {
        bank.void_postings(company_id, user_id, own_sources, command.entry_id, now);
    }

    SqlCreditCardRepository cards(session_);
    // A card posting is a charge under the expense source whatever entry_type says, so one source
    // is enough to find it, and a card entry has to be an expense.
    const std::vector<QString> card_sources = { latin(ie::kExpenseMovementSource) };
    const std::optional<QUuid> card_row
        = cards.find_posting(company_id, card_sources, command.entry_id);
    if (is(command.payment_channel, ie::kChannelCreditCard)) {
        const application::credit_cards::CreditCardPosting posting {
            .credit_card_id = *command.credit_card_id,
            .transaction_type = latin(application::credit_cards::kCharge),
            .transaction_date = command.entry_date,
            .amount = command.amount,
            .currency = currency,
            .document_no = command.document_no,
            .description = command.description,
            .source_type = latin(ie::kExpenseMovementSource),
            .source_id = command.entry_id,
        };
        if (card_row) {
            cards.rewrite_posting(company_id, user_id, *card_row, posting);
        } else {
            cards.post(company_id, user_id, posting);
        }
    } else if (card_row) {
        // Searching and voiding use the same card_sources, so charges that came from
        // reimbursements stay on the card.
        cards.void_postings(company_id, user_id, card_sources, command.entry_id, now);
    }
}

// Marks the entry as removed and then voids its own movement together with its reimbursements. The
// row stays in the table, hidden by the is_deleted condition of the reads above.
void SqlIncomeExpenseRepository::delete_entry(
    const QUuid& company_id, const QUuid& user_id, const QUuid& entry_id)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool deleted
        = session_
              .exec("UPDATE income_expense_entries SET is_deleted = true, deleted_at = $3,"
                    " deleted_by_id = $4, updated_by_id = $4, version = version + 1"
                    " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                  { company_id, entry_id, now, user_id })
              .affected_rows()
        > 0;
    // A second delete of the same entry matches no row and ends here, so the first deletion time
    // and user are kept.
    if (!deleted) {
        return;
    }
    // Unlike in update_entry, reimbursements are included: with the expense gone, its repayments
    // must go too. A personal expense of 100.00 with 40.00 repaid from the bank has that 40.00
    // outflow voided as well.
    const std::vector<QString> account_sources = { latin(ie::kIncomeMovementSource),
        latin(ie::kExpenseMovementSource), latin(ie::kReimbursementSource) };
    // All three ledgers are asked whatever the entry's channel, as a repayment may have been made
    // from a different kind of account than the entry itself.
    SqlCashRepository(session_).void_postings(company_id, user_id, account_sources, entry_id, now);
    SqlBankRepository(session_).void_postings(company_id, user_id, account_sources, entry_id, now);
    SqlCreditCardRepository(session_).void_postings(company_id, user_id,
        { latin(ie::kExpenseMovementSource), latin(ie::kReimbursementSource) }, entry_id, now);
}

// Raises the entry's repaid amount and posts the money leaving the chosen account. The amount is
// not compared with the open debt here, so the caller has to do that beforehand, under lock_entry.
void SqlIncomeExpenseRepository::reimburse_personal_expense(const QUuid& company_id,
    const QUuid& user_id, const ie::ReimbursePersonalExpenseCommand& command,
    const QString& currency)
{
    // The sum is formed inside the UPDATE, so two repayments of 30.00 and 20.00 add up to 50.00
    // rather than one overwriting the other. The stored value is rounded first: 33.337 becomes
    // 33.34, and 10.00 more gives 43.34. RETURNING supplies the fields for the movement without a
    // second read.
    const std::optional<SqlRow> entry = session_.exec_optional(
        "UPDATE income_expense_entries"
        " SET reimbursed_amount = round(reimbursed_amount, 2) + $3, updated_by_id = $4,"
        " version = version + 1"
        " WHERE company_id = $1 AND id = $2 AND is_deleted = false"
        " RETURNING document_no, paid_by_name",
        { company_id, command.entry_id, application::common::money(command.amount), user_id });
    // No live entry was changed, so no money may leave an account. The caller gets no signal of
    // this.
    if (!entry) {
        return;
    }
    const std::optional<QString> document_no = entry->get<std::optional<QString>>("document_no");
    // Only a null name is replaced by the general word; the result is used in the default
    // description when the command has no notes.
    const QString payer
        = entry->get<std::optional<QString>>("paid_by_name").value_or(QStringLiteral("Şahıs"));
    const QString source = latin(ie::kReimbursementSource);
    // The first account set decides, in the order cash, bank, card, and gets the only movement.
    // With none set, the entry's repaid amount alone changes.
    if (command.cash_account_id) {
        SqlCashRepository(session_).post(company_id, user_id,
            { .cash_account_id = *command.cash_account_id,
                .transaction_type = latin(application::cash::kOutflow),
                .transaction_date = command.reimbursement_date,
                .amount = command.amount,
                .currency = currency,
                .document_no = document_no,
                .description = command.notes.value_or(
                    payer + QStringLiteral(" cebinden ödenen giderin geri ödemesi")),
                .source_type = source,
                .source_id = command.entry_id });
    } else if (command.bank_account_id) {
        SqlBankRepository(session_).post(company_id, user_id,
            { .bank_account_id = *command.bank_account_id,
                .transaction_type = latin(application::bank::kOutflow),
                .transaction_date = command.reimbursement_date,
                .amount = command.amount,
                .currency = currency,
                .reference_no = document_no,
                .description = command.notes.value_or(
                    payer + QStringLiteral(" cebinden ödenen giderin geri ödemesi")),
                .source_type = source,
                .source_id = command.entry_id });
    } else if (command.credit_card_id) {
        // Repaying by card is a charge: the debt to the person becomes debt on the card. Its own
        // source type keeps it apart from a charge for the expense itself.
        SqlCreditCardRepository(session_).post(company_id, user_id,
            { .credit_card_id = *command.credit_card_id,
                .transaction_type = latin(application::credit_cards::kCharge),
                .transaction_date = command.reimbursement_date,
                .amount = command.amount,
                .currency = currency,
                .document_no = document_no,
                .description = command.notes.value_or(
                    payer + QStringLiteral(" gider borcu kredi kartıyla ödendi")),
                .source_type = source,
                .source_id = command.entry_id });
    }
}

// To be taken before category_code_exists and add_category, so that two callers cannot both find
// the same code free. The company's id is part of the name, so equal codes in different companies
// do not wait for each other.
void SqlIncomeExpenseRepository::lock_category_code(const QUuid& company_id, const QString& code)
{
    // The same name as a job collection's category, so that both wait for each other.
    lock_named(session_,
        QStringLiteral("income_category:%1:%2")
            .arg(company_id.toString(QUuid::WithoutBraces), code));
}

// Meant to come before reading an entry whose state decides a change, such as the open debt before
// a reimbursement, so that the state still holds when the write follows.
void SqlIncomeExpenseRepository::lock_entry(const QUuid& company_id, const QUuid& entry_id)
{
    lock_rows(session_, IncomeExpenseEntryModel::table, company_id, { entry_id });
}

} // namespace erp::infrastructure::repositories
