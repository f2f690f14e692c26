/*
 * Checks the quote, job and service catalogue calls of the ERP client against a fake HTTP layer,
 * in both directions. The JSON records at the top are the server answers that both groups of tests
 * share. One group is a table: a row pairs a client call with the request it should send, an
 * answer to read and, except for the delete, a malformed answer with its error text. The other
 * group feeds chosen answers through a fresh fake client and compares the returned structures
 * field by field. Editing a shared record therefore affects table rows as well as the expected
 * structures near the end.
 */
#include "endpoint_cases.h"

#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// Three different ids, so an id that lands in the wrong field or path segment shows up as a
// mismatch. In most records kA is the record itself, kB the party and kC a child such as a line,
// event or settlement.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
// The std::string copies exist for the concatenations below: two character pointers cannot be
// added, but a literal plus a std::string can. They must stay above the records, because globals
// in one source file are initialised from top to bottom.
const std::string sA = kA, sB = kB, sC = kC;

// The raw string stops inside the quotes of the id value and resumes with the closing quote, so sA
// becomes the JSON text. Line breaks and indentation in the literal are plain JSON whitespace. The
// rate is "0.2" here, while the quote line writes "0.2000".
const std::string kItem = R"({"id": ")" + sA + R"(", "code": "WEB", "category": "Yazılım",
    "name": "Web sitesi", "description": null, "min_price": "1000.00", "max_price": "5000.00",
    "unit": "adet", "currency": "TRY", "vat_rate": "0.2", "billing_period": "one_time",
    "revision_limit": 2, "extra_revision_price": null, "notes": null,
    "requires_manual_price": false, "is_active": true})";
// The totals agree with each other and with kQuoteLine: 1000.00 less 100.00 discount is 900.00, 20
// percent VAT on that is 180.00, and the sum is 1080.00. Keep them in step when one changes, along
// with the expected quote in CatalogueAndQuotes.
const std::string kQuote = R"({"id": ")" + sA + R"(", "party_id": ")" + sB + R"(",
    "document_no": "TK-2025-001", "revision_no": 2, "quote_date": "2025-03-01",
    "valid_until": "2025-03-31", "party_code": "C-1", "party_name": "Ada Ltd",
    "party_authorized_person": null, "party_phone": null, "party_email": null,
    "party_address": null, "party_tax_office": null, "party_tax_number": null,
    "status": "accepted", "currency": "TRY", "subtotal": "1000.00", "discount_total": "100.00",
    "vat_total": "180.00", "grand_total": "1080.00", "payment_plan": "Peşin",
    "price_display": "net", "notes": null, "terms": null, "pdf_path": null,
    "approval_channel": "email", "approver_name": "Can", "approved_at": "2025-03-02T10:00:00Z"})";
// Worked through: 1 x 1000.00 gives the list total, 10 percent of it is the 100.00 discount,
// 900.00 remains, 0.2 of that is 180.00 VAT and the gross is 1080.00. The record has no party_id
// or document_no, which lets the CreateQuote row use it as a valid JSON object that is still not a
// quote.
const std::string kQuoteLine = R"({"id": ")" + sC + R"(", "line_no": 1,
    "service_item_id": ")"
    + sA + R"(", "item_code": "WEB", "description": "Web sitesi",
    "detail": null, "quantity": "1.0000", "unit": "adet", "list_unit_price": "1000.00",
    "discount_percent": "10.0000", "discount_amount": "100.00", "net_unit_price": "900.0000",
    "vat_rate": "0.2000", "list_total": "1000.00", "net_total": "900.00",
    "vat_amount": "180.00", "gross_total": "1080.00"})";
// created_at carries a +03:00 offset, unlike the other timestamps in these records, which end in
// Z. It names the instant 06:30 UTC, so a reader that dropped the offset would be three hours out.
const std::string kJob = R"({"id": ")" + sA + R"(", "job_no": "IS-2025-001",
    "party_id": ")"
    + sB + R"(", "party_code": "C-1", "party_name": "Ada Ltd",
    "responsible_employee_id": null, "responsible_employee_name": null,
    "service_item_id": null, "service_name": "Web sitesi", "title": "Kurumsal site",
    "priority": "normal", "status": "approved", "start_date": "2025-03-01", "due_date": null,
    "delivered_at": null, "currency": "TRY", "billing_cycle": "one_time",
    "regular_amount": "0.00", "sale_amount": "1080.00", "collected_amount": "0.00",
    "expense_amount": "0.00", "is_deleted": false, "created_at": "2025-03-01T09:30:00+03:00"})";
