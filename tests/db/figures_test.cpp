// Report and dashboard figures over one small fixture that touches every ledger; expected values
// are worked out by hand in the comments. Today is fixed at Thursday 2026-03-12.
#include "application/backoffice/backoffice_service.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/all_tables.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

namespace bo = erp::application::backoffice;
namespace models = erp::infrastructure::database::models;
using erp::infrastructure::database::ColumnValues;
using erp::infrastructure::database::insert_row;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::TableDef;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::testing::dec;

// The figures are asked for this date, so the expected values do not move with the clock. Its week
// runs from Monday 9 March up to 16 March, and the six months of the trend run from October 2025
// to March 2026.
const QDate kToday(2026, 3, 12);

// Noon is the default because it lies far from midnight, so a shift of a few hours between time
// zones leaves the date alone. Rows meant to test a boundary pass hour 0 explicitly.
QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Inserts straight into a table, past the service and its checks, so the seeds can hold states
// such as an inactive or long overdue row. The returned id links dependent rows.
QUuid add(Session& session, const TableDef& table, ColumnValues values)
{
    return insert_row(session, table, values);
}

// Marks the row as deleted and leaves it in the table, so a figure that forgets to filter on the
// mark still finds it. The table name is joined into the text because an identifier cannot be
// bound as a parameter.
void remove(Session& session, const TableDef& table, const QUuid& id)
{
    session.exec("UPDATE " + std::string(table.name)
            + " SET is_deleted = true, deleted_at = now() WHERE id = $1",
        { id });
}

// Rows the figures of one company must never see.
void seed_other_company(Session& session, const QUuid& company)
{
    // The amounts are unlike any in the main seed. A query that forgets the company would add
    // 12345 to the receivables and 777 to the cash total, and would count one more overdue row.
    const QUuid party = add(session, models::PartyModel::table,
        { { "company_id", company }, { "code", "X1" }, { "party_type", "customer" },
            { "name", "Yabancı" } });
    add(session, models::PartyTransactionModel::table,
        { { "company_id", company }, { "party_id", party }, { "transaction_date", utc(2026, 3, 1) },
            { "document_type", "manual_debit" }, { "debit", dec("12345") },
            { "due_date", QDate(2026, 1, 1) } });
    add(session, models::CashAccountModel::table,
        { { "company_id", company }, { "code", "XK" }, { "name", "Yabancı kasa" },
            { "opening_balance", dec("777") } });
}

