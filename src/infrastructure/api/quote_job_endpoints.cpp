// The service catalogue, quotes and jobs.
#include "infrastructure/api/endpoint_support.h"

namespace erp::infrastructure::api {

using namespace endpoints;

namespace {

namespace malformed {
// A text may cover several calls: kCatalogueItem serves creating, updating and switching a
// service, and kJobCard serves creating, updating and restoring a job. The two number texts go to
// read_number, which throws them itself.
const QString kCatalogue = QStringLiteral("Merkezi ERP hizmet kataloğu geçersiz.");
const QString kCatalogueItem = QStringLiteral("Merkezi ERP hizmet kaydı geçersiz.");
const QString kQuoteList = QStringLiteral("Merkezi ERP teklif listesi geçersiz.");
const QString kQuoteNumber = QStringLiteral("Merkezi ERP teklif numarası geçersiz.");
const QString kProfile = QStringLiteral("Merkezi ERP firma profili geçersiz.");
const QString kQuoteCreated = QStringLiteral("Merkezi ERP teklif kaydı geçersiz.");
const QString kQuoteDetails = QStringLiteral("Merkezi ERP teklif detayı geçersiz.");
const QString kQuoteRevision = QStringLiteral("Merkezi ERP teklif revizyonu geçersiz.");
const QString kQuoteStatus = QStringLiteral("Merkezi ERP teklif durumu geçersiz.");
const QString kQuotePdf = QStringLiteral("Merkezi ERP teklif PDF bilgisi geçersiz.");
const QString kQuoteJob = QStringLiteral("Merkezi ERP teklif iş kartı geçersiz.");
const QString kJobList = QStringLiteral("Merkezi ERP iş listesi geçersiz.");
const QString kJobOverview = QStringLiteral("Merkezi ERP iş özeti geçersiz.");
const QString kJobNumber = QStringLiteral("Merkezi ERP iş numarası geçersiz.");
const QString kJobCard = QStringLiteral("Merkezi ERP iş kartı geçersiz.");
const QString kJobDetails = QStringLiteral("Merkezi ERP iş detayı geçersiz.");
const QString kJobStatus = QStringLiteral("Merkezi ERP iş durumu geçersiz.");
const QString kJobSettlement = QStringLiteral("Merkezi ERP iş tahsilatı geçersiz.");
const QString kSettlementVoided = QStringLiteral("Merkezi ERP tahsilat düzeltmesi geçersiz.");
} // namespace malformed

// ---- Readers ----

catalog_quotes::ServiceCatalogItemSummary read_catalogue_item(const Json& item)
{
    // The price is a range from min_price to max_price, and neither their order nor the sign is
    // checked here. revision_limit and extra_revision_price use optional readers, so a service
    // without them need not pretend to have a 0.
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .category = read_text(item, "category"),
        .name = read_text(item, "name"),
        .description = read_optional_text(item, "description"),
        .min_price = read_decimal(item, "min_price"),
        .max_price = read_decimal(item, "max_price"),
        .unit = read_text(item, "unit"),
        .currency = read_text(item, "currency"),
        .vat_rate = read_decimal(item, "vat_rate"),
        .billing_period = read_text(item, "billing_period"),
        .revision_limit = read_optional_int(item, "revision_limit"),
        .extra_revision_price = read_optional_decimal(item, "extra_revision_price"),
        .notes = read_optional_text(item, "notes"),
        .requires_manual_price = read_bool(item, "requires_manual_price"),
        .is_active = read_bool(item, "is_active") };
}

// Reads the quote header wherever it occurs: in the list, in the answers to writes, and under the
// quote key of the details. Lines are not part of it.
catalog_quotes::SalesQuoteSummary read_quote(const Json& item)
{
    // The customer's contact and tax details are read from the quote itself and not looked up by
    // party_id, so a quote can be shown without loading the party. The approval fields are
    // optional, which leaves room for a quote that nobody has approved. The totals are used as
    // received.
    return { .id = read_uuid(item, "id"),
        .party_id = read_uuid(item, "party_id"),
        .document_no = read_text(item, "document_no"),
        .revision_no = read_int(item, "revision_no"),
        .quote_date = read_date(item, "quote_date"),
        .valid_until = read_date(item, "valid_until"),
        .party_code = read_text(item, "party_code"),
        .party_name = read_text(item, "party_name"),
        .party_authorized_person = read_optional_text(item, "party_authorized_person"),
        .party_phone = read_optional_text(item, "party_phone"),
        .party_email = read_optional_text(item, "party_email"),
        .party_address = read_optional_text(item, "party_address"),
        .party_tax_office = read_optional_text(item, "party_tax_office"),
        .party_tax_number = read_optional_text(item, "party_tax_number"),
        .status = read_text(item, "status"),
        .currency = read_text(item, "currency"),
        .subtotal = read_decimal(item, "subtotal"),
        .discount_total = read_decimal(item, "discount_total"),
        .vat_total = read_decimal(item, "vat_total"),
        .grand_total = read_decimal(item, "grand_total"),
        .payment_plan = read_text(item, "payment_plan"),
        .price_display = read_text(item, "price_display"),
        .notes = read_optional_text(item, "notes"),
        .terms = read_optional_text(item, "terms"),
        .pdf_path = read_optional_text(item, "pdf_path"),
        .approval_channel = read_optional_text(item, "approval_channel"),
        .approver_name = read_optional_text(item, "approver_name"),
        .approved_at = read_optional_qdatetime(item, "approved_at") };
}

// Reads one line of a quote, which occurs in the details answer alone.
catalog_quotes::SalesQuoteLineSummary read_quote_line(const Json& item)
{
    // service_item_id and item_code are optional but the description is required, so a line can
    // stand without a catalogue entry. Both forms of discount and all the totals are read as sent;
    // none is computed from quantity and price here.
    return { .id = read_uuid(item, "id"),
        .line_no = read_int(item, "line_no"),
        .service_item_id = read_optional_uuid(item, "service_item_id"),
        .item_code = read_optional_text(item, "item_code"),
        .description = read_text(item, "description"),
        .detail = read_optional_text(item, "detail"),
        .quantity = read_decimal(item, "quantity"),
        .unit = read_text(item, "unit"),
        .list_unit_price = read_decimal(item, "list_unit_price"),
        .discount_percent = read_decimal(item, "discount_percent"),
        .discount_amount = read_decimal(item, "discount_amount"),
        .net_unit_price = read_decimal(item, "net_unit_price"),
        .vat_rate = read_decimal(item, "vat_rate"),
        .list_total = read_decimal(item, "list_total"),
        .net_total = read_decimal(item, "net_total"),
        .vat_amount = read_decimal(item, "vat_amount"),
        .gross_total = read_decimal(item, "gross_total") };
}

// The arrays of a quote's and a job's card, read element by element.
constexpr StreamedArrays kQuoteArrays = { "lines" };
// Goes with every call that returns a JobDetails, and must match the arrays that read_job_card
// reads.
constexpr StreamedArrays kJobCardArrays = { "events", "settlements" };

catalog_quotes::SalesQuoteDetails read_quote_details(AnswerView answer)
{
    const Json& quote = read_object(answer, "quote");
    // The true here and read_optional_objects below belong together: both treat the lines as
    // optional, unlike the arrays of a job card. If lines become required, change the two in step.
    check_objects(answer, "lines", true);
    return { .quote = read_quote(quote),
        .lines = read_optional_objects(answer, "lines", read_quote_line) };
}

// Supplies the company's own details for a quote. The legal name is the one required key, so a
// profile that has nothing else filled in is still accepted.
catalog_quotes::CompanyQuoteProfile read_profile(const Json& item)
{
    // logo_path is read as plain text. No file is opened here, so whether the logo exists shows
    // only when something uses the path.
    return { .legal_name = read_text(item, "legal_name"),
        .trade_name = read_optional_text(item, "trade_name"),
        .tax_office = read_optional_text(item, "tax_office"),
        .tax_number = read_optional_text(item, "tax_number"),
        .phone = read_optional_text(item, "phone"),
        .email = read_optional_text(item, "email"),
        .address = read_optional_text(item, "address"),
        .logo_path = read_optional_text(item, "logo_path") };
}

// Reads a job both as a list item and as the job object inside a card, so list and card follow the
// same rules for missing values.
jobs::JobSummary read_job(const Json& item)
{
    // The service may be known by name alone, since service_name is required and service_item_id
    // is not. In the same way a job must have a start date but can lack a due date, so code that
    // sorts or compares due dates has to handle the empty case. The four amounts are separate
    // figures; no remainder is derived.
    return { .id = read_uuid(item, "id"),
        .job_no = read_text(item, "job_no"),
        .party_id = read_uuid(item, "party_id"),
        .party_code = read_text(item, "party_code"),
        .party_name = read_text(item, "party_name"),
        .responsible_employee_id = read_optional_uuid(item, "responsible_employee_id"),
        .responsible_employee_name = read_optional_text(item, "responsible_employee_name"),
        .service_item_id = read_optional_uuid(item, "service_item_id"),
        .service_name = read_text(item, "service_name"),
        .title = read_text(item, "title"),
        .priority = read_text(item, "priority"),
        .status = read_text(item, "status"),
        .start_date = read_date(item, "start_date"),
        .due_date = read_optional_date(item, "due_date"),
        .delivered_at = read_optional_qdatetime(item, "delivered_at"),
        .currency = read_text(item, "currency"),
        .billing_cycle = read_text(item, "billing_cycle"),
        .regular_amount = read_decimal(item, "regular_amount"),
        .sale_amount = read_decimal(item, "sale_amount"),
        .collected_amount = read_decimal(item, "collected_amount"),
        .expense_amount = read_decimal(item, "expense_amount"),
        .is_deleted = read_bool(item, "is_deleted"),
        .created_at = read_qdatetime(item, "created_at") };
}

jobs::JobEventSummary read_job_event(const Json& item)
{
    // An empty actor id is no actor.
    const Json& actor = value_or_null(item, "actor_user_id");
    // The type test has to come first: get_ref throws on a value that is not a string, and the &&
    // keeps it from being called. Just the zero-length string counts as no actor; a blank such as
    // " " still goes on to the id reader.
    const bool no_actor = actor.is_string() && actor.get_ref<const std::string&>().empty();
    // Old and new status are optional, since an event need not be about a status. The actor id is
    // read in the second branch alone, so an empty string never gets to read_optional_uuid.
    return { .id = read_uuid(item, "id"),
        .event_at = read_qdatetime(item, "event_at"),
        .event_type = read_text(item, "event_type"),
        .old_status = read_optional_text(item, "old_status"),
        .new_status = read_optional_text(item, "new_status"),
        .description = read_text(item, "description"),
        .actor_user_id = no_actor ? std::nullopt : read_optional_uuid(item, "actor_user_id"),
        .actor_name = read_optional_text(item, "actor_name") };
}

// The id read here is the settlement_id that void_job_settlement puts in its path.
jobs::JobSettlementSummary read_job_settlement(const Json& item)
{
    // The row tells the channel but not the cash or bank account, although record_job_settlement
    // sends both ids. A caller that needs the account must remember it.
    return { .id = read_uuid(item, "id"),
        .settlement_date = read_qdatetime(item, "settlement_date"),
        .amount = read_decimal(item, "amount"),
        .currency = read_text(item, "currency"),
        .channel = read_text(item, "channel"),
        .reference_no = read_optional_text(item, "reference_no"),
        .notes = read_optional_text(item, "notes") };
}

// `job`, `events` and `settlements` are checked before any field is read.
jobs::JobDetails read_job_card(AnswerView answer)
{
    // The summary sits in an object of its own, while description and notes are read from the top
    // level of the answer. Moving a key between the two levels means changing the place it is read
    // from.
    const Json& job = read_object(answer, "job");
    check_objects(answer, "events");
    check_objects(answer, "settlements");
    jobs::JobDetails card { .job = read_job(job),
        .description = read_optional_text(answer, "description"),
        .notes = read_optional_text(answer, "notes"),
        .events = {},
        .settlements = {} };
    // The card starts with both arrays empty and gets its rows here, after the summary and texts
    // have been read without error.
    card.events = read_objects(answer, "events", read_job_event);
    card.settlements = read_objects(answer, "settlements", read_job_settlement);
    return card;
}

// A flat answer of four counts and one sum, without arrays, so job_overview can call for it
// without naming any.
jobs::JobOverview read_job_overview(const Json& item)
{
    // total_receivable comes without a currency key, so nothing in this answer says which currency
    // the sum is in.
    return { .active_count = read_int(item, "active_count"),
        .due_soon_count = read_int(item, "due_soon_count"),
        .overdue_count = read_int(item, "overdue_count"),
        .collection_waiting_count = read_int(item, "collection_waiting_count"),
        .total_receivable = read_decimal(item, "total_receivable") };
}

// A number answer: a string with a character that is not blank, returned as written.
QString read_number(const Json& answer, const char* key, const QString& malformed_text)
{
    // A key that is missing ends up in the same type test as one of the wrong type, so both lead
    // to the same error.
    const Json& value = value_or_null(answer, key);
    // A bare JSON number is refused as well: 42 fails here, while "42" passes. Numbers of quotes
    // and jobs are texts and may have letters or leading zeros that a numeric type would lose.
    if (!value.is_string())
        throw ErpApiUnavailableError(malformed_text);
    const QString number = QString::fromStdString(value.get<std::string>());
    // Trimming is for the test alone. "   " is refused, while " A-7 " passes and is returned with
    // its blanks, exactly as received.
    if (number.trimmed().isEmpty())
        throw ErpApiUnavailableError(malformed_text);
    return number;
}

// ---- Bodies ----

Json catalogue_item_body(const auto& command)
{
    // The code and the active flag are missing on purpose of sharing: create adds the code itself,
    // and an update sends neither. An updated item thus keeps going by its id in the path, and its
    // flag is switched by set_service_catalog_item_active.
    return object({ { "category", encode(command.category) }, { "name", encode(command.name) },
        { "description", encode(command.description) }, { "min_price", encode(command.min_price) },
        { "max_price", encode(command.max_price) }, { "unit", encode(command.unit) },
        { "currency", encode(command.currency) }, { "vat_rate", encode(command.vat_rate) },
        { "billing_period", encode(command.billing_period) },
        { "revision_limit", encode(command.revision_limit) },
        { "extra_revision_price", encode(command.extra_revision_price) },
        { "notes", encode(command.notes) },
        { "requires_manual_price", encode(command.requires_manual_price) } });
}

// Builds the same body for a new quote and for a revision. The two differ in the path, not in the
// content.
Json quote_body(const catalog_quotes::CreateSalesQuoteCommand& command)
{
    // Starting from an explicit array matters when the command has no lines: the body then has an
    // empty array, where a default Json value would be null.
    Json lines = Json::array();
    // The lines are sent in the order of the command and without a line number, so their position
    // is the only record of the order. Net prices and totals are left out too; they are read from
    // the answer.
    for (const catalog_quotes::QuoteLineInput& line : command.lines)
        lines.push_back(object({ { "service_item_id", id_or_none(line.service_item_id) },
            { "item_code", encode(line.item_code) }, { "description", encode(line.description) },
            { "detail", encode(line.detail) }, { "quantity", encode(line.quantity) },
            { "unit", encode(line.unit) }, { "list_unit_price", encode(line.list_unit_price) },
            { "discount_percent", encode(line.discount_percent) },
            { "discount_amount", encode(line.discount_amount) },
            { "vat_rate", encode(line.vat_rate) } }));
    // lines is moved into the body and must not be used after this point. No totals are sent for
    // the quote as a whole either.
    return object({ { "party_id", encode(command.party_id) },
        { "document_no", encode(command.document_no) },
        { "quote_date", encode(command.quote_date) },
        { "valid_until", encode(command.valid_until) }, { "currency", encode(command.currency) },
        { "payment_plan", encode(command.payment_plan) },
        { "price_display", encode(command.price_display) }, { "notes", encode(command.notes) },
        { "terms", encode(command.terms) }, { "lines", std::move(lines) } });
}

// The job values, after `job_no` for a new job.
Json job_body(const auto& command, const std::optional<QString>& job_no)
{
    // Does not touch command.job_no, so the template also accepts a command type without that
    // member. Employee and service go through id_or_none because a job may have neither.
    const Json values = object({ { "party_id", encode(command.party_id) },
        { "responsible_employee_id", id_or_none(command.responsible_employee_id) },
        { "service_item_id", id_or_none(command.service_item_id) },
        { "title", encode(command.title) }, { "service_name", encode(command.service_name) },
        { "description", encode(command.description) }, { "priority", encode(command.priority) },
        { "status", encode(command.status) }, { "start_date", encode(command.start_date) },
        { "due_date", encode(command.due_date) }, { "currency", encode(command.currency) },
        { "billing_cycle", encode(command.billing_cycle) },
        { "regular_amount", encode(command.regular_amount) },
        { "sale_amount", encode(command.sale_amount) },
        { "collected_amount", encode(command.collected_amount) },
        { "expense_amount", encode(command.expense_amount) }, { "notes", encode(command.notes) } });
    // Without a number the 17 values are the whole body, which is the case of an update.
    if (!job_no)
        return values;
    // For a new job the number goes in first and the shared values follow, giving 18 keys in all.
    // The list of values is thus written once for both cases.
    Json body = object({ { "job_no", encode(*job_no) } });
    // Assigning by key would overwrite an existing entry, so job_no must not be added to the
    // shared values, or it would replace the number set above.
    for (auto item = values.begin(); item != values.end(); ++item)
        body[item.key()] = item.value();
    return body;
}

QString year_query(const char* prefix, int year)
{
    // The digits are appended directly, so the prefix has to end in "year=". With
    // "/v1/jobs/next-number?year=" and 2025 the result is /v1/jobs/next-number?year=2025.
    return QString::fromLatin1(prefix) + QString::number(year);
}

} // namespace

