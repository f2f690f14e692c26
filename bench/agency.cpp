/*
 * Brings a benchmark database to a known state, then picks out the records the benchmarks open.
 * prepare applies the migrations, leaves at once when parties already exist, and otherwise seeds
 * through the application's services before the generator script runs in one transaction.
 * find_agency only reads, so it has to come after prepare has succeeded. An unreadable file, a
 * missing variable or an unknown size ends the process with exit code 2, while database errors
 * leave as exceptions.
 */
#include "agency.h"

#include "application/backoffice/backoffice_service.h"
#include "application/income_expense/income_expense_service.h"
#include "core/security.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/migration_runner.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/income_expense_repository.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>

namespace bench {

namespace db = erp::infrastructure::database;
namespace repo = erp::infrastructure::repositories;
namespace app = erp::application;
using db::Session;

namespace {

std::string read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll().toStdString();
}

} // namespace

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        std::fprintf(stderr, "%s is not set\n", name);
        std::exit(2);
    }
    return value;
}

QString password()
{
    // Read anew on each call, so a missing variable is noticed only when the seeding or a sign-in
    // needs it.
    return QString::fromStdString(environment("ERP_BENCH_ADMIN_PASSWORD"));
}

int scale_of(const std::string& size)
{
    if (size == "small")
        return 1;
    if (size == "medium")
        return 10;
    if (size == "large")
        return 100;
    std::fprintf(stderr, "unknown size '%s' (small, medium or large)\n", size.c_str());
    std::exit(2);
}

// The schema, the program's own seeding (company, first user, roles, income-expense
// categories) and, once, the generated data.
void prepare(db::Database& database, const std::string& url, int scale)
{
    // Runs on every start, ahead of the check below, which needs the parties table to exist.
    db::MigrationRunner runner(
        QStringLiteral(ERP_SOURCE_DIR "/migrations.ini"), QString::fromStdString(url));
    for (const QString& name : runner.upgrade_to_head())
        std::printf("migrated %s\n", qPrintable(name));

    pqxx::connection connection(url);
    {
        // A pqxx connection holds one transaction object at a time; the block ends this one before
        // work opens on the same connection.
        pqxx::nontransaction check(connection);
        if (check.exec1("SELECT count(*) FROM parties")[0].as<long long>() > 0)
            return;
    }
    // Committed when run returns, so the generator, on another connection, can see these rows. The
    // admin id can be read only after ensure_first_user, and both services need it.
    database.run([&](Session& session) {
        const QUuid company = erp::infrastructure::bootstrap::ensure_default_company(session);
        const erp::core::BcryptPasswordHasher hasher;
        erp::infrastructure::bootstrap::ensure_first_user(session, hasher, password());
        const QUuid admin
            = session.exec_scalar<QUuid>("SELECT id FROM users WHERE username = 'admin'");
        repo::SqlBackofficeRepository backoffice(session);
        app::backoffice::BackofficeService(backoffice, company, admin).initialize_admin();
        repo::SqlIncomeExpenseRepository entries(session);
        repo::SqlCashRepository cash(session);
        app::income_expense::IncomeExpenseService(entries, cash, company, admin)
            .ensure_default_categories();
    });
    const auto started = std::chrono::steady_clock::now();
    std::printf("generating the data (scale %d) ...\n", scale);
    std::fflush(stdout);
    pqxx::work work(connection);
    // The last argument, true, keeps the setting to this transaction, so the script has to run in
    // the same one. If it fails, the rollback leaves parties empty and the next start generates
    // again.
    work.exec_params("SELECT set_config('bench.scale', $1, true)", std::to_string(scale));
    work.exec(read_file(QStringLiteral(ERP_SOURCE_DIR "/bench/agency_data.sql")));
    work.commit();
    // As autovacuum leaves a table that has settled: statistics and the visibility map, which
    // lets a covering index answer alone.
    pqxx::nontransaction analyze(connection);
    // VACUUM cannot run inside a transaction block, hence the nontransaction, opened once commit
    // has freed the connection.
    analyze.exec("VACUUM ANALYZE");
    std::printf("generated in %.0f s\n",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

Agency find_agency(const std::string& url)
{
    pqxx::connection connection(url);
    pqxx::nontransaction q(connection);
    // exec1 throws unless the query gives exactly one row, so a record the data lacks stops the
    // program here instead of reaching a benchmark as a null id.
    const auto uuid = [&](const std::string& sql) {
        return QUuid::fromString(QString::fromStdString(q.exec1(sql)[0].as<std::string>()));
    };
    Agency agency;
    agency.company = uuid("SELECT id FROM companies WHERE code = 'VELKORDIN' AND NOT is_deleted");
    agency.user = uuid("SELECT id FROM users WHERE username = 'admin'");
    agency.party = uuid("SELECT id FROM parties WHERE code = 'C000011'");
    agency.busy_party = uuid("SELECT id FROM parties WHERE code = 'C000001'");
    agency.main_box = uuid("SELECT id FROM cash_accounts WHERE code = 'KASA-TL'");
    // Sorting before LIMIT 1 makes the pick repeatable from run to run, as long as the sort keys
    // differ.
    agency.main_bank = uuid("SELECT id FROM bank_accounts ORDER BY iban LIMIT 1");
    agency.card = uuid("SELECT id FROM credit_cards ORDER BY last_four LIMIT 1");
    agency.job = uuid("SELECT job_id FROM job_settlements ORDER BY job_id LIMIT 1");
    agency.quote = uuid("SELECT id FROM sales_quotes ORDER BY document_no LIMIT 1");
    agency.product = uuid("SELECT id FROM products WHERE code = 'URN000011'");
    agency.busy_product = uuid("SELECT id FROM products WHERE code = 'URN000001'");
    agency.busy_store = uuid("SELECT id FROM warehouses WHERE code = 'DEPO2'");
    agency.invoice = uuid("SELECT id FROM invoices ORDER BY document_no LIMIT 1");
    agency.order = uuid("SELECT id FROM orders ORDER BY document_no LIMIT 1");
    agency.offer
        = uuid("SELECT id FROM offers WHERE status = 'draft' ORDER BY document_no LIMIT 1");
    agency.employee = uuid("SELECT id FROM employees ORDER BY employee_no LIMIT 1");
    agency.instrument = uuid("SELECT id FROM negotiable_instruments ORDER BY serial_no LIMIT 1");
    // entry_edit rewrites this entry's cash movement, so the entry has to be one paid into the
    // main box.
    agency.box_entry = uuid("SELECT id FROM income_expense_entries WHERE cash_account_id = (SELECT "
                            "id FROM cash_accounts WHERE code = 'KASA-TL') AND entry_type = "
                            "'income' ORDER BY document_no LIMIT 1");
    return agency;
}

} // namespace bench
