/*
 * Runs the back office calls of the API client against a fake HTTP layer and checks what is sent,
 * what is read back and which error text a failure gives. The table from backoffice_cases takes
 * one row per call through check_endpoint. The tests after it use the same JSON constants with
 * answered, or with a fake client of their own, and compare whole records. The document tests also
 * work on real files in a temporary folder. A 401 or 403 can end a client's session, so tests that
 * go on after one use a new client or put that step last.
 */
#include "endpoint_cases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
// String copies of the ids, so that they can be joined to raw literals with +. Constants in one
// file are initialised from top to bottom, so a text built from others must stand below them.
const std::string sA = kA, sB = kB;

// The phone is a number on purpose: the optional text reader takes it as no value and does not
// refuse the whole answer.
const std::string kSettings = R"({"legal_name": "Ada Yazılım A.Ş.", "trade_name": null,
    "tax_office": "Merkez", "tax_number": "1234567890", "mersis_number": null, "phone": 555,
    "email": "info@ada.example", "address": null, "logo_path": null, "default_currency": "TRY",
    "theme": "dark", "document_storage_path": "storage/documents"})";
const std::string kEmployee = R"({"id": ")" + sA + R"(", "employee_no": "P-1",
    "first_name": "Ayşe", "last_name": "Kara", "title": null, "department": "Satış",
    "hire_date": "2024-02-01", "termination_date": null, "salary": "30000.00", "iban": null})";
const std::string kAction = R"({"id": ")" + sB + R"(", "action_type": "leave",
    "action_date": "2025-03-01", "end_date": "2025-03-05", "amount": "0", "status": "approved",
    "text": null})";
// The 7 among the actions is not an object and must be dropped, leaving one action.
const std::string kEmployeeCard
    = R"({"employee": )" + kEmployee + R"(, "actions": [7, )" + kAction + "]}";
const std::string kRole = R"({"id": ")" + sA + R"(", "code": "ADMIN", "name": "Yönetici"})";
// The 7 among the role codes is kept as the text "7": a list of texts converts its elements, while
// a list of objects skips what does not fit.
const std::string kUser = R"({"id": ")" + sA + R"(", "username": "ayse",
    "display_name": "Ayşe Kara", "email": null, "is_active": true, "role_codes": ["ADMIN", 7],
    "last_login_at": "2025-03-01T09:30:00Z"})";
const std::string kReminder = R"({"id": ")" + sA + R"(", "reminder_type": "collection",
    "title": "Tahsilat", "due_at": "2025-03-01T09:30:00+03:00", "amount": "150.00",
    "currency": "TRY", "party_name": "Ada Ltd", "completed_at": null, "notes": null})";
const std::string kPeriod = R"({"label": "Bu hafta", "start": "2025-02-24", "end": "2025-03-03",
    "job_count": 4, "delivered_jobs": 1, "new_customers": 2, "meeting_count": 0,
    "quote_count": 3, "accepted_quotes": 1, "collections": "500.00", "expenses": "80.00",
    "net": "420.00"})";
// The 5 between the two months is skipped. The month labels such as 02.2025 are plain text and do
// not go through the date reader, which would refuse them.
const std::string kReport = R"({"receivables": "1000.00", "payables": "200.00",
    "cash_total": "50.00", "bank_total": "8.50", "stock_value": "37.50",
    "sales_total": "1080.00", "purchase_total": "0", "income_total": "500.00",
    "expense_total": "80.00", "low_stock_count": 1, "overdue_count": 0,
    "monthly": [{"period": "02.2025", "sales": "0", "purchases": "0", "income": "0",
        "expense": "0"}, 5, {"period": "03.2025", "sales": "1080.00", "purchases": "0",
        "income": "500.00", "expense": "80.00"}],
    "weekly": )"
    + kPeriod + R"(, "current_month": )" + kPeriod + "}";
const std::string kDashboard = R"({"receivables": "1000.00", "payables": "200.00",
    "cash_total": "50.00", "bank_total": "8.50", "today_sales": "0", "today_purchases": "0",
    "low_stock_count": 1, "open_instruments": 2, "pending_orders": 0, "pending_reminders": 3,
    "active_jobs": 4, "delivered_jobs": 1, "total_jobs": 5, "collection_waiting_jobs": 2,
    "overdue_jobs": 0, "due_soon_jobs": 1, "month_collections": "500.00",
    "recent_activity": ["IS-1 · Onaylandı", 7]})";
// The storage path is null here but an empty text in the record below, since that field is not
// optional.
const std::string kDocument = R"({"id": ")" + sA + R"(", "original_name": "rapor.pdf",
    "mime_type": "application/pdf", "size_bytes": 5, "storage_path": null,
    "document_type": "Fatura", "description": null, "created_at": "2025-03-01T06:30:00Z"})";
const backoffice::DocumentSummary kDocumentRecord { uuid(kA), "rapor.pdf", "application/pdf", 5, "",
    QStringLiteral("Fatura"), std::nullopt, QDateTime(QDate(2025, 3, 1), QTime(6, 30), Qt::UTC) };
