#pragma once

#include "application/parties/party_records.h"
#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>
#include <span>
#include <vector>

namespace erp::application::instruments {

// `instrument_type`: a type beginning with "received_" is received from a customer, any other
// is issued to a supplier; one ending in "cheque" is a cheque, any other a promissory note.
inline constexpr const char* kReceivedCheque = "received_cheque";
inline constexpr const char* kIssuedCheque = "issued_cheque";
inline constexpr const char* kReceivedNote = "received_promissory_note";
inline constexpr const char* kIssuedNote = "issued_promissory_note";
inline constexpr const char* kInstrumentTypes[]
    = { kReceivedCheque, kIssuedCheque, kReceivedNote, kIssuedNote };

inline constexpr const char* kReceived = "received";
inline constexpr const char* kIssuedDirection = "issued";
inline constexpr const char* kCheque = "cheque";
inline constexpr const char* kPromissoryNote = "promissory_note";

// Currencies an instrument may name; it must also be its party's default currency.
inline constexpr const char* kInstrumentCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

// `status`. Received instruments start in the portfolio, issued ones as issued; every other
// status is final.
inline constexpr const char* kPortfolio = "portfolio";
inline constexpr const char* kIssued = "issued";
inline constexpr const char* kCollected = "collected";
inline constexpr const char* kEndorsed = "endorsed";
inline constexpr const char* kReturned = "returned";
inline constexpr const char* kPaid = "paid";
inline constexpr const char* kCancelled = "cancelled";
inline constexpr const char* kBounced = "bounced";

struct StatusTransition {
    const char* from;
    std::span<const char* const> next;
};

inline constexpr const char* kFromPortfolio[] = { kCollected, kEndorsed, kReturned, kBounced };
inline constexpr const char* kFromIssued[] = { kPaid, kCancelled, kBounced };

// The moves a status change may make; a move not listed is refused.
inline constexpr StatusTransition TRANSITIONS[] = {
    { kPortfolio, kFromPortfolio },
    { kIssued, kFromIssued },
    { kCollected, {} },
    { kEndorsed, {} },
    { kReturned, {} },
    { kPaid, {} },
    { kCancelled, {} },
    { kBounced, {} },
};

// "received" or "issued".
QString instrument_direction(const QString& instrument_type);
// "cheque" or "promissory_note".
QString instrument_base_type(const QString& instrument_type);
// The status a new instrument of the type starts in.
QString initial_status(const QString& instrument_type);
// The next statuses TRANSITIONS allows, in its order; none for a final or unknown status.
std::vector<QString> allowed_statuses(const QString& status);
// The party types an instrument of the type may be registered for.
bool accepts_party_type(const QString& instrument_type, const QString& party_type);
// The side of the registration row: credit for a received instrument, debit for an issued one.
parties::LedgerSide registration_side(const QString& instrument_type);
// The side of the row that a change into `new_status` posts back, or no value when the change
// leaves the registration standing.
std::optional<parties::LedgerSide> reversal_side(
    const QString& instrument_type, const QString& new_status);

// Ledger texts: "Alınan çek kaydı: <serial>" and "Çek cari ters kaydı: iade edildi".
QString registration_description(const QString& instrument_type, const QString& serial_no);
QString reversal_description(const QString& instrument_type, const QString& new_status);
// `document_type` of a reversal row: the type, "_" and the status.
QString reversal_document_type(const QString& instrument_type, const QString& new_status);

// A party to choose from.
struct InstrumentPartyOption {
    QUuid id;
    QString code;
    QString name;
    QString party_type;
    QString currency; // the party's default currency
    bool is_active = true;

    QString display_name() const; // "<code> · <name>"

    friend bool operator==(const InstrumentPartyOption&, const InstrumentPartyOption&) = default;
};

struct CreateInstrumentCommand {
    QUuid party_id;
    QString instrument_type;
    QString serial_no;
    std::optional<QDate> issue_date {};
    QDate due_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> bank_name {};
    std::optional<QString> branch_name {};
    std::optional<QString> account_no {};
    std::optional<QString> notes {};
};

struct ChangeInstrumentStatusCommand {
    QUuid instrument_id;
    QString new_status;
    std::optional<QString> note {};
};

struct InstrumentSummary {
    QUuid id;
    QString instrument_type;
    QString serial_no;
    std::optional<QUuid> party_id {};
    std::optional<QString> party_code {};
    std::optional<QString> party_name {}; // the party's name, not its legal name
    std::optional<QDate> issue_date {};
    QDate due_date;
    core::Decimal amount; // 0.01
    QString currency;
    std::optional<QString> bank_name {};
    std::optional<QString> branch_name {};
    std::optional<QString> account_no {};
    QString status;
    std::optional<QString> notes {};

    QString direction() const; // "received" or "issued"
    QString base_type() const; // "cheque" or "promissory_note"

    friend bool operator==(const InstrumentSummary&, const InstrumentSummary&) = default;
};

struct InstrumentDetails {
    InstrumentSummary instrument;
    std::vector<QString> allowed_statuses {};

    friend bool operator==(const InstrumentDetails&, const InstrumentDetails&) = default;
};

} // namespace erp::application::instruments
