// Every central row of the "İş Takibi" page: the request each one sends (method, path, body
// bytes), the server's refusal handed on, the write check that sends nothing for a read-only
// user; and the page itself over the recording client.
#include "presentation/qt/jobs/job_page.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "remote_rows.h"
#include "support/form_field.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;
namespace jobs = erp::application::jobs;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
const std::string sA = kA;
const std::string sB = kB;

// The job has id kA and party kB. The page test selects this row, and its id then has to appear in
// the path of the settlement.
const std::string kJob = R"({"id": ")" + sA + R"(", "job_no": "IS-2026-0001",
    "party_id": ")"
    + sB + R"(", "party_code": "C-1", "party_name": "Ada Ltd",
    "responsible_employee_id": null, "responsible_employee_name": null,
    "service_item_id": null, "service_name": "Tabela", "title": "Cephe",
    "priority": "normal", "status": "ready", "start_date": "2026-03-01", "due_date": null,
    "delivered_at": null, "currency": "TRY", "billing_cycle": "one_time",
    "regular_amount": "1000.00", "sale_amount": "1000.00", "collected_amount": "0.00",
    "expense_amount": "0.00", "is_deleted": false, "created_at": "2026-03-01T09:30:00+03:00"})";
const std::string kJobCard
    = R"({"job": )" + kJob + R"(, "description": null, "notes": null, "events": [],
    "settlements": []})";
// The account's id is kB, which is the cash_account_id the settlement bodies expect.
const std::string kCashAccount = R"({"id": ")" + sB + R"(", "code": "K1", "name": "Merkez Kasa",
    "currency": "TRY", "opening_balance": "0.00", "total_inflow": "0.00",
    "total_outflow": "0.00", "balance": "0.00", "is_active": true})";

// The create and update commands are separate types with these members in common, so a template
// fills both. Each caller then adds what differs: job_no for a create, job_id for an update.
template <typename Command> Command job_fields(Command command)
{
    command.party_id = uuid(kB);
    command.title = "Cephe";
    command.service_name = "Tabela";
    // An empty description is expected as "" in both bodies, unlike the empty notes, which a
    // create turns into null.
    command.description = QString();
    command.priority = "normal";
    command.status = "ready";
    command.start_date = QDate(2026, 3, 1);
    command.due_date = QDate(2026, 3, 8);
    command.currency = "TRY";
    command.sale_amount = dec("1000.00");
    command.collected_amount = dec("0");
    command.expense_amount = dec("0");
    command.notes = QString();
    command.billing_cycle = "one_time";
    command.regular_amount = dec("0");
    return command;
}

// The part that both bodies share, ending just after "notes": so that each can add its own value
// and the closing brace. The employee and the service item are not set by job_fields() and go as
// null. The order of the keys counts, as the bytes are compared.
const char* const kJobValues
    = R"("party_id":"00000000-0000-0000-0000-00000000000b","responsible_employee_id":null,)"
      R"("service_item_id":null,"title":"Cephe","service_name":"Tabela","description":"",)"
      R"("priority":"normal","status":"ready","start_date":"2026-03-01",)"
      R"("due_date":"2026-03-08","currency":"TRY","billing_cycle":"one_time",)"
      R"("regular_amount":"0","sale_amount":"1000.00","collected_amount":"0",)"
      R"("expense_amount":"0","notes":)";

