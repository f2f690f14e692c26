// The dashboard, company settings, reminders, the report, employees, documents, roles and
// users.
#include "infrastructure/api/endpoint_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace erp::infrastructure::api {

using namespace endpoints;

namespace {

namespace malformed {
// The list sentences tell of an `items` value that is no array, or of a body that could not be
// decoded; the singular ones tell of a single record. A reminder list with `"items": "x"`
// therefore fails with kReminderList, while a good array holding one reminder without an `id`
// fails with kReminder.
const QString kDashboard = QStringLiteral("Merkezi ERP genel bakış yanıtı geçersiz.");
const QString kReminderList = QStringLiteral("Merkezi ERP görev listesi geçersiz.");
const QString kReminder = QStringLiteral("Merkezi ERP görev yanıtı geçersiz.");
const QString kReport = QStringLiteral("Merkezi ERP rapor yanıtı geçersiz.");
const QString kDocumentList = QStringLiteral("Merkezi ERP belge listesi geçersiz.");
const QString kDocument = QStringLiteral("Merkezi ERP belge yanıtı geçersiz.");
const QString kSettings = QStringLiteral("Merkezi ERP ayar yanıtı geçersiz.");
const QString kEmployeeList = QStringLiteral("Merkezi ERP personel listesi geçersiz.");
const QString kEmployee = QStringLiteral("Merkezi ERP personel yanıtı geçersiz.");
const QString kEmployeeAction = QStringLiteral("Merkezi ERP personel işlemi yanıtı geçersiz.");
const QString kEmployeeCard = QStringLiteral("Merkezi ERP personel detayı geçersiz.");
const QString kRoleList = QStringLiteral("Merkezi ERP rol listesi geçersiz.");
const QString kRole = QStringLiteral("Merkezi ERP rol yanıtı geçersiz.");
const QString kUserList = QStringLiteral("Merkezi ERP kullanıcı listesi geçersiz.");
const QString kUser = QStringLiteral("Merkezi ERP kullanıcı yanıtı geçersiz.");
} // namespace malformed

const QString kFileNotFound = QStringLiteral("Seçilen dosya bulunamadı.");
const QString kDocumentUnreachable = QStringLiteral("Belge sunucusuna ulaşılamıyor.");

// An element of an array taken as text.
QString element_text(const Json& value)
{
    // text_of refuses a kind other than string or number, so those are kept as their JSON text
    // instead: true becomes "true", null becomes "null". An odd element thus shows up as text and
    // does not fail the whole answer.
    return value.is_string() || value.is_number() ? text_of(value)
                                                  : QString::fromStdString(value.dump());
}

// Throws the bare MalformedAnswer; dashboard_snapshot runs it through parse_summary, which turns
// that into kDashboard. Another caller has to wrap it in the same way.
backoffice::DashboardSnapshot read_dashboard(const Json& item)
{
    backoffice::DashboardSnapshot snapshot { .receivables = read_decimal(item, "receivables"),
        .payables = read_decimal(item, "payables"),
        .cash_total = read_decimal(item, "cash_total"),
        .bank_total = read_decimal(item, "bank_total"),
        .today_sales = read_decimal(item, "today_sales"),
        .today_purchases = read_decimal(item, "today_purchases"),
        .low_stock_count = read_integer(item, "low_stock_count"),
        .open_instruments = read_integer(item, "open_instruments"),
        .pending_orders = read_integer(item, "pending_orders"),
        .pending_reminders = read_integer(item, "pending_reminders"),
        .active_jobs = read_integer(item, "active_jobs"),
        .delivered_jobs = read_integer(item, "delivered_jobs"),
        .total_jobs = read_integer(item, "total_jobs"),
        .collection_waiting_jobs = read_integer(item, "collection_waiting_jobs"),
        .overdue_jobs = read_integer(item, "overdue_jobs"),
        .due_soon_jobs = read_integer(item, "due_soon_jobs"),
        .month_collections = read_decimal(item, "month_collections"),
        .recent_activity = {} };
    // The key must be present: without it the whole snapshot is malformed. An empty array is fine
    // and gives no lines.
    const Json& activity = required_value(item, "recent_activity");
    if (!activity.is_array())
        throw MalformedAnswer();
    for (const Json& line : activity)
        snapshot.recent_activity.push_back(element_text(line));
    return snapshot;
}

// ---- Readers with their own sentence, wherever they are used ----

backoffice::ReminderSummary read_reminder(const Json& answer)
{
    // The wrapping sits inside the reader, so the sentence is the same for a single answer and for
    // a list element. parse_summary lets an ErpError pass, so an outer parse_summary does not
    // replace it.
    return parse_summary(answer, malformed::kReminder, [](const Json& item) {
        // The initializers run from top to bottom, so the first bad field decides the error: a bad
        // `id` gives kReminder even if `due_at` is bad as well. Keep this in mind when fields are
        // reordered.
        return backoffice::ReminderSummary { .id = read_uuid(item, "id"),
            .reminder_type = read_text(item, "reminder_type"),
            .title = read_text(item, "title"),
            .due_at = read_required_qdatetime(item, "due_at"),
            .amount = read_optional_decimal(item, "amount"),
            .currency = read_text(item, "currency"),
            .party_name = read_optional_text(item, "party_name"),
            .completed_at = read_optional_qdatetime(item, "completed_at"),
            .notes = read_optional_text(item, "notes") };
    });
}

// Has no sentence of its own; a bad field ends the whole report with kReport through the
// parse_summary in read_report.
backoffice::MonthlyPoint read_monthly_point(const Json& item)
{
    return { .period = read_text(item, "period"),
        .sales = read_decimal(item, "sales"),
        .purchases = read_decimal(item, "purchases"),
        .income = read_decimal(item, "income"),
        .expense = read_decimal(item, "expense") };
}

// Serves both the weekly and the monthly block. A bad count or amount ends as kReport, but an
// invalid `start` or `end` raises the date text, which passes through parse_summary unchanged.
backoffice::PeriodSummary read_period(const Json& item)
{
    return { .label = read_text(item, "label"),
        .start = read_required_date(item, "start"),
        .end = read_required_date(item, "end"),
        .job_count = read_integer(item, "job_count"),
        .delivered_jobs = read_integer(item, "delivered_jobs"),
        .new_customers = read_integer(item, "new_customers"),
        .meeting_count = read_integer(item, "meeting_count"),
        .quote_count = read_integer(item, "quote_count"),
        .accepted_quotes = read_integer(item, "accepted_quotes"),
        .collections = read_decimal(item, "collections"),
        .expenses = read_decimal(item, "expenses"),
        .net = read_decimal(item, "net") };
}

// The two periods are looked up first, then the kinds of the three are checked, then the
// fields read.
backoffice::ReportSnapshot read_report(const Json& answer)
{
    return parse_summary(answer, malformed::kReport, [](const Json& item) {
        // These are references into `item`, not copies, and are used until the end of the lambda.
        // Looking both up here makes a missing block fail before a figure is read.
        const Json& weekly = required_value(item, "weekly");
        const Json& current_month = required_value(item, "current_month");
        const Json& monthly = value_or_null(item, "monthly");
        // value_or_null gives null both for an absent key and for an explicit null, so presence is
        // asked for separately. An absent `monthly` means no points, while `"monthly": null` is
        // malformed.
        const bool has_monthly = item.contains("monthly");
        if ((has_monthly && !monthly.is_array()) || !weekly.is_object()
            || !current_month.is_object())
            throw MalformedAnswer();
        // The last three members start empty because `monthly` needs a loop and the two periods
        // are read only after all the totals.
        backoffice::ReportSnapshot report { .receivables = read_decimal(item, "receivables"),
            .payables = read_decimal(item, "payables"),
            .cash_total = read_decimal(item, "cash_total"),
            .bank_total = read_decimal(item, "bank_total"),
            .stock_value = read_decimal(item, "stock_value"),
            .sales_total = read_decimal(item, "sales_total"),
            .purchase_total = read_decimal(item, "purchase_total"),
            .income_total = read_decimal(item, "income_total"),
            .expense_total = read_decimal(item, "expense_total"),
            .low_stock_count = read_integer(item, "low_stock_count"),
            .overdue_count = read_integer(item, "overdue_count"),
            .monthly = {},
            .weekly = {},
            .current_month = {} };
        if (has_monthly) {
            // Elements that are not objects are skipped, yet an object with a bad field fails the
            // report: `[{...}, 5]` with a good first element gives one point.
            for (const Json& point : monthly) {
                if (point.is_object())
                    report.monthly.push_back(read_monthly_point(point));
            }
        }
        report.weekly = read_period(weekly);
        report.current_month = read_period(current_month);
        return report;
    });
}

backoffice::DocumentSummary read_document(const Json& answer)
{
    return parse_summary(answer, malformed::kDocument, [](const Json& item) {
        // `storage_path` becomes an empty string when the answer has no text for it, so its users
        // test for emptiness. `document_type` and `description` keep the difference between no
        // value and an empty text.
        return backoffice::DocumentSummary { .id = read_uuid(item, "id"),
            .original_name = read_text(item, "original_name"),
            .mime_type = read_text(item, "mime_type"),
            .size_bytes = read_integer(item, "size_bytes"),
            .storage_path = read_optional_text(item, "storage_path").value_or(QString()),
            .document_type = read_optional_text(item, "document_type"),
            .description = read_optional_text(item, "description"),
            .created_at = read_required_qdatetime(item, "created_at") };
    });
}

backoffice::CompanySettings read_company_settings(const Json& answer)
{
    return parse_summary(answer, malformed::kSettings, [](const Json& item) {
        // The two text kinds treat a number differently: `"legal_name": 42` is read as "42", while
        // `"phone": 42` counts as no value. A wrong kind in an optional field therefore goes
        // unreported, whereas one in a required field gives kSettings.
        return backoffice::CompanySettings { .legal_name = read_text(item, "legal_name"),
            .trade_name = read_optional_text(item, "trade_name"),
            .tax_office = read_optional_text(item, "tax_office"),
            .tax_number = read_optional_text(item, "tax_number"),
            .mersis_number = read_optional_text(item, "mersis_number"),
            .phone = read_optional_text(item, "phone"),
            .email = read_optional_text(item, "email"),
            .address = read_optional_text(item, "address"),
            .logo_path = read_optional_text(item, "logo_path"),
            .default_currency = read_text(item, "default_currency"),
            .theme = read_text(item, "theme"),
            .document_storage_path = read_text(item, "document_storage_path") };
    });
}

backoffice::EmployeeSummary read_employee(const Json& answer)
{
    return parse_summary(answer, malformed::kEmployee, [](const Json& item) {
        // Both dates must be valid when given, but only `termination_date` may be null, which
        // leaves it without a value. An invalid date raises the date text instead of kEmployee.
        return backoffice::EmployeeSummary { .id = read_uuid(item, "id"),
            .employee_no = read_text(item, "employee_no"),
            .first_name = read_text(item, "first_name"),
            .last_name = read_text(item, "last_name"),
            .title = read_optional_text(item, "title"),
            .department = read_optional_text(item, "department"),
            .hire_date = read_required_date(item, "hire_date"),
            .termination_date = read_optional_date(item, "termination_date"),
            .salary = read_decimal(item, "salary"),
            .iban = read_optional_text(item, "iban") };
    });
}

backoffice::EmployeeActionSummary read_employee_action(const Json& answer)
{
    return parse_summary(answer, malformed::kEmployeeAction, [](const Json& item) {
        // `amount` is read as a required decimal although a reminder's amount is optional, so an
        // action always carries a figure.
        return backoffice::EmployeeActionSummary { .id = read_uuid(item, "id"),
            .action_type = read_text(item, "action_type"),
            .action_date = read_required_date(item, "action_date"),
            .end_date = read_optional_date(item, "end_date"),
            .amount = read_decimal(item, "amount"),
            .status = read_text(item, "status"),
            .text = read_optional_text(item, "text") };
    });
}

// `employee` an object, `actions` (absent is empty) an array whose non-objects are skipped.
backoffice::EmployeeDetails read_employee_card(AnswerView view)
{
    // The array is reached through the view's own is_array and for_each, not by iterating the JSON
    // value, because `actions` is named in kEmployeeCardArrays as an array to be read element by
    // element.
    const Json& answer = view.object();
    const Json& employee = value_or_null(answer, "employee");
    // The object test comes first so that `contains` and the later `at` are used on an object
    // only. An answer that is no object then fails on the `employee` test below.
    const bool has_actions = answer.is_object() && answer.contains("actions");
    if (!employee.is_object() || (has_actions && !view.is_array(answer.at("actions"))))
        throw ErpApiUnavailableError(malformed::kEmployeeCard);
    // From here on the errors are those of the nested readers: a bad field of the employee gives
    // kEmployee and one of an action kEmployeeAction. kEmployeeCard is left for a wrong outer
    // shape.
    backoffice::EmployeeDetails card { .employee = read_employee(employee), .actions = {} };
    if (has_actions) {
        // One failing action throws out of the callback, so no partly filled card is returned.
        view.for_each(answer.at("actions"), [&card](const Json& action) {
            if (action.is_object())
                card.actions.push_back(read_employee_action(action));
        });
    }
    return card;
}

// The actions of an employee's card, read element by element.
constexpr StreamedArrays kEmployeeCardArrays = { "actions" };

backoffice::RoleSummary read_role(const Json& answer)
{
    return parse_summary(answer, malformed::kRole, [](const Json& item) {
        return backoffice::RoleSummary { .id = read_uuid(item, "id"),
            .code = read_text(item, "code"),
            .name = read_text(item, "name") };
    });
}

backoffice::UserSummary read_user(const Json& answer)
{
    return parse_summary(answer, malformed::kUser, [](const Json& item) {
        // Filled by statements instead of one initializer because `role_codes` needs a branch and
        // a loop between the other fields.
        backoffice::UserSummary user;
        user.id = read_uuid(item, "id");
        user.username = read_text(item, "username");
        user.display_name = read_text(item, "display_name");
        user.email = read_optional_text(item, "email");
        user.is_active = read_bool(item, "is_active");
        // An absent `role_codes` leaves the list empty, whereas a null or another kind that is no
        // array is malformed and ends as kUser.
        if (item.contains("role_codes")) {
            const Json& roles = item.at("role_codes");
            if (!roles.is_array())
                throw MalformedAnswer();
            // Follows the same rule as element_text above: a code that is neither string nor
            // number is kept as its JSON text and does not fail the user.
            for (const Json& role : roles)
                user.role_codes.push_back(role.is_string() || role.is_number()
                        ? text_of(role)
                        : QString::fromStdString(role.dump()));
        }
        user.last_login_at = read_optional_qdatetime(item, "last_login_at");
        return user;
    });
}

// A 2xx body that was not a JSON object arrives as decode_json's stand-in; it is no list.
bool is_decoding_stand_in(const Json& answer)
{
    if (!answer.is_object() || answer.size() != 1 || !answer.contains("detail"))
        return false;
    // Only the two sentences that decode_json itself writes count; any other `detail` text is left
    // to the normal list rules.
    const Json& text = answer.at("detail");
    return text == api::texts::kUnreadableAnswer.toStdString()
        || text == api::texts::kInvalidAnswer.toStdString();
}

// Lenient list whose answer must at least have been a JSON object.
template <typename Reader>
auto lenient_items(
    AnswerView answer, const QString& list_text, const QString& element_text, Reader&& reader)
{
    if (is_decoding_stand_in(answer))
        throw ErpApiUnavailableError(list_text);
    return lenient_list(answer, list_text, element_text, std::forward<Reader>(reader));
}

// A document's content on its way to its destination: written as it arrives into a temporary
// file beside it (the folder made first), which takes the destination's place, replacing a file
// there, only on commit. A failure keeps the operating system's error.
class DocumentFile {
public:
    // The path is made absolute at once, so a later change of the working directory does not move
    // the destination.
    explicit DocumentFile(const QString& destination)
        : destination_(QFileInfo(destination).absoluteFilePath())
    {
    }

