// Report and dashboard figures, read afresh from every ledger's tables. The report takes five
// statements and the dashboard four, whatever the number of rows: the shared sums are planned
// for the ledgers' covering indexes, which takes a statement before and one after them.
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/income_expense_repository.h"
#include "infrastructure/repositories/planner_settings.h"
#include "infrastructure/repositories/row_numbers.h"

#include <string>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::DashboardSnapshot;
using application::backoffice::MonthlyPoint;
using application::backoffice::PeriodSummary;
using application::backoffice::ReportSnapshot;
using database::SqlRow;

namespace {

// The figures both screens share, each table read once, as one-row sums in the FROM list.
// $1 is the company, $2 today. Live rows only; every currency is added as it is. The rows are
// summed column by column and by movement type before anything is worked out per row (a
// difference, a sign), which costs more than the sums themselves over millions of rows.
//   party_sums: each party's debit less credit, summed by party before the live parties are
//     joined (a party without rows adds nothing either way);
//   entry_sums: expenses still owed to a named person or supplier (kOpenPersonalDebt, the
//     payments centre's debts), and the all-time totals;
//   stock_sums: each product's quantity over all warehouses (0 without movements).
constexpr std::string_view kPartySums = R"sql(
(SELECT COALESCE(SUM(b.balance) FILTER (WHERE b.balance > 0), 0) AS receivables,
        COALESCE(-SUM(b.balance) FILTER (WHERE b.balance < 0), 0) AS party_payables
 FROM (SELECT t.party_id, SUM(t.debit) - SUM(t.credit) AS balance
       FROM party_transactions t
       WHERE t.company_id = $1 AND t.is_deleted = false
       GROUP BY t.party_id) b
 JOIN parties p ON p.id = b.party_id AND p.company_id = $1 AND p.is_deleted = false
) party_sums,
)sql";

// entry_sums after its first column, then the cash, bank and stock sums.
constexpr std::string_view kOtherSums = R"sql(
        COALESCE(SUM(e.amount) FILTER (WHERE e.entry_type = 'income'), 0) AS income_total,
        COALESCE(SUM(e.amount) FILTER (WHERE e.entry_type = 'expense'), 0) AS expense_total,
        COALESCE(SUM(e.amount) FILTER (
            WHERE e.entry_type = 'income' AND e.source_type = 'job_settlement'
              AND e.entry_date >= $3::date AND e.entry_date < $4::date), 0) AS month_collections
 FROM income_expense_entries e
 WHERE e.company_id = $1 AND e.is_deleted = false
) entry_sums,
(SELECT COALESCE(SUM(a.opening_balance), 0) + COALESCE(SUM(x.net), 0) AS cash_total
 FROM cash_accounts a
 LEFT JOIN (SELECT y.cash_account_id,
                   SUM(CASE WHEN y.transaction_type IN ('inflow', 'transfer_in') THEN y.amount
                            WHEN y.transaction_type IN ('outflow', 'transfer_out') THEN -y.amount
                            ELSE 0 END) AS net
            FROM (SELECT t.cash_account_id, t.transaction_type, SUM(t.amount) AS amount
                  FROM cash_transactions t
                  WHERE t.company_id = $1 AND t.is_deleted = false
                  GROUP BY t.cash_account_id, t.transaction_type) y
            GROUP BY y.cash_account_id) x ON x.cash_account_id = a.id
 WHERE a.company_id = $1 AND a.is_deleted = false
) cash_sums,
(SELECT COALESCE(SUM(a.opening_balance), 0) + COALESCE(SUM(x.net), 0) AS bank_total
 FROM bank_accounts a
 LEFT JOIN (SELECT y.bank_account_id,
                   SUM(CASE WHEN y.transaction_type IN ('inflow', 'transfer_in') THEN y.amount
                            WHEN y.transaction_type IN ('outflow', 'transfer_out') THEN -y.amount
                            ELSE 0 END - y.fees) AS net
            FROM (SELECT t.bank_account_id, t.transaction_type, SUM(t.amount) AS amount,
                         SUM(t.fee_amount) AS fees
                  FROM bank_transactions t
                  WHERE t.company_id = $1 AND t.is_deleted = false
                  GROUP BY t.bank_account_id, t.transaction_type) y
            GROUP BY y.bank_account_id) x ON x.bank_account_id = a.id
 WHERE a.company_id = $1 AND a.is_deleted = false
) bank_sums,
(SELECT COALESCE(SUM(p.purchase_price * COALESCE(q.quantity, 0)), 0) AS stock_value,
        count(*) FILTER (WHERE p.is_active AND COALESCE(q.quantity, 0) <= p.minimum_stock)
            AS low_stock_count
 FROM products p
 LEFT JOIN (SELECT product_id, SUM(quantity_in) - SUM(quantity_out) AS quantity
            FROM stock_movements WHERE company_id = $1 AND is_deleted = false
            GROUP BY product_id) q ON q.product_id = p.id
 WHERE p.company_id = $1 AND p.is_deleted = false
) stock_sums)sql";

