// Every central row of "Satın Alma" and "Personel": the request each one sends, the write
// check that sends nothing for a read-only user, and both pages over the real client. "Satış"
// has no central row: its module is not offered there.
#include "presentation/qt/employees/employee_page.h"
#include "presentation/qt/orders/order_page.h"
#include "remote_rows.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// Pins down what the purchase and employee callables send in central mode, then shows one server
// answer on each of the two real pages. Each row of the table pairs a lambda that calls one
// callable with the expected method, path and body and a good answer. The shared CentralRowTest
// suite runs each row as a user who may write and again as a read-only user. The JSON constants
// feed both the table and the page test, so changing one can alter expectations in both.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
// String copies let the ids be joined to raw literals with +. They stand above the JSON constants
// because namespace-scope strings in one file are built from top to bottom.
const std::string sA = kA, sB = kB;

// The total agrees with the single line in kOrderDetails: 50 × 25.01 = 1250.50.
const std::string kOrder = R"({"id": ")" + sA + R"(", "order_type": "purchase",
    "document_no": "SA-1", "order_date": "2026-12-01", "delivery_date": "2026-12-08",
    "party_code": "T-1", "party_name": "Karadeniz Ambalaj", "status": "approved",
    "currency": "USD", "grand_total": "1250.50", "notes": null})";
const std::string kOrderDetails = R"({"order": )" + kOrder + R"(, "lines": [{"id": ")" + sB
    + R"(", "line_no": 1, "product_id": null, "product_code": null, "product_name": null,
    "description": "Zarf", "quantity": "50.0000", "delivered_quantity": "0.0000",
    "unit_price": "25.0100", "line_total": "1250.50"}]})";
// Serves the party, product and warehouse lists alike, since their rows only need an answer that
// the client can read without an error.
const std::string kOptions = R"({"items": [{"id": ")" + sB
    + R"(", "code": "D-1", "name": "Merkez Depo", "extra": "12.5000|20.0000"}]})";
// The termination date is set so that the page test sees a departed employee, and the null title
// so that it sees an empty cell.
const std::string kEmployee = R"({"id": ")" + sA + R"(", "employee_no": "P-1",
    "first_name": "Ayşe", "last_name": "Kara", "title": null, "department": "Kreatif",
    "hire_date": "2024-02-01", "termination_date": "2026-03-31", "salary": "30000.00",
    "iban": null})";
const std::string kEmployeeCard = R"({"employee": )" + kEmployee + R"(, "actions": []})";

