// Every central row of the "Faturalar" page: the request each one sends, the write check, and
// the page itself over the recording client (the list, no e-invoice export, a new invoice
// sent with its lines in order).
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/invoices/invoice_page.h"
#include "remote_rows.h"
#include "support/screen_harness.h"
#include "ui/invoices/invoice_dialog_driver.h"

#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
const std::string sA = kA;

// The totals agree: 100.00 - 0.00 + 20.00 = 120.00, with nothing paid yet.
const std::string kInvoice = R"({"id": ")" + sA + R"(", "invoice_type": "sales",
    "document_no": "SF-1", "invoice_date": "2026-03-01", "due_date": null,
    "party_id": "00000000-0000-0000-0000-00000000000b", "party_code": "M-1",
    "party_name": "Ayşe Tasarım", "currency": "TRY", "line_count": 1, "subtotal": "100.00",
    "discount_total": "0.00", "vat_total": "20.00", "grand_total": "120.00",
    "paid_total": "0.00", "status": "posted"})";
// The shape that both the create and the details calls read: the invoice is nested under its own
// key, with the notes, lines and tax number beside it.
const std::string kDetails = R"({"invoice": )" + kInvoice + R"(, "notes": null, "lines": [],
    "party_tax_number": "1234567890"})";
const std::string kParty = R"({"id": ")"s + kB + R"(", "code": "M-1", "name": "Ayşe Tasarım",
    "party_type": "customer", "currency": "TRY", "is_active": true})";
// The sales price of 10.0500 is the unit price the page test expects to find in the new invoice.
const std::string kProduct = R"({"id": ")"s + kA + R"(", "code": "P-1", "name": "Afiş",
    "unit_code": "ADET", "product_type": "stock", "purchase_price": "4.0000",
    "sales_price": "10.0500", "vat_rate": "20.0000", "is_active": true})";
const std::string kWarehouse = R"({"id": ")"s + kC + R"(", "code": "D1", "name": "Merkez",
    "is_active": true})";

// The exact bytes of a create with two lines, kept in the order given. It is a namespace-scope
// string because the row stores only a pointer from c_str(), which needs text that outlives
// invoice_rows().
const std::string kCreateBody
    = R"({"invoice_type":"sales","party_id":"00000000-0000-0000-0000-00000000000b",)"
      R"("document_no":" SF-1 ","invoice_date":"2026-03-01","due_date":"2026-04-01",)"
      R"("currency":"TRY","notes":null,"lines":[{"product_id":")"
    + sA
    + R"(","warehouse_id":"00000000-0000-0000-0000-00000000000c","quantity":"2.5",)"
      R"("unit_price":"10.05","discount_rate":"0","vat_rate":"20"},)"
      R"({"product_id":"00000000-0000-0000-0000-00000000000c",)"
      R"("warehouse_id":"00000000-0000-0000-0000-00000000000c","quantity":"1",)"
      R"("unit_price":"0","discount_rate":"12.5","vat_rate":"10"}]})";

std::vector<RemoteRow> invoice_rows()
{
    using namespace erp::presentation;
    // The invoice type given to list_parties must show up in the query of the path, so "purchase"
    // appears in both places of that row.
    return {
        { "Overview", [](const PageCallables& p) { p.invoices->get_overview(); }, "GET",
            "/v1/invoices/overview", nullptr, R"({"invoices": [)" + kInvoice + "]}", false },
        { "Parties", [](const PageCallables& p) { p.invoices->list_parties("purchase"); }, "GET",
            "/v1/invoices/parties?invoice_type=purchase", nullptr, R"({"items": [)" + kParty + "]}",
            false },
        { "Products", [](const PageCallables& p) { p.invoices->list_products(); }, "GET",
            "/v1/invoices/products", nullptr, R"({"items": [)" + kProduct + "]}", false },
        { "Warehouses", [](const PageCallables& p) { p.invoices->list_warehouses(); }, "GET",
            "/v1/invoices/warehouses", nullptr, R"({"items": [)" + kWarehouse + "]}", false },
        { "Create",
            [](const PageCallables& p) {
                // The blanks around the document number and the short decimals such as "2.5" are
                // expected unchanged. The two lines differ in each of their four figures, so lines
                // in the wrong order would not match the body.
                p.invoices->create_invoice({ "sales", uuid(kB), " SF-1 ", QDate(2026, 3, 1),
                    QDate(2026, 4, 1), "TRY", std::nullopt,
                    { { uuid(kA), uuid(kC), dec("2.5"), dec("10.05"), dec("0"), dec("20") },
                        { uuid(kC), uuid(kC), dec("1"), dec("0"), dec("12.5"), dec("10") } } });
            },
            "POST", "/v1/invoices", kCreateBody.c_str(), kDetails, true },
        { "Details", [](const PageCallables& p) { p.invoices->get_details(uuid(kA)); }, "GET",
            "/v1/invoices/"s + kA, nullptr, kDetails, false },
    };
}