// Built by a lambda that runs at once. Eight characters are replaced, the six letters and both
// quotes, so the answer stays valid JSON and merely lacks the weekly key.
const std::string kReportWithoutWeekly = [] {
    std::string report = kReport;
    report.replace(report.find(R"("weekly")"), 8, R"("week")");
    return report;
}();
// The fault sits in the employee inside the card. The row that uses it expects the employee text
// and not the card's, so the inner reader's error must come through.
const std::string kEmployeeWithoutSalary = R"({"employee": {"id": ")" + sA
    + R"(", "employee_no": "P-1", "first_name": "A", "last_name": "K", "hire_date": "2024-02-01"}})";
// Here role_codes is a text where a list belongs; that is refused, not read as a single code.
const std::string kUserRolesText = R"({"id": ")" + sA
    + R"(", "username": "a", "display_name": "A", "is_active": true, "role_codes": "ADMIN"})";

// A row holds the test name, the call, the method and path, the body to send, a readable answer,
// an unreadable one and the text it leads to. A null pointer stands where a call has no such part,
// as with the body of a GET or the bad answer of a delete.
std::vector<EndpointCase> backoffice_cases()
{
    using namespace std::string_literals;
    // The rows are built from c_str() pointers into these strings and outlive the call, so the
    // strings have to be static. Rows pick a path by its index: a new path goes at the end, or the
    // later indexes shift.
    static const std::string paths[] = { "/v1/employees/"s + kA,
        "/v1/employees/"s + kA + "/actions", "/v1/employees/"s + kA + "/terminate",
        "/v1/settings/users/"s + kA + "/active", "/v1/settings/users/"s + kA + "/reset-password",
        "/v1/reminders/"s + kA, "/v1/documents/"s + kA, "/v1/reminders/"s + kA + "/complete" };
    // The unreadable answers aim at different layers. For lists, {"items": {}} gives the list's
    // text, while an object with a bad id inside items gives the text of the single record. For
    // TerminateEmployee both the employee and the actions are wrong, and the text of the card is
    // the one expected.
    return {
        { "Dashboard", [](ErpApiClient& c) { c.dashboard_snapshot(); }, "GET",
            "/v1/dashboard/snapshot", nullptr, kDashboard.c_str(), R"({"receivables": "1"})",
            "Merkezi ERP genel bakış yanıtı geçersiz." },
        { "CompanySettings", [](ErpApiClient& c) { c.company_settings(); }, "GET",
            "/v1/settings/company", nullptr, kSettings.c_str(), R"({"legal_name": "A"})",
            "Merkezi ERP ayar yanıtı geçersiz." },
        { "UpdateCompanySettings",
            [](ErpApiClient& c) {
                // Absent fields are sent as null and not left out, while the empty storage path at
                // the end is sent as "". The two must not be folded into one.
                c.update_company_settings({ "Ada", std::nullopt, QStringLiteral("Merkez"),
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                    QStringLiteral("logo.png"), "TRY", "light", "" });
            },
            "PUT", "/v1/settings/company",
            R"({"legal_name":"Ada","trade_name":null,"tax_office":"Merkez","tax_number":null,)"
            R"("mersis_number":null,"phone":null,"email":null,"address":null,)"
            R"("logo_path":"logo.png","default_currency":"TRY","theme":"light",)"
            R"("document_storage_path":""})",
            kSettings.c_str(), "not json", "Merkezi ERP ayar yanıtı geçersiz." },
        { "Report", [](ErpApiClient& c) { c.report_snapshot(); }, "GET", "/v1/reports/snapshot",
            nullptr, kReport.c_str(), kReportWithoutWeekly.c_str(),
            "Merkezi ERP rapor yanıtı geçersiz." },
        { "ListEmployees", [](ErpApiClient& c) { c.list_employees(); }, "GET", "/v1/employees",
            nullptr, "{}", R"({"items": {}})", "Merkezi ERP personel listesi geçersiz." },
        { "CreateEmployee",
            [](ErpApiClient& c) {
                // The expected body keeps the zeros of 30000.00 and has ş and ı escaped, as ASCII
                // bodies need.
                c.create_employee({ "P-1", "Ayşe", "Kara", QStringLiteral("11111111110"),
                    std::nullopt, QStringLiteral("Satış"), QDate(2024, 2, 1), dec("30000.00"),
                    std::nullopt });
            },
            "POST", "/v1/employees",
            R"({"employee_no":"P-1","first_name":"Ay\u015fe","last_name":"Kara",)"
            R"("national_id":"11111111110","title":null,"department":"Sat\u0131\u015f",)"
            R"("hire_date":"2024-02-01","salary":"30000.00","iban":null})",
            kEmployee.c_str(),
            R"({"id": ")"
            "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"
            R"("})",
            "Merkezi ERP personel yanıtı geçersiz." },
        { "EmployeeDetails", [](ErpApiClient& c) { c.employee_details(uuid(kA)); }, "GET",
            paths[0].c_str(), nullptr, kEmployeeCard.c_str(), R"({"employee": []})",
            "Merkezi ERP personel detayı geçersiz." },
        { "AddEmployeeAction",
            [](ErpApiClient& c) {
                // The employee's id goes into the path and does not appear in the body.
                c.add_employee_action({ uuid(kA), "bonus", QDate(2025, 3, 1), dec("1000.00"),
                    std::nullopt, QStringLiteral("prim") });
            },
            "POST", paths[1].c_str(),
            R"({"action_type":"bonus","action_date":"2025-03-01","amount":"1000.00",)"
            R"("end_date":null,"text":"prim"})",
            kEmployeeCard.c_str(), kEmployeeWithoutSalary.c_str(),
            "Merkezi ERP personel yanıtı geçersiz." },
        { "TerminateEmployee",
            [](ErpApiClient& c) { c.terminate_employee(uuid(kA), QDate(2025, 3, 31)); }, "POST",
            paths[2].c_str(), R"({"termination_date":"2025-03-31"})", kEmployeeCard.c_str(),
            R"({"employee": {}, "actions": {}})", "Merkezi ERP personel detayı geçersiz." },
        { "ListReminders", [](ErpApiClient& c) { c.list_reminders(); }, "GET", "/v1/reminders",
            nullptr, R"({"items": [1]})", R"({"items": {}})",
            "Merkezi ERP görev listesi geçersiz." },
        { "CreateReminder",
            [](ErpApiClient& c) {
                // A local date time carries no zone, so due_at is sent without an offset. The next
                // row gives the same moment in UTC and expects +00:00.
                c.create_reminder({ "collection", "Tahsilat",
                    QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::LocalTime), dec("150.00"), "TRY",
                    uuid(kB), std::nullopt });
            },
            "POST", "/v1/reminders",
            R"({"reminder_type":"collection","title":"Tahsilat","due_at":"2025-03-01T09:30:00",)"
            R"("amount":"150.00","currency":"TRY",)"
            R"("party_id":"00000000-0000-0000-0000-00000000000b","notes":null})",
            kReminder.c_str(),
            R"({"id": ")"
            "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"
            R"(", "reminder_type": "task", "due_at": "2025-03-01T09:30:00Z", "currency": "TRY"})",
            "Merkezi ERP görev yanıtı geçersiz." },
        { "CreateReminderWithoutAmount",
            [](ErpApiClient& c) {
                // The last two members are left to their defaults and must still appear in the
                // body as null, as must the missing amount.
                c.create_reminder({ "task", "Ara",
                    QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC), std::nullopt, "TRY" });
            },
            "POST", "/v1/reminders",
            R"({"reminder_type":"task","title":"Ara","due_at":"2025-03-01T09:30:00+00:00",)"
            R"("amount":null,"currency":"TRY","party_id":null,"notes":null})",
            kReminder.c_str(), "{}", "Merkezi ERP görev yanıtı geçersiz." },
        { "CompleteReminder", [](ErpApiClient& c) { c.complete_reminder(uuid(kA)); }, "POST",
            paths[7].c_str(), nullptr, kReminder.c_str(), "{}",
            "Merkezi ERP görev yanıtı geçersiz." },
        { "DeleteReminder", [](ErpApiClient& c) { c.delete_reminder(uuid(kA)); }, "DELETE",
            paths[5].c_str(), nullptr, "", nullptr, nullptr },
        { "ListDocuments", [](ErpApiClient& c) { c.list_documents(); }, "GET", "/v1/documents",
            nullptr, "{}", R"({"items": [{"id": "x"}]})", "Merkezi ERP belge yanıtı geçersiz." },
        { "DeleteDocument", [](ErpApiClient& c) { c.delete_document(uuid(kA)); }, "DELETE",
            paths[6].c_str(), nullptr, "{}", nullptr, nullptr },
        { "ListRoles", [](ErpApiClient& c) { c.list_roles(); }, "GET", "/v1/settings/roles",
            nullptr, R"({"items": []})", R"({"items": [{"id": "x"}]})",
            "Merkezi ERP rol yanıtı geçersiz." },
        { "ListUsers", [](ErpApiClient& c) { c.list_users(); }, "GET", "/v1/settings/users",
            nullptr, R"({"items": []})", "not json", "Merkezi ERP kullanıcı listesi geçersiz." },
        { "CreateUser",
            [](ErpApiClient& c) {
                // The outer spaces of the password belong to it and must reach the server;
                // trimming here would set another password than the one typed.
                c.create_user({ "ayse", "Ayşe Kara", std::nullopt, " gizli ", uuid(kB) });
            },
            "POST", "/v1/settings/users",
            R"({"username":"ayse","display_name":"Ay\u015fe Kara","email":null,)"
            R"("password":" gizli ","role_id":"00000000-0000-0000-0000-00000000000b"})",
            kUser.c_str(), kUserRolesText.c_str(), "Merkezi ERP kullanıcı yanıtı geçersiz." },
        { "SetUserActive", [](ErpApiClient& c) { c.set_user_active(uuid(kA), false); }, "PATCH",
            paths[3].c_str(), R"({"is_active":false})", kUser.c_str(), "{}",
            "Merkezi ERP kullanıcı yanıtı geçersiz." },
        { "ResetUserPassword",
            [](ErpApiClient& c) { c.reset_user_password(uuid(kA), QStringLiteral("yeni ş")); },
            "POST", paths[4].c_str(), R"({"password":"yeni \u015f"})", kUser.c_str(), "{}",
            "Merkezi ERP kullanıcı yanıtı geçersiz." },
    };
}

