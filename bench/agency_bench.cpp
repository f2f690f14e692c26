// What a user waits for on opening each screen, on one agency's data in three sizes, measured
// through the services exactly as a screen's call runs them (one unit of work each), against
// the server's own time for the statements that call sent.
//
//   agency_bench --size=small|medium|large [--generate-only] [benchmark flags]
//
// ERP_BENCH_DATABASE_URL names a database (the size's own); ERP_BENCH_ADMIN_PASSWORD is the
// password the first user gets when the data is generated and signs in with afterwards. The
// server needs pg_stat_statements (shared_preload_libraries) with track_planning on; the
// benchmark user may read and reset its statistics. scripts/bench sets all of that up.

#include "application/backoffice/backoffice_service.h"
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/credit_cards/credit_card_service.h"
#include "application/identity/authentication_service.h"
#include "application/identity/login_unit_of_work.h"
#include "application/income_expense/income_expense_service.h"
#include "application/instruments/instrument_service.h"
#include "application/inventory/inventory_service.h"
#include "application/invoices/invoice_service.h"
#include "application/jobs/job_service.h"
#include "application/parties/party_service.h"
#include "core/config.h"
#include "core/decimal.h"
#include "core/security.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/database.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "infrastructure/repositories/income_expense_repository.h"
#include "infrastructure/repositories/instrument_repository.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/invoice_repository.h"
#include "infrastructure/repositories/job_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "infrastructure/repositories/user_repository.h"

#include "agency.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace {

namespace db = erp::infrastructure::database;
namespace repo = erp::infrastructure::repositories;
namespace app = erp::application;
using db::Session;
using erp::core::Decimal;
using bench::Agency;
using bench::password;

// Rows written by the write benchmarks carry this document number and are removed afterwards,
// so that every run measures the same data.
constexpr const char* kBenchDocument = "OLCUM";

// The server's own time: planning and execution of every statement of the database since the
// last reset, its own statistics queries left out.
class ServerClock {
public:
    // Opens a connection apart from the database object the measured calls use, so nothing sent
    // from here adds to its statement_count.
    explicit ServerClock(const std::string& url)
        : connection_(url)
    {
    }
    void reset()
    {
        // Without arguments the reset clears the statistics of the whole server, not just of this
        // database, so two benchmark runs on one server at the same time would spoil each other's
        // figures.
        pqxx::nontransaction q(connection_);
        q.exec("SELECT pg_stat_statements_reset()");
    }
    double milliseconds()
    {
        // Gives a running total since the last reset, not a time per call: callers divide it by
        // the iterations or subtract two readings. COALESCE turns the null sum of an empty result
        // into 0, which as<double> could not convert.
        pqxx::nontransaction q(connection_);
        return q
            .exec1("SELECT COALESCE(sum(total_plan_time + total_exec_time), 0) FROM "
                   "pg_stat_statements WHERE dbid = (SELECT oid FROM pg_database WHERE datname "
                   "= current_database()) AND query NOT LIKE '%pg_stat_statements%'")[0]
            .as<double>();
    }
    void exec(const std::string& sql)
    {
        // Takes several statements in one string, separated by semicolons; the server then runs
        // them as one implicit transaction, so a failing one undoes those before it. Their time
        // does enter the server's statistics, which is why the measure with an undo subtracts it.
        pqxx::nontransaction q(connection_);
        q.exec(sql);
    }

private:
    // One session for the object's whole life: a temporary table made by one exec is still there
    // for a later one, as entry_edit needs.
    pqxx::connection connection_;
};

// What every benchmark function needs besides its state. The pointers do not own: both objects are
// locals of main and outlive the run.
struct Bench {
    db::Database* database;
    ServerClock* server;
    Agency agency;
};
// Assigned once in main, before the benchmarks are registered, and only read after that.
Bench g;

bool starts_with_word(const std::string& sql, std::string_view word)
{
    // Finds the first character that is not white space. For "\n  select 1" and the word SELECT,
    // start is 3 and 8 characters remain, enough for the 6 to compare. The test for npos has to
    // come first, since the subtraction means nothing without a start.
    const std::size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || sql.size() - start < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Only the SQL side is turned to capitals, so word must be given in capitals. The cast is
        // needed because toupper is undefined for a negative char, which a byte of non-ASCII text
        // can be.
        if (std::toupper(static_cast<unsigned char>(sql[start + i])) != word[i])
            return false;
    }
    return true;
}