// party_sums, entry_sums (the open debts by their one rule first), cash_sums, bank_sums,
// stock_sums.
std::string common_sums()
{
    // The pieces only fit in this order. kPartySums ends with a comma, the text between opens the
    // entry_sums subquery, and kOtherSums continues its column list and closes it. The debt rule
    // therefore has to use the alias e. The result has no trailing comma, so a caller adds one
    // before its own sums. month_collections uses $3 and $4, so each statement built on this must
    // bind them.
    return std::string(kPartySums)
        + "(SELECT COALESCE(SUM(e.amount - e.reimbursed_amount) FILTER (WHERE "
        + std::string(kOpenPersonalDebt) + "), 0) AS open_expenses," + std::string(kOtherSums);
}

// The shared figures' columns, as both screens read them.
constexpr std::string_view kCommonColumns = R"sql(
SELECT party_sums.receivables,
       party_sums.party_payables + entry_sums.open_expenses AS payables,
       cash_sums.cash_total, bank_sums.bank_total,
       stock_sums.stock_value, stock_sums.low_stock_count)sql";

// Invoice grand totals of one type, not cancelled, dated from `start` up to `finish`.
std::string invoice_total(const char* type, const std::string& start, const std::string& finish)
{
    // A scalar subquery that yields 0 when no invoice matches. The type and both bounds are pasted
    // in as SQL text, so they must come from fixed strings or expressions in the code, not from
    // input. The finish is excluded, which lets neighbouring periods meet without counting an
    // invoice twice.
    return "(SELECT COALESCE(SUM(i.grand_total), 0) FROM invoices i WHERE i.company_id = $1"
           " AND i.is_deleted = false AND i.status <> 'cancelled' AND i.invoice_type = '"
        + std::string(type) + "' AND i.invoice_date >= " + start + " AND i.invoice_date < " + finish
        + ")";
}

// Income or expense entries of the UTC days from `start` up to `finish` (dates).
std::string entry_total(const char* type, const std::string& start, const std::string& finish)
{
    // The bounds are dates while the entries are compared as points in time, so each bound is
    // turned into midnight UTC of its day. The parentheses let a caller pass an expression:
    // without them the cast would bind to its last term only. As in invoice_total, the finish is
    // excluded and no rows give 0.
    return "(SELECT COALESCE(SUM(e.amount), 0) FROM income_expense_entries e WHERE e.company_id = "
           "$1"
           " AND e.is_deleted = false AND e.entry_type = '"
        + std::string(type) + "' AND e.entry_date >= (" + start
        + ")::timestamp AT TIME ZONE 'UTC' AND e.entry_date < (" + finish
        + ")::timestamp AT TIME ZONE 'UTC')";
}

// These two carry their own quotes and cast because they are pasted into the SQL. Together they
// let any ordinary date through, but an invoice without a date still fails the comparison and is
// left out.
const std::string kAllTime = "'-infinity'::date";
const std::string kNoEnd = "'infinity'::date";