    // Serves as the body sink of download_document. It reports failure by returning false and
    // keeps the reason in `error_`, which rethrow_own_failure raises once the exchange has ended.
    bool write(const char* data, std::size_t size)
    {
        if (!open())
            return false;
        // QSaveFile::write gives -1 on an error and may give fewer bytes than asked; both differ
        // from `size` and count as a failure.
        if (file_->write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            error_ = file_->errorString();
            return false;
        }
        return true;
    }

    // Puts the file in place; an answer without a body gives an empty file.
    void commit()
    {
        // If no data arrived, this is the first open() and it creates the empty file. After an
        // earlier failure open() returns false, so a partly written file never takes the
        // destination's place.
        if (!open() || !file_->commit())
            fail();
    }

    // After a failed exchange: the system's error when it was the file that failed.
    void rethrow_own_failure() const
    {
        // An empty `error_` means the file was not to blame; the method then returns and the
        // caller passes on the exchange's own error.
        if (!error_.isEmpty())
            fail();
    }

private:
    bool open()
    {
        // Opening is tried once. Later calls repeat the outcome so far, so after a failed write or
        // a folder that could not be made each further write returns false immediately.
        if (file_)
            return error_.isEmpty();
        const QString folder = QFileInfo(destination_).absolutePath();
        // Set before the folder is made, so that even a failed mkpath leaves `file_` non-null and
        // is not tried again.
        file_ = std::make_unique<QSaveFile>(destination_);
        // mkpath also succeeds when the folder already exists. QSaveFile needs the folder first
        // because its temporary file is created there.
        if (!QDir().mkpath(folder))
            error_ = QStringLiteral("cannot create the folder ") + folder;
        else if (!file_->open(QIODevice::WriteOnly))
            error_ = file_->errorString();
        return error_.isEmpty();
    }