// The engine's own time for what one call sends: planning and execution as EXPLAIN (ANALYZE)
// reports them, leaving out turning the rows into text and sending them. The call runs once
// with its statements seen, then each is explained with its parameters in one unit of work
// (a statement that changes a setting is run as it is). Reads only: -1 for a call that writes.
double engine_milliseconds(const std::function<void()>& call)
{
    // Text and parameters are copied, since the observer gets references that need not outlive its
    // own call.
    std::vector<std::pair<std::string, db::SqlParams>> sent;
    g.database->set_statement_observer(
        [&sent](const std::string& sql, const db::SqlParams& params) {
            sent.emplace_back(sql, params);
        });
    // This is one more full run of the call, after the measured ones. A call that writes therefore
    // leaves one more row behind, even though the result is then -1.
    call();
    // The observer comes off before anything is explained: it would otherwise add the EXPLAIN
    // statements to the very vector the loop below walks through.
    g.database->set_statement_observer({});
    // Settings come in two forms, a plain SET, which EXPLAIN does not accept, and set_config
    // inside a SELECT, which would pass for an ordinary read if it were not looked for by name.
    const auto is_setting = [](const std::string& sql) {
        return starts_with_word(sql, "SET") || sql.find("set_config(") != std::string::npos;
    };
    // All statements are checked before the first is explained, because EXPLAIN ANALYZE really
    // executes its statement and would repeat a write. What begins with neither SELECT nor a
    // setting, a WITH query for one, also makes the whole call -1, and so does a locking read.
    for (const auto& [sql, _] : sent) {
        const bool read = starts_with_word(sql, "SELECT") || is_setting(sql);
        if (!read || sql.find("FOR UPDATE") != std::string::npos)
            return -1;
    }
    double total = 0;
    // The single unit of work matters for the settings: those bound to a transaction still hold
    // for the statements explained after them, in the order the call sent them.
    g.database->run([&](Session& s) {
        for (const auto& [sql, params] : sent) {
            if (is_setting(sql)) {
                s.exec(sql, params);
                continue;
            }
            // TIMING OFF drops the clock readings at each plan node, which would slow the
            // statement, while the total execution time is still reported. The JSON plan comes as
            // one row.
            const QString plan
                = s.exec_one("EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) " + sql, params)
                      .get<QString>("QUERY PLAN");
            // The plan is an array of one object with both times in milliseconds at its top level:
            // a planning time of 0.2 and an execution time of 1.3 add 1.5 to the total.
            const QJsonObject top = QJsonDocument::fromJson(plan.toUtf8()).array().at(0).toObject();
            total += top.value(QStringLiteral("Planning Time")).toDouble()
                + top.value(QStringLiteral("Execution Time")).toDouble();
        }
    });
    return total;
}

// One call: `call` runs what the screen runs; the loop measures it, the counters carry the
// statements it sent, the server's time for them and the engine's own time, per call.
void measure(benchmark::State& state, const std::function<void()>& call)
{
    call(); // warm: the pool's connection and the server's caches
    // Both starting points are taken after the warm-up, so that first call counts neither in the
    // server's time nor in the statements.
    g.server->reset();
    const long long statements_before = g.database->statement_count();
    for (auto _ : state)
        call();
    // The divisor for every counter: 1200 statements over 400 iterations give 3.0 per call.
    const double calls = double(state.iterations());
    state.counters["statements"]
        = double(g.database->statement_count() - statements_before) / calls;
    state.counters["server_ms"] = g.server->milliseconds() / calls;
    // Has to come last, for it runs the call again and sends EXPLAIN statements, which would raise
    // the statement count and the server's time if those were read afterwards.
    state.counters["engine_ms"] = engine_milliseconds(call);
}

// A write that cannot be taken back by rows of its own: `undo` puts the data back after every
// call, outside the measured time, and the server's time for it is taken off.
void measure(
    benchmark::State& state, const std::function<void()>& call, const std::function<void()>& undo)
{
    // The warm-up is undone as well, so the first measured call finds the data as every later one
    // does.
    call();
    undo();
    g.server->reset();
    const long long statements_before = g.database->statement_count();
    double undo_ms = 0;
    for (auto _ : state) {
        call();
        state.PauseTiming();
        // Two readings around the undo give its share of the server's time: 12.0 before and 14.5
        // after add 2.5 to undo_ms. Both readings and the undo itself fall between PauseTiming and
        // ResumeTiming, so the measured time holds the call alone.
        const double before = g.server->milliseconds();
        undo();
        undo_ms += g.server->milliseconds() - before;
        state.ResumeTiming();
    }
    const double calls = double(state.iterations());
    // The undo is expected to go through g.server. Statements it sent through the database object
    // would be counted here as the call's own.
    state.counters["statements"]
        = double(g.database->statement_count() - statements_before) / calls;
    state.counters["server_ms"] = (g.server->milliseconds() - undo_ms) / calls;
    // Set directly, since engine_milliseconds would run the call once more with no undo after it.
    // The table prints a dash for a negative value.
    state.counters["engine_ms"] = -1;
}