// $3, $4: the first days of this month and the next.
std::string report_figures_sql()
{
    // kCommonColumns opens the SELECT and ends without a comma, so each column added below starts
    // with one. Every source in the FROM list is a subquery that returns a single row, so joining
    // them with commas gives exactly one row, as exec_one in report_snapshot expects.
    std::string sql(kCommonColumns);
    // These names refer to subqueries that are only added to the FROM list further down; SQL
    // resolves them whatever the order of the text.
    sql += ",\n       invoice_sums.sales_total, invoice_sums.purchase_total,"
           " entry_sums.income_total, entry_sums.expense_total";
    // Every overdue receivable row of a live account counts, paid since or not; so does every
    // open instrument past its due date.
    sql += ",\n       (SELECT count(*) FROM party_transactions t"
           " JOIN parties p ON p.id = t.party_id AND p.is_deleted = false"
           " WHERE t.company_id = $1"
           " AND t.is_deleted = false AND t.due_date < $2::date AND t.debit > t.credit)"
           " + (SELECT count(*) FROM negotiable_instruments n WHERE n.company_id = $1"
           " AND n.is_deleted = false AND n.due_date < $2::date"
           " AND n.status IN ('portfolio', 'issued')) AS overdue_count";
    // All columns must be in place before this point. The comma after the shared sums makes room
    // for invoice_sums.
    sql += "\nFROM " + common_sums() + ",";
    // Grand totals of the invoices that are not cancelled, whatever their date.
    sql += "\n(SELECT COALESCE(SUM(i.grand_total) FILTER (WHERE i.invoice_type = 'sales'), 0)"
           " AS sales_total,"
           " COALESCE(SUM(i.grand_total) FILTER (WHERE i.invoice_type = 'purchase'), 0)"
           " AS purchase_total"
           " FROM invoices i WHERE i.company_id = $1 AND i.is_deleted = false"
           " AND i.status <> 'cancelled' AND i.invoice_date >= "
        + kAllTime + " AND i.invoice_date < " + kNoEnd + ") invoice_sums";
    return sql;
}

// $2: the first day of the oldest of the six months.
std::string monthly_sql()
{
    // Column references instead of values: each total becomes a subquery that is worked out for
    // the bounds of its own month row.
    const std::string start = "m.start";
    const std::string finish = "m.finish";
    // The series yields six rows whatever the data, so a month without invoices or entries appears
    // with zeros. With $2 as 1 January, g = 0 runs from 1 January to 1 February and g = 5 from 1
    // June to 1 July, the later date excluded each time.
    return "SELECT m.start, " + invoice_total("sales", start, finish) + " AS sales, "
        + invoice_total("purchase", start, finish) + " AS purchases, "
        + entry_total("income", start, finish) + " AS income, "
        + entry_total("expense", start, finish)
        + " AS expense FROM (SELECT ($2::date + make_interval(months => g))::date AS start,"
          " ($2::date + make_interval(months => g + 1))::date AS finish"
          " FROM generate_series(0, 5) AS g) m ORDER BY m.start";
}

// $2 .. $5: the week's and the month's bounds.
std::string periods_sql()
{
    const std::string start = "p.start";
    const std::string finish = "p.finish";
    // Each figure is worked out once per row of the VALUES list, where 1 is the week and 2 the
    // month; ordering by ord fixes which row the caller finds first. Job and offer dates are
    // compared as dates, timestamps against midnight UTC. Delivered jobs and accepted offers are
    // those that started or were dated in the period and have that status now, not those that
    // reached it in the period.
    return "SELECT p.ord,"
           " (SELECT count(*) FROM job_cards j WHERE j.company_id = $1 AND j.is_deleted = false"
           " AND j.start_date >= p.start AND j.start_date < p.finish) AS job_count,"
           " (SELECT count(*) FROM job_cards j WHERE j.company_id = $1 AND j.is_deleted = false"
           " AND j.start_date >= p.start AND j.start_date < p.finish"
           " AND j.status IN ('delivered', 'completed')) AS delivered_jobs,"
           " (SELECT count(*) FROM parties c WHERE c.company_id = $1 AND c.is_deleted = false"
           " AND c.created_at >= p.start::timestamp AT TIME ZONE 'UTC'"
           " AND c.created_at < p.finish::timestamp AT TIME ZONE 'UTC') AS new_customers,"
           " (SELECT count(*) FROM financial_reminders r WHERE r.company_id = $1"
           " AND r.is_deleted = false AND r.reminder_type IN ('meeting', 'call')"
           " AND r.due_at >= p.start::timestamp AT TIME ZONE 'UTC'"
           " AND r.due_at < p.finish::timestamp AT TIME ZONE 'UTC') AS meeting_count,"
           " (SELECT count(*) FROM offers o WHERE o.company_id = $1 AND o.is_deleted = false"
           " AND o.offer_date >= p.start AND o.offer_date < p.finish) AS quote_count,"
           " (SELECT count(*) FROM offers o WHERE o.company_id = $1 AND o.is_deleted = false"
           " AND o.offer_date >= p.start AND o.offer_date < p.finish"
           " AND o.status IN ('accepted', 'approved')) AS accepted_quotes, "
        + entry_total("income", start, finish) + " AS collections, "
        + entry_total("expense", start, finish)
        + " AS expenses FROM (VALUES (1, $2::date, $3::date), (2, $4::date, $5::date))"
          " AS p(ord, start, finish) ORDER BY p.ord";
}