    [[noreturn]] void fail() const
    {
        // `error_` is still empty only when QSaveFile::commit failed, and the reason is then held
        // by the file itself. open() has run before every path to this line that needs `file_`.
        throw std::runtime_error((error_.isEmpty() ? file_->errorString() : error_).toStdString());
    }

    QString destination_;
    // Null until the first open(). Destroying a QSaveFile that was not committed discards its
    // temporary file, which is how an abandoned download cleans up.
    std::unique_ptr<QSaveFile> file_;
    // The first failure, never cleared; empty means none so far.
    QString error_;
};

// A file name within the file systems' limit of 255 bytes: a longer one keeps its extension
// (up to 32 bytes of it) and loses characters before it, never half a character.
QString fitting_name(const QString& name)
{
    // Both limits count UTF-8 bytes, not characters: "ş" is one QChar but two bytes.
    constexpr qsizetype kMaxNameBytes = 255;
    constexpr qsizetype kMaxExtensionBytes = 32;
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With `dot > 0` a leading dot does not start an extension, so ".profile" is all stem. Only
    // the last part counts: "a.tar.gz" gives ".gz".
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > kMaxExtensionBytes)
        extension.clear();
    // An extension over the limit was cleared above and stays part of the stem, where it is
    // shortened like the rest. Testing for emptiness also keeps a `dot` of -1 away from left().
    const QString stem = extension.isEmpty() ? name : name.left(dot);
    // For ".pdf" the room is 255 - 4 = 251 bytes. A stem of 300 "ş" then keeps 125 of them (250
    // bytes), as the next would reach 252, and the full name has 254 bytes.
    const qsizetype room = kMaxNameBytes - extension.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype kept = 0;
    while (kept < stem.size()) {
        // A character outside the basic plane takes two QChars. The pair is measured and kept as
        // one, so the cut never falls between its halves.
        const qsizetype width = stem[kept].isHighSurrogate() && kept + 1 < stem.size() ? 2 : 1;
        const qsizetype cost = stem.mid(kept, width).toUtf8().size();
        if (bytes + cost > room)
            break;
        bytes += cost;
        kept += width;
    }
    // Trimming removes a blank that the cut left in front of the extension. It can only shorten
    // the name, so the byte limit still holds.
    return stem.left(kept).trimmed() + extension;
}

} // namespace