class BackofficeEndpoints : public ::testing::TestWithParam<EndpointCase> { };

TEST_P(BackofficeEndpoints, SendAndRead)
{
    check_endpoint(GetParam());
}

// The row's name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, BackofficeEndpoints, ::testing::ValuesIn(backoffice_cases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Answers read into the records ----

template <typename Call> auto answered(const std::string& answer, Call&& call)
{
    // A new client for each call, so no answer or session state carries over. The plain auto
    // return type gives the result by value, so it outlives the fake.
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(answer));
    return call(fake.client);
}

TEST(BackofficeEndpointAnswers, SettingsEmployeesRolesAndUsers)
{
    // Members are given in order: the sixth is the phone, empty although the answer held 555.
    const backoffice::CompanySettings settings { "Ada Yazılım A.Ş.", std::nullopt,
        QStringLiteral("Merkez"), QStringLiteral("1234567890"), std::nullopt, std::nullopt,
        QStringLiteral("info@ada.example"), std::nullopt, std::nullopt, "TRY", "dark",
        "storage/documents" };
    EXPECT_EQ(answered(kSettings, [](auto& c) { return c.company_settings(); }), settings);

    const backoffice::EmployeeSummary employee { uuid(kA), "P-1", "Ayşe", "Kara", std::nullopt,
        QStringLiteral("Satış"), QDate(2024, 2, 1), std::nullopt, dec("30000.00"), std::nullopt };
    const backoffice::EmployeeActionSummary action { uuid(kB), "leave", QDate(2025, 3, 1),
        QDate(2025, 3, 5), dec("0"), "approved", std::nullopt };
    // One action is expected from a list of two elements, since the 7 is skipped.
    EXPECT_EQ(answered(kEmployeeCard, [](auto& c) { return c.employee_details(uuid(kA)); }),
        (backoffice::EmployeeDetails { employee, { action } }));
    // Without actions: an employee with none.
    EXPECT_EQ(answered(R"({"employee": )" + kEmployee + "}",
                  [](auto& c) { return c.employee_details(uuid(kA)); }),
        (backoffice::EmployeeDetails { employee, {} }));
    // A null in the list is skipped like any other element that is no object, and the employee
    // after it is still read.
    EXPECT_EQ(answered(R"({"items": [null, )" + kEmployee + "]}",
                  [](auto& c) { return c.list_employees(); }),
        std::vector { employee });

    EXPECT_EQ(answered(R"({"items": [)" + kRole + "]}", [](auto& c) { return c.list_roles(); }),
        (std::vector<backoffice::RoleSummary> { { uuid(kA), "ADMIN", "Yönetici" } }));
    // The second role code was a JSON number. The login time ends in Z in the answer, so it is
    // expected in UTC.
    const backoffice::UserSummary user { uuid(kA), "ayse", "Ayşe Kara", std::nullopt, true,
        { "ADMIN", "7" }, QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC) };
    EXPECT_EQ(answered(R"({"items": [1, )" + kUser + "]}", [](auto& c) { return c.list_users(); }),
        std::vector { user });
    // Without role codes: a user without roles.
    auto without_roles = user;
    without_roles.role_codes.clear();
    std::string answer = kUser;
    // The 27 characters run from the opening quote to the comma after the list. Leaving that comma
    // behind would break the JSON, and the test would then check the wrong failure.
    answer.replace(answer.find(R"("role_codes": ["ADMIN", 7],)"), 27, "");
    EXPECT_EQ(
        answered(answer, [](auto& c) { return c.set_user_active(uuid(kA), true); }), without_roles);
}

