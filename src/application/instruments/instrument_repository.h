#pragma once

#include "application/instruments/instrument_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::instruments {

// Storage of cheques and promissory notes and of their rows in the party ledger. Every
// operation takes the company first and the writing ones the acting user next; reads see live
// rows of that company only. An implementation works inside its caller's unit of work: it
// writes and flushes, never commits.
class InstrumentRepository {
public:
    virtual ~InstrumentRepository() = default;

    // Earliest due date first, then the newest created; each with its party's code and name.
    virtual std::vector<InstrumentSummary> list_all(const QUuid& company_id) = 0;
    // Every live party, active or not and of any type, by code.
    virtual std::vector<InstrumentPartyOption> list_parties(const QUuid& company_id) = 0;
    virtual std::optional<InstrumentPartyOption> get_party(
        const QUuid& company_id, const QUuid& party_id)
        = 0;
    // Whether a live instrument of the type has exactly this serial number.
    virtual bool serial_exists(
        const QUuid& company_id, const QString& instrument_type, const QString& serial_no)
        = 0;
    // The live instrument, without allowed statuses, or no value.
    virtual std::optional<InstrumentDetails> get_details(
        const QUuid& company_id, const QUuid& instrument_id)
        = 0;
    // The instrument in `initial_status` and its registration row in the party ledger.
    virtual InstrumentDetails add_instrument(const QUuid& company_id, const QUuid& user_id,
        const CreateInstrumentCommand& command, const QString& initial_status)
        = 0;
    // The new status, the note appended as "[<status>] <note>", and with a flag set (at most
    // one) the reversal row of the instrument's amount on that side. No value when there is no
    // such live instrument.
    virtual std::optional<InstrumentDetails> change_status(const QUuid& company_id,
        const QUuid& user_id, const ChangeInstrumentStatusCommand& command, bool reversal_debit,
        bool reversal_credit)
        = 0;

    // Locks to the end of the unit of work, so that a check stays true until the write commits
    // while other desktops share the database. An id that is not a live row locks nothing.
    // The party row, before its state and type are checked for a registration.
    virtual void lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
    // The type and serial number, before serial_exists: two desktops registering the same
    // number one after the other, the second sees the first.
    virtual void lock_serial(
        const QUuid& company_id, const QString& instrument_type, const QString& serial_no)
        = 0;
    // The instrument row (after its party, the lock order), before its status is read for a
    // change: a status moves once.
    virtual void lock_instrument(const QUuid& company_id, const QUuid& instrument_id) = 0;
};

} // namespace erp::application::instruments