// ---- Dashboard ----

backoffice::DashboardSnapshot ErpApiClient::dashboard_snapshot()
{
    const ApiResponse response
        = authorized_request(QStringLiteral("GET"), QStringLiteral("/v1/dashboard/snapshot"));
    // The status is looked at before the body is parsed, since a refusal carries none of the
    // figures and would otherwise be reported as kDashboard.
    raise_for_authorized_response(response.status, response.answer, *this, false);
    return parse_summary(response.answer, malformed::kDashboard, read_dashboard);
}

// ---- Company settings ----

backoffice::CompanySettings ErpApiClient::company_settings()
{
    return read_company_settings(call(*this, "GET", QStringLiteral("/v1/settings/company")));
}

backoffice::CompanySettings ErpApiClient::update_company_settings(
    const backoffice::UpdateCompanySettingsCommand& command)
{
    // An optional field without a value is encoded as null, not left out of the list, so each call
    // states all the settings and not just the changed ones.
    const Json body = object({ { "legal_name", encode(command.legal_name) },
        { "trade_name", encode(command.trade_name) }, { "tax_office", encode(command.tax_office) },
        { "tax_number", encode(command.tax_number) },
        { "mersis_number", encode(command.mersis_number) }, { "phone", encode(command.phone) },
        { "email", encode(command.email) }, { "address", encode(command.address) },
        { "logo_path", encode(command.logo_path) },
        { "default_currency", encode(command.default_currency) },
        { "theme", encode(command.theme) },
        { "document_storage_path", encode(command.document_storage_path) } });
    // The result is read from the server's answer, not built from the command, so it shows what
    // the server reports after the update.
    return read_company_settings(call(*this, "PUT", QStringLiteral("/v1/settings/company"), body));
}

