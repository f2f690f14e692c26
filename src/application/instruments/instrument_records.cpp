/*
 * Derives everything the rest of the area needs to know about a cheque or promissory note from two
 * strings, its type and its status. The type's prefix gives the direction and its ending the kind,
 * and the first status, accepted parties, ledger sides and texts all follow from those two tests.
 * The functions keep no state and refuse nothing, so a type has to be checked against
 * kInstrumentTypes before it gets here.
 */
#include "application/instruments/instrument_records.h"

namespace erp::application::instruments {

namespace {

// Case-sensitive, and the negative answer is a catch-all: any text without the prefix, even an
// empty one, counts as issued.
bool is_received(const QString& instrument_type)
{
    return instrument_type.startsWith(QLatin1String("received_"));
}

bool is_cheque(const QString& instrument_type)
{
    return instrument_type.endsWith(QLatin1String("cheque"));
}

} // namespace

QString instrument_direction(const QString& instrument_type)
{
    return QString::fromLatin1(is_received(instrument_type) ? kReceived : kIssuedDirection);
}

QString instrument_base_type(const QString& instrument_type)
{
    return QString::fromLatin1(is_cheque(instrument_type) ? kCheque : kPromissoryNote);
}

QString initial_status(const QString& instrument_type)
{
    return QString::fromLatin1(is_received(instrument_type) ? kPortfolio : kIssued);
}

std::vector<QString> allowed_statuses(const QString& status)
{
    std::vector<QString> next;
    for (const StatusTransition& transition : TRANSITIONS) {
        // Each status has a single row in TRANSITIONS, so going on after a match adds no
        // duplicates.
        if (status == QLatin1String(transition.from)) {
            for (const char* code : transition.next) {
                next.push_back(QString::fromLatin1(code));
            }
        }
    }
    return next;
}

bool accepts_party_type(const QString& instrument_type, const QString& party_type)
{
    const char* own = is_received(instrument_type) ? "customer" : "supplier";
    return party_type == QLatin1String(own) || party_type == QLatin1String("both");
}

parties::LedgerSide registration_side(const QString& instrument_type)
{
    return is_received(instrument_type) ? parties::LedgerSide::Credit : parties::LedgerSide::Debit;
}

std::optional<parties::LedgerSide> reversal_side(
    const QString& instrument_type, const QString& new_status)
{
    // Undoes the credit of the registration, hence the debit. A collected or endorsed instrument
    // keeps its credit.
    if (is_received(instrument_type)) {
        if (new_status == QLatin1String(kBounced) || new_status == QLatin1String(kReturned)) {
            return parties::LedgerSide::Debit;
        }
        return std::nullopt;
    }
    // The mirror case: registration was a debit, so a bounce or cancellation credits it back,
    // while "paid" leaves it standing.
    if (new_status == QLatin1String(kBounced) || new_status == QLatin1String(kCancelled)) {
        return parties::LedgerSide::Credit;
    }
    return std::nullopt;
}

QString registration_description(const QString& instrument_type, const QString& serial_no)
{
    const bool received = is_received(instrument_type);
    const QString label = is_cheque(instrument_type)
        ? (received ? QStringLiteral("Alınan çek") : QStringLiteral("Verilen çek"))
        : (received ? QStringLiteral("Alınan senet") : QStringLiteral("Verilen senet"));
    return label + QStringLiteral(" kaydı: ") + serial_no;
}

QString reversal_description(const QString& instrument_type, const QString& new_status)
{
    // The last branch takes every status other than returned and bounced as a cancellation, so the
    // text only fits statuses for which reversal_side gives a side.
    const QString status_text = new_status == QLatin1String(kReturned)
        ? QStringLiteral("iade edildi")
        : new_status == QLatin1String(kBounced) ? QStringLiteral("karşılıksız / protestolu")
                                                : QStringLiteral("iptal edildi");
    return (is_cheque(instrument_type) ? QStringLiteral("Çek") : QStringLiteral("Senet"))
        + QStringLiteral(" cari ters kaydı: ") + status_text;
}

QString reversal_document_type(const QString& instrument_type, const QString& new_status)
{
    // For example, "received_cheque" and "bounced" give "received_cheque_bounced".
    return instrument_type + QLatin1Char('_') + new_status;
}

QString InstrumentPartyOption::display_name() const
{
    return code + QStringLiteral(" \u00B7 ") + name;
}

QString InstrumentSummary::direction() const
{
    return instrument_direction(instrument_type);
}

QString InstrumentSummary::base_type() const
{
    return instrument_base_type(instrument_type);
}

} // namespace erp::application::instruments