TEST(BackofficeEndpointAnswers, DashboardReportRemindersAndDocuments)
{
    // The numbers follow the order of the keys in kDashboard: 1, 2, 0, 3 are low stock,
    // instruments, orders and reminders, then 4, 1, 5, 2, 0, 1 the jobs from active to due soon.
    // Moving a member of the record means moving its value here.
    const backoffice::DashboardSnapshot dashboard { dec("1000.00"), dec("200.00"), dec("50.00"),
        dec("8.50"), dec("0"), dec("0"), 1, 2, 0, 3, 4, 1, 5, 2, 0, 1, dec("500.00"),
        { "IS-1 · Onaylandı", "7" } };
    EXPECT_EQ(answered(kDashboard, [](auto& c) { return c.dashboard_snapshot(); }), dashboard);

    const backoffice::PeriodSummary period { "Bu hafta", QDate(2025, 2, 24), QDate(2025, 3, 3), 4,
        1, 2, 0, 3, 1, dec("500.00"), dec("80.00"), dec("420.00") };
    // Two months are expected from three elements. The same period stands for the week and the
    // month because the answer uses one text for both.
    const backoffice::ReportSnapshot report { dec("1000.00"), dec("200.00"), dec("50.00"),
        dec("8.50"), dec("37.50"), dec("1080.00"), dec("0"), dec("500.00"), dec("80.00"), 1, 0,
        { { "02.2025", dec("0"), dec("0"), dec("0"), dec("0") },
            { "03.2025", dec("1080.00"), dec("0"), dec("500.00"), dec("80.00") } },
        period, period };
    EXPECT_EQ(answered(kReport, [](auto& c) { return c.report_snapshot(); }), report);

    // The due time is expected with the offset it came with, 3 * 3600 seconds for +03:00.
    const backoffice::ReminderSummary reminder { uuid(kA), "collection", "Tahsilat",
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 3 * 3600), dec("150.00"),
        "TRY", QStringLiteral("Ada Ltd"), std::nullopt, std::nullopt };
    EXPECT_EQ(answered(R"({"items": [1, )" + kReminder + "]}",
                  [](auto& c) { return c.list_reminders(); }),
        std::vector { reminder });
    EXPECT_EQ(answered(R"({"items": ["x", )" + kDocument + "]}",
                  [](auto& c) { return c.list_documents(); }),
        std::vector { kDocumentRecord });

    struct Row {
        std::string answer;
        std::function<void(ErpApiClient&)> call;
        const char* outcome;
    };
    // Renaming the key, quotes included, makes the due date absent without harming the JSON. A
    // missing date gives the date text, while the missing title below gives the reminder's text.
    std::string no_due = kReminder;
    no_due.replace(no_due.find(R"("due_at")"), 8, R"("due")");
    std::string no_title = kReminder;
    no_title.replace(no_title.find(R"("title")"), 7, R"("name")");
    std::string report_bad_start = kReport;
    // find gives the first match, so the start of the week is changed and that of the month stays
    // good. One bad date deep in the answer is enough to refuse the report.
    report_bad_start.replace(report_bad_start.find("2025-02-24"), 10, "24.02.2025");
    const auto reminders = [](ErpApiClient& c) { c.list_reminders(); };
    const auto report_call = [](ErpApiClient& c) { c.report_snapshot(); };
    // Shows which text wins: a failing date keeps the date text through the readers around it, and
    // other failures take the text of the record or the list.
    const Row rows[] = {
        { R"({"items": [)" + no_due + "]}", reminders,
            "unavailable: Merkezi ERP tarih bilgisi geçersiz." },
        { R"({"items": [)" + no_title + "]}", reminders,
            "unavailable: Merkezi ERP görev yanıtı geçersiz." },
        { "not json", reminders, "unavailable: Merkezi ERP görev listesi geçersiz." },
        { report_bad_start, report_call, "unavailable: Merkezi ERP tarih bilgisi geçersiz." },
        { R"({"weekly": {}, "current_month": {}, "monthly": {}})", report_call,
            "unavailable: Merkezi ERP rapor yanıtı geçersiz." },
        { R"({"recent_activity": "x"})", [](ErpApiClient& c) { c.dashboard_snapshot(); },
            "unavailable: Merkezi ERP genel bakış yanıtı geçersiz." },
    };
    for (const Row& row : rows) {
        // Made anew for each row, so the rows cannot affect one another.
        EndpointClient fake;
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }), row.outcome) << row.answer;
    }
}