// ---- Reminders ----

std::vector<backoffice::ReminderSummary> ErpApiClient::list_reminders()
{
    // Elements that are not objects are skipped, but one bad reminder fails the whole list. The
    // same holds for the other lists read through lenient_items.
    return lenient_items(get(*this, QStringLiteral("/v1/reminders"), kItems),
        malformed::kReminderList, malformed::kReminder, read_reminder);
}

backoffice::ReminderSummary ErpApiClient::create_reminder(
    const backoffice::CreateReminderCommand& command)
{
    // A `due_at` without a zone is sent without an offset, and the amount goes as decimal text,
    // which avoids rounding through a binary floating-point number.
    const Json body = object({ { "reminder_type", encode(command.reminder_type) },
        { "title", encode(command.title) }, { "due_at", encode(command.due_at) },
        { "amount", encode(command.amount) }, { "currency", encode(command.currency) },
        { "party_id", id_or_none(command.party_id) }, { "notes", encode(command.notes) } });
    return read_reminder(call(*this, "POST", QStringLiteral("/v1/reminders"), body));
}

backoffice::ReminderSummary ErpApiClient::complete_reminder(const QUuid& reminder_id)
{
    return read_reminder(call(*this, "POST", path("/v1/reminders/", reminder_id, "/complete")));
}