std::vector<RemoteRow> job_rows()
{
    // The path of the one job that the rows below address; their actions are added to its end.
    const std::string job = "/v1/jobs/"s + kA;
    // A new job's empty notes go as null; an update sends them as typed.
    static const std::string create_body
        = R"({"job_no":"is-2026-0002",)"s + kJobValues + "null}";
    // Static, like the create body above it, because the rows keep only the c_str() pointer and
    // are used after this function has returned. The text ends in "notes":""}.
    static const std::string update_body = "{"s + kJobValues + "\"\"}";
    return {
        { "ListJobs", [](const PageCallables& p) { p.jobs->list_jobs(true); }, "GET",
            "/v1/jobs?include_deleted=true", nullptr, R"({"items": [)" + kJob + "]}", false },
        { "Overview", [](const PageCallables& p) { p.jobs->get_overview(); }, "GET",
            "/v1/jobs/overview", nullptr,
            R"({"active_count": 1, "due_soon_count": 0, "overdue_count": 0,
                "collection_waiting_count": 1, "total_receivable": "1000.00"})",
            false },
        { "NextJobNo", [](const PageCallables& p) { p.jobs->next_job_no(2026); }, "GET",
            "/v1/jobs/next-number?year=2026", nullptr, R"({"job_no": "IS-2026-0002"})", false },
        { "Parties", [](const PageCallables& p) { p.jobs->list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, R"({"items": []})", false },
        { "Employees", [](const PageCallables& p) { p.jobs->list_employees(); }, "GET",
            "/v1/employees", nullptr, R"({"items": []})", false },
        { "ActiveServices", [](const PageCallables& p) { p.jobs->list_services(); }, "GET",
            "/v1/catalog/services?include_inactive=false", nullptr, R"({"items": []})", false },
        { "CreateJob",
            [](const PageCallables& p) {
                // The number is given in lower case and expected so in the body; the client does
                // not turn it into the IS- form.
                auto command = job_fields(jobs::CreateJobCommand {});
                command.job_no = "is-2026-0002";
                p.jobs->create_job(command);
            },
            "POST", "/v1/jobs", create_body.c_str(), kJobCard, true },
        { "GetJob", [](const PageCallables& p) { p.jobs->get_job(uuid(kA)); }, "GET", job, nullptr,
            kJobCard, false },
        { "UpdateJob",
            [](const PageCallables& p) {
                // The job's id goes into the path only; the expected body starts with the party
                // and holds no id.
                auto command = job_fields(jobs::UpdateJobCommand {});
                command.job_id = uuid(kA);
                p.jobs->update_job(command);
            },
            "PUT", job, update_body.c_str(), kJobCard, true },
        { "ChangeStatus",
            [](const PageCallables& p) {
                p.jobs->change_status({ uuid(kA), "cancelled", QStringLiteral(" vazgeçti ") });
            },
            "POST", job + "/status", R"({"status":"cancelled","note":" vazge\u00e7ti "})", kJobCard,
            true },
        { "CashBoxes", [](const PageCallables& p) { p.jobs->list_cash_accounts(); }, "GET",
            "/v1/cash/accounts", nullptr, R"({"items": [)" + kCashAccount + "]}", false },
        { "BankAccounts", [](const PageCallables& p) { p.jobs->list_bank_accounts(); }, "GET",
            "/v1/bank/accounts", nullptr, R"({"items": []})", false },
        { "RecordSettlement",
            [](const PageCallables& p) {
                // A UTC time is written with its offset, as 12:00:00+00:00. The empty reference
                // goes as null while the notes beside it go as typed.
                p.jobs->record_settlement(
                    { uuid(kA), QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC), dec("400.00"),
                        "cash", uuid(kB), std::nullopt, QString(), QStringLiteral("Peşin") });
            },
            "POST", job + "/settlements",
            R"({"settlement_date":"2026-03-05T12:00:00+00:00","amount":"400.00","channel":"cash",)"
            R"("cash_account_id":"00000000-0000-0000-0000-00000000000b","bank_account_id":null,)"
            R"("reference_no":null,"notes":"Pe\u015fin"})",
            kJobCard, true },
        { "VoidSettlement",
            [](const PageCallables& p) {
                // Both ids end up in the path, first the job and then the settlement, which leaves
                // the reason alone in the body.
                p.jobs->void_settlement({ uuid(kA), uuid(kC), QStringLiteral("Yanlış tutar") });
            },
            "POST", job + "/settlements/" + kC + "/void", R"({"reason":"Yanl\u0131\u015f tutar"})",
            kJobCard, true },
        { "DeleteJob",
            [](const PageCallables& p) {
                // A DELETE that carries a body, since the reason has to reach the server. The
                // answer is empty, so nothing may be read from it.
                p.jobs->delete_job(uuid(kA), QStringLiteral("Yanlış müşteri"));
            },
            "DELETE", job, R"({"reason":"Yanl\u0131\u015f m\u00fc\u015fteri"})", "", true },
        { "RestoreJob", [](const PageCallables& p) { p.jobs->restore_job(uuid(kA)); }, "POST",
            job + "/restore", nullptr, kJobCard, true },
    };
}