// ---- Service catalogue ----

std::vector<catalog_quotes::ServiceCatalogItemSummary> ErpApiClient::list_service_catalog_items(
    bool include_inactive)
{
    // The flag is written into the address in both cases, unlike include_deleted for jobs, which
    // is left out when it is false.
    return summary_list(
        get(*this,
            QStringLiteral("/v1/catalog/services?include_inactive=") + query_flag(include_inactive),
            kItems),
        malformed::kCatalogue, read_catalogue_item);
}

catalog_quotes::ServiceCatalogItemSummary ErpApiClient::create_service_catalog_item(
    const catalog_quotes::CreateServiceCatalogItemCommand& command)
{
    // The copy is not const because the code still has to be added. It is set here and not in the
    // shared body, so that an update does not send it.
    Json body = catalogue_item_body(command);
    body["code"] = encode(command.code);
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/catalog/services"), body),
        malformed::kCatalogueItem, read_catalogue_item);
}

catalog_quotes::ServiceCatalogItemSummary ErpApiClient::update_service_catalog_item(
    const catalog_quotes::UpdateServiceCatalogItemCommand& command)
{
    // Sends the complete set of values, so the command must also hold those that have not changed.
    // The code is not among them.
    return parse_summary(call(*this, "PUT", path("/v1/catalog/services/", command.item_id),
                             catalogue_item_body(command)),
        malformed::kCatalogueItem, read_catalogue_item);
}