template <typename Result> void keep(Result&& result)
{
    // Marks the result as used, so the compiler cannot drop the work that produced it. The
    // forwarding reference takes temporaries and named values alike.
    benchmark::DoNotOptimize(result);
}

QDateTime now()
{
    return QDateTime::currentDateTimeUtc();
}

// An id as an SQL literal, for the statements that put the data back.
std::string literal(const QUuid& id)
{
    // QUuid writes braces around an id by default, so they are left out here. What remains is
    // hexadecimal digits and dashes, which need no escaping between the quotes.
    return "'" + id.toString(QUuid::WithoutBraces).toStdString() + "'";
}

// Screens

// The floor under every call: a unit of work of one trivial statement (BEGIN, the statement,
// COMMIT).
void floor_call(benchmark::State& state)
{
    measure(state, [] { g.database->run([](Session& s) { keep(s.exec("SELECT 1")); }); });
}

void party_list(benchmark::State& state)
{
    // The pattern of most screens below: repository and service are built on the session inside
    // the unit of work, so building them is measured too, and the result leaves run as a value, so
    // it is still there for keep after the commit.
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlPartyRepository r(s);
            return app::parties::PartyService(r, g.agency.company, g.agency.user).list_parties();
        }));
    });
}

void party_statement(benchmark::State& state, QUuid party)
{
    // Serves two rows of the table. The typical party has about the same number of rows at every
    // size, so a time that climbs with the size there points to a read that goes beyond the
    // party's own rows, while the largest party's ledger grows with the data.
    measure(state, [party] {
        keep(g.database->run([&](Session& s) {
            repo::SqlPartyRepository r(s);
            return app::parties::PartyService(r, g.agency.company, g.agency.user)
                .get_party_details(party);
        }));
    });
}

void cash_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCashRepository r(s);
            return app::cash::CashService(r, g.agency.company, g.agency.user).list_accounts();
        }));
    });
}

void cash_statement(benchmark::State& state)
{
    // The main box holds a fixed share of all cash rows, so its statement gets longer with each
    // size; compare the list above, which covers the boxes rather than one box's movements.
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCashRepository r(s);
            return app::cash::CashService(r, g.agency.company, g.agency.user)
                .get_details(g.agency.main_box);
        }));
    });
}

void bank_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlBankRepository r(s);
            return app::bank::BankService(r, g.agency.company, g.agency.user).list_accounts();
        }));
    });
}

void bank_statement(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlBankRepository r(s);
            return app::bank::BankService(r, g.agency.company, g.agency.user)
                .get_details(g.agency.main_bank);
        }));
    });
}

void card_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCreditCardRepository r(s);
            return app::credit_cards::CreditCardService(r, g.agency.company, g.agency.user)
                .list_cards();
        }));
    });
}

// One unit of work of the income and expense service, over the boxes, accounts and cards it
// posts to.
template <typename Call> auto with_entries(Call call)
{
    // The repositories and the service are locals of this unit of work and are gone when it ends.
    // call must therefore return a value of its own, not a pointer or view into the service.
    return g.database->run([&](Session& s) {
        repo::SqlIncomeExpenseRepository r(s);
        repo::SqlCashRepository cash(s);
        repo::SqlBankRepository bank(s);
        repo::SqlCreditCardRepository cards(s);
        // Bank and cards go in as optional pointers; prepare leaves them out when it only creates
        // the default categories.
        app::income_expense::IncomeExpenseService service(
            r, cash, g.agency.company, g.agency.user, &bank, &cards);
        return call(service);
    });
}

void income_expense_overview(benchmark::State& state)
{
    measure(state, [] {
        keep(with_entries(
            [](app::income_expense::IncomeExpenseService& service) { return service.overview(); }));
    });
}

void personal_payables(benchmark::State& state)
{
    measure(state, [] {
        keep(with_entries([](app::income_expense::IncomeExpenseService& service) {
            return service.personal_payables();
        }));
    });
}

void employee_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlBackofficeRepository r(s);
            return app::backoffice::BackofficeService(r, g.agency.company, g.agency.user)
                .list_employees();
        }));
    });
}

void job_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlJobRepository r(s);
            // The job page lists removed jobs too, marked as such.
            return app::jobs::JobService(r, g.agency.company, g.agency.user).list_jobs(true);
        }));
    });
}

void party_jobs(benchmark::State& state, QUuid party)
{
    // As with the statements, one function serves the typical and the largest party, and the id is
    // captured by copy so that the inner lambda has it on every iteration.
    measure(state, [party] {
        keep(g.database->run([&](Session& s) {
            repo::SqlJobRepository r(s);
            return app::jobs::JobService(r, g.agency.company, g.agency.user)
                .list_party_jobs(party);
        }));
    });
}

