/*
 * Keeps negotiable instruments as rows on one session and mirrors them in the party ledger:
 * registering one posts a ledger row, and a status change posts a reversal when the caller asks
 * for it. Both writes end by reading the instrument back through get_details, so callers receive
 * the stored state. Before registering, a caller should hold the party and serial locks, and
 * before a status change the instrument lock, since the checks and the writes are separate
 * statements.
 */
#include "infrastructure/repositories/instrument_repository.h"

#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/party_options.h"
#include "infrastructure/repositories/party_repository.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <string>

namespace erp::infrastructure::repositories {

namespace {

using application::instruments::ChangeInstrumentStatusCommand;
using application::instruments::CreateInstrumentCommand;
using application::instruments::InstrumentDetails;
using application::instruments::InstrumentPartyOption;
using application::instruments::InstrumentSummary;
using application::parties::LedgerSide;
using application::parties::PartyPosting;
using database::Base;
using database::SqlRow;
using database::models::NegotiableInstrumentModel;
using database::models::PartyModel;

// The width of the ledger row's document number.
constexpr qsizetype kLedgerDocumentNoChars = 50;

// Each instrument with its party's code and name; the party may have been removed since.
constexpr std::string_view kSummarySelect = R"sql(
SELECT i.id, i.instrument_type, i.serial_no, i.party_id, p.code AS party_code,
       p.name AS party_name, i.issue_date, i.due_date, i.amount, i.currency, i.bank_name,
       i.branch_name, i.account_no, i.status, i.notes
FROM negotiable_instruments i
LEFT JOIN parties p ON p.id = i.party_id
WHERE i.company_id = $1 AND i.is_deleted = false
)sql";

// Expects the column names of kSummarySelect. The party's fields are optional because of the left
// join, and the issue date may be missing, while a due date is required.
InstrumentSummary summary_from(const SqlRow& row)
{
    return InstrumentSummary {
        .id = row.get<QUuid>("id"),
        .instrument_type = row.get<QString>("instrument_type"),
        .serial_no = row.get<QString>("serial_no"),
        .party_id = row.get<std::optional<QUuid>>("party_id"),
        .party_code = row.get<std::optional<QString>>("party_code"),
        .party_name = row.get<std::optional<QString>>("party_name"),
        .issue_date = row.get<std::optional<QDate>>("issue_date"),
        .due_date = row.get<QDate>("due_date"),
        .amount = money_at(row, "amount"),
        .currency = row.get<QString>("currency"),
        .bank_name = row.get<std::optional<QString>>("bank_name"),
        .branch_name = row.get<std::optional<QString>>("branch_name"),
        .account_no = row.get<std::optional<QString>>("account_no"),
        .status = row.get<QString>("status"),
        .notes = row.get<std::optional<QString>>("notes"),
    };
}

// The ledger row of an instrument: dated now, its serial number as document number, the amount
// on `side` (the other side 0.00), its currency and due date.
PartyPosting instrument_posting(const QUuid& instrument_id, const QUuid& party_id,
    const QString& document_type, const QString& serial_no, const QString& description,
    LedgerSide side, const core::Decimal& amount, const QString& currency, const QDate& due_date)
{
    // An amount of 250.00 on the credit side gives debit 0.00 and credit 250.00. The instrument's
    // id is the document_id of both registration and reversal, so document_type is what tells the
    // two apart. A serial number of 60 characters is cut to its first 50 here; the instrument's
    // own row is not affected.
    const core::Decimal zero = application::common::money(0);
    return PartyPosting {
        .party_id = party_id,
        .document_type = document_type,
        .document_id = instrument_id,
        .transaction_date = QDateTime::currentDateTimeUtc(),
        .document_no = application::common::first_characters(serial_no, kLedgerDocumentNoChars),
        .description = description,
        .debit = side == LedgerSide::Debit ? amount : zero,
        .credit = side == LedgerSide::Credit ? amount : zero,
        .currency = currency,
        .due_date = due_date,
    };
}

} // namespace

// The session is held by reference and must outlive the repository.
SqlInstrumentRepository::SqlInstrumentRepository(database::Session& session)
    : session_(session)
{
}

// Earliest due date first; for the same due date the latest created comes first, and the id
// settles what is left.
std::vector<InstrumentSummary> SqlInstrumentRepository::list_all(const QUuid& company_id)
{
    // No space is needed before the appended text, as kSummarySelect ends with a line break.
    return session_
        .exec(std::string(kSummarySelect) + "ORDER BY i.due_date, i.created_at DESC, i.id",
            { company_id })
        .records(summary_from);
}

std::vector<InstrumentPartyOption> SqlInstrumentRepository::list_parties(const QUuid& company_id)
{
    return session_.exec(std::string(kPartyOptionSelect) + " ORDER BY code, id", { company_id })
        .records(party_option_from<InstrumentPartyOption>);
}

// Uses the same base query as list_parties, so a party can be fetched here only if it also appears
// in that list.
std::optional<InstrumentPartyOption> SqlInstrumentRepository::get_party(
    const QUuid& company_id, const QUuid& party_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kPartyOptionSelect) + " AND id = $2", { company_id, party_id });
    if (!row) {
        return std::nullopt;
    }
    return party_option_from<InstrumentPartyOption>(*row);
}

// A serial number is looked up within one company and instrument type, so the same number under
// another type is no match, nor is one on a removed instrument. Take lock_serial first if an
// insert depends on the answer.
bool SqlInstrumentRepository::serial_exists(
    const QUuid& company_id, const QString& instrument_type, const QString& serial_no)
{
    return session_
        .exec_optional("SELECT 1 FROM negotiable_instruments"
                       " WHERE company_id = $1 AND instrument_type = $2 AND serial_no = $3"
                       " AND is_deleted = false LIMIT 1",
            { company_id, instrument_type, serial_no })
        .has_value();
}