void ErpApiClient::delete_reminder(const QUuid& reminder_id)
{
    call(*this, "DELETE", path("/v1/reminders/", reminder_id));
}

// ---- Report ----

backoffice::ReportSnapshot ErpApiClient::report_snapshot()
{
    // No streamed arrays are named here, so `monthly` is part of the JSON object and read_report
    // iterates it directly.
    return read_report(call(*this, "GET", QStringLiteral("/v1/reports/snapshot")));
}

// ---- Employees ----

std::vector<backoffice::EmployeeSummary> ErpApiClient::list_employees()
{
    return lenient_items(get(*this, QStringLiteral("/v1/employees"), kItems),
        malformed::kEmployeeList, malformed::kEmployee, read_employee);
}

backoffice::EmployeeSummary ErpApiClient::create_employee(
    const backoffice::CreateEmployeeCommand& command)
{
    // `national_id` is sent but not read back: read_employee does not look for it, so the returned
    // summary lacks it.
    const Json body = object({ { "employee_no", encode(command.employee_no) },
        { "first_name", encode(command.first_name) }, { "last_name", encode(command.last_name) },
        { "national_id", encode(command.national_id) }, { "title", encode(command.title) },
        { "department", encode(command.department) }, { "hire_date", encode(command.hire_date) },
        { "salary", encode(command.salary) }, { "iban", encode(command.iban) } });
    return read_employee(call(*this, "POST", QStringLiteral("/v1/employees"), body));
}

backoffice::EmployeeDetails ErpApiClient::employee_details(const QUuid& employee_id)
{
    return read_employee_card(get(*this, path("/v1/employees/", employee_id), kEmployeeCardArrays));
}

backoffice::EmployeeDetails ErpApiClient::add_employee_action(
    const backoffice::EmployeeActionCommand& command)
{
    // The employee's id goes into the path and not the body. The answer is read as the whole card,
    // so the caller gets the employee and the actions together, not only the new one.
    const Json body = object({ { "action_type", encode(command.action_type) },
        { "action_date", encode(command.action_date) }, { "amount", encode(command.amount) },
        { "end_date", encode(command.end_date) }, { "text", encode(command.text) } });
    return read_employee_card(call(*this, "POST",
        path("/v1/employees/", command.employee_id, "/actions"), body, kEmployeeCardArrays));
}

backoffice::EmployeeDetails ErpApiClient::terminate_employee(
    const QUuid& employee_id, const QDate& termination_date)
{
    // An invalid QDate is encoded as null and not stopped here, so checking the date beforehand is
    // up to the caller.
    return read_employee_card(call(*this, "POST", path("/v1/employees/", employee_id, "/terminate"),
        object({ { "termination_date", encode(termination_date) } }), kEmployeeCardArrays));
}