void job_overview(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlJobRepository r(s);
            return app::jobs::JobService(r, g.agency.company, g.agency.user).overview();
        }));
    });
}

void one_job(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlJobRepository r(s);
            return app::jobs::JobService(r, g.agency.company, g.agency.user).get_job(g.agency.job);
        }));
    });
}

void catalogue_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCatalogQuoteRepository r(s);
            return app::catalog_quotes::CatalogQuoteService(r, g.agency.company, g.agency.user)
                .list_catalog_items();
        }));
    });
}

void quote_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCatalogQuoteRepository r(s);
            return app::catalog_quotes::CatalogQuoteService(r, g.agency.company, g.agency.user)
                .list_quotes();
        }));
    });
}

void one_quote(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCatalogQuoteRepository r(s);
            return app::catalog_quotes::CatalogQuoteService(r, g.agency.company, g.agency.user)
                .get_quote(g.agency.quote);
        }));
    });
}

void stock_overview(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlInventoryRepository r(s);
            return app::inventory::InventoryService(r, g.agency.company, g.agency.user).overview();
        }));
    });
}

// The stock page's second read in local mode: every product's level in every warehouse.
void stock_levels(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlInventoryRepository r(s);
            return app::inventory::InventoryService(r, g.agency.company, g.agency.user)
                .stock_levels();
        }));
    });
}

void product_card(benchmark::State& state, QUuid product)
{
    // Run for a product with a steady number of movements and for the one with a quarter of them.
    // The first shows whether the cost follows the whole table, the second how it follows the
    // product's own history.
    measure(state, [product] {
        keep(g.database->run([&](Session& s) {
            repo::SqlInventoryRepository r(s);
            return app::inventory::InventoryService(r, g.agency.company, g.agency.user)
                .get_product_details(product);
        }));
    });
}

void invoice_overview(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlInvoiceRepository r(s);
            return app::invoices::InvoiceService(r, g.agency.company, g.agency.user).overview();
        }));
    });
}

void one_invoice(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlInvoiceRepository r(s);
            return app::invoices::InvoiceService(r, g.agency.company, g.agency.user)
                .get_details(g.agency.invoice);
        }));
    });
}

void instrument_list(benchmark::State& state)
{
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlInstrumentRepository r(s);
            return app::instruments::InstrumentService(r, g.agency.company, g.agency.user)
                .list_instruments();
        }));
    });
}

// The back office's screens: one service over one repository.
template <typename Call> void backoffice(benchmark::State& state, Call call)
{
    // call can be captured by reference because measure has finished with the lambda before this
    // function returns. The callers in main take the service as auto&, so they need not name its
    // type.
    measure(state, [&call] {
        keep(g.database->run([&](Session& s) {
            repo::SqlBackofficeRepository r(s);
            app::backoffice::BackofficeService service(r, g.agency.company, g.agency.user);
            return call(service);
        }));
    });
}

// The only call over one offer: its conversion to an order, taken back after every call.
void offer_to_order(benchmark::State& state)
{
    // The document number between quotes, ready to be joined into the SQL below; it is a constant
    // of this file. The undo holds it by reference and runs only while this function is active.
    const std::string document = std::string("'") + kBenchDocument + "'";
    // The undo has to follow every call, for each iteration converts the same offer and
    // find_agency chose it as a draft.
    measure(
        state,
        [] {
            keep(g.database->run([](Session& s) {
                repo::SqlBackofficeRepository r(s);
                return app::backoffice::BackofficeService(r, g.agency.company, g.agency.user)
                    .convert_offer_to_order(g.agency.offer, QString::fromLatin1(kBenchDocument));
            }));
        },
        [&document] {
            // The lines go first, as they are found through their orders; with the orders gone the
            // subquery would match nothing. The status is put back in the same string, so the
            // server does all three steps or none.
            g.server->exec("DELETE FROM order_lines WHERE order_id IN (SELECT id FROM orders "
                           "WHERE document_no = "
                + document + "); DELETE FROM orders WHERE document_no = " + document
                + "; UPDATE offers SET status = 'draft' WHERE id = " + literal(g.agency.offer));
        });
}

// Writes: one posting on a box, account, card, party or product holding many rows.

void cash_posting(benchmark::State& state)
{
    // The rows pile up while the benchmark runs: the warm-up, each iteration and the extra run in
    // engine_milliseconds add one each, so 200 iterations leave 202 rows to delete. The box
    // already holds many rows, so these few hardly change what a call costs.
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlCashRepository r(s);
            return app::cash::CashService(r, g.agency.company, g.agency.user)
                .add_transaction({ .cash_account_id = g.agency.main_box,
                    .transaction_type = QStringLiteral("inflow"),
                    .transaction_date = now(),
                    .amount = Decimal::parse("10.00"),
                    .document_no = QString::fromLatin1(kBenchDocument) });
        }));
    });
    // Runs after the timed loop has ended and the counters are set, so none of the figures
    // includes it. The library calls the function again for every repetition, and each starts from
    // cleaned data.
    g.server->exec(
        std::string("DELETE FROM cash_transactions WHERE document_no = '") + kBenchDocument + "'");
}