INSTANTIATE_TEST_SUITE_P(Invoices, CentralRowTest, ::testing::ValuesIn(invoice_rows()), row_name);

TEST(InvoiceCentralPageTest, ListsTheServersInvoicesAndSendsANewOne)
{
    ui_app();
    ScriptedDialogService boxes;
    DialogAnswers answers;
    RemoteRows remote;
    // Checked on the callables before a page exists. The company settings come back empty, and the
    // empty request list after it shows that the server was not asked for them.
    EXPECT_FALSE(remote.callables.invoices->can_issue_einvoice) << "off for every user";
    EXPECT_FALSE(remote.callables.invoices->get_company_settings());
    EXPECT_TRUE(remote.fake.http->requests.empty());

    // One answer is enough for the page's first load, which reads only the overview.
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"invoices": [)" + kInvoice + "]}"));
    erp::presentation::InvoicePage page(*remote.callables.invoices);
    settle();
    auto* table = page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Stops here on a wrong count, since the next line reads the first row.
    ASSERT_EQ(visible_rows(*table).size(), 1U);
    EXPECT_EQ(visible_rows(*table)[0][4], QStringLiteral("Ayşe Tasarım"));
    // isHidden() is true only for a widget that was hidden itself. isVisible() would be false for
    // any button on a page that was never shown, and so would prove nothing.
    EXPECT_TRUE(find_button(page, QStringLiteral("e-Fatura XML"))->isHidden());

    // Queued in the order the page will ask: parties, products, warehouses, the answer to the
    // create, then the overview again. In another order each call would get JSON of the wrong
    // shape.
    for (const std::string& list : { R"({"items": [)" + kParty + "]}",
             R"({"items": [)" + kProduct + "]}", R"({"items": [)" + kWarehouse + "]}", kDetails,
             R"({"invoices": [)" + kInvoice + "]}" }) {
        remote.fake.http->answer(200, QByteArray::fromStdString(list));
    }
    // The handler takes the invoice dialog by its own type, fills it with document number SF-2 and
    // quantity 4, and saves. It has to be in place before the button opens the dialog.
    answers.answer_as<erp::presentation::InvoiceDialog>(
        [](erp::presentation::InvoiceDialog& dialog) {
            fill_and_save(dialog, QStringLiteral("SF-2"), 4);
        });
    // Forgets the first load, so the counts and indexes below start at the press.
    remote.fake.http->requests.clear();
    press(page, QStringLiteral("+ Satış Faturası"));
    ASSERT_EQ(remote.fake.http->requests.size(), 5U);
    // Requests 0 to 2 are the three lists for the dialog, 3 is the create and 4 the reread of the
    // overview.
    const auto& sent = remote.fake.http->requests[3];
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    // The body is optional and is dereferenced on the next lines, so the test must stop if there
    // is none.
    ASSERT_TRUE(sent.body.has_value());
    EXPECT_TRUE(sent.body->contains(R"("document_no":"SF-2")"));
    // The dialog gives four decimals, so 4 goes as "4.0000". The "2.5" of the Create row keeps its
    // form because there the command is built directly.
    EXPECT_TRUE(sent.body->contains(R"("quantity":"4.0000","unit_price":"10.0500")"))
        << sent.body->toStdString();
    // Only the last box is compared, and it must be the success message.
    EXPECT_EQ(boxes.calls().back().text,
        QStringLiteral("Satış faturası cari ve stok hareketleriyle birlikte kaydedildi."));
}

} // namespace