// Parties and their ledger, cash, bank, stock, invoices, income and expense, instruments.
void seed_finance(Session& session, const QUuid& c, QUuid& customer, const QString& s = {})
{
    using namespace models;
    // The suffix keeps codes distinct when the same company is seeded several times, as the
    // statement count test does. It is empty for the shared fixture.
    auto tag = [&](const char* code) { return QString::fromUtf8(code) + s; };
    // Accounts: Alfa +500 (700 due 05.03, overdue), Beta -200, Gamma +100 USD (due later);
    // a deleted account is left out with its live rows. Receivables 600, payables 200 from the
    // accounts.
    customer = add(session, PartyModel::table,
        { { "company_id", c }, { "code", tag("C1") }, { "party_type", "customer" },
            { "name", "Alfa" }, { "legal_name", "Alfa Ltd" } });
    // Inactive, yet its balance counts in the payables and it counts among the new accounts of the
    // month. For these figures just the deletion mark takes a party out.
    const QUuid supplier = add(session, PartyModel::table,
        { { "company_id", c }, { "code", tag("S1") }, { "party_type", "supplier" },
            { "name", "Beta" }, { "is_active", false } });
    const QUuid both = add(session, PartyModel::table,
        { { "company_id", c }, { "code", tag("B1") }, { "party_type", "both" }, { "name", "Gamma" },
            { "default_currency", "USD" } });
    const QUuid gone = add(session, PartyModel::table,
        { { "company_id", c }, { "code", tag("D1") }, { "party_type", "customer" },
            { "name", "Eski" } });
    remove(session, PartyModel::table, gone);
    // The running balance of a party is the sum of its debits less its credits. An absent due date
    // is stored as null, which leaves the row out of the overdue count.
    auto ledger = [&](const QUuid& party, const char* debit, const char* credit,
                      std::optional<QDate> due, const char* currency = "TRY") {
        return add(session, PartyTransactionModel::table,
            { { "company_id", c }, { "party_id", party }, { "transaction_date", utc(2026, 3, 1) },
                { "document_type", "manual" }, { "debit", dec(debit) }, { "credit", dec(credit) },
                { "currency", currency }, { "due_date", due } });
    };
    // The party's net balance of 700 - 200 = 500 goes into the receivables, but the overdue count
    // looks at rows: this debit still counts as one although part of it has been paid.
    ledger(customer, "700", "0", QDate(2026, 3, 5));
    ledger(customer, "0", "200", std::nullopt);
    // A credit whose due date has passed. It adds 200 to the payables but not to the overdue
    // count, which takes debits.
    ledger(supplier, "0", "200", QDate(2026, 3, 1));
    // The 100 USD are added at face value, without conversion: 500 + 100 gives receivables of 600.
    ledger(both, "100", "0", QDate(2026, 3, 20), "USD");
    // Inserted and marked deleted in one step, a pattern repeated for the other tables. With this
    // row the receivables would be 1600 and the overdue count 3.
    remove(session, PartyTransactionModel::table, ledger(both, "1000", "0", QDate(2026, 1, 1)));
    ledger(gone, "300", "0", QDate(2026, 3, 1)); // live rows of a deleted account count nowhere
    // New accounts by creation time: Alfa this week, Beta this month, Gamma earlier.
    session.exec(
        "UPDATE parties SET created_at = $2 WHERE id = $1", { customer, utc(2026, 3, 10) });
    session.exec("UPDATE parties SET created_at = $2 WHERE id = $1", { supplier, utc(2026, 3, 2) });
    session.exec("UPDATE parties SET created_at = $2 WHERE id = $1", { both, utc(2026, 1, 15) });
    // The deleted party falls in the current week, so the count of new accounts would be 2 instead
    // of 1 if deleted parties were included.
    session.exec("UPDATE parties SET created_at = $2 WHERE id = $1", { gone, utc(2026, 3, 10) });

    // Cash: 1000 + 250 - 100 - 50 = 1100; inactive 10 + 50 = 60; deleted box and its live row
    // left out: 1160.
    const QUuid box = add(session, CashAccountModel::table,
        { { "company_id", c }, { "code", tag("K1") }, { "name", "Merkez" },
            { "opening_balance", dec("1000") } });
    // An inactive box still holds money, so its 60 belong to the total.
    const QUuid idle = add(session, CashAccountModel::table,
        { { "company_id", c }, { "code", tag("K2") }, { "name", "Yedek" },
            { "opening_balance", dec("10") }, { "is_active", false } });
    const QUuid closed = add(session, CashAccountModel::table,
        { { "company_id", c }, { "code", tag("K3") }, { "name", "Kapalı" },
            { "opening_balance", dec("5000") } });
    remove(session, CashAccountModel::table, closed);
    // Amounts are stored as positive numbers, and the type alone decides whether one adds to the
    // balance or takes from it. Transfers count like an inflow or outflow of their own account.
    auto cash = [&](const QUuid& account, const char* type, const char* amount) {
        return add(session, CashTransactionModel::table,
            { { "company_id", c }, { "cash_account_id", account },
                { "transaction_date", utc(2026, 3, 3) }, { "transaction_type", type },
                { "amount", dec(amount) } });
    };
    cash(box, "inflow", "250");
    cash(box, "outflow", "100");
    cash(box, "transfer_out", "50");
    cash(idle, "transfer_in", "50");
    remove(session, CashTransactionModel::table, cash(box, "inflow", "999"));
    cash(closed, "inflow", "77");

    // Bank: 2000 + 500 - 300 - 2.50 fee = 2197.50; inactive USD 100 - 40 - 1 fee = 59: 2256.50;
    // the deleted account and its live row left out.
    const QUuid bank = add(session, BankAccountModel::table,
        { { "company_id", c }, { "bank_name", "Banka A" }, { "iban", tag("TR01") },
            { "opening_balance", dec("2000") } });
    // No opening balance is given, and the expected 59 takes it as zero. Like the invoices and
    // party rows in USD, the result joins the total without conversion.
    const QUuid usd = add(session, BankAccountModel::table,
        { { "company_id", c }, { "bank_name", "Banka B" }, { "iban", tag("TR02") },
            { "currency", "USD" }, { "is_active", false } });
    const QUuid shut = add(session, BankAccountModel::table,
        { { "company_id", c }, { "bank_name", "Banka C" }, { "iban", tag("TR03") },
            { "opening_balance", dec("9000") } });
    remove(session, BankAccountModel::table, shut);
    // A fee lowers the balance on top of the amount: the outflow of 300 with a fee of 2.50 takes
    // 302.50 from the account.
    auto movement
        = [&](const QUuid& account, const char* type, const char* amount, const char* fee) {
              return add(session, BankTransactionModel::table,
                  { { "company_id", c }, { "bank_account_id", account },
                      { "transaction_date", utc(2026, 3, 3) }, { "transaction_type", type },
                      { "amount", dec(amount) }, { "fee_amount", dec(fee) } });
          };
    movement(bank, "inflow", "500", "0");
    movement(bank, "outflow", "300", "2.50");
    movement(usd, "transfer_in", "100", "0");
    movement(usd, "transfer_out", "40", "1");
    remove(session, BankTransactionModel::table, movement(bank, "inflow", "800", "0"));
    movement(shut, "inflow", "55", "0");

    // Stock: 12.5 × 5 + 2.005 × 5 + 7 × 0 + 2 × 4 (inactive) + 1.5 × -2 = 77.525, to even 77.52.
    // Low: P1 (5 ≤ 5), P3 (0 ≤ 0, no movement), P6 (-2 ≤ 0); P2 has 5 > 4, P4 is inactive.
    const QUuid unit = add(session, UnitModel::table,
        { { "company_id", c }, { "code", tag("AD") }, { "name", "Adet" } });
    const QUuid store = add(session, WarehouseModel::table,
        { { "company_id", c }, { "code", tag("D01") }, { "name", "Merkez" } });
    const QUuid annex = add(session, WarehouseModel::table,
        { { "company_id", c }, { "code", tag("D02") }, { "name", "Ek" } });
    auto product = [&](const char* code, const char* price, const char* minimum, bool active) {
        return add(session, ProductModel::table,
            { { "company_id", c }, { "unit_id", unit }, { "code", tag(code) }, { "name", code },
                { "purchase_price", dec(price) }, { "minimum_stock", dec(minimum) },
                { "is_active", active } });
    };
    // The movement type is "inflow" even for rows that take stock out, so the expected quantities
    // come from the two quantity columns and not from the type.
    auto stock = [&](const QUuid& item, const QUuid& warehouse, const char* in, const char* out) {
        return add(session, StockMovementModel::table,
            { { "company_id", c }, { "product_id", item }, { "warehouse_id", warehouse },
                { "movement_date", utc(2026, 3, 2) }, { "movement_type", "inflow" },
                { "quantity_in", dec(in) }, { "quantity_out", dec(out) } });
    };
    // Stock is summed over both warehouses: 10 in one and -5 in the other make 5, which equals the
    // minimum and so already counts as low. Looking at warehouses one by one would give another
    // answer.
    const QUuid p1 = product("P1", "12.5", "5", true);
    stock(p1, store, "10", "0");
    stock(p1, annex, "0", "5");
    // The third decimal of this price brings the stock value to exactly half a cent: 62.5 + 10.025
    // + 0 + 8 - 3 = 77.525. Rounding half up would give 77.53 instead of the expected 77.52.
    const QUuid p2 = product("P2", "2.005", "4", true);
    stock(p2, store, "5", "0");
    remove(session, StockMovementModel::table, stock(p2, store, "100", "0"));
    // Has no movements at all, so a query that starts from the movements would miss it and count
    // two low products instead of three.
    product("P3", "7", "0", true);
    // Its 4 pieces are far below the minimum of 100, but an inactive product raises no low stock
    // warning. Its value of 8 still counts.
    stock(product("P4", "2", "100", false), store, "4", "0");
    // Deleted while its movement stays live. If the value were taken from the movements without
    // looking at the product, it would be 10000 too high.
    const QUuid p5 = product("P5", "1000", "0", true);
    stock(p5, store, "10", "0");
    remove(session, ProductModel::table, p5);
    // More went out than came in, so the quantity is -2. The negative stock lowers the total value
    // by 3 and is not cut off at zero.
    const QUuid p6 = product("P6", "1.5", "0", true);
    stock(p6, store, "1", "3");

    // Invoices: sales 1180 today, 500 USD in October, 20 tomorrow (cancelled and deleted ones
    // left out) = 1700; purchases 354 today, 100 in September = 454.
    const QUuid period = add(session, FiscalPeriodModel::table,
        { { "company_id", c }, { "code", tag("FY") }, { "start_date", QDate(2025, 1, 1) },
            { "end_date", QDate(2026, 12, 31) } });
    // Shared by the calls of the lambda below, so the document numbers run on within one seeding,
    // while the suffix keeps those of separate seedings apart.
    int number = 0;
    auto invoice = [&](const char* type, QDate date, const char* total, const char* status,
                       const char* currency = "TRY") {
        return add(session, InvoiceModel::table,
            { { "company_id", c }, { "fiscal_period_id", period }, { "party_id", customer },
                { "invoice_type", type }, { "document_no", QString::number(++number) + s },
                { "invoice_date", date }, { "grand_total", dec(total) }, { "status", status },
                { "currency", currency } });
    };
    invoice("sales", kToday, "1180", "posted");
    // Foreign currency again at face value. October is the first month of the trend, so this
    // invoice also shows that the trend reaches back far enough.
    invoice("sales", QDate(2025, 10, 15), "500", "posted", "USD");
    invoice("sales", QDate(2026, 3, 5), "999", "cancelled");
    invoice("purchase", kToday, "354", "posted");
    // The end of September lies one day before the trend starts: these 100 are in the purchase
    // total but in no monthly point.
    invoice("purchase", QDate(2025, 9, 30), "100", "posted");
    remove(session, InvoiceModel::table, invoice("sales", kToday, "777", "posted"));
    // Dated tomorrow, so it counts in the sales total and in March, 1180 + 20 = 1200, but not in
    // today's sales.
    invoice("sales", kToday.addDays(1), "20", "posted");

    // Income 1000 (hand-made, this week) + 400 (job, this month) + 250 (job, February) = 1650;
    // expenses 300 (personal, 100 paid back: payables + 200) + 150 (payable, paid back in full)
    // + 60 (personal in June 2025, no payer named: no debt the payments centre shows either)
    // + 80 (1 March 00:00 UTC) + 7 (16 March 00:00 UTC, after the week) = 597.
    const QUuid category = add(session, IncomeExpenseCategoryModel::table,
        { { "company_id", c }, { "code", tag("GG") }, { "name", "Genel" },
            { "category_type", "income" } });
    // Expenses and transfers share the one income category, so the expected sums depend on the
    // entry type and not on the category. A null payer is stored as null, while an empty text
    // stays an empty text.
    auto entry = [&](const char* type, const char* channel, const char* amount, QDateTime when,
                     const char* reimbursed = "0", const char* source = "manual",
                     const char* payer = nullptr) {
        return add(session, IncomeExpenseEntryModel::table,
            { { "company_id", c }, { "category_id", category }, { "entry_date", when },
                { "entry_type", type }, { "payment_channel", channel }, { "amount", dec(amount) },
                { "reimbursed_amount", dec(reimbursed) }, { "source_type", source },
                { "paid_by_name",
                    payer ? std::optional(QString::fromUtf8(payer)) : std::nullopt } });
    };
    // Counts as income of the week and the month but not as a collection of the month, which takes
    // the job settlements alone and is therefore 400 and not 1400.
    entry("income", "cash", "1000", utc(2026, 3, 10, 9));
    entry("income", "other", "400", utc(2026, 3, 2, 10), "0", "job_settlement");
    entry("income", "other", "250", utc(2026, 2, 20), "0", "job_settlement");
    remove(
        session, IncomeExpenseEntryModel::table, entry("income", "cash", "5000", utc(2026, 3, 10)));
    // Money that Ayşe laid out for the company. 300 less the 100 paid back leaves 200 owed, which
    // together with Beta's 200 makes the expected payables of 400.
    entry("expense", "personal", "300", utc(2026, 3, 11), "100", "manual", "Ayşe");
    // Fully paid back, so it adds no debt, but it remains an expense: it is the 150 of December in
    // the trend.
    entry("expense", "payable", "150", utc(2025, 12, 5), "150", "manual", "Matbaa");
    // Older than the trend, so these 60 appear in the expense total alone.
    entry("expense", "personal", "60", utc(2025, 6, 20), "0", "manual", "");
    // The first instant of March belongs to the month, so the lower bound of a period is
    // inclusive.
    entry("expense", "bank", "80", utc(2026, 3, 1, 0));
    // The first instant after the week. The upper bound is exclusive, so these 7 are missing from
    // the week's 300 but are part of the month's 387.
    entry("expense", "cash", "7", utc(2026, 3, 16, 0));
    entry("transfer", "cash", "11", utc(2026, 3, 10)); // neither income nor expense

    // Cheques and notes: open in the portfolio (overdue) and issued (not yet due).
    auto instrument = [&](const char* type, const char* serial, QDate due, const char* status) {
        // The amount is the same for all of them, since the figures checked here count the
        // instruments and do not sum them.
        return add(session, NegotiableInstrumentModel::table,
            { { "company_id", c }, { "instrument_type", type }, { "serial_no", tag(serial) },
                { "due_date", due }, { "amount", dec("100") }, { "status", status } });
    };
    // Open and past its due date, so it counts both among the open instruments and in the overdue
    // count.
    instrument("received_cheque", "N1", QDate(2026, 3, 1), "portfolio");
    instrument("issued_note", "N2", QDate(2026, 4, 1), "issued");
    // Its due date has long passed, but it has been collected and so is neither open nor overdue.
    instrument("received_cheque", "N3", QDate(2026, 1, 1), "collected");
    remove(session, NegotiableInstrumentModel::table,
        instrument("received_cheque", "N4", QDate(2026, 1, 1), "portfolio"));
}