catalog_quotes::ServiceCatalogItemSummary ErpApiClient::set_service_catalog_item_active(
    const QUuid& item_id, bool is_active)
{
    // Returns the whole item, so the caller can replace its copy and not just the flag.
    return parse_summary(call(*this, "PATCH", path("/v1/catalog/services/", item_id, "/active"),
                             active_flag(is_active)),
        malformed::kCatalogueItem, read_catalogue_item);
}

// ---- Quotes ----

std::vector<catalog_quotes::SalesQuoteSummary> ErpApiClient::list_sales_quotes()
{
    // The list holds headers alone. The lines of a quote need a further request through
    // sales_quote_details.
    return summary_list(
        get(*this, QStringLiteral("/v1/quotes"), kItems), malformed::kQuoteList, read_quote);
}

QString ErpApiClient::next_sales_quote_number(int year)
{
    // The answer is a single text without arrays, so it is fetched by a plain call and goes to
    // read_number. The number takes effect only once the caller puts it into document_no of the
    // create command.
    return read_number(call(*this, "GET", year_query("/v1/quotes/next-number?year=", year)),
        "document_no", malformed::kQuoteNumber);
}

catalog_quotes::CompanyQuoteProfile ErpApiClient::quote_company_profile()
{
    // There is one profile and no id to pass. The answer is a flat object, which is why no array
    // names are given.
    return parse_summary(call(*this, "GET", QStringLiteral("/v1/quotes/company-profile")),
        malformed::kProfile, read_profile);
}

