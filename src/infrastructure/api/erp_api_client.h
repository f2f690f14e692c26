#pragma once

#include "application/backoffice/company_settings.h"
#include "application/backoffice/document_records.h"
#include "application/backoffice/employee_records.h"
#include "application/backoffice/figure_records.h"
#include "application/backoffice/order_records.h"
#include "application/backoffice/reminder_records.h"
#include "application/backoffice/user_records.h"
#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/common/lookup_option.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/income_expense/income_expense_records.h"
#include "application/inventory/inventory_records.h"
#include "application/invoices/invoice_records.h"
#include "application/jobs/job_records.h"
#include "application/parties/party_records.h"
#include "infrastructure/api/api_answer.h"
#include "infrastructure/api/api_errors.h"
#include "infrastructure/api/api_json.h"
#include "infrastructure/api/api_records.h"
#include "infrastructure/api/http_transport.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace erp::infrastructure::api {

namespace backoffice = application::backoffice;
namespace bank = application::bank;
namespace cash = application::cash;
namespace catalog_quotes = application::catalog_quotes;
namespace common = application::common;
namespace credit_cards = application::credit_cards;
namespace income_expense = application::income_expense;
namespace inventory = application::inventory;
namespace invoices = application::invoices;
namespace jobs = application::jobs;
namespace parties = application::parties;

