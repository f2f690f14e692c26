/*
 * Registers cheques and promissory notes and moves them between statuses, with the rules applied
 * here and the storage left to the repository. A registration goes from cleaning the input through
 * checks on the command alone to checks against stored data, which run under locks, and ends in
 * one repository write. A status change locks the instrument, reads it, tests the move against the
 * allowed list and works out which ledger side, if any, must be posted back. Both paths, like a
 * plain read, return details with their allowed statuses filled in.
 */
#include "application/instruments/instrument_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

#include <algorithm>

namespace erp::application::instruments {

namespace {

using common::character_count;
using common::check_max_chars;
using common::cleaned;

// UTF-8 bytes holding Turkish letters, so it is converted with QString::fromUtf8 where it is used;
// fromLatin1 would garble it.
const char* const kNotFound = "Çek / senet kaydı bulunamadı.";

// The earliest due date an instrument may have.
const QDate kEarliestDueDate(2000, 1, 1);

// The repository returns details without allowed statuses, so each result passes through here
// before it leaves the service. The list is derived from the status just read and is never stored.
InstrumentDetails with_allowed_statuses(InstrumentDetails details)
{
    details.allowed_statuses = allowed_statuses(details.instrument.status);
    return details;
}

} // namespace

InstrumentService::InstrumentService(
    InstrumentRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

std::vector<InstrumentSummary> InstrumentService::list_instruments()
{
    return repository_.list_all(company_id_);
}

std::vector<InstrumentPartyOption> InstrumentService::list_parties()
{
    return repository_.list_parties(company_id_);
}

InstrumentDetails InstrumentService::get_details(const QUuid& instrument_id)
{
    return with_allowed_statuses(common::found_or(
        repository_.get_details(company_id_, instrument_id), QString::fromUtf8(kNotFound)));
}

InstrumentDetails InstrumentService::create(const CreateInstrumentCommand& command)
{
    // Work goes on in a copy, and the checks and the write below read that copy, so what was
    // checked is what is stored.
    CreateInstrumentCommand normalized = command;
    normalized.instrument_type = common::lower_code(command.instrument_type);
    normalized.serial_no = common::upper_code(command.serial_no);
    normalized.currency = common::upper_code(command.currency);
    normalized.bank_name = cleaned(command.bank_name);
    normalized.branch_name = cleaned(command.branch_name);
    normalized.account_no = cleaned(command.account_no);
    normalized.notes = cleaned(command.notes);

    // A reference into the copy, already normalised; the type must not be reassigned after this
    // point.
    const QString& type = normalized.instrument_type;
    common::check_one_of(type, kInstrumentTypes, "Geçersiz çek / senet türü seçildi.");
    if (normalized.serial_no.isEmpty()) {
        throw core::ValidationError("Çek / senet numarası zorunludur.");
    }
    if (character_count(normalized.serial_no) > 80) {
        throw core::ValidationError("Çek / senet numarası en fazla 80 karakter olabilir.");
    }
    // Brought to 0.01 half to even; an amount its column cannot hold is refused first.
    normalized.amount = common::checked_money(command.amount);
    // Tested after rounding, so a positive amount can still fail: 0.004 and 0.005 both become 0.00
    // and are refused, while 0.006 becomes 0.01 and passes.
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    common::check_one_of(
        normalized.currency, kInstrumentCurrencies, "Geçersiz para birimi seçildi.");
    // A date the columns cannot hold goes no further than the comparisons below.
    common::check_date(normalized.issue_date, QStringLiteral("Düzenleme tarihi"));
    // A due date is mandatory: a default-constructed QDate is not valid and is refused here,
    // before the comparisons below.
    if (!normalized.due_date.isValid() || normalized.due_date.year() > 9999) {
        throw core::ValidationError("Vade tarihi geçersizdir.");
    }
    // Equal dates pass, and without an issue date there is nothing to compare.
    if (normalized.issue_date && normalized.due_date < *normalized.issue_date) {
        throw core::ValidationError("Vade tarihi düzenleme tarihinden önce olamaz.");
    }
    if (normalized.due_date < kEarliestDueDate) {
        throw core::ValidationError("Vade tarihi geçersizdir.");
    }
    // Only cheques need a bank; a promissory note may leave it out.
    if (instrument_base_type(type) == QLatin1String(kCheque) && !normalized.bank_name) {
        throw core::ValidationError("Çek kaydında banka adı zorunludur.");
    }
    check_max_chars(normalized.bank_name, 160, "Banka adı en fazla 160 karakter olabilir.");
    check_max_chars(normalized.branch_name, 100, "Şube adı en fazla 100 karakter olabilir.");
    check_max_chars(normalized.account_no, 60, "Hesap numarası en fazla 60 karakter olabilir.");

    // Held, so that the party checked below is the party posted to.
    repository_.lock_party(company_id_, normalized.party_id);
    const InstrumentPartyOption party = common::found_or(
        repository_.get_party(company_id_, normalized.party_id), parties::kPartyNotFoundText);
    if (!party.is_active) {
        throw core::BusinessRuleError("Pasif cari hesaba çek / senet kaydı girilemez.");
    }
    // Ledger rows carry the instrument's amount without conversion, so both sides must share one
    // currency.
    if (party.currency != normalized.currency) {
        throw core::BusinessRuleError(
            "Cari hesap para birimi ile çek / senet para birimi aynı olmalıdır.");
    }
    if (!accepts_party_type(type, party.party_type)) {
        throw core::BusinessRuleError(instrument_direction(type) == QLatin1String(kReceived)
                ? "Alınan çek / senet için müşteri türünde cari seçilmelidir."
                : "Verilen çek / senet için tedarikçi türünde cari seçilmelidir.");
    }
    // Held, so that a second desktop registering the same number waits and then sees it.
    repository_.lock_serial(company_id_, type, normalized.serial_no);
    // Uniqueness is per type: a received cheque and an issued cheque may both carry number 123.
    // The test relies on the lock just taken and must stay after it.
    if (repository_.serial_exists(company_id_, type, normalized.serial_no)) {
        throw core::BusinessRuleError("Bu tür ve numarada çek / senet daha önce kaydedilmiş.");
    }
    // The first status comes from the type, not from the caller: "portfolio" for received
    // instruments, "issued" for the others.
    return with_allowed_statuses(
        repository_.add_instrument(company_id_, user_id_, normalized, initial_status(type)));
}

InstrumentDetails InstrumentService::change_status(const ChangeInstrumentStatusCommand& command)
{
    ChangeInstrumentStatusCommand normalized = command;
    normalized.new_status = common::lower_code(command.new_status);
    normalized.note = cleaned(command.note);

    // Held, so that two desktops cannot both move the instrument out of the same status.
    repository_.lock_instrument(company_id_, command.instrument_id);
    // Read only after the lock, since the status decides which moves are legal; a copy read
    // earlier could be out of date.
    const InstrumentDetails current = get_details(command.instrument_id);
    const QString& status = current.instrument.status;
    const std::vector<QString>& allowed = current.allowed_statuses;
    // A final status has an empty list, so every move out of it is refused. Repeating the current
    // status fails too, because no status lists itself; a second bounce therefore cannot post a
    // second reversal.
    if (std::find(allowed.begin(), allowed.end(), normalized.new_status) == allowed.end()) {
        throw core::BusinessRuleError(QStringLiteral("'%1' durumundan '%2' durumuna geçilemez.")
                                          .arg(status, normalized.new_status));
    }
    // An empty optional equals neither side, so a move without a reversal passes false for both
    // flags. Bouncing a received cheque gives debit true and credit false; bouncing an issued one
    // gives the opposite. The two flags are plain bools in the order debit, credit, and swapping
    // them would compile and post to the wrong side.
    const std::optional<parties::LedgerSide> reversal
        = reversal_side(current.instrument.instrument_type, normalized.new_status);
    return with_allowed_statuses(common::found_or(
        repository_.change_status(company_id_, user_id_, normalized,
            reversal == parties::LedgerSide::Debit, reversal == parties::LedgerSide::Credit),
        QString::fromUtf8(kNotFound)));
}

} // namespace erp::application::instruments