// Returns the header of the new quote with the totals the server gives. The lines are not in this
// result, although they were sent.
catalog_quotes::SalesQuoteSummary ErpApiClient::create_sales_quote(
    const catalog_quotes::CreateSalesQuoteCommand& command)
{
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/quotes"), quote_body(command)),
        malformed::kQuoteCreated, read_quote);
}

catalog_quotes::SalesQuoteDetails ErpApiClient::sales_quote_details(const QUuid& quote_id)
{
    // The one quote call that returns the lines, and so the one that has to name kQuoteArrays.
    return parse_summary(get(*this, path("/v1/quotes/", quote_id), kQuoteArrays),
        malformed::kQuoteDetails, read_quote_details);
}

// The source quote is named in the path, and the command holds the full content of the revision,
// lines included. What the source contains is not copied on this side, so the caller has to fill
// the command with it. The result is the header of the revision.
catalog_quotes::SalesQuoteSummary ErpApiClient::create_sales_quote_revision(
    const QUuid& source_quote_id, const catalog_quotes::CreateSalesQuoteCommand& command)
{
    return parse_summary(call(*this, "POST", path("/v1/quotes/", source_quote_id, "/revisions"),
                             quote_body(command)),
        malformed::kQuoteRevision, read_quote);
}

catalog_quotes::SalesQuoteSummary ErpApiClient::set_sales_quote_status(
    const catalog_quotes::QuoteStatusCommand& command)
{
    // The approval keys are sent with each status change, not just with an approval. The values
    // come straight from the command, so a caller should leave them empty where they do not apply.
    const Json body = object({ { "status", encode(command.status) },
        { "approval_channel", encode(command.approval_channel) },
        { "approver_name", encode(command.approver_name) },
        { "approved_at", encode(command.approved_at) } });
    return parse_summary(
        call(*this, "POST", path("/v1/quotes/", command.quote_id, "/status"), body),
        malformed::kQuoteStatus, read_quote);
}