// $3, $4: the first days of this month and the next.
std::string dashboard_figures_sql()
{
    std::string sql(kCommonColumns);
    // Start today and finish tomorrow, with the finish excluded, covers exactly one day.
    sql += ",\n       " + invoice_total("sales", "$2::date", "($2::date + 1)") + " AS today_sales";
    sql += ",\n       " + invoice_total("purchase", "$2::date", "($2::date + 1)")
        + " AS today_purchases";
    // Counted whatever the due date, unlike the report's overdue count, which takes the same two
    // statuses but only past their date.
    sql += ",\n       (SELECT count(*) FROM negotiable_instruments n WHERE n.company_id = $1"
           " AND n.is_deleted = false AND n.status IN ('portfolio', 'issued')) AS open_instruments";
    // Approved orders count as pending too, not just drafts.
    sql += ",\n       (SELECT count(*) FROM orders o WHERE o.company_id = $1"
           " AND o.is_deleted = false AND o.status IN ('draft', 'approved')) AS pending_orders";
    sql += ",\n       (SELECT count(*) FROM financial_reminders r WHERE r.company_id = $1"
           " AND r.is_deleted = false AND r.completed_at IS NULL) AS pending_reminders";
    // The star brings in the counts under the aliases given in the subquery below, and
    // dashboard_snapshot reads them by those names. Renaming an alias there means changing the
    // reader, and a new alias must not repeat another column's name.
    sql += ",\n       job_counts.*";
    // Job collections only; the bounds are midnights of the database's time zone.
    sql += ",\n       entry_sums.month_collections";
    sql += "\nFROM " + common_sums() + ",";
    // One pass over the job cards yields all the counts. Overdue and due soon cover open jobs only
    // and do not overlap: with today 10 March, a due date of 9 March is overdue, and 10 to 17
    // March, both included, is due soon. A job without a due date is in neither. Jobs waiting for
    // collection may be delivered already; only cancelled ones are left out.
    sql += R"sql(
(SELECT count(*) FILTER (WHERE j.status NOT IN ('delivered', 'completed', 'cancelled'))
            AS active_jobs,
        count(*) FILTER (WHERE j.status IN ('delivered', 'completed')) AS delivered_jobs,
        count(*) AS total_jobs,
        count(*) FILTER (WHERE j.status <> 'cancelled' AND j.sale_amount > j.collected_amount)
            AS collection_waiting_jobs,
        count(*) FILTER (WHERE j.status NOT IN ('delivered', 'completed', 'cancelled')
                           AND j.due_date < $2::date) AS overdue_jobs,
        count(*) FILTER (WHERE j.status NOT IN ('delivered', 'completed', 'cancelled')
                           AND j.due_date >= $2::date AND j.due_date <= $2::date + 7)
            AS due_soon_jobs
 FROM job_cards j
 WHERE j.company_id = $1 AND j.is_deleted = false
) job_counts)sql";
    return sql;
}

// The legal name wins unless it is NULL or empty, then the plain name, then an empty string. The
// left join keeps jobs without a party, and a soft-deleted party still lends its name. The id
// settles equal update times, so the eight rows stay the same between calls.
constexpr std::string_view kRecentJobs = R"sql(
SELECT j.job_no, COALESCE(NULLIF(p.legal_name, ''), p.name, '') AS party_name, j.title, j.status
FROM job_cards j
LEFT JOIN parties p ON p.id = j.party_id AND p.company_id = j.company_id
WHERE j.company_id = $1 AND j.is_deleted = false
ORDER BY j.updated_at DESC, j.id
LIMIT 8
)sql";