// The last field of a row must be true exactly when its callable checks write access: the
// read-only run expects no request for true and one request for false.
std::vector<RemoteRow> order_rows()
{
    // The lambdas pass the same kA as an id, so a matching path proves that the id reached the
    // address.
    static const std::string order = "/v1/orders/"s + kA;
    static const std::string employee = "/v1/employees/"s + kA;
    using erp::application::backoffice::CreateEmployeeCommand;
    using erp::application::backoffice::CreateOrderCommand;
    using erp::application::backoffice::EmployeeActionCommand;
    using erp::application::backoffice::ReceiveOrderCommand;
    // Bodies are compared as exact text, so key order, spacing and number format all count. Row
    // names become test names and must be unique within the table, made of letters, digits or
    // underscores.
    return {
        // "Satın Alma"
        { "PurchaseList", [](const PageCallables& p) { p.purchase->list_orders(); }, "GET",
            "/v1/orders?order_type=purchase", nullptr, "{\"items\": [" + kOrder + "]}", false },
        { "PurchaseParties", [](const PageCallables& p) { p.purchase->list_parties(); }, "GET",
            "/v1/orders/parties?kind=purchase", nullptr, kOptions, false },
        { "PurchaseProducts", [](const PageCallables& p) { p.purchase->list_products(); }, "GET",
            "/v1/orders/products", nullptr, kOptions, false },
        { "PurchaseWarehouses", [](const PageCallables& p) { p.purchase->list_warehouses(); },
            "GET", "/v1/orders/warehouses", nullptr, kOptions, false },
        { "PurchaseCreate",
            [](const PageCallables& p) {
                // The document number goes out with its spaces and lower case untouched, and the
                // empty notes stay an empty string. Party and product use different ids, so
                // swapping them would change the body.
                p.purchase->create_order(CreateOrderCommand { "purchase", uuid(kB), " sa-1 ",
                    QDate(2026, 12, 1), QDate(2026, 12, 8), "USD", QStringLiteral(""),
                    { { uuid(kA), "Zarf", dec("50"), dec("25.01") } } });
            },
            "POST", "/v1/orders",
            R"({"order_type":"purchase","party_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("document_no":" sa-1 ","order_date":"2026-12-01","delivery_date":"2026-12-08",)"
            R"("currency":"USD","notes":"","lines":[{"product_id":)"
            R"("5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab","description":"Zarf","quantity":"50",)"
            R"("unit_price":"25.01"}]})",
            kOrderDetails, true },
        { "PurchaseDetails", [](const PageCallables& p) { p.purchase->get_order(uuid(kA)); }, "GET",
            order, nullptr, kOrderDetails, false },
        { "PurchaseStatus",
            [](const PageCallables& p) { p.purchase->set_status(uuid(kA), QStringLiteral("cancelled")); },
            "POST", order + "/status", R"({"status":"cancelled"})", kOrderDetails, true },
        { "PurchaseReceipt",
            [](const PageCallables& p) {
                // The order id travels only in the path and the warehouse id only in the body.
                // Local noon is written without an offset, and the empty notes become null here,
                // unlike in PurchaseCreate.
                p.purchase->process_stock(ReceiveOrderCommand { uuid(kA), uuid(kB), "irs-1",
                    QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime), QStringLiteral("") });
            },
            "POST", order + "/process",
            R"({"warehouse_id":"00000000-0000-0000-0000-00000000000b","document_no":"irs-1",)"
            R"("operation_date":"2026-03-05T12:00:00","notes":null})",
            kOrderDetails, true },
        // "Personel"
        { "EmployeeList", [](const PageCallables& p) { p.employees->list_employees(); }, "GET",
            "/v1/employees", nullptr, "{\"items\": [" + kEmployee + "]}", false },
        { "EmployeeCreate",
            [](const PageCallables& p) {
                p.employees->create_employee(CreateEmployeeCommand { "P-1", "Ayşe", "Kara",
                    QStringLiteral(""), QStringLiteral(""), QStringLiteral("Kreatif"),
                    QDate(2024, 2, 1), dec("30000"), QStringLiteral("") });
            },
            "POST", "/v1/employees",
            R"({"employee_no":"P-1","first_name":"Ay\u015fe","last_name":"Kara",)"
            R"("national_id":"","title":"","department":"Kreatif",)"
            R"("hire_date":"2024-02-01","salary":"30000","iban":""})",
            kEmployee, true },
        { "EmployeeDetails", [](const PageCallables& p) { p.employees->get_employee(uuid(kA)); },
            "GET", employee, nullptr, kEmployeeCard, false },
        { "EmployeeAction",
            [](const PageCallables& p) {
                // A missing end date is sent as null, while the empty text stays an empty string.
                p.employees->add_action(EmployeeActionCommand { uuid(kA), "overtime",
                    QDate(2026, 4, 20), dec("2.5"), std::nullopt, QStringLiteral("") });
            },
            "POST", employee + "/actions",
            R"({"action_type":"overtime","action_date":"2026-04-20","amount":"2.5",)"
            R"("end_date":null,"text":""})",
            kEmployeeCard, true },
        { "EmployeeTermination",
            [](const PageCallables& p) {
                // Only the date is in the body; the employee is named by the path.
                p.employees->terminate_employee(uuid(kA), QDate(2026, 3, 31));
            },
            "POST", employee + "/terminate", R"({"termination_date":"2026-03-31"})", kEmployeeCard,
            true },
    };
}

// The prefix and row name frame the full test name, as in
// OrdersAndEmployees/CentralRowTest.SendsOneRequest/PurchaseList.
INSTANTIATE_TEST_SUITE_P(
    OrdersAndEmployees, CentralRowTest, ::testing::ValuesIn(order_rows()), row_name);

TEST(OrderPagesCentralTest, SalesIsNotServedCentrally)
{
    // The callables of a page are optional, and an empty one marks a page that central mode does
    // not offer.
    RemoteRows remote;
    EXPECT_FALSE(remote.callables.sales.has_value());
}

// The pages over the real client and the recording transport: what the server sends is what
// the user reads.
TEST(OrderPagesCentralTest, TheServersOrdersAndEmployeesAsTheyCome)
{
    ui_app();
    // Declared before the pages, so it is destroyed after them.
    ScriptedDialogService boxes;
    RemoteRows remote;

    // Queued before the page is built, so that the answer is waiting when the page reads its list.
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kOrder + "]}"));
    erp::presentation::OrderPage orders(QStringLiteral("purchase"), *remote.callables.purchase);
    settle();
    auto rows = visible_rows(*orders.findChild<QTableView*>(QStringLiteral("dataTable")));
    // Stops the test here on an empty table, before rows[0] is touched.
    ASSERT_EQ(rows.size(), 1u);
    // Dates turn to day.month.year, and USD 1250.50 reads $1.250,50 with a dot for thousands and a
    // comma for decimals.
    EXPECT_EQ(rows[0], (QStringList { "01.12.2026", "SA-1", "T-1", "Karadeniz Ambalaj",
                           "08.12.2026", "$1.250,50", "Onaylandı" }));

    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kEmployee + "]}"));
    erp::presentation::EmployeePage employees(*remote.callables.employees);
    settle();
    // The search starts at this page because both pages name their table dataTable.
    rows = visible_rows(*employees.findChild<QTableView*>(QStringLiteral("dataTable")));
    ASSERT_EQ(rows.size(), 1u);
    // The employee carries no currency and the salary is shown in lira. The termination date
    // 2026-03-31 gives the last cell its state and date.
    EXPECT_EQ(rows[0], (QStringList { "P-1", "Ayşe Kara", "Kreatif", "", "01.02.2024",
                           "₺30.000,00", "Ayrıldı (31.03.2026)" }));
    // Covers both pages: neither load may have opened a dialog.
    EXPECT_TRUE(boxes.calls().empty());
}

} // namespace