catalog_quotes::SalesQuoteSummary ErpApiClient::set_sales_quote_pdf_path(
    const QUuid& quote_id, const QString& pdf_path)
{
    // Only the path text is sent, not the PDF itself. The file stays where it is, and another
    // machine can use the path only if it can reach that place.
    return parse_summary(call(*this, "PUT", path("/v1/quotes/", quote_id, "/pdf-path"),
                             object({ { "pdf_path", encode(pdf_path) } })),
        malformed::kQuotePdf, read_quote);
}

// Takes the quote id alone, as the content of the job comes from the server. The result is a job
// card and not the quote, so a caller showing the quote has to reload it to see any change in it.
jobs::JobDetails ErpApiClient::convert_sales_quote_to_job(const QUuid& quote_id)
{
    // nullopt fills the place of the body so that the array names reach the last parameter.
    return parse_summary(call(*this, "POST", path("/v1/quotes/", quote_id, "/convert-to-job"),
                             std::nullopt, kJobCardArrays),
        malformed::kQuoteJob, read_job_card);
}

// ---- Jobs ----

std::vector<jobs::JobSummary> ErpApiClient::list_jobs(bool include_deleted)
{
    // Deleted jobs are asked for explicitly; otherwise the parameter is left out. Items keep their
    // is_deleted flag, so a mixed list can still be told apart.
    const QString target = include_deleted ? QStringLiteral("/v1/jobs?include_deleted=true")
                                           : QStringLiteral("/v1/jobs");
    return summary_list(get(*this, target, kItems), malformed::kJobList, read_job);
}