QString status_label(const QString& status)
{
    // A plain search through the code and label pairs. A status without a label falls through and
    // is shown as its raw code.
    for (const auto& [code, label] : application::backoffice::kJobStatusLabels) {
        if (status == QLatin1String(code)) {
            return QString::fromUtf8(label);
        }
    }
    return status;
}

PeriodSummary period_from(
    const SqlRow& row, const QString& label, const QDate& start, const QDate& end)
{
    // The row carries only counts and sums, so label and bounds come from the caller, who must
    // pass the same dates that were bound to the query. `end` is the excluded bound: a week from
    // Monday the 10th has the 17th here.
    PeriodSummary period {
        .label = label,
        .start = start,
        .end = end,
        .job_count = row.get<long long>("job_count"),
        .delivered_jobs = row.get<long long>("delivered_jobs"),
        .new_customers = row.get<long long>("new_customers"),
        .meeting_count = row.get<long long>("meeting_count"),
        .quote_count = row.get<long long>("quote_count"),
        .accepted_quotes = row.get<long long>("accepted_quotes"),
        .collections = money_at(row, "collections"),
        .expenses = money_at(row, "expenses"),
        .net = {},
    };
    // Filled in afterwards because it needs both sums from the finished object. It is negative
    // when expenses exceed collections.
    period.net = period.collections - period.expenses;
    return period;
}

