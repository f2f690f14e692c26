/*
 * Runs job service tests against a real database fixture. Customers, cash boxes and bank accounts
 * are made through their own services, while employees and catalogue items are inserted straight
 * through the model layer. The resulting ids go into a create or settlement command, act hands
 * that command to JobService, and the row readers then check with plain SQL what the job left
 * behind. Helpers open their own unit of work, so a command is built before the act call that uses
 * it. The fixture, the acting user and one running serial number are shared static state.
 */
#pragma once

// What the job suites share: one user action over the job service, the customers, boxes,
// accounts, staff and catalogue rows a job names, and readers of the rows a job writes into
// the other areas.
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/jobs/job_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/catalog_quotes.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/hr.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/job_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace erp::testing {

namespace jobs = application::jobs;
using infrastructure::database::Session;
using infrastructure::database::SqlRow;

// Midday in UTC keeps the calendar day the same in time zones less than twelve hours away; at
// UTC+3 it is 15:00 on the same date.
inline QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC);
}

// The helpers are static and reach only static state, so a test can call them from lambdas without
// capturing the fixture object.
class JobTestBase
    : public AreaTest<infrastructure::repositories::SqlJobRepository, jobs::JobService> {
protected:
    // One user action over the job service; a null `company` is the fixture's company.
    template <typename Action> static auto act(Action&& action, const QUuid& company = QUuid())
    {
        // The base class name is needed here: this act hides the inherited one, and an unqualified
        // call would find itself again.
        return AreaTest::act(
            std::forward<Action>(action), company.isNull() ? fixture_->company : company);
    }

    // Creates the customer inside the given company's scope. Passing another company's id yields a
    // customer that the fixture company's jobs must not be able to name.
    static QUuid new_party(const QUuid& company = QUuid())
    {
        const QUuid scope = company.isNull() ? fixture_->company : company;
        return fixture_->database->run([&](Session& session) {
            infrastructure::repositories::SqlPartyRepository repository(session);
            // Braced initialisers run from left to right, so code raises the counter first and
            // name reads the same value: with serial_ at 4 they become M-5 and Müşteri 5. Swapping
            // the two fields would break that pairing.
            return application::parties::PartyService(repository, scope, user_)
                .create_party({ .code = QStringLiteral("M-%1").arg(++serial_),
                    .party_type = QStringLiteral("customer"),
                    .name = QStringLiteral("Müşteri %1").arg(serial_),
                    .risk_limit = dec("0"),
                    .default_currency = QStringLiteral("TRY") })
                .id;
        });
    }

    // The currency must match the job's for a cash collection to be accepted, so tests ask for USD
    // to provoke the mismatch.
    static QUuid new_box(const char* currency = "TRY", bool active = true)
    {
        return fixture_->database->run([&](Session& session) {
            infrastructure::repositories::SqlCashRepository repository(session);
            application::cash::CashService service(repository, fixture_->company, user_);
            const QUuid id = service
                                 .create_account({ .code = QStringLiteral("K%1").arg(++serial_),
                                     .name = QStringLiteral("Kasa %1").arg(serial_),
                                     .currency = QString::fromLatin1(currency),
                                     .opening_balance = dec("0") })
                                 .id;
            // The create command here carries no active flag, so a passive box is first created
            // and then switched off in the same unit of work.
            if (!active) {
                service.set_active(id, false);
            }
            return id;
        });
    }

    // The bank counterpart of new_box, with the same two switches for a foreign currency and a
    // passive account.
    static QUuid new_bank(const char* currency = "TRY", bool active = true)
    {
        return fixture_->database->run([&](Session& session) {
            infrastructure::repositories::SqlBankRepository repository(session);
            application::bank::BankService service(repository, fixture_->company, user_);
            // Adding the counter to a large base keeps the number of digits constant and changes
            // only the tail: with serial_ at 7 the IBAN ends in 8. The base needs LL because it
            // does not fit a 32-bit int.
            const QUuid id
                = service
                      .create_account({ .bank_name = QStringLiteral("Banka"),
                          .iban = QStringLiteral("TR%1").arg(100000000000000000LL + ++serial_),
                          .currency = QString::fromLatin1(currency),
                          .opening_balance = dec("0") })
                      .id;
            if (!active) {
                service.set_active(id, false);
            }
            return id;
        });
    }

    // Inserted through the model, so no service rule runs on it. The fixed first and last name are
    // what a job shows as its responsible employee, Mehmet Demir.
    static QUuid new_employee()
    {
        return with_session([](Session& session) {
            return infrastructure::database::Base<
                infrastructure::database::models::EmployeeModel>::insert(session,
                { { "company_id", fixture_->company },
                    { "employee_no", QStringLiteral("P%1").arg(++serial_) },
                    { "first_name", "Mehmet" }, { "last_name", "Demir" },
                    { "hire_date", QDate(2025, 1, 1) } },
                user_);
        });
    }

    // Also a direct insert; code takes the shared counter, so repeated calls in one company do not
    // collide.
    static QUuid new_service_item()
    {
        return with_session([](Session& session) {
            return infrastructure::database::Base<
                infrastructure::database::models::ServiceCatalogItemModel>::insert(session,
                { { "company_id", fixture_->company },
                    { "code", QStringLiteral("H%1").arg(++serial_) }, { "category", "Tasarım" },
                    { "name", "Logo" } },
                user_);
        });
    }

    // A valid new job of the customer; `job_no` empty takes the next number of 2026.
    static jobs::CreateJobCommand job_command(const QUuid& party, const char* sale = "1000",
        const char* status = "new_request", const QString& job_no = {})
    {
        // An empty job_no becomes T- and the counter, for example T-12, which lacks the IS-year
        // form that the numbering tests examine. A given job_no leaves serial_ untouched. The
        // defaults form a job that passes validation, so a test can spoil one field and know which
        // one caused the refusal.
        return jobs::CreateJobCommand {
            .party_id = party,
            .responsible_employee_id = {},
            .service_item_id = {},
            .job_no = job_no.isEmpty() ? QStringLiteral("T-%1").arg(++serial_) : job_no,
            .title = QStringLiteral("Afiş"),
            .service_name = QStringLiteral("Baskı"),
            .description = {},
            .priority = QStringLiteral("normal"),
            .status = QString::fromLatin1(status),
            .start_date = QDate(2026, 3, 2),
            .due_date = QDate(2026, 3, 20),
            .currency = QStringLiteral("TRY"),
            .sale_amount = dec(sale),
            .collected_amount = dec("0"),
            .expense_amount = dec("0"),
            .notes = {},
        };
    }

    // Each call makes its own customer. The command is built outside the lambda because new_party
    // opens a unit of work of its own, which would otherwise run nested inside act.
    static jobs::JobDetails new_job(const char* sale = "1000", const char* status = "new_request")
    {
        const jobs::CreateJobCommand command = job_command(new_party(), sale, status);
        return act([&](jobs::JobService& service) { return service.create_job(command); });
    }

    // Only the id is taken from job, so details loaded earlier serve as well as fresh ones. The
    // default barter channel needs no account.
    static jobs::RecordJobSettlementCommand settlement(const jobs::JobDetails& job,
        const char* amount, const char* channel = "barter",
        const std::optional<QUuid>& account = std::nullopt,
        const QDateTime& when = noon(2026, 3, 5))
    {
        jobs::RecordJobSettlementCommand command { .job_id = job.job.id,
            .settlement_date = when,
            .amount = dec(amount),
            .channel = QString::fromLatin1(channel) };
        // The comparison is exact: a channel such as " CASH " matches neither branch and leaves
        // both account fields empty, so the caller has to set them.
        if (QLatin1String(channel) == QLatin1String("cash")) {
            command.cash_account_id = account;
        } else if (QLatin1String(channel) == QLatin1String("bank")) {
            command.bank_account_id = account;
        }
        return command;
    }

    // Returns the details as they stand after the collection, which lets calls be chained; the job
    // passed in is not changed.
    static jobs::JobDetails settle(const jobs::JobDetails& job, const char* amount,
        const char* channel = "barter", const std::optional<QUuid>& account = std::nullopt,
        const QDateTime& when = noon(2026, 3, 5))
    {
        const jobs::RecordJobSettlementCommand command
            = settlement(job, amount, channel, account, when);
        return act([&](jobs::JobService& service) { return service.record_settlement(command); });
    }

    // Deleted jobs are included by default so that tests can look at a job after removing it; pass
    // false to see the refusal a normal read gives.
    static jobs::JobDetails details(const QUuid& job, bool include_deleted = true)
    {
        return act(
            [&](jobs::JobService& service) { return service.get_job(job, include_deleted); });
    }

    // Every row of `sql` (bound to `id`), deleted ones included, as the query orders them.
    static std::vector<SqlRow> rows(const char* sql, const QUuid& id)
    {
        // The rows are copied into a vector so that callers can inspect them after the session's
        // unit of work has ended.
        return with_session([&](Session& session) {
            std::vector<SqlRow> found;
            for (const SqlRow& row : session.exec(sql, { id })) {
                found.push_back(row);
            }
            return found;
        });
    }

    // The job's party-ledger rows, oldest first.
    static std::vector<SqlRow> party_rows(const QUuid& job)
    {
        // document_type settles the order of rows that share the same created_at, which keeps
        // indexed checks stable.
        return rows("SELECT * FROM party_transactions WHERE document_id = $1"
                    " ORDER BY created_at, document_type",
            job);
    }

    // Leaves out rows flagged as deleted, so an empty result means the job no longer weighs on the
    // customer's account.
    static std::vector<SqlRow> live_party_rows(const QUuid& job)
    {
        return rows("SELECT * FROM party_transactions WHERE document_id = $1"
                    " AND is_deleted = false ORDER BY document_type",
            job);
    }

    // One counter for the whole test program, and nothing here resets it, so codes stay distinct
    // across tests that share a company. It is a plain int without a lock: code running on several
    // threads must not call helpers that raise it.
    static inline int serial_ = 0;
};

} // namespace erp::testing