INSTANTIATE_TEST_SUITE_P(Jobs, CentralRowTest, ::testing::ValuesIn(job_rows()), row_name);

// The page over the central client: its first refresh and a cash collection, request by request.
TEST(JobCentralRoundTrip, TheListAndACollection)
{
    ui_app();
    RemoteRows remote;
    ScriptedDialogService boxes;
    DialogAnswers answers;
    // Fixes today as 5 March 2026, the date expected in the settlement body. The hour does not
    // carry over: the clock says 18:00, while the body has noon in UTC.
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(18, 0)));
    // These two texts are used twice, for the first load and for the reload after the collection.
    const std::string list = R"({"items": [)" + kJob + "]}";
    const std::string overview = R"({"active_count": 1, "due_soon_count": 0, "overdue_count": 0,
        "collection_waiting_count": 1, "total_receivable": "1000.00"})";
    // The page asks for the list first and the overview second, and the answers must be queued in
    // that order.
    remote.fake.http->answer(200, QByteArray::fromStdString(list));
    remote.fake.http->answer(200, QByteArray::fromStdString(overview));
    erp::presentation::JobPage page(*remote.callables.jobs);
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Stops here if the list did not load, because the cell below and the later selection need row
    // 0.
    ASSERT_EQ(erp::testing::row_count(table), 1);
    EXPECT_EQ(erp::testing::cell(table, 0, 10), "₺1.000,00");

    // Forgets the first load, so that index 2 below is the settlement.
    remote.fake.http->requests.clear();
    // Five answers in the order of the five requests expected below: cash boxes, bank accounts,
    // the saved job card, the list and the overview.
    remote.fake.http->answer(
        200, QByteArray::fromStdString(R"({"items": [)" + kCashAccount + "]}"));
    remote.fake.http->answer(200, R"({"items": []})");
    remote.fake.http->answer(200, QByteArray::fromStdString(kJobCard));
    remote.fake.http->answer(200, QByteArray::fromStdString(list));
    remote.fake.http->answer(200, QByteArray::fromStdString(overview));
    answers.answer_as<erp::presentation::JobSettlementDialog>(
        [](erp::presentation::JobSettlementDialog& dialog) {
            // Only the amount is entered. The one cash box in the answer, K1, is the account
            // expected in the body, although the handler does not pick it.
            form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:")->setValue(400);
            press(dialog, "Tahsilatı Kaydet");
        });
    // The collection is for the selected job, so a row has to be selected before the button is
    // pressed.
    select_row(table, 0);
    press(page, "Tahsilat Gir");
    QStringList sent;
    for (const auto& request : remote.fake.http->requests) {
        // Cuts the fixed start of the address, which leaves the method and a path such as "GET
        // /v1/jobs/overview".
        sent.append(request.method + " "
            + request.url.mid(QStringLiteral("https://erp.example/api").size()));
    }
    // The exact order matters: both account lists are read before the POST, and the list and
    // overview are read again only after it.
    EXPECT_EQ(sent,
        (QStringList { "GET /v1/cash/accounts", "GET /v1/bank/accounts",
            "POST /v1/jobs/"s.append(kA).append("/settlements").c_str(),
            "GET /v1/jobs?include_deleted=true", "GET /v1/jobs/overview" }));
    // The amount 400 goes out with two decimals, as "400.00". The reference and the notes were
    // left untouched in the dialog and go as null.
    EXPECT_EQ(remote.fake.http->requests[2].body->toStdString(),
        R"({"settlement_date":"2026-03-05T12:00:00+00:00","amount":"400.00","channel":"cash",)"
        R"("cash_account_id":"00000000-0000-0000-0000-00000000000b","bank_account_id":null,)"
        R"("reference_no":null,"notes":null})");
    // Exactly one box for the whole run, so neither the first load nor the reload reported
    // anything of its own.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].title, "İş Tahsilatı");
}

} // namespace