void bank_posting(benchmark::State& state)
{
    // The bank's row carries the marker in reference_no, not in document_no, and the cleanup below
    // has to look for it there.
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlBankRepository r(s);
            return app::bank::BankService(r, g.agency.company, g.agency.user)
                .add_transaction({ .bank_account_id = g.agency.main_bank,
                    .transaction_type = QStringLiteral("inflow"),
                    .transaction_date = now(),
                    .amount = Decimal::parse("10.00"),
                    .fee_amount = Decimal::parse("0.00"),
                    .reference_no = QString::fromLatin1(kBenchDocument) });
        }));
    });
    g.server->exec(
        std::string("DELETE FROM bank_transactions WHERE reference_no = '") + kBenchDocument + "'");
}

void card_posting(benchmark::State& state)
{
    bool charge = true; // a charge, then its payment: the debt stays where it was
    // charge is captured by reference so that it keeps turning across warm-up, loop and the last
    // extra run. With 201 iterations there are 203 calls, 102 charges and 101 payments; the charge
    // left over goes with the delete below. Starting with the charge means each payment follows a
    // charge of the same amount.
    measure(state, [&charge] {
        keep(g.database->run([&](Session& s) {
            repo::SqlCreditCardRepository r(s);
            return app::credit_cards::CreditCardService(r, g.agency.company, g.agency.user)
                .add_transaction({ .credit_card_id = g.agency.card,
                    .transaction_type = QString::fromLatin1(charge ? "charge" : "payment"),
                    .transaction_date = now(),
                    .amount = Decimal::parse("1.00"),
                    .document_no = QString::fromLatin1(kBenchDocument) });
        }));
        charge = !charge;
    });
    g.server->exec(std::string("DELETE FROM credit_card_transactions WHERE document_no = '")
        + kBenchDocument + "'");
}

void party_posting(benchmark::State& state)
{
    // Posts to the largest party on purpose: a posting that read or summed the whole ledger would
    // show it here by a time that rises with the size.
    measure(state, [] {
        keep(g.database->run([](Session& s) {
            repo::SqlPartyRepository r(s);
            return app::parties::PartyService(r, g.agency.company, g.agency.user)
                .add_party_transaction({ .party_id = g.agency.busy_party,
                    .transaction_type = QStringLiteral("debit"),
                    .transaction_date = now(),
                    .amount = Decimal::parse("10.00"),
                    .document_no = QString::fromLatin1(kBenchDocument),
                    .currency = QStringLiteral("TRY") });
        }));
    });
    g.server->exec(
        std::string("DELETE FROM party_transactions WHERE document_no = '") + kBenchDocument + "'");
}

void stock_posting(benchmark::State& state)
{
    bool entry = true; // an entry, then an exit of as much: the level stays where it was
    // The entry comes first, so each exit takes out only what the call before it brought in.
    // Product and warehouse belong together: all movements of this product lie in this warehouse,
    // so the posting meets its full history.
    measure(state, [&entry] {
        keep(g.database->run([&](Session& s) {
            repo::SqlInventoryRepository r(s);
            return app::inventory::InventoryService(r, g.agency.company, g.agency.user)
                .add_movement({ .product_id = g.agency.busy_product,
                    .warehouse_id = g.agency.busy_store,
                    .movement_type = QString::fromLatin1(entry ? "inflow" : "outflow"),
                    .movement_date = now(),
                    .quantity = Decimal::parse("1"),
                    .unit_cost = Decimal::parse("10.00"),
                    .document_no = QString::fromLatin1(kBenchDocument) });
        }));
        // Turned only after the unit of work has returned, so a call that throws does not change
        // whose turn it is.
        entry = !entry;
    });
    g.server->exec(
        std::string("DELETE FROM stock_movements WHERE document_no = '") + kBenchDocument + "'");
}