// Also serves as the read-back after a write, which works because a session sees its own
// uncommitted changes.
std::optional<InstrumentDetails> SqlInstrumentRepository::get_details(
    const QUuid& company_id, const QUuid& instrument_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSummarySelect) + "AND i.id = $2", { company_id, instrument_id });
    if (!row) {
        return std::nullopt;
    }
    return InstrumentDetails { .instrument = summary_from(*row) };
}

// The instrument goes in first because the ledger row needs its new id. Neither the serial number
// nor the party is checked here.
InstrumentDetails SqlInstrumentRepository::add_instrument(const QUuid& company_id,
    const QUuid& user_id, const CreateInstrumentCommand& command, const QString& initial_status)
{
    const QUuid id = Base<NegotiableInstrumentModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", command.party_id },
            { "instrument_type", command.instrument_type },
            { "serial_no", command.serial_no },
            { "bank_name", command.bank_name },
            { "branch_name", command.branch_name },
            { "account_no", command.account_no },
            { "issue_date", command.issue_date },
            { "due_date", command.due_date },
            { "amount", application::common::money(command.amount) },
            { "currency", command.currency },
            { "status", initial_status },
            { "notes", command.notes },
        },
        user_id);
    // The type decides the side of the posting. The amount passes through money() just as in the
    // insert, so that the instrument and its ledger row hold the same figure.
    SqlPartyRepository(session_).post(company_id, user_id,
        instrument_posting(id, command.party_id, command.instrument_type, command.serial_no,
            application::instruments::registration_description(
                command.instrument_type, command.serial_no),
            application::instruments::registration_side(command.instrument_type),
            application::common::money(command.amount), command.currency, command.due_date));
    // value() throws if nothing is found, which is not expected for a row just inserted on the
    // same session.
    return get_details(company_id, id).value();
}

// Whether the status may change, and whether that needs a reversal, is decided by the caller; this
// only carries it out. Gives nullopt, with nothing written, when the company has no such live
// instrument.
std::optional<InstrumentDetails> SqlInstrumentRepository::change_status(const QUuid& company_id,
    const QUuid& user_id, const ChangeInstrumentStatusCommand& command, bool reversal_debit,
    bool reversal_credit)
{
    // Read before the update because the old notes are needed for appending, and the other columns
    // for the reversal.
    const std::optional<SqlRow> row = session_.exec_optional(
        "SELECT party_id, instrument_type, serial_no, amount, currency, due_date, notes"
        " FROM negotiable_instruments WHERE company_id = $1 AND id = $2 AND is_deleted = false",
        { company_id, command.instrument_id });
    if (!row) {
        return std::nullopt;
    }
    std::optional<QString> notes = row->get<std::optional<QString>>("notes");
    if (command.note) {
        // Notes grow by one line per change. With old notes "Received", new status "X" and note
        // "Late", the result is "Received", a line break, then "[X] Late"; without old notes the
        // line stands alone, with no leading break.
        const QString line
            = QLatin1Char('[') + command.new_status + QStringLiteral("] ") + *command.note;
        notes = notes && !notes->isEmpty() ? *notes + QLatin1Char('\n') + line : line;
    }
    // The update is given the id but no company, so the company-bound SELECT above is what keeps
    // it to the caller's own instruments. Without a new note, the old notes are written back
    // unchanged.
    Base<NegotiableInstrumentModel>::update(session_, command.instrument_id,
        { { "status", command.new_status }, { "notes", notes } }, user_id);

    const std::optional<QUuid> party_id = row->get<std::optional<QUuid>>("party_id");
    // An instrument without a party has no ledger to correct, so only its status changes. If both
    // flags are set, the debit side wins, and a single row is posted for the full amount.
    if ((reversal_debit || reversal_credit) && party_id) {
        const QString type = row->get<QString>("instrument_type");
        SqlPartyRepository(session_).post(company_id, user_id,
            instrument_posting(command.instrument_id, *party_id,
                application::instruments::reversal_document_type(type, command.new_status),
                row->get<QString>("serial_no"),
                application::instruments::reversal_description(type, command.new_status),
                reversal_debit ? LedgerSide::Debit : LedgerSide::Credit, money_at(*row, "amount"),
                row->get<QString>("currency"), row->get<QDate>("due_date")));
    }
    // Read again after the update so that the result shows the new status and notes.
    return get_details(company_id, command.instrument_id);
}

void SqlInstrumentRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    lock_rows(session_, PartyModel::table, company_id, { party_id });
}

// The lock's name includes type and serial number, so only registrations of the same pair wait for
// each other. To be held from serial_exists until the insert.
void SqlInstrumentRepository::lock_serial(
    const QUuid& company_id, const QString& instrument_type, const QString& serial_no)
{
    lock_number_series(session_, company_id,
        QStringLiteral("negotiable_instrument:%1:%2").arg(instrument_type, serial_no));
}

// An instrument without a party makes the subquery null, so no party row is locked and only the
// instrument is. The party is locked even if it has been removed, as a reversal may still post to
// it.
void SqlInstrumentRepository::lock_instrument(const QUuid& company_id, const QUuid& instrument_id)
{
    // Its party first (the lock order): a reversal posts onto it.
    session_.exec("SELECT id FROM parties WHERE company_id = $1 AND id = (SELECT party_id"
                  " FROM negotiable_instruments WHERE company_id = $1 AND id = $2) FOR UPDATE",
        { company_id, instrument_id });
    // Comes second in every case: callers taking the two locks in opposite orders could each wait
    // for the other.
    lock_rows(session_, NegotiableInstrumentModel::table, company_id, { instrument_id });
}

} // namespace erp::infrastructure::repositories
