// Every central row of "Hizmetler / Paketler" and "Fiyat Teklifleri": the one request each
// sends (method, path, body bytes), the write check that sends nothing for a read-only user.
#include "remote_rows.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;
namespace cq = erp::application::catalog_quotes;

// kA names the record a call addresses, be it a service or a quote, and kB names the party. Both
// are lower-case hex without braces because the expected paths and bodies are compared as text
// with what the client writes from a uuid.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const std::string sA = kA, sB = kB;

// This is the server's answer, and it differs on purpose from item_command(): code "WEB" against
// "web", "one_time" against "monthly", revision limit 2 against 3. A request body built from these
// values would therefore not match the expected bytes.
const std::string kItem = R"({"id": ")" + sA + R"(", "code": "WEB", "category": "Yazılım",
    "name": "Web sitesi", "description": null, "min_price": "1000.00", "max_price": "5000.00",
    "unit": "adet", "currency": "TRY", "vat_rate": "0.2", "billing_period": "one_time",
    "revision_limit": 2, "extra_revision_price": null, "notes": null,
    "requires_manual_price": false, "is_active": true})";
// The same quote object is answered bare for create, revision, status and PDF path, inside "items"
// for the list, and under "quote" beside "lines" for the details. A change of its fields touches
// all these rows.
const std::string kQuote = R"({"id": ")" + sA + R"(", "party_id": ")" + sB + R"(",
    "document_no": "TK-2026-001", "revision_no": 2, "quote_date": "2026-03-01",
    "valid_until": "2026-03-31", "party_code": "C-1", "party_name": "Ada Ltd",
    "party_authorized_person": null, "party_phone": null, "party_email": null,
    "party_address": null, "party_tax_office": null, "party_tax_number": null,
    "status": "draft", "currency": "TRY", "subtotal": "1000.00", "discount_total": "0.00",
    "vat_total": "200.00", "grand_total": "1200.00", "payment_plan": "Peşin",
    "price_display": "net_only", "notes": null, "terms": null, "pdf_path": null,
    "approval_channel": null, "approver_name": null, "approved_at": null})";
// The conversion answers a job instead of a quote. Its main fields sit under "job", while
// description, notes, events and settlements are siblings of that object.
const std::string kJob = R"({"job": {"id": ")" + sA + R"(", "job_no": "IS-2026-001",
    "party_id": ")"
    + sB + R"(", "party_code": "C-1", "party_name": "Ada Ltd",
    "responsible_employee_id": null, "responsible_employee_name": null,
    "service_item_id": null, "service_name": "Web sitesi", "title": "Kurumsal site",
    "priority": "normal", "status": "approved", "start_date": "2026-03-01", "due_date": null,
    "delivered_at": null, "currency": "TRY", "billing_cycle": "one_time",
    "regular_amount": "0.00", "sale_amount": "1200.00", "collected_amount": "0.00",
    "expense_amount": "0.00", "is_deleted": false, "created_at": "2026-03-01T09:30:00+03:00"},
    "description": null, "notes": null, "events": [], "settlements": []})";

// The command leaves description, extra_revision_price and notes unset, and the expected body
// sends those keys as null instead of dropping them. Decimals are made from text because the scale
// survives into the body: "1000.00" stays "1000.00".
cq::CreateServiceCatalogItemCommand item_command()
{
    return { .code = "web",
        .category = "Yazılım",
        .name = "Web",
        .min_price = dec("1000.00"),
        .max_price = dec("5000.00"),
        .unit = "adet",
        .currency = "TRY",
        .vat_rate = dec("0.2"),
        .billing_period = "monthly",
        .revision_limit = 3,
        .requires_manual_price = false };
}

// One line item is enough to fix the nested key order. The null QString in notes is sent as ""
// while the unset service_item_id, item_code and detail are sent as null, so the two kinds of
// "nothing" must not be swapped here.
cq::CreateSalesQuoteCommand quote_command()
{
    return { .party_id = uuid(kB),
        .document_no = "TK-2026-001",
        .quote_date = QDate(2026, 3, 1),
        .valid_until = QDate(2026, 3, 8),
        .currency = "TRY",
        .payment_plan = "Peşin",
        .price_display = "net_only",
        .notes = QString(),
        .terms = QStringLiteral("Şart"),
        .lines = { { .description = "Afiş",
            .quantity = dec("1"),
            .unit = "İş",
            .list_unit_price = dec("1000"),
            .discount_percent = dec("0"),
            .discount_amount = dec("0"),
            .vat_rate = dec("0.2") } } };
}

const char* const kItemKeys
    = R"("category":"Yaz\u0131l\u0131m","name":"Web","description":null,"min_price":"1000.00",)"
      R"("max_price":"5000.00","unit":"adet","currency":"TRY","vat_rate":"0.2",)"
      R"("billing_period":"monthly","revision_limit":3,"extra_revision_price":null,)"
      R"("notes":null,"requires_manual_price":false)";

// Create puts "code" last, after the shared keys. Both bodies live at namespace scope because
// rows() hands out their c_str() pointers, which must stay valid while the tests run.
const std::string kItemCreateBody = "{"s + kItemKeys + R"(,"code":"web"})";
const std::string kItemUpdateBody = "{"s + kItemKeys + "}";

