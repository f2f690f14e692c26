#include "presentation/qt/employees/employee_detail_dialog.h"

#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QLabel>
#include <QTableWidget>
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
    QTableWidget* table = add_table(
        { QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Bitiş"),
            QStringLiteral("Tutar / Saat"), QStringLiteral("Durum"), QStringLiteral("Açıklama") },
        5, static_cast<int>(details.actions.size()));
    table->setObjectName(QStringLiteral("dataTable"));
    table->setAlternatingRowColors(true);
    const TableBatch batch(table);
    int row = 0;
    for (const EmployeeActionSummary& action : details.actions) {
        // Hours as the record carries them ("2.5000"), money for every other kind.
        const QString amount = action.action_type == QLatin1String("overtime")
            ? action.amount.to_string()
            : money_text(action.amount, QStringLiteral("TRY"), MoneyStyle::Shared);
        table->setItem(row, 0, text_item(day_text(action.action_date)));
        table->setItem(row, 1, text_item(type_label(action.action_type)));
        table->setItem(row, 2, text_item(action.end_date ? day_text(*action.end_date) : QString()));
        table->setItem(row, 3, amount_item(amount));
        table->setItem(row, 4, text_item(action.status));
        table->setItem(row, 5, text_item(action.text.value_or(QString())));
        ++row;
    }
}

} // namespace erp::presentation
