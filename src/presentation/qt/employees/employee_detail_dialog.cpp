#include "presentation/qt/employees/employee_detail_dialog.h"

#include "presentation/qt/widgets/money_text.h"

#include <QLabel>
#include <array>

namespace erp::presentation {

using application::backoffice::EmployeeActionSummary;
using application::backoffice::EmployeeDetails;

namespace {

constexpr std::array<std::array<const char*, 2>, 5> TYPE_LABELS { {
    { "advance", "Avans" },
    { "leave", "İzin" },
    { "bonus", "Prim" },
    { "overtime", "Fazla Mesai" },
    { "payroll", "Bordro" },
} };

QString day_text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString header_text(const EmployeeDetails& details)
{
    const auto& employee = details.employee;
    return employee.employee_no + QStringLiteral(" · ") + employee.full_name() + QLatin1Char('\n')
        + employee.department.value_or(QStringLiteral("-")) + QStringLiteral(" / ")
        + employee.title.value_or(QStringLiteral("-")) + QStringLiteral(" · Maaş: ")
        + money_text(employee.salary, QStringLiteral("TRY"), MoneyStyle::Shared);
}

} // namespace

QString EmployeeDetailDialog::type_label(const QString& code)
{
    for (const auto& [known, label] : TYPE_LABELS) {
        if (code == QLatin1String(known)) {
            return QString::fromUtf8(label);
        }
    }
    return code;
}

EmployeeDetailDialog::EmployeeDetailDialog(const EmployeeDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Personel Detayı · ") + details.employee.full_name(),
        { 850, 540 }, header_text(details), parent)
{
    heading()->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 600;"));
    heading()->setWordWrap(true); // a long name keeps the dialog at its size
    add_table<EmployeeActionSummary>(
        {
            { QStringLiteral("Tarih"),
                [](const EmployeeActionSummary& action) { return day_text(action.action_date); } },
            { QStringLiteral("Tür"),
                [](const EmployeeActionSummary& action) {
                    return type_label(action.action_type);
                } },
            { QStringLiteral("Bitiş"),
                [](const EmployeeActionSummary& action) {
                    return action.end_date ? day_text(*action.end_date) : QString();
                } },
            // Hours as the record carries them ("2.5000"), money for every other kind.
            { QStringLiteral("Tutar / Saat"),
                [](const EmployeeActionSummary& action) {
                    return action.action_type == QLatin1String("overtime")
                        ? action.amount.to_string()
                        : money_text(action.amount, QStringLiteral("TRY"), MoneyStyle::Shared);
                },
                true },
            { QStringLiteral("Durum"),
                [](const EmployeeActionSummary& action) { return action.status; } },
            { QStringLiteral("Açıklama"),
                [](const EmployeeActionSummary& action) {
                    return action.text.value_or(QString());
                } },
        },
        5, details.actions);
}

} // namespace erp::presentation