// An entry paid into the main box, its amount one lira up and then back: each edit finds the
// entry's cash movement by its owner and rewrites it.
void entry_edit(benchmark::State& state)
{
    // The entry as it stands before the first edit, copied out of its unit of work. Every edit is
    // filled from this copy, so only the amount differs and the original amount is at hand for the
    // end.
    const app::income_expense::IncomeExpenseEntrySummary entry = g.database->run([](Session& s) {
        repo::SqlIncomeExpenseRepository r(s);
        return r.get_entry(g.agency.company, g.agency.box_entry).value();
    });
    // Writes the entry whole: a field left out of the braces would take its default value instead
    // of keeping what is stored, so a new field of the entry has to be added here too.
    const auto edit = [&entry](const Decimal& amount) {
        keep(with_entries([&](app::income_expense::IncomeExpenseService& service) {
            return service.update_entry({ .entry_id = entry.id,
                .entry_type = entry.entry_type,
                .category_id = entry.category_id,
                .cash_account_id = entry.cash_account_id,
                .entry_date = entry.entry_date,
                .amount = amount,
                .document_no = entry.document_no,
                .description = entry.description,
                .payment_channel = entry.payment_channel,
                .currency = entry.currency,
                .paid_by_name = entry.paid_by_name });
        }));
    };
    // The edit writes the entry's number and text over the movement's: a copy puts them back.
    const std::string movement
        = "cash_transactions WHERE source_id = " + literal(entry.id) + " AND NOT is_deleted";
    // Taken before the first edit, while the movement still has its own values, and limited to the
    // live row. The table belongs to the session of g.server, so the restore has to go through the
    // same object. The leading DROP clears a copy left by a pass that did not reach its end.
    g.server->exec("DROP TABLE IF EXISTS bench_movement; CREATE TEMP TABLE bench_movement AS "
                   "SELECT * FROM "
        + movement);
    // An entry of 250.00 switches between 251.00 and 250.00, so each call has a real change of
    // amount to write.
    const Decimal raised = entry.amount + Decimal::parse("1.00");
    bool up = true;
    measure(state, [&] {
        edit(up ? raised : entry.amount);
        up = !up;
    });
    // After an odd number of calls the raised amount is the one stored, and up is false. With 101
    // iterations there are 103 calls, so one more edit is due; with 100 there are 102 and the
    // amount is already back.
    if (!up) {
        edit(entry.amount);
    }
    // Must follow the last edit, which would write over these columns again. The amount is not in
    // the list because the edits themselves have put it back. Joining on the id returns each value
    // to its own row.
    g.server->exec("UPDATE cash_transactions t SET transaction_date = b.transaction_date,"
                   " document_no = b.document_no, description = b.description"
                   " FROM bench_movement b WHERE t.id = b.id; DROP TABLE bench_movement");
}

// The largest party's card saved as it is, as its dialog saves it.
void party_edit(benchmark::State& state)
{
    // Read once, outside the measured loop, since opening the card is measured by the statement
    // benchmark.
    const app::parties::PartyDetails card = g.database->run([](Session& s) {
        repo::SqlPartyRepository r(s);
        return app::parties::PartyService(r, g.agency.company, g.agency.user)
            .get_party_details(g.agency.busy_party);
    });
    // Each pass saves the values just read, so the card's fields end as they began and no undo or
    // delete follows. As in entry_edit, a field missing from the braces would be saved with its
    // default.
    measure(state, [&card] {
        keep(g.database->run([&](Session& s) {
            repo::SqlPartyRepository r(s);
            return app::parties::PartyService(r, g.agency.company, g.agency.user)
                .update_party({ .party_id = card.id,
                    .code = card.code,
                    .party_type = card.party_type,
                    .name = card.name,
                    .legal_name = card.legal_name,
                    .authorized_person = card.authorized_person,
                    .phone = card.phone,
                    .email = card.email,
                    .tax_office = card.tax_office,
                    .tax_number = card.tax_number,
                    .national_id = card.national_id,
                    .iban = card.iban,
                    .address = card.address,
                    .notes = card.notes,
                    .risk_limit = card.risk_limit,
                    .default_currency = card.default_currency,
                    .is_active = card.is_active });
        }));
    });
}

// The login to the main window: the password check with the company, then the start of the
// main window (roles, role codes, the company's settings), as the application runs them.

app::identity::AuthenticatedUser sign_in()
{
    // The first function supplies the unit of work, the second is the work done in it; the
    // signed-in user comes back as a value.
    return app::identity::run_login_committing_failure<Session>(
        [](auto&& body) { g.database->run(body); },
        [](Session& session) {
            repo::SqlUserRepository users(session);
            const erp::core::BcryptPasswordHasher hasher;
            app::identity::AuthenticationService service(users, hasher);
            // bcrypt is slow by design and runs in this process, not on the server, so its cost
            // shows in the measured time but not in server_ms. The password must be the one given
            // when the data was generated.
            auto user = service.login({ QStringLiteral("admin"), password() });
            erp::infrastructure::bootstrap::ensure_default_company(session);
            return user;
        });
}

void login_password_check(benchmark::State& state)
{
    measure(state, [] { keep(sign_in()); });
}