// Orders, offers and reminders.
void seed_trade(Session& session, const QUuid& c, const QUuid& customer, const QString& s = {})
{
    using namespace models;
    auto tag = [&](const char* code) { return QString::fromUtf8(code) + s; };
    // The pending orders are those not yet completed, whether purchase or sale: the draft O1 and
    // the approved O2 make the expected two.
    auto order = [&](const char* type, const char* number, const char* status) {
        return add(session, OrderModel::table,
            { { "company_id", c }, { "party_id", customer }, { "order_type", type },
                { "document_no", tag(number) }, { "order_date", kToday }, { "status", status } });
    };
    order("purchase", "O1", "draft");
    order("sales", "O2", "approved");
    order("sales", "O3", "completed");
    remove(session, OrderModel::table, order("sales", "O4", "draft"));

    auto offer = [&](const char* number, QDate date, const char* status) {
        return add(session, OfferModel::table,
            { { "company_id", c }, { "party_id", customer }, { "document_no", tag(number) },
                { "offer_date", date }, { "status", status } });
    };
    offer("T1", QDate(2026, 3, 10), "accepted");
    // Falls in March but before the week. It is approved, which counts as a success just like
    // accepted, so the month has two of three offers won.
    offer("T2", QDate(2026, 3, 2), "approved");
    offer("T3", QDate(2026, 3, 11), "draft");
    remove(session, OfferModel::table, offer("T4", QDate(2026, 3, 10), "accepted"));
    // Lies outside both the week and the month and must change neither count.
    offer("T5", QDate(2026, 1, 5), "rejected");

    auto reminder = [&](const char* type, QDateTime due, std::optional<QDateTime> completed) {
        return add(session, FinancialReminderModel::table,
            { { "company_id", c }, { "reminder_type", type }, { "title", type }, { "due_at", due },
                { "currency", "TRY" }, { "completed_at", completed } });
    };
    // The one reminder counted for the week. The task of 11 March lies in the same week, but the
    // period counts take meetings and calls and leave tasks out.
    reminder("meeting", utc(2026, 3, 10, 10), std::nullopt);
    // Completed, so it is not pending, yet it still counts for the month. It is placed there by
    // its due time of 20 March; by the completion time of 11 March it would have fallen in the
    // week.
    reminder("call", utc(2026, 3, 20, 10), utc(2026, 3, 11));
    reminder("task", utc(2026, 3, 11), std::nullopt);
    remove(session, FinancialReminderModel::table,
        reminder("meeting", utc(2026, 3, 10), std::nullopt));
    // A month old and still open. The pending count has no date limit, so it makes three with the
    // meeting of 10 March and the task.
    reminder("meeting", utc(2026, 2, 10), std::nullopt);
}

