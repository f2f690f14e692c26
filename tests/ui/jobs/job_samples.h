/*
 * Each function turns a few short text arguments into one complete record and fills the remaining
 * fields with fixed sample values, so a test spells out just what matters to it. Amounts arrive as
 * decimal text and go through dec(). The functions share no state and can be called in any order,
 * but those that create an id draw a fresh random one. A test that matches records by id must
 * therefore keep the returned object instead of building it again.
 */
#pragma once

// Records the job screens' tests are built from: jobs in every state, customers, staff,
// catalogue items, boxes and accounts.
#include "application/backoffice/employee_records.h"
#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/common/lookup_option.h"
#include "application/jobs/job_records.h"
#include "support/refusals.h"

#include <QDate>
#include <QDateTime>
#include <QUuid>
#include <optional>

namespace erp::testing::job_samples {

namespace jobs = application::jobs;

// The sale text fills both regular_amount and sale_amount, so a sale of "900" puts 900 in each.
// Passing std::nullopt as due gives a job without a deadline, while omitting it gives 20 March
// 2026. Jobs share the party code M-001 but get a new party_id per call, so they match by code and
// not by id.
inline jobs::JobSummary job(const char* job_no, const char* status = "new_request",
    const char* sale = "1000", const char* collected = "0",
    std::optional<QDate> due = QDate(2026, 3, 20), const char* currency = "TRY")
{
    return jobs::JobSummary { .id = QUuid::createUuid(),
        .job_no = QString::fromUtf8(job_no),
        .party_id = QUuid::createUuid(),
        .party_code = QStringLiteral("M-001"),
        .party_name = QStringLiteral("Kuzey Işıkları Reklam ve Organizasyon Ltd. Şti."),
        .responsible_employee_id = {},
        .responsible_employee_name = {},
        .service_item_id = {},
        .service_name = QStringLiteral("Tabela"),
        .title = QStringLiteral("Mağaza cephe tabelası"),
        .priority = QStringLiteral("normal"),
        .status = QString::fromLatin1(status),
        .start_date = QDate(2026, 3, 2),
        .due_date = due,
        .currency = QString::fromLatin1(currency),
        .billing_cycle = QStringLiteral("one_time"),
        .regular_amount = dec(sale),
        .sale_amount = dec(sale),
        .collected_amount = dec(collected),
        .expense_amount = dec("0"),
        .created_at = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC) };
}

// Copies the summary with its id, so the details still match the listed job. Later changes to the
// summary do not reach the copy.
inline jobs::JobDetails details_of(const jobs::JobSummary& summary)
{
    return jobs::JobDetails { .job = summary, .events = {} };
}

// Values are positional, and code and name are both strings, so swapping them would still compile.
inline application::common::LookupOption party(const char* code, const char* name)
{
    return { QUuid::createUuid(), QString::fromUtf8(code), QString::fromUtf8(name),
        QStringLiteral("TRY") };
}

// A null title becomes nullopt, not an empty string. With left set, employment ends on 30 June
// 2025, after the fixed hire date.
inline application::backoffice::EmployeeSummary employee(
    const char* first, const char* last, const char* title = nullptr, bool left = false)
{
    return { .id = QUuid::createUuid(),
        .employee_no = QStringLiteral("P-1"),
        .first_name = QString::fromUtf8(first),
        .last_name = QString::fromUtf8(last),
        .title = title ? std::optional(QString::fromUtf8(title)) : std::nullopt,
        .department = {},
        .hire_date = QDate(2024, 1, 1),
        .termination_date = left ? std::optional(QDate(2025, 6, 30)) : std::nullopt,
        .salary = dec("0"),
        .iban = {} };
}

// The one price is both minimum and maximum, so "3100" gives a range of exactly 3100.
inline application::catalog_quotes::ServiceCatalogItemSummary service(const char* code,
    const char* name, const char* price, const char* period = "one_time",
    const char* currency = "TRY", const char* description = nullptr)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .category = QStringLiteral("Tasarım"),
        .name = QString::fromUtf8(name),
        .description = description ? std::optional(QString::fromUtf8(description)) : std::nullopt,
        .min_price = dec(price),
        .max_price = dec(price),
        .unit = QStringLiteral("adet"),
        .currency = QString::fromLatin1(currency),
        .vat_rate = dec("0.2"),
        .billing_period = QString::fromLatin1(period) };
}

// The four zero amounts are positional and must stay between the currency and the active flag.
inline application::cash::CashAccountSummary cash_box(
    const char* code, const char* name, const char* currency = "TRY", bool active = true)
{
    return { QUuid::createUuid(), QString::fromUtf8(code), QString::fromUtf8(name),
        QString::fromLatin1(currency), dec("0"), dec("0"), dec("0"), dec("0"), active };
}

// Bank and branch are decoded as UTF-8 for their Turkish letters; IBAN and currency go through
// Latin-1 and should stay ASCII.
inline application::bank::BankAccountSummary bank_account(const char* bank, const char* branch,
    const char* iban, const char* currency = "TRY", bool active = true)
{
    return { .id = QUuid::createUuid(),
        .bank_name = QString::fromUtf8(bank),
        .bank_branch = branch ? std::optional(QString::fromUtf8(branch)) : std::nullopt,
        .account_number = {},
        .iban = QString::fromLatin1(iban),
        .currency = QString::fromLatin1(currency),
        .opening_balance = dec("0"),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .total_fees = dec("0"),
        .balance = dec("0"),
        .is_active = active };
}

} // namespace erp::testing::job_samples