TEST(BackofficeEndpointAnswers, TheDashboardEndsTheSessionWithTheFixedText)
{
    // The dashboard leaves the server's detail aside when the answer is 403 and tells the user to
    // sign in again.
    EndpointClient fake;
    fake.http->answer(403, R"({"detail": "Yetkiniz yok."})");
    EXPECT_EQ(api_outcome([&] { fake.client.dashboard_snapshot(); }),
        "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.");
    // The session is dropped as well as reported, so later calls on this client cannot go on with
    // the old token.
    EXPECT_FALSE(fake.client.has_session());
    // A second client is needed because the first has lost its session. The same 403 on another
    // call passes the server's own text on.
    EndpointClient other;
    other.http->answer(403, R"({"detail": "Yetkiniz yok."})");
    EXPECT_EQ(api_outcome([&] { other.client.list_reminders(); }), "auth: Yetkiniz yok.");
}

TEST(BackofficeEndpointAnswers, ListsAndTheirOwnTexts)
{
    struct Row {
        std::string answer;
        const char* outcome;
    };
    // A lenient list alone would read the object decoded from "not json" as empty, so the call has
    // to notice the bad body earlier. In the row with two employees, the good first one does not
    // save the list from the bad second one.
    const Row rows[] = {
        { "{}", "ok" }, // no items: an empty list
        { R"({"items": []})", "ok" },
        // Judgement: a 2xx body that is not a JSON object is no list.
        { "not json", "unavailable: Merkezi ERP personel listesi geçersiz." },
        { "[1, 2]", "unavailable: Merkezi ERP personel listesi geçersiz." },
        { R"({"items": "x"})", "unavailable: Merkezi ERP personel listesi geçersiz." },
        { R"({"items": [)" + kEmployee + R"(, {"id": "x"}]})",
            "unavailable: Merkezi ERP personel yanıtı geçersiz." },
        // The dates are the date text wherever they fail.
        { R"({"items": [{"id": ")" + sA + R"(", "employee_no": "P", "first_name": "A",
              "last_name": "K", "salary": "1"}]})",
            "unavailable: Merkezi ERP tarih bilgisi geçersiz." },
    };
    for (const Row& row : rows) {
        EndpointClient fake;
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        EXPECT_EQ(api_outcome([&] { fake.client.list_employees(); }), row.outcome) << row.answer;
    }
    // The card's own reader wins over the employee reader inside it for a bad date.
    EndpointClient fake;
    std::string bad_action = kEmployeeCard;
    // This date occurs once, as the end of the action. The field may be null, but a value in the
    // wrong form is an error and is not read as no date.
    bad_action.replace(bad_action.find("2025-03-05"), 10, "05.03.2025");
    fake.http->answer(200, QByteArray::fromStdString(bad_action));
    EXPECT_EQ(api_outcome([&] { fake.client.employee_details(uuid(kA)); }),
        "unavailable: Merkezi ERP tarih bilgisi geçersiz.");
}