// One row of the job table in jobs(). The deletion flag comes last with a default, so the one
// deleted job can set it and the others leave it out.
struct Job {
    const char* number;
    const char* title;
    const char* status;
    QDate start;
    std::optional<QDate> due;
    const char* sale;
    const char* collected;
    bool deleted = false;
};

// Each job in a transaction of its own, so that each later one is more recently updated.
void seed_jobs(erp::infrastructure::database::Database& database, const QUuid& c,
    const QUuid& customer, const std::vector<Job>& jobs, const QString& s = {})
{
    // The order of the vector becomes the order of update, which the recent activity reverses: the
    // last job listed here is the first shown there.
    for (const Job& job : jobs) {
        database.run([&](Session& session) {
            const QUuid id = add(session, models::JobCardModel::table,
                { { "company_id", c }, { "party_id", customer },
                    { "job_no", QString::fromUtf8(job.number) + s }, { "title", job.title },
                    { "service_name", "Tasarım" }, { "status", job.status },
                    { "start_date", job.start }, { "due_date", job.due },
                    { "sale_amount", dec(job.sale) }, { "collected_amount", dec(job.collected) } });
            // Marked in the same transaction that inserts it, so the deleted job is never visible
            // to another session as a live one.
            if (job.deleted) {
                remove(session, models::JobCardModel::table, id);
            }
        });
    }
}