// The HTTPS client of the central ERP server. Every operation is one synchronous request on
// the calling thread; nothing is retried or cached. The bearer token lives only in this
// object's memory, behind a lock: pages read off the window's thread, so operations may run on
// several threads at once (each request copies the token it sends; the HTTP transport is
// called from each of them, each request on its own connection; a JSON transport one call at a
// time).
class ErpApiClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 15.0;

    // `api_url` is trimmed and loses every trailing "/"; unless it then begins with
    // "https://" this throws std::invalid_argument (not an ErpError) with the sentence
    // "Merkezi ERP API adresi HTTPS ile başlamalıdır.". Without `transport` the JSON exchanges
    // go over `http`; without `http` over libcurl with the system's trust store. An answer
    // body beyond `max_answer_bytes` (a document's content: beyond the archive's limit of a
    // file, backoffice::kMaxDocumentBytes) is refused with
    // "Merkezi ERP yanıtı izin verilen boyutu aşıyor.".
    explicit ErpApiClient(const QString& api_url, double timeout_seconds = kDefaultTimeoutSeconds,
        JsonTransport transport = {}, std::shared_ptr<HttpTransport> http = {},
        std::int64_t max_answer_bytes = HttpRequest::kDefaultMaxAnswerBytes);

    ErpApiClient(const ErpApiClient&) = delete;
    ErpApiClient& operator=(const ErpApiClient&) = delete;

    const QString& base_url() const { return base_url_; }
    double timeout_seconds() const { return timeout_seconds_; }
    std::int64_t max_answer_bytes() const { return max_answer_bytes_; }
    bool has_session() const;

    // Drops the token; every later authorised call fails at once.
    void clear_session();
    // Drops a held token because the server ended the session (401 / 403 on an authorised
    // call) and then calls the listener, on the calling thread; nothing when no token is held.
    void end_session();
    // The listener of end_session (one; an empty function removes it).
    void on_session_ended(std::function<void()> listener) { session_ended_ = std::move(listener); }
    // Sends no token. A company choice asked for drops the held token; an answered token
    // replaces it. A token that could not go into a header (a control character) drops the
    // held one and fails with "Merkezi ERP oturum yanıtı eksik.".
    ApiLoginResult login(const QString& username, const QString& password,
        const std::optional<QUuid>& company_id = std::nullopt);
    ApiSessionContext session_context();

    // ---- Endpoints ----
    // Each is one authorised request: no token fails before sending, 401 and 403 drop the
    // token, any other refusal is ErpApiError with the server's detail; a 2xx answer that
    // cannot be read is ErpApiUnavailableError with the operation's own sentence.

    // Dashboard; 401 and 403 always give "Oturumunuz sona erdi. Lütfen tekrar giriş yapın.".
    backoffice::DashboardSnapshot dashboard_snapshot();

    // Cash boxes.
    std::vector<cash::CashAccountSummary> list_cash_accounts();
    cash::CashAccountSummary create_cash_account(const cash::CreateCashAccountCommand& command);
    cash::CashAccountDetails cash_account_details(const QUuid& cash_account_id);
    cash::CashAccountSummary set_cash_account_active(const QUuid& cash_account_id, bool is_active);
    void delete_cash_account(const QUuid& cash_account_id);
    cash::CashAccountDetails add_cash_transaction(
        const cash::CreateCashTransactionCommand& command);
    // (source statement, target statement)
    std::pair<cash::CashAccountDetails, cash::CashAccountDetails> transfer_cash(
        const cash::CreateCashTransferCommand& command);

    // Bank accounts.
    std::vector<bank::BankAccountSummary> list_bank_accounts();
    bank::BankAccountSummary create_bank_account(const bank::CreateBankAccountCommand& command);
    bank::BankAccountDetails bank_account_details(const QUuid& bank_account_id);
    bank::BankAccountSummary set_bank_account_active(const QUuid& bank_account_id, bool is_active);
    void delete_bank_account(const QUuid& bank_account_id);
    bank::BankAccountDetails add_bank_transaction(
        const bank::CreateBankTransactionCommand& command);
    std::pair<bank::BankAccountDetails, bank::BankAccountDetails> transfer_bank(
        const bank::CreateBankTransferCommand& command);

    // Company credit cards.
    std::vector<credit_cards::CreditCardSummary> list_credit_cards();
    credit_cards::CreditCardSummary create_credit_card(
        const credit_cards::CreateCreditCardCommand& command);
    credit_cards::CreditCardSummary set_credit_card_active(
        const QUuid& credit_card_id, bool is_active);
    void delete_credit_card(const QUuid& credit_card_id);

    // Customer and supplier accounts.
    std::vector<parties::PartySummary> list_parties(bool include_deleted = true);
    parties::PartySummary create_party(const parties::CreatePartyCommand& command);
    parties::PartyDetails party_details(const QUuid& party_id);
    parties::PartySummary update_party(const parties::UpdatePartyCommand& command);
    parties::PartySummary set_party_active(const QUuid& party_id, bool is_active);
    void delete_party(const QUuid& party_id);
    parties::PartySummary restore_party(const QUuid& party_id);
    parties::PartyDetails add_party_contact(const parties::CreatePartyContactCommand& command);
    parties::PartyDetails delete_party_contact(const QUuid& party_id, const QUuid& contact_id);
    // The cash box or bank account through which a collection or payment passes.
    parties::PartyDetails add_party_transaction(
        const parties::CreatePartyTransactionCommand& command,
        const std::optional<QUuid>& cash_account_id = std::nullopt,
        const std::optional<QUuid>& bank_account_id = std::nullopt);

    // Income and expense; every write answers the whole overview.
    std::vector<income_expense::IncomeExpenseCategorySummary> list_income_expense_categories();
    income_expense::IncomeExpenseCategorySummary create_income_expense_category(
        const income_expense::CreateIncomeExpenseCategoryCommand& command);
    income_expense::IncomeExpenseOverview income_expense_overview();
    income_expense::IncomeExpenseOverview create_income_expense_entry(
        const income_expense::CreateIncomeExpenseEntryCommand& command);
    income_expense::IncomeExpenseOverview update_income_expense_entry(
        const income_expense::UpdateIncomeExpenseEntryCommand& command);
    income_expense::IncomeExpenseOverview delete_income_expense_entry(const QUuid& entry_id);
    income_expense::IncomeExpenseOverview reimburse_personal_expense(
        const income_expense::ReimbursePersonalExpenseCommand& command);

    // Stock. The product card's and the overview's structural faults have texts of their own.
    inventory::InventoryOverview inventory_overview();
    std::vector<inventory::UnitSummary> list_inventory_units();
    std::vector<inventory::ProductCategorySummary> list_inventory_categories();
    inventory::WarehouseSummary create_inventory_warehouse(
        const inventory::CreateWarehouseCommand& command);
    // The number of products moved to the target; 0 when the answer does not say.
    int close_inventory_warehouse(const QUuid& warehouse_id, const QUuid& target_warehouse_id);
    inventory::WarehouseSummary activate_inventory_warehouse(const QUuid& warehouse_id);
    void delete_inventory_warehouse(const QUuid& warehouse_id);
    inventory::ProductSummary create_inventory_product(
        const inventory::CreateProductCommand& command);
    inventory::ProductDetails inventory_product_details(const QUuid& product_id);
    inventory::ProductSummary set_inventory_product_active(const QUuid& product_id, bool is_active);
    void delete_inventory_product(const QUuid& product_id);
    inventory::ProductDetails create_inventory_movement(
        const inventory::CreateStockMovementCommand& command);
    inventory::ProductDetails create_inventory_transfer(
        const inventory::CreateStockTransferCommand& command);

    // Invoices; the invoice type is trimmed and goes percent-encoded into the query.
    invoices::InvoiceOverview invoice_overview();
    std::vector<invoices::InvoicePartyOption> list_invoice_parties(const QString& invoice_type);
    std::vector<invoices::InvoiceProductOption> list_invoice_products();
    std::vector<invoices::InvoiceWarehouseOption> list_invoice_warehouses();
    invoices::InvoiceDetails create_invoice(const invoices::CreateInvoiceCommand& command);
    invoices::InvoiceDetails invoice_details(const QUuid& invoice_id);

    // Service catalogue.
    std::vector<catalog_quotes::ServiceCatalogItemSummary> list_service_catalog_items(
        bool include_inactive = true);
    catalog_quotes::ServiceCatalogItemSummary create_service_catalog_item(
        const catalog_quotes::CreateServiceCatalogItemCommand& command);
    catalog_quotes::ServiceCatalogItemSummary update_service_catalog_item(
        const catalog_quotes::UpdateServiceCatalogItemCommand& command);
    catalog_quotes::ServiceCatalogItemSummary set_service_catalog_item_active(
        const QUuid& item_id, bool is_active);

    // Quotes. The next number is returned as the server wrote it.
    std::vector<catalog_quotes::SalesQuoteSummary> list_sales_quotes();
    QString next_sales_quote_number(int year);
    catalog_quotes::CompanyQuoteProfile quote_company_profile();
    catalog_quotes::SalesQuoteSummary create_sales_quote(
        const catalog_quotes::CreateSalesQuoteCommand& command);
    catalog_quotes::SalesQuoteDetails sales_quote_details(const QUuid& quote_id);
    catalog_quotes::SalesQuoteSummary create_sales_quote_revision(
        const QUuid& source_quote_id, const catalog_quotes::CreateSalesQuoteCommand& command);
    catalog_quotes::SalesQuoteSummary set_sales_quote_status(
        const catalog_quotes::QuoteStatusCommand& command);
    catalog_quotes::SalesQuoteSummary set_sales_quote_pdf_path(
        const QUuid& quote_id, const QString& pdf_path);
    jobs::JobDetails convert_sales_quote_to_job(const QUuid& quote_id);

    // Orders; the order type and `kind` go percent-encoded into the query.
    std::vector<backoffice::OrderSummary> list_orders(const QString& order_type);
    std::vector<common::LookupOption> list_order_parties(const QString& kind);
    std::vector<common::LookupOption> list_order_products();
    std::vector<common::LookupOption> list_order_warehouses();
    backoffice::OrderDetails create_order(const backoffice::CreateOrderCommand& command);
    backoffice::OrderDetails order_details(const QUuid& order_id);
    backoffice::OrderDetails set_order_status(const QUuid& order_id, const QString& status);
    // The goods receipt (or dispatch) of the whole remaining quantity.
    backoffice::OrderDetails process_order(const backoffice::ReceiveOrderCommand& command);

    // Jobs.
    std::vector<jobs::JobSummary> list_jobs(bool include_deleted = false);
    jobs::JobOverview job_overview();
    QString next_job_no(int year);
    jobs::JobDetails create_job(const jobs::CreateJobCommand& command);
    jobs::JobDetails job_details(const QUuid& job_id);
    jobs::JobDetails update_job(const jobs::UpdateJobCommand& command);
    jobs::JobDetails change_job_status(const jobs::ChangeJobStatusCommand& command);
    jobs::JobDetails record_job_settlement(const jobs::RecordJobSettlementCommand& command);
    jobs::JobDetails void_job_settlement(const jobs::VoidJobSettlementCommand& command);
    // A DELETE that carries {"reason": ...}.
    void delete_job(const QUuid& job_id, const QString& reason);
    jobs::JobDetails restore_job(const QUuid& job_id);

    // Company settings.
    backoffice::CompanySettings company_settings();
    backoffice::CompanySettings update_company_settings(
        const backoffice::UpdateCompanySettingsCommand& command);

    // Reminders; the list read leniently.
    std::vector<backoffice::ReminderSummary> list_reminders();
    backoffice::ReminderSummary create_reminder(const backoffice::CreateReminderCommand& command);
    backoffice::ReminderSummary complete_reminder(const QUuid& reminder_id);
    void delete_reminder(const QUuid& reminder_id);

    // Report.
    backoffice::ReportSnapshot report_snapshot();

    // Employees; the list read leniently.
    std::vector<backoffice::EmployeeSummary> list_employees();
    backoffice::EmployeeSummary create_employee(const backoffice::CreateEmployeeCommand& command);
    backoffice::EmployeeDetails employee_details(const QUuid& employee_id);
    backoffice::EmployeeDetails add_employee_action(
        const backoffice::EmployeeActionCommand& command);
    backoffice::EmployeeDetails terminate_employee(
        const QUuid& employee_id, const QDate& termination_date);

    // Documents; the list read leniently. The upload sends the file at `source_path` ("~" is
    // the home folder, links resolved) as the whole body, read from the file as it goes, its
    // name and the two optional texts in percent-encoded X- headers; "Seçilen dosya
    // bulunamadı." comes before the token is looked at.
    std::vector<backoffice::DocumentSummary> list_documents();
    backoffice::DocumentSummary upload_document(const backoffice::AddDocumentCommand& command);
    // The content of a document streamed into a temporary file beside `destination_path` (its
    // folder made first), which replaces the destination only once a 2xx answer arrived whole;
    // returns the destination.
    QString download_document(const QUuid& document_id, const QString& destination_path);
    // The copy of a document in `folder` under the safe last component of `original_name`
    // (the document id's text when none is left); returns its path.
    QString download_document_copy(
        const QUuid& document_id, const QString& original_name, const QString& folder);
    void delete_document(const QUuid& document_id);

    // Roles and users; lists read leniently.
    std::vector<backoffice::RoleSummary> list_roles();
    std::vector<backoffice::UserSummary> list_users();
    backoffice::UserSummary create_user(const backoffice::CreateUserCommand& command);
    backoffice::UserSummary set_user_active(const QUuid& user_id, bool is_active);
    backoffice::UserSummary reset_user_password(const QUuid& user_id, const QString& password);

    // ---- Shared by the endpoint operations ----

    // Fails with "Geçerli bir sunucu oturumu bulunamadı." before sending when no token is
    // held; otherwise sends the single header Authorization: Bearer <token>.
    ApiResponse authorized_request(const QString& method, const QString& path,
        const std::optional<Json>& payload = std::nullopt, StreamedArrays streamed = {});
    // Through the transport, to the base URL followed by `path` (which begins with "/v1/").
    // The `streamed` arrays of a 2xx answer that comes as text stay in it (api_answer.h); a
    // JSON transport's answers come whole.
    ApiResponse request(const QString& method, const QString& path,
        const std::optional<Json>& payload = std::nullopt, const ApiHeaders& headers = {},
        StreamedArrays streamed = {});
    // The default JSON transport: Accept, the given headers, and a UTF-8 JSON body with its
    // Content-Type when there is a payload.
    ApiResponse http_transport(const QString& method, const QString& url, const ApiHeaders& headers,
        const std::optional<Json>& payload, StreamedArrays streamed = {});
    // A prepared request with a raw body; the answer decoded as JSON whatever its status, the
    // `streamed` arrays of a 2xx answer left in its text.
    ApiResponse execute_json_request(const HttpRequest& request, StreamedArrays streamed = {});
    // A raw exchange under the client's answer limit; a transport failure becomes
    // ErpApiUnavailableError(`unreachable_text`), a body beyond the limit and an untrusted
    // certificate their own texts. A request other than GET whose answer was lost after it
    // went out (a time-out, a cut or broken answer) is ErpApiOutcomeUnknownError: it may have
    // been carried out. A login never is (it stores nothing to double).
    HttpResponse execute_raw_request(
        const HttpRequest& request, const QString& unreachable_text = texts::kUnreachable);
    // The Authorization header, or the no-session error.
    ApiHeaders authorization_headers() const;
    // The base URL followed by `path`.
    QString url(const QString& path) const { return base_url_ + path; }

