#pragma once

#include "application/instruments/instrument_repository.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Cheques and promissory notes over negotiable_instruments, on one session given at
// construction; their rows in party_transactions go through the party ledger on the same
// session (document_type the instrument type, or the type + "_" + the status for a reversal,
// document_id the instrument). Every statement runs at once; the caller's unit of work commits
// or rolls back. The serial number is kept whole on the instrument; the ledger row's document
// number holds its first 50 characters.
class SqlInstrumentRepository final : public application::instruments::InstrumentRepository {
public:
    explicit SqlInstrumentRepository(database::Session& session);

    std::vector<application::instruments::InstrumentSummary> list_all(
        const QUuid& company_id) override;
    std::vector<application::instruments::InstrumentPartyOption> list_parties(
        const QUuid& company_id) override;
    std::optional<application::instruments::InstrumentPartyOption> get_party(
        const QUuid& company_id, const QUuid& party_id) override;
    bool serial_exists(
        const QUuid& company_id, const QString& instrument_type, const QString& serial_no) override;
    std::optional<application::instruments::InstrumentDetails> get_details(
        const QUuid& company_id, const QUuid& instrument_id) override;
    application::instruments::InstrumentDetails add_instrument(const QUuid& company_id,
        const QUuid& user_id, const application::instruments::CreateInstrumentCommand& command,
        const QString& initial_status) override;
    std::optional<application::instruments::InstrumentDetails> change_status(
        const QUuid& company_id, const QUuid& user_id,
        const application::instruments::ChangeInstrumentStatusCommand& command, bool reversal_debit,
        bool reversal_credit) override;

    void lock_party(const QUuid& company_id, const QUuid& party_id) override;
    void lock_serial(
        const QUuid& company_id, const QString& instrument_type, const QString& serial_no) override;
    void lock_instrument(const QUuid& company_id, const QUuid& instrument_id) override;

private:
    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