// The data is seeded once and the tests share it, so a test must not change the rows of this
// company. The one test that has to add rows creates a company of its own.
class FiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        const QUuid c = fixture_->company;
        QUuid customer;
        // seed_finance() fills `customer`, which the orders, offers and jobs then refer to, so it
        // must run first. The unit of work must also end before seed_jobs(), whose separate
        // transactions need the party to be committed.
        fixture_->database->run([&](Session& session) {
            seed_other_company(session, fixture_->other_company);
            seed_finance(session, c, customer);
            seed_trade(session, c, customer);
        });
        // Active: IS-1 (due today), IS-3 (overdue), IS-5 (due in 7 days), IS-8 (due in 8 days).
        // Waiting for money: IS-1 and IS-5 (the cancelled IS-4 does not count).
        seed_jobs(*fixture_->database, c, customer, jobs());
    }

    // Also used by the statement count test. The sale and collected amounts decide which jobs wait
    // for money: IS-1 lacks 600 and IS-5 lacks 200, while IS-2 is paid in full. IS-7 is deleted,
    // which leaves seven.
    static std::vector<Job> jobs()
    {
        return {
            { "IS-1", "Logo", "new_request", QDate(2026, 3, 10), kToday, "1000", "400" },
            { "IS-2", "Web", "delivered", QDate(2026, 3, 2), QDate(2026, 3, 11), "500", "500" },
            { "IS-3", "Afiş", "in_progress", QDate(2026, 2, 1), QDate(2026, 3, 1), "0", "0" },
            { "IS-4", "Katalog", "cancelled", QDate(2026, 3, 11), std::nullopt, "300", "0" },
            { "IS-5", "Broşür", "quote_sent", QDate(2026, 3, 9), QDate(2026, 3, 19), "200", "0" },
            { "IS-6", "Kartvizit", "completed", kToday, std::nullopt, "0", "0" },
            { "IS-7", "Silinen", "new_request", kToday, kToday, "50", "0", true },
            { "IS-8", "Ambalaj", "approved", QDate(2025, 12, 1), QDate(2026, 3, 20), "0", "0" },
        };
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    // Calls the repository directly, without the service, because the repository takes the date as
    // an argument and the service uses the current one.
    template <typename Action> static auto read(Action&& action)
    {
        return fixture_->database->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            return action(repository);
        });
    }

    static std::unique_ptr<erp::testing::CompanyFixture> fixture_;
};