private:
    // The upload's raw exchange; the answer object of a 2xx status.
    Json upload_document_file(const QString& source_path,
        const std::optional<QString>& document_type, const std::optional<QString>& description);

    QString base_url_;
    double timeout_seconds_;
    std::int64_t max_answer_bytes_;
    JsonTransport transport_;
    std::shared_ptr<HttpTransport> http_;
    mutable std::mutex token_mutex_;
    std::optional<QString> access_token_; // under token_mutex_
    std::mutex json_transport_mutex_;
    std::function<void()> session_ended_; // set before any call is made
};

// Applied to every answer of an authorised call before it is read: 401 and 403 end the session
// and give ErpApiAuthenticationError with the server's detail (or, with `server_detail` false,
// always) "Oturumunuz sona erdi. Lütfen tekrar giriş yapın."; then require_success.
void raise_for_authorized_response(
    int status, const Json& answer, ErpApiClient& client, bool server_detail = true);

// The `companies` of a login answer; absent is empty, elements that are not objects are
// skipped, anything else wrong is "Merkezi ERP şirket listesi geçersiz.".
std::vector<ApiCompanyChoice> company_choices(const Json& answer);

// The last path component of `original_name` that is safe as a file name in a folder: both
// separators, a drive and a stream colon cut away, control characters dropped; an empty
// result, "." or ".." gives the document id's text. A name beyond 255 bytes of UTF-8 is
// shortened before its extension.
QString document_copy_name(const QString& original_name, const QUuid& document_id);

} // namespace erp::infrastructure::api