// ---- Documents ----

std::vector<backoffice::DocumentSummary> ErpApiClient::list_documents()
{
    return lenient_items(get(*this, QStringLiteral("/v1/documents"), kItems),
        malformed::kDocumentList, malformed::kDocument, read_document);
}

backoffice::DocumentSummary ErpApiClient::upload_document(
    const backoffice::AddDocumentCommand& command)
{
    return read_document(
        upload_document_file(command.source_path, command.document_type, command.description));
}

Json ErpApiClient::upload_document_file(const QString& source_path,
    const std::optional<QString>& document_type, const std::optional<QString>& description)
{
    QString expanded = source_path;
    // Qt does not expand "~" itself. Only "~" and "~/..." are handled: "~/belge.pdf" becomes the
    // home folder plus "/belge.pdf", while "~ali/belge.pdf" stays a relative path.
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    // canonicalFilePath resolves links and is empty for a path that does not exist. For a link,
    // the name sent in X-Filename is therefore that of the file it points to.
    const QString source
        = QFileInfo(QDir::current().absoluteFilePath(expanded)).canonicalFilePath();
    // A folder also has a canonical path, hence the second test. Both cases end before a request
    // is made.
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throw ErpApiError(kFileNotFound);

    const QByteArray keep("/");
    ApiHeaders headers = authorization_headers();
    headers.emplace_back(
        QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    headers.emplace_back(QStringLiteral("Accept"), QStringLiteral("application/json"));
    // Header values are kept to ASCII by percent-encoding: "ş.pdf" is sent as "%C5%9F.pdf". `keep`
    // leaves a "/" as it is, which matters for the type and description texts below.
    headers.emplace_back(
        QStringLiteral("X-Filename"), percent_encode(QFileInfo(source).fileName(), keep));
    // An empty type counts like a missing one and sends no header; the description follows the
    // same rule.
    if (document_type && !document_type->isEmpty())
        headers.emplace_back(
            QStringLiteral("X-Document-Type"), percent_encode(*document_type, keep));
    if (description && !description->isEmpty())
        headers.emplace_back(QStringLiteral("X-Description"), percent_encode(*description, keep));

    // The file goes as it is read; it must be readable now.
    if (QFile file(source); !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());

    // The in-memory body stays empty because the content comes from `body_file`, set next.
    HttpRequest request { QStringLiteral("POST"), url(QStringLiteral("/v1/documents")),
        std::move(headers), std::nullopt, timeout_seconds_ };
    request.body_file = source;
    ApiResponse response = execute_json_request(request);
    raise_for_authorized_response(response.status, response.answer, *this);
    // `response.answer` is a member, so a plain return would copy the JSON; the move avoids that.
    return std::move(response.answer);
}

QString ErpApiClient::download_document(const QUuid& document_id, const QString& destination_path)
{
    HttpRequest request { QStringLiteral("GET"),
        url(path("/v1/documents/", document_id, "/content")), authorization_headers(), std::nullopt,
        timeout_seconds_ };
    // The content may be as large as the archive takes a file, whatever the limit of the
    // answers held in memory; a refusal's body stays under that one.
    request.max_streamed_bytes = backoffice::kMaxDocumentBytes;
    // Only a whole 2xx answer is the content; every other status is a refusal, and a cut or
    // refused transfer leaves the destination as it was.
    DocumentFile file(destination_path);
    // The sink holds a reference to the local `file`, so it may be used only while this function
    // runs; the exchange below is where it is needed.
    request.body_sink
        = [&file](const char* data, std::size_t size) { return file.write(data, size); };
    // Declared outside the try block because the status and a refusal's body are still needed
    // after it.
    HttpResponse response;
    try {
        response = execute_raw_request(request, kDocumentUnreachable);
    } catch (const ErpApiUnavailableError&) {
        // A full disk, for example, makes the sink return false, and the broken-off exchange then
        // surfaces as unavailable. This call raises the disk's error in its place; if the file did
        // not fail, the original exception goes on.
        file.rethrow_own_failure();
        throw;
    }
    if (response.status < 200 || response.status > 299) {
        // A refusal's body is taken from `response.body`, and the file is dropped without a
        // commit.
        raise_for_authorized_response(response.status, decode_json(response.body), *this);
        // Keeps a status outside 2xx from reaching the commit even if the call above returns.
        throw ErpApiError(api::texts::kRequestFailed);
    }
    // The only place where the destination changes, reached after a complete exchange with a 2xx
    // status.
    file.commit();
    return destination_path;
}

QString ErpApiClient::download_document_copy(
    const QUuid& document_id, const QString& original_name, const QString& folder)
{
    QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // The closing slash makes the prefix test below exact: without it "/kopya" would also match
    // "/kopya2/x". The file system's root already ends in a slash, hence the condition.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString target = QDir::cleanPath(root + document_copy_name(original_name, document_id));
    // cleanPath resolves "." and ".." parts, so the test sees where the path really leads. A
    // target outside the folder, or with no name after it, becomes the document's id inside the
    // folder.
    if (!target.startsWith(root) || target.size() == root.size())
        target = root + uuid_text(document_id);
    // A link left under the copy's name is replaced, never followed.
    const QFileInfo existing(target);
    // isSymLink also holds for a link whose target is gone, and QFile::remove deletes the link,
    // not what it points to. Without this step QSaveFile would write to the link's target.
    if (existing.isSymLink() && !QFile::remove(target))
        throw std::runtime_error(("cannot replace the link " + target).toStdString());
    return download_document(document_id, target);
}

void ErpApiClient::delete_document(const QUuid& document_id)
{
    call(*this, "DELETE", path("/v1/documents/", document_id));
}

QString document_copy_name(const QString& original_name, const QUuid& document_id)
{
    // Both separators count on every platform: "C:\evrak\rapor.pdf" gives "rapor.pdf". With
    // neither present both searches give -1, and mid(0) keeps the whole name.
    QString name = original_name.mid(std::max(original_name.lastIndexOf(QLatin1Char('/')),
                                         original_name.lastIndexOf(QLatin1Char('\\')))
        + 1);
    // Has to come before the cut at the colon below, which would otherwise leave just "C" of
    // "C:rapor.pdf".
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()
        && name[0].unicode() < 0x80)
        name.remove(0, 2); // a drive: "C:rapor.pdf"
    const qsizetype stream = name.indexOf(QLatin1Char(':'));
    if (stream >= 0)
        name.truncate(stream); // a stream: "rapor.pdf:gizli"
    // Control characters go before the trimming, so blanks that stood behind them at the ends are
    // removed too.
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    name = name.trimmed();
    // These names stand for no file or for a folder, so the id is used. An input such as "evrak/"
    // ends here, since nothing follows its last separator.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return uuid_text(document_id);
    // The length is fitted last, on the text that will really be used.
    return fitting_name(name);
}