const std::string kEvent = R"({"id": ")" + sC + R"(", "event_at": "2025-03-01T09:30:00Z",
    "event_type": "created", "old_status": null, "new_status": "approved",
    "description": "İş açıldı", "actor_user_id": "", "actor_name": "Ayşe"})";
const std::string kSettlement = R"({"id": ")" + sC + R"(",
    "settlement_date": "2025-03-05T12:00:00Z", "amount": "500.00", "currency": "TRY",
    "channel": "cash", "reference_no": null, "notes": null})";
// The complete card: the job nested under its own key, with one event and one settlement in arrays
// beside it. It is built from the records above and so has to follow them.
const std::string kJobCard = R"({"job": )" + kJob + R"(, "description": "Site", "notes": null,
    "events": [)"
    + kEvent + R"(], "settlements": [)" + kSettlement + "]}";
// The malformed card for the create and convert rows. Its job and event are intact but the
// settlements key is absent, which must count as an error and not as an empty list.
const std::string kJobCardWithoutSettlements
    = R"({"job": )" + kJob + R"(, "events": [)" + kEvent + "]}";

// Two lines cover both shapes: a free-text line with neither catalogue id nor code, discounted by
// percent, and a catalogue line with a fractional quantity, discounted by amount. The values are
// positional, so the order has to follow the members of the command and its lines. kQuoteBody is
// the same command as JSON and must change with it.
catalog_quotes::CreateSalesQuoteCommand quote_command()
{
    return { uuid(kB), "TK-2025-001", QDate(2025, 3, 1), QDate(2025, 3, 31), "TRY", "Peşin", "net",
        std::nullopt, QStringLiteral("30 gün"),
        { { std::nullopt, std::nullopt, "Tasarım", QStringLiteral("3 sayfa"), dec("1"), "adet",
              dec("1000.00"), dec("10"), dec("0"), dec("0.2") },
            { uuid(kA), QStringLiteral("WEB"), "Kurulum", std::nullopt, dec("2.5"), "saat",
                dec("100"), dec("0"), dec("50.00"), dec("0.2") } } };
}

const char* const kQuoteBody
    = R"({"party_id":"00000000-0000-0000-0000-00000000000b","document_no":"TK-2025-001",)"
      R"("quote_date":"2025-03-01","valid_until":"2025-03-31","currency":"TRY",)"
      R"("payment_plan":"Pe\u015fin","price_display":"net","notes":null,"terms":"30 g\u00fcn",)"
      R"("lines":[{"service_item_id":null,"item_code":null,"description":"Tasar\u0131m",)"
      R"("detail":"3 sayfa","quantity":"1","unit":"adet","list_unit_price":"1000.00",)"
      R"("discount_percent":"10","discount_amount":"0","vat_rate":"0.2"},)"
      R"({"service_item_id":"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab","item_code":"WEB",)"
      R"("description":"Kurulum","detail":null,"quantity":"2.5","unit":"saat",)"
      R"("list_unit_price":"100","discount_percent":"0","discount_amount":"50.00",)"
      R"("vat_rate":"0.2"}]})";

// The keys that create and update have in common, without braces so that each body can wrap them.
// The code is left out because only the create body carries it.
const char* const kItemChangedKeys
    = R"("category":"Yaz\u0131l\u0131m","name":"Web","description":null,"min_price":"1000.00",)"
      R"("max_price":"5000.00","unit":"adet","currency":"TRY","vat_rate":"0.2",)"
      R"("billing_period":"monthly","revision_limit":3,"extra_revision_price":"250.00",)"
      R"("notes":null,"requires_manual_price":true)";

// Likewise shared by both job bodies, again without braces. The null employee and description and
// the two "0" amounts are not set by job_command; they come from the defaults of the command
// types.
const char* const kJobValues
    = R"("party_id":"00000000-0000-0000-0000-00000000000b","responsible_employee_id":null,)"
      R"("service_item_id":"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab","title":"Site",)"
      R"("service_name":"Web","description":null,"priority":"high","status":"approved",)"
      R"("start_date":"2025-03-01","due_date":"2025-04-01","currency":"TRY",)"
      R"("billing_cycle":"monthly","regular_amount":"100.00","sale_amount":"1080.00",)"
      R"("collected_amount":"0","expense_amount":"0","notes":"not")";