// Create and revision expect these same bytes, document number included, so a revision sends a
// whole quote and not a difference. Numbers travel as strings with the scale they were given:
// dec("1000") becomes "1000", not "1000.00".
const std::string kQuoteBody
    = R"({"party_id":"00000000-0000-0000-0000-00000000000b","document_no":"TK-2026-001",)"
      R"("quote_date":"2026-03-01","valid_until":"2026-03-08","currency":"TRY",)"
      R"("payment_plan":"Pe\u015fin","price_display":"net_only","notes":"","terms":"\u015eart",)"
      R"("lines":[{"service_item_id":null,"item_code":null,"description":"Afi\u015f",)"
      R"("detail":null,"quantity":"1","unit":"\u0130\u015f","list_unit_price":"1000",)"
      R"("discount_percent":"0","discount_amount":"0","vat_rate":"0.2"}]})";

// A row holds its name, the call, the method, the path, the expected body or nullptr for none, the
// server's answer and a flag that is true for calls that change data. The answer must have the
// shape that the call reads, or the row fails for a reason other than its request.
std::vector<RemoteRow> rows()
{
    const std::string item = "/v1/catalog/services/"s + kA;
    const std::string quote = "/v1/quotes/"s + kA;
    // The catalogue page and the quote page read the same list and differ in the query:
    // include_inactive is true for the first and false for the second.
    const std::string list = R"({"items": [)" + kItem + "]}";
    return {
        { "CatalogueList", [](const PageCallables& p) { p.service_catalog->list_items(); }, "GET",
            "/v1/catalog/services?include_inactive=true", nullptr, list, false },
        { "CatalogueCreate",
            [](const PageCallables& p) { p.service_catalog->create_item(item_command()); }, "POST",
            "/v1/catalog/services", kItemCreateBody.c_str(), kItem, true },
        { "CatalogueUpdate",
            [](const PageCallables& p) {
                // The values come from the create command so that both bodies can share kItemKeys.
                // The code is not carried over, and the id goes into the path instead. Fields not
                // copied here keep their defaults, which the body shows as null, and as false for
                // requires_manual_price.
                const auto c = item_command();
                p.service_catalog->update_item({ .item_id = uuid(kA),
                    .category = c.category,
                    .name = c.name,
                    .min_price = c.min_price,
                    .max_price = c.max_price,
                    .unit = c.unit,
                    .currency = c.currency,
                    .vat_rate = c.vat_rate,
                    .billing_period = c.billing_period,
                    .revision_limit = c.revision_limit });
            },
            "PUT", item, kItemUpdateBody.c_str(), kItem, true },
        { "CatalogueSetActive",
            [](const PageCallables& p) { p.service_catalog->set_active(uuid(kA), false); }, "PATCH",
            item + "/active", R"({"is_active":false})", kItem, true },
        { "QuoteList", [](const PageCallables& p) { p.quotes->list_quotes(); }, "GET", "/v1/quotes",
            nullptr, R"({"items": [)" + kQuote + "]}", false },
        { "QuoteServices", [](const PageCallables& p) { p.quotes->list_services(); }, "GET",
            "/v1/catalog/services?include_inactive=false", nullptr, list, false },
        { "QuoteParties", [](const PageCallables& p) { p.quotes->list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, R"({"items": []})", false },
        { "QuoteNumber", [](const PageCallables& p) { p.quotes->next_quote_no(2026); }, "GET",
            "/v1/quotes/next-number?year=2026", nullptr, R"({"document_no": "TK-2026-002"})",
            false },
        { "QuoteCreate", [](const PageCallables& p) { p.quotes->create_quote(quote_command()); },
            "POST", "/v1/quotes", kQuoteBody.c_str(), kQuote, true },
        { "QuoteRevision",
            [](const PageCallables& p) { p.quotes->create_revision(uuid(kA), quote_command()); },
            "POST", quote + "/revisions", kQuoteBody.c_str(), kQuote, true },
        { "QuoteDetails", [](const PageCallables& p) { p.quotes->get_quote(uuid(kA)); }, "GET",
            quote, nullptr, R"({"quote": )" + kQuote + R"(, "lines": []})", false },
        { "QuoteStatus",
            [](const PageCallables& p) {
                // Only the id and the status are set. The three approval keys are still expected
                // in the body, each as null, and the id appears in the path alone.
                p.quotes->set_status({ .quote_id = uuid(kA), .status = "sent" });
            },
            "POST", quote + "/status",
            R"({"status":"sent","approval_channel":null,"approver_name":null,"approved_at":null})",
            kQuote, true },
        { "QuoteConvert", [](const PageCallables& p) { p.quotes->convert_to_job(uuid(kA)); },
            "POST", quote + "/convert-to-job", nullptr, kJob, true },
        { "QuoteProfile", [](const PageCallables& p) { p.quotes->get_company_profile(); }, "GET",
            "/v1/quotes/company-profile", nullptr,
            R"({"legal_name": "Velkordin Medya", "trade_name": null, "tax_office": null,
                "tax_number": null, "phone": null, "email": null, "address": null,
                "logo_path": null})",
            false },
        { "QuotePdfPath",
            [](const PageCallables& p) { p.quotes->set_pdf_path(uuid(kA), "/tmp/teklif.pdf"); },
            "PUT", quote + "/pdf-path", R"({"pdf_path":"/tmp/teklif.pdf"})", kQuote, true },
    };
}

// gtest evaluates rows() when it registers the parameterised tests, after the constants above have
// been initialised, so the strings are ready by then.
INSTANTIATE_TEST_SUITE_P(CatalogQuotes, CentralRowTest, ::testing::ValuesIn(rows()), row_name);

} // namespace