jobs::JobOverview ErpApiClient::job_overview()
{
    // Asks for the counts directly, so a summary can be shown without loading the job list and
    // counting there.
    return parse_summary(call(*this, "GET", QStringLiteral("/v1/jobs/overview")),
        malformed::kJobOverview, read_job_overview);
}

QString ErpApiClient::next_job_no(int year)
{
    // Works like next_sales_quote_number but reads the job_no key. The caller passes the number on
    // in the command for create_job.
    return read_number(call(*this, "GET", year_query("/v1/jobs/next-number?year=", year)), "job_no",
        malformed::kJobNumber);
}

jobs::JobDetails ErpApiClient::create_job(const jobs::CreateJobCommand& command)
{
    // Passing the number as a second argument is what makes job_body include it. The full card
    // comes back, including events and settlements.
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/jobs"),
                             job_body(command, command.job_no), kJobCardArrays),
        malformed::kJobCard, read_job_card);
}

jobs::JobDetails ErpApiClient::job_details(const QUuid& job_id)
{
    // The answer has the same layout as those of the writes, so a screen can handle a fetched card
    // and a changed one alike.
    return parse_summary(get(*this, path("/v1/jobs/", job_id), kJobCardArrays),
        malformed::kJobDetails, read_job_card);
}

// Replaces the job's values as a whole. Status and collected_amount are part of the body, so an
// edit of the title alone still sends them, and the command must hold their current values.
jobs::JobDetails ErpApiClient::update_job(const jobs::UpdateJobCommand& command)
{
    // The nullopt leaves job_no out, so an edit does not touch the job's number.
    return parse_summary(call(*this, "PUT", path("/v1/jobs/", command.job_id),
                             job_body(command, std::nullopt), kJobCardArrays),
        malformed::kJobCard, read_job_card);
}