// A template because the create and update commands are separate types with the same member names
// for these values. It takes the command by value and returns the filled copy. The caller adds the
// one member that differs: job_no for create, job_id for update.
template <typename Command> Command job_command(Command command)
{
    command.party_id = uuid(kB);
    command.service_item_id = uuid(kA);
    command.title = "Site";
    command.service_name = "Web";
    command.priority = "high";
    command.status = "approved";
    command.start_date = QDate(2025, 3, 1);
    command.due_date = QDate(2025, 4, 1);
    command.currency = "TRY";
    command.sale_amount = dec("1080.00");
    command.notes = QStringLiteral("not");
    command.billing_cycle = "monthly";
    command.regular_amount = dec("100.00");
    return command;
}

std::vector<EndpointCase> quote_job_cases()
{
    using namespace std::string_literals;
    // Static, because the table below takes c_str() pointers that must remain valid after this
    // function returns. The order is create item, update item, create job, update job, and rows
    // refer to it by index. The s suffix makes the first operand a std::string so that the
    // character pointers can be appended.
    static const std::string bodies[]
        = { "{"s + kItemChangedKeys + R"(,"code":"WEB"})", "{"s + kItemChangedKeys + "}",
              R"({"job_no":"IS-2025-001",)"s + kJobValues + "}", "{"s + kJobValues + "}" };
    static const std::string quote = "/v1/quotes/"s + kA;
    static const std::string job = "/v1/jobs/"s + kA;
    // Rows address these by position: 0 and 1 are catalogue paths, 2 to 5 quote paths, 6 to 9 job
    // paths. Inserting an entry in the middle shifts the rows after it. quote and job must be
    // initialised first, since the entries are built from them.
    static const std::string paths[] = { "/v1/catalog/services/"s + kA,
        "/v1/catalog/services/"s + kA + "/active", quote + "/revisions", quote + "/status",
        quote + "/pdf-path", quote + "/convert-to-job", job + "/status", job + "/settlements",
        job + "/settlements/" + kC + "/void", job + "/restore" };
    // A quote without the lines key is a good answer here. The malformed counterpart in the
    // QuoteDetails row is the reverse, lines without a quote.
    static const std::string quote_details = R"({"quote": )" + kQuote + "}";
    // Both arrays are present and the job is complete, so the only thing left to reject is the
    // event, which has nothing but an id that is not a UUID.
    static const std::string job_card_bad_event
        = R"({"job": )" + kJob + R"(, "events": [{"id": "x"}], "settlements": []})";
    // One source of values for the create and update rows, matching kItemChangedKeys plus the
    // code. The final true is requires_manual_price; whether the item is active is not part of the
    // command and has its own call.
    const auto item = [] {
        catalog_quotes::CreateServiceCatalogItemCommand command { "WEB", "Yazılım", "Web",
            std::nullopt, dec("1000.00"), dec("5000.00"), "adet", "TRY", dec("0.2"), "monthly", 3,
            dec("250.00"), std::nullopt, true };
        return command;
    };
    // Columns: test name, client call, HTTP method, path with query, request body or null for
    // none, good answer, malformed answer, and the error text for the latter. DeleteJob has null
    // in the last two. The malformed answers vary in kind: a missing key, null for an array, a
    // number for a text, a blank number text. The catalogue list spells out include_inactive for
    // true and false alike, while list_jobs() sends no query unless deleted jobs are asked for.
    return {
        // Service catalogue
        { "ListCatalogueWithInactive", [](ErpApiClient& c) { c.list_service_catalog_items(); },
            "GET", "/v1/catalog/services?include_inactive=true", nullptr, R"({"items": []})",
            R"({"items": [{}]})", "Merkezi ERP hizmet kataloğu geçersiz." },
        { "ListCatalogueActiveOnly", [](ErpApiClient& c) { c.list_service_catalog_items(false); },
            "GET", "/v1/catalog/services?include_inactive=false", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP hizmet kataloğu geçersiz." },
        { "CreateCatalogueItem", [item](ErpApiClient& c) { c.create_service_catalog_item(item()); },
            "POST", "/v1/catalog/services", bodies[0].c_str(), kItem.c_str(),
            R"({"id": ")"
            "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"
            R"("})",
            "Merkezi ERP hizmet kaydı geçersiz." },
        { "UpdateCatalogueItem",
            [item](ErpApiClient& c) {
                const auto i = item();
                // The update command is the create command with the id in front and the code
                // dropped. The id appears in the path only; bodies[1] does not repeat it.
                c.update_service_catalog_item({ uuid(kA), i.category, i.name, i.description,
                    i.min_price, i.max_price, i.unit, i.currency, i.vat_rate, i.billing_period,
                    i.revision_limit, i.extra_revision_price, i.notes, i.requires_manual_price });
            },
            "PUT", paths[0].c_str(), bodies[1].c_str(), kItem.c_str(), "{}",
            "Merkezi ERP hizmet kaydı geçersiz." },
        { "SetCatalogueItemActive",
            [](ErpApiClient& c) { c.set_service_catalog_item_active(uuid(kA), true); }, "PATCH",
            paths[1].c_str(), R"({"is_active":true})", kItem.c_str(), "{}",
            "Merkezi ERP hizmet kaydı geçersiz." },
        // Quotes
        { "ListQuotes", [](ErpApiClient& c) { c.list_sales_quotes(); }, "GET", "/v1/quotes",
            nullptr, R"({"items": []})", R"({"items": null})",
            "Merkezi ERP teklif listesi geçersiz." },
        { "NextQuoteNumber", [](ErpApiClient& c) { c.next_sales_quote_number(2025); }, "GET",
            "/v1/quotes/next-number?year=2025", nullptr, R"({"document_no": "TK-2025-002"})",
            R"({"document_no": 2})", "Merkezi ERP teklif numarası geçersiz." },
        { "CompanyProfile", [](ErpApiClient& c) { c.quote_company_profile(); }, "GET",
            "/v1/quotes/company-profile", nullptr, R"({"legal_name": "Ada"})", "{}",
            "Merkezi ERP firma profili geçersiz." },
        { "CreateQuote", [](ErpApiClient& c) { c.create_sales_quote(quote_command()); }, "POST",
            "/v1/quotes", kQuoteBody, kQuote.c_str(), kQuoteLine.c_str(),
            "Merkezi ERP teklif kaydı geçersiz." },
        { "QuoteDetails", [](ErpApiClient& c) { c.sales_quote_details(uuid(kA)); }, "GET",
            quote.c_str(), nullptr, quote_details.c_str(), R"({"lines": []})",
            "Merkezi ERP teklif detayı geçersiz." },
        { "QuoteRevision",
            [](ErpApiClient& c) { c.create_sales_quote_revision(uuid(kA), quote_command()); },
            "POST", paths[2].c_str(), kQuoteBody, kQuote.c_str(), "{}",
            "Merkezi ERP teklif revizyonu geçersiz." },
        { "QuoteStatus",
            [](ErpApiClient& c) {
                // The UTC time is expected as +00:00 in the request, although the answers in these
                // records write Z for the same offset.
                c.set_sales_quote_status({ uuid(kA), "accepted", QStringLiteral("email"),
                    QStringLiteral("Can"), QDateTime(QDate(2025, 3, 2), QTime(10, 0), Qt::UTC) });
            },
            "POST", paths[3].c_str(),
            R"({"status":"accepted","approval_channel":"email","approver_name":"Can",)"
            R"("approved_at":"2025-03-02T10:00:00+00:00"})",
            kQuote.c_str(), "{}", "Merkezi ERP teklif durumu geçersiz." },
        { "QuoteStatusWithoutApproval",
            [](ErpApiClient& c) {
                // The three approval members are left to their defaults, and the body must still
                // name them, each as null.
                c.set_sales_quote_status({ uuid(kA), "sent" });
            },
            "POST", paths[3].c_str(),
            R"({"status":"sent","approval_channel":null,"approver_name":null,"approved_at":null})",
            kQuote.c_str(), "{}", "Merkezi ERP teklif durumu geçersiz." },
        { "QuotePdfPath",
            [](ErpApiClient& c) {
                c.set_sales_quote_pdf_path(uuid(kA), QStringLiteral("/tmp/teklif ö.pdf"));
            },
            "PUT", paths[4].c_str(), R"({"pdf_path":"/tmp/teklif \u00f6.pdf"})", kQuote.c_str(),
            "{}", "Merkezi ERP teklif PDF bilgisi geçersiz." },
        { "ConvertQuoteToJob", [](ErpApiClient& c) { c.convert_sales_quote_to_job(uuid(kA)); },
            "POST", paths[5].c_str(), nullptr, kJobCard.c_str(), kJobCardWithoutSettlements.c_str(),
            "Merkezi ERP teklif iş kartı geçersiz." },
        // Jobs
        { "ListJobs", [](ErpApiClient& c) { c.list_jobs(); }, "GET", "/v1/jobs", nullptr,
            R"({"items": []})", "{}", "Merkezi ERP iş listesi geçersiz." },
        { "ListJobsWithDeleted", [](ErpApiClient& c) { c.list_jobs(true); }, "GET",
            "/v1/jobs?include_deleted=true", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP iş listesi geçersiz." },
        { "JobOverview", [](ErpApiClient& c) { c.job_overview(); }, "GET", "/v1/jobs/overview",
            nullptr,
            R"({"active_count": 3, "due_soon_count": 1, "overdue_count": 0,
                "collection_waiting_count": 2, "total_receivable": "580.00"})",
            R"({"active_count": 3})", "Merkezi ERP iş özeti geçersiz." },
        { "NextJobNo", [](ErpApiClient& c) { c.next_job_no(2025); }, "GET",
            "/v1/jobs/next-number?year=2025", nullptr, R"({"job_no": "IS-2025-002"})",
            R"({"job_no": "   "})", "Merkezi ERP iş numarası geçersiz." },
        { "CreateJob",
            [](ErpApiClient& c) {
                auto command = job_command(jobs::CreateJobCommand {});
                // job_no exists only on creation; bodies[2] puts it in front of the values shared
                // with the update.
                command.job_no = "IS-2025-001";
                c.create_job(command);
            },
            "POST", "/v1/jobs", bodies[2].c_str(), kJobCard.c_str(),
            kJobCardWithoutSettlements.c_str(), "Merkezi ERP iş kartı geçersiz." },
        { "JobDetails", [](ErpApiClient& c) { c.job_details(uuid(kA)); }, "GET", job.c_str(),
            nullptr, kJobCard.c_str(), job_card_bad_event.c_str(),
            "Merkezi ERP iş detayı geçersiz." },
        { "UpdateJob",
            [](ErpApiClient& c) {
                auto command = job_command(jobs::UpdateJobCommand {});
                // The job id selects the path and is absent from bodies[3], which holds the shared
                // values alone.
                command.job_id = uuid(kA);
                c.update_job(command);
            },
            "PUT", job.c_str(), bodies[3].c_str(), kJobCard.c_str(), "{}",
            "Merkezi ERP iş kartı geçersiz." },
        { "ChangeJobStatus",
            [](ErpApiClient& c) {
                c.change_job_status({ uuid(kA), "ready", std::nullopt });
            },
            "POST", paths[6].c_str(), R"({"status":"ready","note":null})", kJobCard.c_str(), "{}",
            "Merkezi ERP iş durumu geçersiz." },
        { "RecordSettlementBarter",
            [](ErpApiClient& c) {
                // The list stops after the channel, so both accounts, the reference and the notes
                // take their defaults and are sent as null. A local time is expected without any
                // offset, which keeps the text the same whatever time zone the test machine uses.
                c.record_job_settlement(
                    { uuid(kA), QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime),
                        dec("500.00"), "barter" });
            },
            "POST", paths[7].c_str(),
            R"({"settlement_date":"2025-03-05T12:00:00","amount":"500.00","channel":"barter",)"
            R"("cash_account_id":null,"bank_account_id":null,"reference_no":null,"notes":null})",
            kJobCard.c_str(), "{}", "Merkezi ERP iş tahsilatı geçersiz." },
        { "RecordSettlementBank",
            [](ErpApiClient& c) {
                // The cash account comes before the bank account. Both are optional ids, so the
                // compiler would accept them swapped; only the expected body, with a null
                // cash_account_id and kC as bank_account_id, tells them apart.
                c.record_job_settlement({ uuid(kA),
                    QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime), dec("500.00"),
                    "bank", std::nullopt, uuid(kC), QStringLiteral("EFT-1"), std::nullopt });
            },
            "POST", paths[7].c_str(),
            R"({"settlement_date":"2025-03-05T12:00:00","amount":"500.00","channel":"bank",)"
            R"("cash_account_id":null,"bank_account_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("reference_no":"EFT-1","notes":null})",
            kJobCard.c_str(), "{}", "Merkezi ERP iş tahsilatı geçersiz." },
        { "VoidSettlement",
            [](ErpApiClient& c) {
                // The job id comes first and the settlement id second, the order in which paths[8]
                // uses them. Only the reason travels in the body.
                c.void_job_settlement({ uuid(kA), uuid(kC), "Hatalı" });
            },
            "POST", paths[8].c_str(), R"({"reason":"Hatal\u0131"})", kJobCard.c_str(), "{}",
            "Merkezi ERP tahsilat düzeltmesi geçersiz." },
        { "DeleteJob", [](ErpApiClient& c) { c.delete_job(uuid(kA), QStringLiteral("mükerrer")); },
            "DELETE", job.c_str(), R"({"reason":"m\u00fckerrer"})", "", nullptr, nullptr },
        { "RestoreJob", [](ErpApiClient& c) { c.restore_job(uuid(kA)); }, "POST", paths[9].c_str(),
            nullptr, kJobCard.c_str(), "{}", "Merkezi ERP iş kartı geçersiz." },
    };
}