std::unique_ptr<erp::testing::CompanyFixture> FiguresTest::fixture_;

TEST_F(FiguresTest, ReportSnapshotOverEveryLedger)
{
    const bo::ReportSnapshot report = read([](SqlBackofficeRepository& repository) {
        return repository.report_snapshot(fixture_->company, kToday);
    });
    EXPECT_EQ(report.receivables, dec("600.00"));
    // Beta's 200 plus the 200 still owed to Ayşe for the expense she paid.
    EXPECT_EQ(report.payables, dec("400.00"));
    EXPECT_EQ(report.cash_total, dec("1160.00"));
    EXPECT_EQ(report.bank_total, dec("2256.50"));
    EXPECT_EQ(report.stock_value, dec("77.52"));
    EXPECT_EQ(report.sales_total, dec("1700.00"));
    EXPECT_EQ(report.purchase_total, dec("454.00"));
    EXPECT_EQ(report.income_total, dec("1650.00"));
    EXPECT_EQ(report.expense_total, dec("597.00"));
    EXPECT_EQ(report.low_stock_count, 3);
    // Alfa's row due 05.03 (paid since or not) and the cheque due 01.03.
    EXPECT_EQ(report.overdue_count, 2);

    // The columns are sales, purchases, income and expenses. Months without any row must appear as
    // zeros, as November and January do, and the list runs from oldest to newest. In March the
    // expenses are 300 + 80 + 7 = 387, and the cancelled sale of 999 is left out.
    const std::vector<bo::MonthlyPoint> expected_months {
        { "10.2025", dec("500"), dec("0"), dec("0"), dec("0") },
        { "11.2025", dec("0"), dec("0"), dec("0"), dec("0") },
        { "12.2025", dec("0"), dec("0"), dec("0"), dec("150") },
        { "01.2026", dec("0"), dec("0"), dec("0"), dec("0") },
        { "02.2026", dec("0"), dec("0"), dec("250"), dec("0") },
        { "03.2026", dec("1200"), dec("354"), dec("1400"), dec("387") },
    };
    EXPECT_EQ(report.monthly, expected_months);

    // Week 09.03-16.03: jobs IS-1, IS-4, IS-5, IS-6 (IS-6 completed); Alfa; the meeting of
    // 10.03; offers T1 (accepted) and T3; income 1000, expense 300.
    const bo::PeriodSummary week { "Bu Hafta", QDate(2026, 3, 9), QDate(2026, 3, 16), 4, 1, 1, 1, 2,
        1, dec("1000"), dec("300"), dec("700") };
    // The end date is the first day after the period, and the last amount is income less expenses,
    // 1000 - 300 = 700. The deleted job IS-7 also starts in this week and must not raise the job
    // count to 5.
    EXPECT_EQ(report.weekly, week);
    // March: jobs IS-1, IS-2, IS-4, IS-5, IS-6 (two delivered or completed); Alfa and Beta; the
    // meeting and the completed call; offers T1, T2, T3 (two accepted or approved);
    // income 1000 + 400, expense 300 + 80 + 7.
    const bo::PeriodSummary month { "Bu Ay", QDate(2026, 3, 1), QDate(2026, 4, 1), 5, 2, 2, 2, 3, 2,
        dec("1400"), dec("387"), dec("1013") };
    // The net amount is 1400 - 387 = 1013. IS-3 and IS-8 are still being worked on but started
    // before March, so the start date and not the status decides that they are left out.
    EXPECT_EQ(report.current_month, month);
}

