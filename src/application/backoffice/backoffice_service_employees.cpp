// Employees and their actions: cards, the five kinds of action and termination.
#include "application/backoffice/backoffice_service.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

namespace erp::application::backoffice {

namespace {

// Used by reading a card, adding an action and terminating, so an unknown employee gives one text
// in all three.
const QString kEmployeeNotFound = QStringLiteral("Personel bulunamadı.");

// The limit goes both into the test and into the message, so the two cannot disagree. The label is
// decoded as UTF-8, so callers can pass Turkish text as a plain literal.
void check_width(const std::optional<QString>& value, qsizetype limit, const char* label)
{
    common::check_max_chars(value, limit, common::max_chars_text(QString::fromUtf8(label), limit));
}

} // namespace

std::vector<EmployeeSummary> BackofficeService::list_employees()
{
    return repository_.list_employees(company_id_);
}

EmployeeSummary BackofficeService::create_employee(const CreateEmployeeCommand& command)
{
    // Everything is cleaned before it is checked, so the rules below see the form that is stored.
    // A blank name becomes an empty string here and is caught by the required-field test.
    // checked_money runs while this is built, so a salary it refuses is reported before a missing
    // name.
    CreateEmployeeCommand normalized {
        .employee_no = common::upper_code(command.employee_no),
        .first_name = _clean(command.first_name).value_or(QString()),
        .last_name = _clean(command.last_name).value_or(QString()),
        .national_id = _clean(command.national_id),
        .title = _clean(command.title),
        .department = _clean(command.department),
        .hire_date = command.hire_date,
        .salary = common::checked_money(command.salary, QStringLiteral("Maaş")),
        .iban = _clean(command.iban),
    };
    if (normalized.employee_no.isEmpty() || normalized.first_name.isEmpty()
        || normalized.last_name.isEmpty()) {
        throw core::ValidationError(kEmployeeNamesRequired);
    }
    // Zero is accepted as a salary; only a value below it is refused.
    if (normalized.salary.is_negative()) {
        throw core::ValidationError("Maaş negatif olamaz.");
    }
    // The columns' widths, so that the database never refuses what passed here.
    check_width(normalized.employee_no, 40, "Personel no");
    check_width(normalized.first_name, 100, "Ad");
    check_width(normalized.last_name, 100, "Soyad");
    check_width(normalized.national_id, 11, "T.C. kimlik no");
    check_width(normalized.title, 120, "Unvan");
    check_width(normalized.department, 120, "Departman");
    check_width(normalized.iban, 34, "IBAN");
    common::check_date(normalized.hire_date, QStringLiteral("İşe giriş tarihi"));
    return repository_.create_employee(company_id_, user_id_, normalized);
}

EmployeeDetails BackofficeService::get_employee(const QUuid& employee_id)
{
    return common::found_or(repository_.get_employee(company_id_, employee_id), kEmployeeNotFound);
}

EmployeeDetails BackofficeService::add_employee_action(const EmployeeActionCommand& command)
{
    // Exactly as given: no trimming, no case change.
    if (!common::is_one_of(command.action_type, kEmployeeActionTypes)) {
        throw core::ValidationError("Geçersiz personel işlemi.");
    }
    const bool is_overtime = command.action_type == QLatin1String("overtime");
    // The copy keeps the employee and the dates as sent; only the amount and the text are replaced
    // below.
    EmployeeActionCommand normalized = command;
    // Overtime hours have a column of their own, NUMERIC(8,2).
    normalized.amount = is_overtime ? common::checked_number(command.amount, { 8, 2 },
                            common::too_large_text(QStringLiteral("Fazla mesai saati")))
                                    : common::checked_money(command.amount);
    // These three kinds must carry money above zero, so a bonus of 0 is refused. A leave has no
    // use for the amount and passes with the default one.
    if ((command.action_type == QLatin1String("bonus")
            || command.action_type == QLatin1String("advance")
            || command.action_type == QLatin1String("payroll"))
        && normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    common::check_date(command.action_date, QStringLiteral("İşlem tarihi"));
    if (command.action_type == QLatin1String("leave")) {
        // The missing end date is tested first, because an empty optional must not be
        // dereferenced. A leave of one day passes: from 10 May to 10 May is accepted, to 9 May is
        // refused.
        if (!command.end_date || *command.end_date < command.action_date) {
            throw core::ValidationError("İzin bitiş tarihi başlangıç tarihinden önce olamaz.");
        }
        common::check_date(*command.end_date, QStringLiteral("İzin bitiş tarihi"));
    }
    // Cleaned before the width checks, so surrounding spaces do not count towards the 40
    // characters.
    normalized.text = _clean(command.text);
    // A leave's and a bonus's text is also stored as its type.
    if (command.action_type == QLatin1String("leave")) {
        check_width(normalized.text, 40, "İzin türü");
    } else if (command.action_type == QLatin1String("bonus")) {
        check_width(normalized.text, 40, "Prim türü");
    }
    return common::found_or(
        repository_.add_employee_action(company_id_, user_id_, normalized), kEmployeeNotFound);
}

EmployeeDetails BackofficeService::terminate_employee(
    const QUuid& employee_id, const QDate& termination_date)
{
    // Throws for an unknown employee, so the hire date compared below belongs to a real card.
    const EmployeeDetails current = get_employee(employee_id);
    common::check_date(termination_date, QStringLiteral("İşten çıkış tarihi"));
    // Leaving on the day of hire is allowed; only an earlier day is refused.
    if (termination_date < current.employee.hire_date) {
        throw core::ValidationError("İşten çıkış tarihi işe giriş tarihinden önce olamaz.");
    }
    // The card was found above, but the update can still answer with no employee, so its result is
    // checked as well.
    return common::found_or(
        repository_.terminate_employee(company_id_, user_id_, employee_id, termination_date),
        kEmployeeNotFound);
}

} // namespace erp::application::backoffice