// No state of its own; it exists to hand one table row at a time to the test below.
class QuoteJobEndpoints : public ::testing::TestWithParam<EndpointCase> { };

TEST_P(QuoteJobEndpoints, SendAndRead)
{
    check_endpoint(GetParam());
}

// The name column becomes the test name suffix, so it has to be unique within the table and
// limited to letters, digits and underscores, as GoogleTest requires. The rows are copied out of
// the temporary vector by ValuesIn, while the strings they point to live on in the static storage
// of quote_job_cases.
INSTANTIATE_TEST_SUITE_P(Cases, QuoteJobEndpoints, ::testing::ValuesIn(quote_job_cases()),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one call against a new fake client that answers with status 200 and the given text. A new
// client for each use keeps answers from leaking between checks. The plain auto return type yields
// a value and not a reference, which matters because the client is destroyed on return.
template <typename Call> auto answered(const std::string& answer, Call&& call)
{
    EndpointClient fake;
    // The answer has to be in place before the call, since the request is made inside it.
    fake.http->answer(200, QByteArray::fromStdString(answer));
    return call(fake.client);
}

TEST(QuoteJobEndpointAnswers, CatalogueAndQuotes)
{
    // The structure form of kItem, in member order. It differs on purpose from the command used in
    // the table: one_time billing, two revisions and no extra price. The closing pair is
    // requires_manual_price false and is_active true.
    const catalog_quotes::ServiceCatalogItemSummary item { uuid(kA), "WEB", "Yazılım", "Web sitesi",
        std::nullopt, dec("1000.00"), dec("5000.00"), "adet", "TRY", dec("0.2"), "one_time", 2,
        std::nullopt, std::nullopt, false, true };
    EXPECT_EQ(answered(R"({"items": [)" + kItem + "]}",
                  [](auto& c) { return c.list_service_catalog_items(); }),
        std::vector { item });

    // The six empty optionals after the party name are the contact person, phone, email, address,
    // tax office and tax number. The three after "net" are notes, terms and pdf_path.
    const catalog_quotes::SalesQuoteSummary quote { uuid(kA), uuid(kB), "TK-2025-001", 2,
        QDate(2025, 3, 1), QDate(2025, 3, 31), "C-1", "Ada Ltd", std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, "accepted", "TRY", dec("1000.00"),
        dec("100.00"), dec("180.00"), dec("1080.00"), "Peşin", "net", std::nullopt, std::nullopt,
        std::nullopt, QStringLiteral("email"), QStringLiteral("Can"),
        QDateTime(QDate(2025, 3, 2), QTime(10, 0), Qt::UTC) };
    const catalog_quotes::SalesQuoteLineSummary line { uuid(kC), 1, uuid(kA), QStringLiteral("WEB"),
        "Web sitesi", std::nullopt, dec("1.0000"), "adet", dec("1000.00"), dec("10.0000"),
        dec("100.00"), dec("900.0000"), dec("0.2000"), dec("1000.00"), dec("900.00"), dec("180.00"),
        dec("1080.00") };
    // The extra parentheses around the expected value are needed: the preprocessor does not treat
    // braces as grouping, so the commas inside would otherwise split it into more macro arguments.
    EXPECT_EQ(answered(R"({"quote": )" + kQuote + R"(, "lines": [)" + kQuoteLine + "]}",
                  [](auto& c) { return c.sales_quote_details(uuid(kA)); }),
        (catalog_quotes::SalesQuoteDetails { quote, { line } }));
    // Without lines: a quote without lines.
    EXPECT_EQ(answered(R"({"quote": )" + kQuote + "}",
                  [](auto& c) { return c.sales_quote_details(uuid(kA)); }),
        (catalog_quotes::SalesQuoteDetails { quote, {} }));
    // Optional profile fields are read leniently: the number given for the phone becomes an empty
    // optional and the absent fields do too, without an error. The legal name is different, as the
    // CompanyProfile row shows by rejecting an answer without it.
    EXPECT_EQ(answered(R"({"legal_name": "Ada", "phone": 5, "email": "a@ada.example"})",
                  [](auto& c) { return c.quote_company_profile(); }),
        (catalog_quotes::CompanyQuoteProfile { "Ada", std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, QStringLiteral("a@ada.example") }));
    // A number text is returned as written, a leading blank included.
    EXPECT_EQ(answered(R"({"document_no": " TK-7"})",
                  [](auto& c) { return c.next_sales_quote_number(2025); }),
        QStringLiteral(" TK-7"));
}

TEST(QuoteJobEndpointAnswers, JobCardAndOverview)
{
    // The offset is given in seconds, 3 * 3600 = 10800, for the +03:00 in kJob. The three empty
    // optionals after the party name are the responsible employee's id and name and the service
    // item id.
    const jobs::JobSummary job { uuid(kA), "IS-2025-001", uuid(kB), "C-1", "Ada Ltd", std::nullopt,
        std::nullopt, std::nullopt, "Web sitesi", "Kurumsal site", "normal", "approved",
        QDate(2025, 3, 1), std::nullopt, std::nullopt, "TRY", "one_time", dec("0.00"),
        dec("1080.00"), dec("0.00"), dec("0.00"), false,
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 3 * 3600) };
    // An empty actor id reads as none.
    const jobs::JobEventSummary event { uuid(kC),
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC), "created", std::nullopt,
        QStringLiteral("approved"), "İş açıldı", std::nullopt, QStringLiteral("Ayşe") };
    // The list ends at the channel; the reference and notes keep their empty defaults, matching
    // the nulls in kSettlement.
    const jobs::JobSettlementSummary settlement { uuid(kC),
        QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC), dec("500.00"), "TRY", "cash" };
    EXPECT_EQ(answered(kJobCard, [](auto& c) { return c.job_details(uuid(kA)); }),
        (jobs::JobDetails {
            job, QStringLiteral("Site"), std::nullopt, { event }, { settlement } }));
    EXPECT_EQ(answered(R"({"items": [)" + kJob + "]}", [](auto& c) { return c.list_jobs(); }),
        std::vector { job });
    // Counts accept more than whole JSON numbers: 3.9 is cut to 3, not rounded to 4, and the text
    // "1" reads as 1. The receivable may be a number as well as a text, so 580.5 equals
    // dec("580.5").
    EXPECT_EQ(answered(R"({"active_count": 3.9, "due_soon_count": "1", "overdue_count": 0,
                     "collection_waiting_count": 2, "total_receivable": 580.5})",
                  [](auto& c) { return c.job_overview(); }),
        (jobs::JobOverview { 3, 1, 0, 2, dec("580.5") }));

    // The arrays are checked before the job's fields: a card without settlements is
    // malformed even though its job would fail on a date first.
    std::string bad_date = kJobCardWithoutSettlements;
    // 25 is the length of the timestamp being replaced. Only the job's created_at has the +03:00
    // form, so the search cannot hit the event. If that text in kJob changes, find returns npos
    // and replace throws std::out_of_range. The edit is made on a copy, leaving the shared record
    // intact.
    bad_date.replace(bad_date.find("2025-03-01T09:30:00+03:00"), 25, "dün");
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(bad_date));
    // The message is the one from the JobDetails row, so it is the malformed card that gets
    // reported and not the unreadable date.
    EXPECT_EQ(api_outcome([&] { fake.client.job_details(uuid(kA)); }),
        "unavailable: Merkezi ERP iş detayı geçersiz.");
    // The same fake serves a second call with a new answer. A job number must be a text: 7 is
    // refused with the same message as the blank text in the NextJobNo row.
    fake.http->answer(200, QByteArray::fromStdString(R"({"job_no": 7})"));
    EXPECT_EQ(api_outcome([&] { fake.client.next_job_no(2025); }),
        "unavailable: Merkezi ERP iş numarası geçersiz.");
}

} // namespace
} // namespace erp::testing