TEST_F(FiguresTest, DashboardSnapshotOverEveryLedger)
{
    const bo::DashboardSnapshot dashboard = read([](SqlBackofficeRepository& repository) {
        return repository.dashboard_snapshot(fixture_->company, kToday);
    });
    // The money totals repeat those of the report. Both snapshots describe the same ledgers, so a
    // change to one calculation that misses the other fails here.
    EXPECT_EQ(dashboard.receivables, dec("600.00"));
    EXPECT_EQ(dashboard.payables, dec("400.00"));
    EXPECT_EQ(dashboard.cash_total, dec("1160.00"));
    EXPECT_EQ(dashboard.bank_total, dec("2256.50"));
    EXPECT_EQ(dashboard.today_sales, dec("1180.00"));
    EXPECT_EQ(dashboard.today_purchases, dec("354.00"));
    EXPECT_EQ(dashboard.low_stock_count, 3);
    // N1 in the portfolio and N2 issued; the collected N3 and the deleted N4 are not open.
    EXPECT_EQ(dashboard.open_instruments, 2);
    EXPECT_EQ(dashboard.pending_orders, 2);
    EXPECT_EQ(dashboard.pending_reminders, 3);
    // Active is whatever is not delivered, completed or cancelled: IS-1, IS-3, IS-5 and IS-8.
    // Together with the delivered IS-2, the completed IS-6 and the cancelled IS-4 they make the
    // total of seven.
    EXPECT_EQ(dashboard.active_jobs, 4);
    EXPECT_EQ(dashboard.delivered_jobs, 2);
    EXPECT_EQ(dashboard.total_jobs, 7);
    EXPECT_EQ(dashboard.collection_waiting_jobs, 2);
    EXPECT_EQ(dashboard.overdue_jobs, 1); // IS-3; IS-1 is due today, IS-2 delivered
    EXPECT_EQ(dashboard.due_soon_jobs, 2); // IS-1 and IS-5
    // Only the job collection of March; the hand-made income does not count here.
    EXPECT_EQ(dashboard.month_collections, dec("400.00"));
    // The most recently updated job comes first, and the party appears under its legal name, "Alfa
    // Ltd" and not "Alfa". Most statuses get a Turkish label, while "quote_sent" is expected as
    // the bare status value.
    const std::vector<QString> recent {
        "IS-8 · Alfa Ltd · Ambalaj · Onaylandı",
        "IS-6 · Alfa Ltd · Kartvizit · Tamamlandı",
        "IS-5 · Alfa Ltd · Broşür · quote_sent",
        "IS-4 · Alfa Ltd · Katalog · İptal edildi",
        "IS-3 · Alfa Ltd · Afiş · Devam ediyor",
        "IS-2 · Alfa Ltd · Web · Teslim edildi",
        "IS-1 · Alfa Ltd · Logo · Yeni talep",
    };
    EXPECT_EQ(dashboard.recent_activity, recent);
}