// ---- Roles and users ----

std::vector<backoffice::RoleSummary> ErpApiClient::list_roles()
{
    return lenient_items(get(*this, QStringLiteral("/v1/settings/roles"), kItems),
        malformed::kRoleList, malformed::kRole, read_role);
}

std::vector<backoffice::UserSummary> ErpApiClient::list_users()
{
    return lenient_items(get(*this, QStringLiteral("/v1/settings/users"), kItems),
        malformed::kUserList, malformed::kUser, read_user);
}

backoffice::UserSummary ErpApiClient::create_user(const backoffice::CreateUserCommand& command)
{
    // A missing role is sent as null. The password goes out in the body only; read_user takes none
    // from the answer.
    const Json body = object({ { "username", encode(command.username) },
        { "display_name", encode(command.display_name) }, { "email", encode(command.email) },
        { "password", encode(command.password) }, { "role_id", id_or_none(command.role_id) } });
    return read_user(call(*this, "POST", QStringLiteral("/v1/settings/users"), body));
}

backoffice::UserSummary ErpApiClient::set_user_active(const QUuid& user_id, bool is_active)
{
    return read_user(call(
        *this, "PATCH", path("/v1/settings/users/", user_id, "/active"), active_flag(is_active)));
}

backoffice::UserSummary ErpApiClient::reset_user_password(
    const QUuid& user_id, const QString& password)
{
    // The new password travels in the body while the path names just the user, so it does not
    // become part of the URL.
    return read_user(call(*this, "POST", path("/v1/settings/users/", user_id, "/reset-password"),
        object({ { "password", encode(password) } })));
}

} // namespace erp::infrastructure::api