QDate first_of_month(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

ReportSnapshot SqlBackofficeRepository::report_snapshot(const QUuid& company_id)
{
    // Today is the local date of the machine running this code, not the database's date. The other
    // overload takes the day from its caller.
    return report_snapshot(company_id, QDate::currentDate());
}

DashboardSnapshot SqlBackofficeRepository::dashboard_snapshot(const QUuid& company_id)
{
    // Uses the local date in the same way as the report.
    return dashboard_snapshot(company_id, QDate::currentDate());
}

ReportSnapshot SqlBackofficeRepository::report_snapshot(const QUuid& company_id, const QDate& today)
{
    const QDate month_start = first_of_month(today);
    // Starting from the first of a month, adding a month needs no day clipping and rolls over the
    // year: 1 December leads to 1 January.
    const QDate next_month = month_start.addMonths(1);
    // Only this statement runs under the changed planner setting, which costs one statement before
    // and one after it. With the monthly and period queries further down that makes the five of
    // the report.
    const SqlRow figures
        = with_planner_setting(session_, kRandomPageCost, kCachedRandomPageCost, [&] {
              // The report does not read month_collections, but the shared sums contain it, so the
              // month's bounds have to be bound here as well.
              return session_.exec_one(
                  report_figures_sql(), { company_id, today, month_start, next_month });
          });
    // Parties are not netted against each other: one at debit 500 and credit 200 adds 300 to
    // receivables, another at debit 100 and credit 400 adds 300 to payables. Payables also include
    // the open personal debts. For banks the fee is taken off in either direction: an inflow of
    // 100 with a fee of 2 adds 98, an outflow takes 102. The last three members stay empty until
    // the queries below fill them.
    ReportSnapshot snapshot {
        .receivables = money_at(figures, "receivables"),
        .payables = money_at(figures, "payables"),
        .cash_total = money_at(figures, "cash_total"),
        .bank_total = money_at(figures, "bank_total"),
        .stock_value = money_at(figures, "stock_value"),
        .sales_total = money_at(figures, "sales_total"),
        .purchase_total = money_at(figures, "purchase_total"),
        .income_total = money_at(figures, "income_total"),
        .expense_total = money_at(figures, "expense_total"),
        .low_stock_count = figures.get<long long>("low_stock_count"),
        .overdue_count = figures.get<long long>("overdue_count"),
        .monthly = {},
        .weekly = {},
        .current_month = {},
    };

    // Five months back plus the current one makes the six points. For a day in March the query
    // starts at 1 October of the year before.
    for (const SqlRow& row :
        session_.exec(monthly_sql(), { company_id, month_start.addMonths(-5) })) {
        const QDate start = row.get<QDate>("start");
        // The rows come oldest first, so the points are appended in time order. The label is the
        // month padded to two digits and the year to four, such as 06.2024.
        snapshot.monthly.push_back(MonthlyPoint {
            .period = QStringLiteral("%1.%2")
                          .arg(start.month(), 2, 10, QLatin1Char('0'))
                          .arg(start.year(), 4, 10, QLatin1Char('0')),
            .sales = money_at(row, "sales"),
            .purchases = money_at(row, "purchases"),
            .income = money_at(row, "income"),
            .expense = money_at(row, "expense"),
        });
    }

    // The week runs from its Monday for seven days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Qt numbers the days from 1 for Monday to 7 for Sunday. On Thursday the 13th the step is 1 -
    // 4 = -3, giving Monday the 10th; on Sunday the 16th it is -6, giving the same Monday. The
    // next Monday is the excluded end.
    const QDate next_monday = monday.addDays(7);
    // The order of the bounds matters: the week's pair fills $2 and $3, the month's pair $4 and
    // $5.
    const database::SqlResult periods = session_.exec(
        periods_sql(), { company_id, monday, next_monday, month_start, next_month });
    // Row 0 is the week and row 1 the month, as set by ord in periods_sql. Both rows are always
    // there, since they come from the VALUES list and not from the data.
    snapshot.weekly = period_from(periods.row(0), QStringLiteral("Bu Hafta"), monday, next_monday);
    snapshot.current_month
        = period_from(periods.row(1), QStringLiteral("Bu Ay"), month_start, next_month);
    return snapshot;
}

DashboardSnapshot SqlBackofficeRepository::dashboard_snapshot(
    const QUuid& company_id, const QDate& today)
{
    const QDate month_start = first_of_month(today);
    // As in the report, only the large figures statement runs under the planner setting. With the
    // recent jobs query below that makes four statements.
    const SqlRow figures
        = with_planner_setting(session_, kRandomPageCost, kCachedRandomPageCost, [&] {
              return session_.exec_one(dashboard_figures_sql(),
                  { company_id, today, month_start, month_start.addMonths(1) });
          });
    // The counts of jobs cover all dates, so delivered_jobs here differs from the report's figure
    // of the same name, which is limited to a period. A product counts as low on stock when its
    // quantity equals the minimum, so an active one without movements and with a minimum of 0 is
    // included.
    DashboardSnapshot snapshot {
        .receivables = money_at(figures, "receivables"),
        .payables = money_at(figures, "payables"),
        .cash_total = money_at(figures, "cash_total"),
        .bank_total = money_at(figures, "bank_total"),
        .today_sales = money_at(figures, "today_sales"),
        .today_purchases = money_at(figures, "today_purchases"),
        .low_stock_count = figures.get<long long>("low_stock_count"),
        .open_instruments = figures.get<long long>("open_instruments"),
        .pending_orders = figures.get<long long>("pending_orders"),
        .pending_reminders = figures.get<long long>("pending_reminders"),
        .active_jobs = figures.get<long long>("active_jobs"),
        .delivered_jobs = figures.get<long long>("delivered_jobs"),
        .total_jobs = figures.get<long long>("total_jobs"),
        .collection_waiting_jobs = figures.get<long long>("collection_waiting_jobs"),
        .overdue_jobs = figures.get<long long>("overdue_jobs"),
        .due_soon_jobs = figures.get<long long>("due_soon_jobs"),
        .month_collections = money_at(figures, "month_collections"),
        .recent_activity = {},
    };
    const QString separator = QStringLiteral(" \u00B7 ");
    for (const SqlRow& row : session_.exec(kRecentJobs, { company_id })) {
        // One line per job, most recently updated first: number, party, title and status label. An
        // empty party name keeps its place, so two separators then follow each other.
        snapshot.recent_activity.push_back(
            QStringList { row.get<QString>("job_no"), row.get<QString>("party_name"),
                row.get<QString>("title"), status_label(row.get<QString>("status")) }
                .join(separator));
    }
    return snapshot;
}

} // namespace erp::infrastructure::repositories