jobs::JobDetails ErpApiClient::change_job_status(const jobs::ChangeJobStatusCommand& command)
{
    // Sends the new status and a note and nothing else of the job. This avoids having to fill in a
    // complete job as update_job needs.
    const Json body
        = object({ { "status", encode(command.status) }, { "note", encode(command.note) } });
    return parse_summary(
        call(*this, "POST", path("/v1/jobs/", command.job_id, "/status"), body, kJobCardArrays),
        malformed::kJobStatus, read_job_card);
}

// Adds a payment to a job. The returned card has both the new settlement row and the job's
// collected amount, so the two can be shown together.
jobs::JobDetails ErpApiClient::record_job_settlement(
    const jobs::RecordJobSettlementCommand& command)
{
    // No currency is sent, although each settlement that is read back has one. Both account keys
    // are written, and id_or_none covers the one that is not used.
    const Json body = object({ { "settlement_date", encode(command.settlement_date) },
        { "amount", encode(command.amount) }, { "channel", encode(command.channel) },
        { "cash_account_id", id_or_none(command.cash_account_id) },
        { "bank_account_id", id_or_none(command.bank_account_id) },
        { "reference_no", encode(command.reference_no) }, { "notes", encode(command.notes) } });
    return parse_summary(call(*this, "POST", path("/v1/jobs/", command.job_id, "/settlements"),
                             body, kJobCardArrays),
        malformed::kJobSettlement, read_job_card);
}

jobs::JobDetails ErpApiClient::void_job_settlement(const jobs::VoidJobSettlementCommand& command)
{
    // The address names two ids with a fixed word after them, which path cannot build alone:
    // /v1/jobs/<job id>/settlements/<settlement id>/void. A settlement is voided by a POST with a
    // reason and not by a DELETE.
    const QString target = path("/v1/jobs/", command.job_id, "/settlements/")
        + uuid_text(command.settlement_id) + QStringLiteral("/void");
    // The full card is returned, so the caller sees the settlements and the collected amount as
    // they stand after the correction.
    return parse_summary(call(*this, "POST", target,
                             object({ { "reason", encode(command.reason) } }), kJobCardArrays),
        malformed::kSettlementVoided, read_job_card);
}

void ErpApiClient::delete_job(const QUuid& job_id, const QString& reason)
{
    // This DELETE has a body, unlike the other deletes, because the reason has to go along with
    // it. An empty reason is not stopped here. The answer is not read, so the caller updates its
    // own list.
    call(*this, "DELETE", path("/v1/jobs/", job_id), object({ { "reason", encode(reason) } }));
}

// The counterpart of delete_job, but it needs no reason and returns the whole card, so the job can
// be shown again without a further fetch.
jobs::JobDetails ErpApiClient::restore_job(const QUuid& job_id)
{
    return parse_summary(
        call(*this, "POST", path("/v1/jobs/", job_id, "/restore"), std::nullopt, kJobCardArrays),
        malformed::kJobCard, read_job_card);
}

} // namespace erp::infrastructure::api
