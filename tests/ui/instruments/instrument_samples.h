/*
 * Turns a few C strings into complete in-memory records, with fresh ids and defaults for whatever
 * a test does not care about. A summary can then be wrapped by details(), which takes the moves
 * from the application's own allowed_statuses, so a fake built on it follows the same rules.
 */
#pragma once

// Cheque and note records for the screen tests.
#include "application/instruments/instrument_records.h"
#include "support/refusals.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::testing::instrument_samples {

namespace in = application::instruments;

// Serial CK-1 gives party code C-CK-1, and the issue date lies 30 days before the due date. The
// party id is random, so it matches no record made by party(). Notes are left unset.
inline in::InstrumentSummary summary(const char* type, const char* serial, const char* status,
    QDate due, const char* amount = "100", const char* currency = "TRY",
    const char* party = "Ayşe Tasarım")
{
    return { .id = QUuid::createUuid(),
        .instrument_type = QString::fromLatin1(type),
        .serial_no = QString::fromUtf8(serial),
        .party_id = QUuid::createUuid(),
        .party_code = QStringLiteral("C-") + QString::fromUtf8(serial),
        .party_name = QString::fromUtf8(party),
        .issue_date = due.addDays(-30),
        .due_date = due,
        .amount = dec(amount),
        .currency = QString::fromLatin1(currency),
        .bank_name = QString::fromLatin1(type).endsWith(QLatin1String("cheque"))
            ? std::optional(QStringLiteral("Örnek Bankası"))
            : std::nullopt,
        .status = QString::fromLatin1(status) };
}

inline in::InstrumentPartyOption party(const char* code, const char* name,
    const char* type = "customer", const char* currency = "TRY", bool active = true)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .name = QString::fromUtf8(name),
        .party_type = QString::fromLatin1(type),
        .currency = QString::fromLatin1(currency),
        .is_active = active };
}

inline in::InstrumentDetails details(const in::InstrumentSummary& summary)
{
    return { .instrument = summary, .allowed_statuses = in::allowed_statuses(summary.status) };
}

} // namespace erp::testing::instrument_samples