void login_main_window(benchmark::State& state)
{
    // Does not sign in: it takes the user's id from g.agency, so the whole way to the main window
    // is this row and the password check added together. Role codes and settings are each handed
    // to keep inside the unit of work, as nothing is returned from it.
    measure(state, [] {
        g.database->run([](Session& s) {
            repo::SqlBackofficeRepository r(s);
            app::backoffice::BackofficeService service(r, g.agency.company, g.agency.user);
            service.initialize_admin();
            repo::SqlUserRepository users(s);
            keep(users.list_role_codes(g.agency.user, g.agency.company));
            keep(service.get_company_settings());
        });
    });
}

// The table: one row per call, over the repetitions.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    explicit TableReporter(std::string size)
        : size_(std::move(size))
    {
    }
    // Returning true lets the benchmarks start. Nothing is printed, which keeps the library's
    // description of the machine out of the table.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median. They
            // are passed over because the table works out its own from the single repetitions. A
            // failed run goes to stderr and adds nothing to its row.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                if (run.error_occurred)
                    std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                        run.error_message.c_str());
                continue;
            }
            // function_name is the bare name given to add; the full benchmark name also carries
            // settings such as the repetitions. All repetitions of one benchmark thus meet in one
            // row.
            Row& row = rows_[run.run_name.function_name];
            // An order of 0 marks a row that operator[] has just created. Counting starts at 1, so
            // a numbered row is never taken for a new one.
            if (row.order == 0)
                row.order = ++seen_;
            // The time per iteration in the benchmark's own unit, which add sets to milliseconds.
            row.times.push_back(run.GetAdjustedRealTime());
            // at throws when a counter is missing, so each benchmark has to go through one of the
            // two measure functions, which set all three.
            row.statements.push_back(run.counters.at("statements"));
            row.server.push_back(run.counters.at("server_ms"));
            row.engine.push_back(run.counters.at("engine_ms"));
        }
    }
    void Finalize() override
    {
        // The map is sorted by name, so the rows are brought back into the order in which they
        // were first reported by sorting pairs led by that number.
        std::vector<std::pair<int, std::string>> order;
        for (const auto& [name, row] : rows_)
            order.emplace_back(row.order, name);
        std::sort(order.begin(), order.end());
        std::printf("\n| call (%s) | median ms | spread ms | statements | server ms | engine ms | "
                    "ratio | target |\n|---|---:|---:|---:|---:|---:|---:|---|\n",
            size_.c_str());
        for (const auto& [_, name] : order) {
            Row row = rows_.at(name);
            const double time = median(row.times);
            const double server = median(row.server);
            // A row is created together with its first time, so there is a smallest and a largest
            // value to point to; with a single repetition both are the same.
            const auto [low, high] = std::minmax_element(row.times.begin(), row.times.end());
            const double engine = median(row.engine);
            // The limit is half as much again as the server's time plus one millisecond: 4.00 ms
            // on the server allows 7.00, while 0.10 allows 1.15, where the fixed part decides.
            const bool met = time <= 1.5 * server + 1.0;
            char engine_text[32] = "–";
            if (engine >= 0)
                std::snprintf(engine_text, sizeof engine_text, "%.2f", engine);
            // A server time of 0 would make the ratio a division by zero, so 0.00 is printed
            // instead.
            std::printf("| %s | %.2f | %.2f–%.2f | %.1f | %.2f | %s | %.2f | %s |\n", name.c_str(),
                time, *low, *high, median(row.statements), server, engine_text,
                server > 0 ? time / server : 0.0, met ? "met" : "missed");
        }
        std::fflush(stdout);
    }

private:
    // The four vectors grow together, one value per repetition, so the same index means the same
    // repetition in each.
    struct Row {
        int order = 0;
        std::vector<double> times, statements, server, engine;
    };
    static double median(std::vector<double> values)
    {
        // Sorts its own copy, so the caller's values keep their order. Five values give the third,
        // the four values 1, 3, 5 and 9 give (3 + 5) / 2 = 4, and none give 0.
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    std::string size_;
    // Keyed by the name passed to add, so two benchmarks with the same name would be merged into
    // one row.
    std::map<std::string, Row> rows_;
    int seen_ = 0;
};

template <typename Function> void add(const char* name, Function function)
{
    // Real time, because a call mostly waits for the server and this process's CPU time would
    // leave that out. Each of the five repetitions runs for at least about 0.3 seconds, some 100
    // iterations for a call of 3 ms, and gives one value to the medians.
    benchmark::RegisterBenchmark(name, function)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3)
        ->Repetitions(5);
}

} // namespace