// ---- Documents ----

class DocumentExchanges : public ::testing::Test {
protected:
    QString in_folder(const QString& name) const { return folder.filePath(name); }
    // Gives a marker for a file that cannot be opened, so that a missing file and an empty one do
    // not look alike. The test of the empty download depends on this.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString write(const QString& name, const QByteArray& content) const
    {
        // The file is closed when this object goes out of scope, so the content is on disk before
        // the caller uses the returned path.
        QFile file(in_folder(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Removed with its content when the fixture ends. GoogleTest makes a new fixture for each
    // test, so the folder starts empty.
    QTemporaryDir folder;
};

TEST_F(DocumentExchanges, DownloadWritesTheContentOfA2xxAnswerOnly)
{
    EndpointClient fake;
    // Neither yeni nor alt exists yet, so the download has to create the folders on the way.
    const QString destination = in_folder(QStringLiteral("yeni/alt/rapor.pdf"));
    // The length is given because the content holds a zero byte; without it the text would end
    // after four characters.
    fake.http->answer(200, QByteArray("%PDF\x00\x01", 6));
    EXPECT_EQ(fake.client.download_document(uuid(kA), destination), destination);
    EXPECT_EQ(read(destination), QByteArray("%PDF\x00\x01", 6));
    const HttpRequest& sent = fake.last();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.url,
        QStringLiteral("https://erp.example/api/v1/documents/") + kA + QStringLiteral("/content"));
    // A download sends the token and no other header, not even an Accept for JSON, since the
    // answer is the file itself.
    EXPECT_EQ(sent.headers, (ApiHeaders { { "Authorization", "Bearer tok" } }));
    EXPECT_FALSE(sent.body.has_value());
    EXPECT_EQ(sent.timeout_seconds, 7.5);

    struct Row {
        int status;
        const char* body;
        const char* outcome;
    };
    // Everything outside 2xx is a refusal, redirects and 101 included. A body that is no JSON
    // gives the text for an unreadable answer, as with "moved" or nothing at all. A readable
    // object without a detail gives the general text.
    const Row refusals[] = {
        { 404, R"({"detail": "Belge bulunamadı."})", "refused: Belge bulunamadı." },
        { 302, "moved", "refused: Sunucu yanıtı okunamadı." },
        { 304, "", "refused: Sunucu yanıtı okunamadı." },
        { 101, "{}", "refused: Merkezi ERP isteği tamamlanamadı." },
        { 500, "{}", "refused: Merkezi ERP isteği tamamlanamadı." },
    };
    for (const Row& row : refusals) {
        // The same client and destination serve all rows: none of these statuses ends the session,
        // and the file from the first download must survive each of them.
        fake.http->answer(row.status, row.body);
        EXPECT_EQ(api_outcome([&] { fake.client.download_document(uuid(kA), destination); }),
            row.outcome);
        EXPECT_EQ(read(destination), QByteArray("%PDF\x00\x01", 6)) << row.status; // untouched
    }
    EXPECT_TRUE(fake.client.has_session());

    // An empty body is an empty file, replacing the one there.
    fake.http->answer(204, "");
    fake.client.download_document(uuid(kA), destination);
    EXPECT_EQ(read(destination), QByteArray());

    // A failed exchange has a text of its own for downloads, different from the one uploads give,
    // and it leaves the session in place.
    fake.http->fail();
    EXPECT_EQ(api_outcome([&] { fake.client.download_document(uuid(kA), destination); }),
        "unavailable: Belge sunucusuna ulaşılamıyor.");
    EXPECT_TRUE(fake.client.has_session());

    // Comes last because a 401 ends the session and a later download could not be sent any more.
    fake.http->answer(401, R"({"detail": "Süre doldu."})");
    EXPECT_EQ(api_outcome([&] { fake.client.download_document(uuid(kA), destination); }),
        "auth: Süre doldu.");
    // Counted after the 401. The next call must fail on the missing session before anything is
    // sent, so the count may not grow.
    const auto sent_count = fake.http->requests.size();
    EXPECT_EQ(api_outcome([&] { fake.client.download_document(uuid(kA), destination); }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
    EXPECT_EQ(fake.http->requests.size(), sent_count);
}

TEST_F(DocumentExchanges, ADestinationThatCannotBeWrittenIsTheSystemsError)
{
    EndpointClient fake;
    fake.http->answer(200, "x");
    try {
        // A folder cannot be opened as a file, so the failure comes from writing and not from the
        // answer, which was a good 200.
        fake.client.download_document(uuid(kA), folder.path()); // a folder
        ADD_FAILURE() << "written";
    } catch (const core::ErpError&) {
        ADD_FAILURE() << "an ErpError";
    } catch (const std::runtime_error&) {
    }
}

TEST(DocumentCopyName, KeepsOnlyASafeLastComponent)
{
    const QUuid id = uuid(kA);
    const QString fallback = QString::fromLatin1(kA);
    // Both kinds of slash separate, and what follows the last one counts. A single letter before a
    // colon is dropped as a drive, so C:fatura.xml gives fatura.xml; after a longer name the colon
    // and the rest are cut, so rapor.pdf:gizli gives rapor.pdf. Control characters and outer
    // spaces go. If nothing is left, or just a dot or two, the document's id is the name.
    const std::pair<const char*, QString> rows[] = {
        { "rapor.pdf", "rapor.pdf" },
        { "Aylık Rapor ö.pdf", "Aylık Rapor ö.pdf" },
        { "../../etc/passwd", "passwd" },
        { "..\\..\\Windows\\win.ini", "win.ini" },
        { "C:\\belgeler\\fatura.xml", "fatura.xml" },
        { "C:fatura.xml", "fatura.xml" },
        { "rapor.pdf:gizli", "rapor.pdf" },
        { " a\tb\x01.txt ", "ab.txt" },
        { "", fallback },
        { ".", fallback },
        { "..", fallback },
        { "dir/", fallback },
        { "dir/..", fallback },
        { "C:", fallback },
        { "  ", fallback },
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(document_copy_name(QString::fromUtf8(name), id), expected) << name;
}

TEST(DocumentCopyName, ANameBeyondTheFileSystemsLimitIsShortenedBeforeItsExtension)
{
    const QUuid id = uuid(kA);
    const QString emoji = QString::fromUtf8("\xf0\x9f\x93\x84"); // 4 bytes, two UTF-16 units
    // The limit is 255 bytes of UTF-8, and .pdf takes 4, leaving 251. That holds 251 times a, 125
    // times ö at 2 bytes (250) and 62 emoji at 4 bytes (248), so a character is never cut in half.
    // An ending of 40 letters is not kept as an extension. In the last row the cut at 251 leaves
    // one space after the 250 letters, and it is trimmed before .pdf is added.
    const std::pair<QString, QString> rows[] = {
        { QString(255, u'a'), QString(255, u'a') },
        { QString(300, u'a') + QStringLiteral(".pdf"),
            QString(251, u'a') + QStringLiteral(".pdf") },
        { QString(300, u'ö') + QStringLiteral(".pdf"),
            QString(125, u'ö') + QStringLiteral(".pdf") },
        { emoji.repeated(70) + QStringLiteral(".txt"),
            emoji.repeated(62) + QStringLiteral(".txt") },
        { QString(300, u'a') + QLatin1Char('.') + QString(40, u'x'), QString(255, u'a') },
        { QString(250, u'a') + QStringLiteral("  ") + QString(10, u'b') + QStringLiteral(".pdf"),
            QString(250, u'a') + QStringLiteral(".pdf") },
    };
    for (const auto& [name, expected] : rows) {
        const QString shortened = document_copy_name(name, id);
        EXPECT_EQ(shortened, expected) << name.toStdString();
        // Measured in bytes, since size() of the QString counts UTF-16 units and would let 255
        // times ö pass at 510 bytes.
        EXPECT_LE(shortened.toUtf8().size(), 255);
    }
}

TEST_F(DocumentExchanges, ACopyStaysInsideItsFolder)
{
    EndpointClient fake;
    // Does not exist yet; the first copy creates it.
    const QString copies = in_folder(QStringLiteral("VelkordinERP"));
    fake.http->answer(200, "one");
    // The folders in the name are dropped, so the file lands directly under copies and the
    // returned path says so.
    EXPECT_EQ(fake.client.download_document_copy(uuid(kA), QStringLiteral("../../evil.sh"), copies),
        copies + QStringLiteral("/evil.sh"));
    fake.http->answer(200, "two");
    // A name with nothing usable in it becomes the document's id.
    EXPECT_EQ(fake.client.download_document_copy(uuid(kA), QStringLiteral(".."), copies),
        copies + QLatin1Char('/') + QString::fromLatin1(kA));
    EXPECT_EQ(read(copies + QStringLiteral("/evil.sh")), QByteArray("one"));

    // A link left under the copy's name is replaced, its target left alone.
    const QString outside = write(QStringLiteral("outside.txt"), "keep");
    // The link can be made because the copies above have already created the folder. ASSERT stops
    // the test here if it fails, since the checks below mean nothing without a link.
    ASSERT_TRUE(QFile::link(outside, copies + QStringLiteral("/link.txt")));
    fake.http->answer(200, "three");
    fake.client.download_document_copy(uuid(kA), QStringLiteral("link.txt"), copies);
    EXPECT_EQ(read(outside), QByteArray("keep"));
    // Writing through the link would have changed outside.txt. A plain file must stand in its
    // place, holding the new content.
    EXPECT_FALSE(QFileInfo(copies + QStringLiteral("/link.txt")).isSymLink());
    EXPECT_EQ(read(copies + QStringLiteral("/link.txt")), QByteArray("three"));
}

TEST_F(DocumentExchanges, UploadSendsTheRawFileWithEncodedHeaders)
{
    EndpointClient fake;
    // The name has spaces and letters beyond ASCII, which a header cannot carry as they are. The
    // length 5 keeps the zero byte at the end of the content.
    const QString source = write(QStringLiteral("Aylık rapor ö.pdf"), QByteArray("%PDF\x00", 5));
    fake.http->answer(201, QByteArray::fromStdString(kDocument));
    EXPECT_EQ(
        fake.client.upload_document({ source, QStringLiteral("fatura/gelen"), QStringLiteral("") }),
        kDocumentRecord);
    const HttpRequest& sent = fake.last();
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    EXPECT_EQ(sent.url, QStringLiteral("https://erp.example/api/v1/documents"));
    EXPECT_EQ(sent.body, QByteArray("%PDF\x00", 5));
    EXPECT_EQ(sent.body_file, QFileInfo(source).canonicalFilePath()); // read as it is sent
    // The name and the type are percent encoded, but the slash in the type is left as it is.
    const ApiHeaders headers { { "Authorization", "Bearer tok" },
        { "Content-Type", "application/octet-stream" }, { "Accept", "application/json" },
        { "X-Filename", "Ayl%C4%B1k%20rapor%20%C3%B6.pdf" },
        { "X-Document-Type", "fatura/gelen" } };
    EXPECT_EQ(sent.headers, headers); // no X-Description for an empty one

    // Through a link, with a description and no type.
    ASSERT_TRUE(QFile::link(source, in_folder(QStringLiteral("kısa"))));
    fake.http->answer(200, QByteArray::fromStdString(kDocument));
    // The source is a link this time, and the file name sent is that of the file it points to, not
    // kısa.
    fake.client.upload_document(
        { in_folder(QStringLiteral("kısa")), std::nullopt, QStringLiteral("a&b #1") });
    EXPECT_EQ(header(fake.last(), "X-Filename"), "Ayl%C4%B1k%20rapor%20%C3%B6.pdf");
    EXPECT_EQ(header(fake.last(), "X-Document-Type"), "absent");
    // In the description & and # are escaped along with the space.
    EXPECT_EQ(header(fake.last(), "X-Description"), "a%26b%20%231");

    // The steps from here on share one client, so their order matters: refusal, unreadable answer
    // and failed exchange leave the session usable, and the 403 that ends it comes last.
    fake.http->answer(413, R"({"detail": "Dosya çok büyük."})");
    EXPECT_EQ(api_outcome([&] {
        fake.client.upload_document({ source, {}, {} });
    }),
        "refused: Dosya çok büyük.");
    fake.http->answer(200, R"({"id": "x"})");
    EXPECT_EQ(api_outcome([&] {
        fake.client.upload_document({ source, {}, {} });
    }),
        "unavailable: Merkezi ERP belge yanıtı geçersiz.");
    // An upload that fails on the way is told as unavailable, with the general server text and not
    // the one downloads use.
    fake.http->fail();
    EXPECT_EQ(api_outcome([&] {
        fake.client.upload_document({ source, {}, {} });
    }),
        "unavailable: Merkezi ERP sunucusuna ulaşılamıyor.");
    // The answer has no detail, so the fixed text about the ended session is used.
    fake.http->answer(403, "{}");
    EXPECT_EQ(api_outcome([&] {
        fake.client.upload_document({ source, {}, {} });
    }),
        "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.");
    EXPECT_FALSE(fake.client.has_session());
}

TEST_F(DocumentExchanges, AMissingFileIsToldBeforeTheToken)
{
    // Without a session both checks would fail, so the text that comes back shows which one runs
    // first.
    EndpointClient without_session(false);
    // A missing file, a folder and a missing path that starts with ~ all count as no file.
    for (const QString& path : { in_folder(QStringLiteral("yok.pdf")), folder.path(),
             QStringLiteral("~/velkordin-yok-ö.pdf") }) {
        EXPECT_EQ(api_outcome([&] {
            without_session.client.upload_document({ path, {}, {} });
        }),
            "refused: Seçilen dosya bulunamadı.")
            << path.toStdString();
    }
    const QString source = write(QStringLiteral("var.pdf"), "x");
    // With a real file the first check passes and the missing session is reported, which settles
    // the order of the two.
    EXPECT_EQ(api_outcome([&] {
        without_session.client.upload_document({ source, {}, {} });
    }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
    // Both failures are found locally, so nothing may have been sent by any of the four calls.
    EXPECT_TRUE(without_session.http->requests.empty());
}

} // namespace
} // namespace erp::testing