TEST_F(FiguresTest, TheServicePassesTheFiguresOfItsCompanyOn)
{
    // Today is the computer's date here, so only what no date decides is compared.
    const auto [report, dashboard] = fixture_->database->run([](Session& session) {
        // Both snapshots come from one service in one session; the company is given to its
        // constructor and not to the calls.
        SqlBackofficeRepository repository(session);
        bo::BackofficeService service(repository, fixture_->company, QUuid());
        return std::pair(service.report_snapshot(), service.dashboard_snapshot());
    });
    EXPECT_EQ(report.receivables, dec("600.00"));
    EXPECT_EQ(report.stock_value, dec("77.52"));
    EXPECT_EQ(report.monthly.size(), 6U);
    // The start and end of the periods move with the clock, so their shape is checked instead:
    // seven days from a Monday, and a month that starts on its first day.
    EXPECT_EQ(report.weekly.end, report.weekly.start.addDays(7));
    EXPECT_EQ(report.weekly.start.dayOfWeek(), 1);
    EXPECT_EQ(report.current_month.start.day(), 1);
    EXPECT_EQ(dashboard.total_jobs, 7);
    EXPECT_EQ(dashboard.cash_total, dec("1160.00"));
}

TEST_F(FiguresTest, TheTrendOfJanuaryStartsInAugustAndTheWeekOnMonday)
{
    // A Sunday early in January tests two borders at once: the week reaches back into the previous
    // year, and so do five of the six months of the trend.
    const bo::ReportSnapshot report = read([](SqlBackofficeRepository& repository) {
        return repository.report_snapshot(fixture_->company, QDate(2026, 1, 4)); // a Sunday
    });
    EXPECT_EQ(report.monthly.front().period, "08.2025");
    EXPECT_EQ(report.monthly.back().period, "01.2026");
    // Sunday is the last day of its week, so the week starts six days earlier, on 29 December. A
    // week counted from Sunday would start on 4 January.
    EXPECT_EQ(report.weekly.start, QDate(2025, 12, 29));
    EXPECT_EQ(report.weekly.end, QDate(2026, 1, 5));
    EXPECT_EQ(report.current_month.end, QDate(2026, 2, 1));
}

// The number of statements stays the same when every ledger grows tenfold.
TEST_F(FiguresTest, StatementCountsDoNotGrowWithTheRows)
{
    // A company of its own keeps the growing rows out of the totals that the other tests of this
    // suite compare, whatever order they run in.
    const QUuid company = fixture_->database->run([](Session& session) {
        return add(session, models::CompanyModel::table,
            { { "code", "BUYUK" }, { "legal_name", "Büyük" }, { "default_currency", "TRY" },
                { "is_active", true } });
    });
    // Seeds the rounds from `from` up to but not including `to`. The round number becomes the
    // suffix, so a later call can go on where an earlier one stopped without repeating a code.
    auto seed = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString suffix = QStringLiteral("-%1").arg(i);
            // Each round gets its own customer, filled in by seed_finance() and then used for the
            // trade rows and the jobs of that round.
            QUuid customer;
            fixture_->database->run([&](Session& session) {
                seed_finance(session, company, customer, suffix);
                seed_trade(session, company, customer, suffix);
            });
            seed_jobs(*fixture_->database, company, customer, jobs(), suffix);
        }
    };
    // Takes both snapshots in one session and measures each by the growth of the session's
    // statement counter. Two results travel along to show that the snapshots really saw the seeded
    // rows.
    auto statements = [&] {
        return fixture_->database->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            const long long before = session.statement_count();
            repository.report_snapshot(company, kToday);
            const long long report = session.statement_count() - before;
            const bo::DashboardSnapshot dashboard = repository.dashboard_snapshot(company, kToday);
            // The counter runs on over both calls, so the report's share is taken off to leave the
            // dashboard's. With 10 statements before, 15 after the report and 19 at the end, that
            // is 19 - 10 - 5 = 4.
            return std::tuple(report, session.statement_count() - before - report,
                dashboard.recent_activity.size(), dashboard.receivables);
        });
    };
    seed(0, 1);
    const auto [report_once, dashboard_once, recent_once, receivables_once] = statements();
    // Nine more rounds on top of the first one make ten in all.
    seed(1, 10);
    const auto [report_tenfold, dashboard_tenfold, recent_tenfold, receivables_tenfold]
        = statements();
    // The fixed numbers pin today's cost: an added query fails here, while a query run once per
    // row would show in the comparisons with the tenfold data.
    EXPECT_EQ(report_once, 5);
    EXPECT_EQ(dashboard_once, 4);
    EXPECT_EQ(report_tenfold, report_once);
    EXPECT_EQ(dashboard_tenfold, dashboard_once);
    EXPECT_EQ(recent_once, 7U);
    EXPECT_EQ(recent_tenfold, 8U); // the eight most recently updated jobs only
    // One round gives receivables of 600, so ten must give 6000. Without this check, equal
    // statement counts could also come from rows that the figures never reached.
    EXPECT_EQ(receivables_tenfold, receivables_once * dec("10"));
}

} // namespace