int main(int argc, char** argv)
{
    std::string size = "small";
    bool generate_only = false;
    std::vector<char*> rest;
    // Starts at 0 so that the program's name stays first in rest, where the library expects it.
    // Arguments not meant for this program are kept for the library.
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        // rfind with position 0 matches only at the start, and 7 is the length of "--size=". If
        // the flag is given twice, the last one counts.
        if (argument.rfind("--size=", 0) == 0)
            size = argument.substr(7);
        else if (argument == "--generate-only")
            generate_only = true;
        else
            rest.push_back(argv[i]);
    }
    // Size and URL are checked before anything connects, so a wrong argument ends the program
    // without touching a database.
    const int scale = bench::scale_of(size);
    const std::string url = bench::environment("ERP_BENCH_DATABASE_URL");

    erp::core::Settings settings;
    settings.database_url = QString::fromStdString(url);
    db::Database database(settings);
    bench::prepare(database, url, scale);
    // Leaves before the server clock and the record lookup, so generating the data needs no
    // statement statistics.
    if (generate_only)
        return 0;
    ServerClock server(url);
    // The records can be looked up only now that prepare has filled the database.
    g = Bench { &database, &server, bench::find_agency(url) };

    // add only registers; nothing runs before RunSpecifiedBenchmarks. Unless the library is told
    // to shuffle, the order here is the order of the table.
    add("floor: one trivial statement", floor_call);
    add("party list with balances", party_list);
    // The lambdas supply the second argument that a registered function cannot take, and read
    // g.agency when the benchmark runs.
    add("one party's statement", [](benchmark::State& s) { party_statement(s, g.agency.party); });
    add("largest party's statement",
        [](benchmark::State& s) { party_statement(s, g.agency.busy_party); });
    add("cash box list", cash_list);
    add("main cash box statement", cash_statement);
    add("bank account list", bank_list);
    add("main bank account statement", bank_statement);
    add("credit card list", card_list);
    add("income and expense overview", income_expense_overview);
    add("personal payables", personal_payables);
    add("employee list", employee_list);
    add("stock overview", stock_overview);
    add("stock levels", stock_levels);
    add("one product", [](benchmark::State& s) { product_card(s, g.agency.product); });
    add("busiest product", [](benchmark::State& s) { product_card(s, g.agency.busy_product); });
    add("invoice overview", invoice_overview);
    add("one invoice", one_invoice);
    add("one order", [](benchmark::State& s) {
        backoffice(s, [](auto& b) { return b.get_order(g.agency.order); });
    });
    // The one write among the screens; it takes itself back after every call, so the order and
    // offer lists that follow show the same records.
    add("offer to order", offer_to_order);
    add("one employee", [](benchmark::State& s) {
        backoffice(s, [](auto& b) { return b.get_employee(g.agency.employee); });
    });
    add("cheque and note list", instrument_list);
    add("sales order list", [](benchmark::State& s) {
        backoffice(s, [](auto& b) { return b.list_orders(QStringLiteral("sales")); });
    });
    add("offer list",
        [](benchmark::State& s) { backoffice(s, [](auto& b) { return b.list_offers(); }); });
    add("document list",
        [](benchmark::State& s) { backoffice(s, [](auto& b) { return b.list_documents(); }); });
    add("reminders",
        [](benchmark::State& s) { backoffice(s, [](auto& b) { return b.list_reminders(); }); });
    add("dashboard snapshot",
        [](benchmark::State& s) { backoffice(s, [](auto& b) { return b.dashboard_snapshot(); }); });
    add("report snapshot",
        [](benchmark::State& s) { backoffice(s, [](auto& b) { return b.report_snapshot(); }); });
    add("job list", job_list);
    add("one party's jobs", [](benchmark::State& s) { party_jobs(s, g.agency.party); });
    add("largest party's jobs", [](benchmark::State& s) { party_jobs(s, g.agency.busy_party); });
    add("job overview", job_overview);
    add("one job", one_job);
    add("service catalogue", catalogue_list);
    add("quote list", quote_list);
    add("one quote", one_quote);
    // These come after the screens. Rows that the postings delete still take up space in
    // PostgreSQL until a vacuum, and in this order they do not weigh on the statements and lists
    // measured above.
    add("posting: cash box", cash_posting);
    add("posting: bank account", bank_posting);
    add("posting: credit card", card_posting);
    add("posting: largest party", party_posting);
    add("posting: busiest product", stock_posting);
    add("edit: largest party's card", party_edit);
    add("edit: an entry paid into the main cash box", entry_edit);
    add("login: password check", login_password_check);
    add("login: main window start", login_main_window);

    // Initialize takes the flags it knows out of the array and lowers the count, so it needs a
    // count of its own to write to.
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    TableReporter table(size);
    // The table takes the place of the library's console output. It is printed by Finalize once
    // all benchmarks have run, so a long run shows no rows until its end.
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
