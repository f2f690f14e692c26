#include "presentation/qt/employees/employee_detail_dialog.h"

#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/quantity_text.h"

#include <QLabel>
#include <array>

namespace erp::presentation {

using application::backoffice::EmployeeActionSummary;
using application::backoffice::EmployeeDetails;

namespace {

const CodeLabels TYPE_LABELS {
    { "advance", "Avans" },
    { "leave", "İzin" },
    { "bonus", "Prim" },
    { "overtime", "Fazla Mesai" },
    { "payroll", "Bordro" },
};

// The stored states of the actions; any other is shown as stored.
const CodeLabels STATUS_LABELS {
    { "open", "Açık" },
    { "approved", "Onaylandı" },
    { "recorded", "Kaydedildi" },
};

// The kinds a leave or a bonus gets when none is typed, as they lead its text ("annual: ...").
constexpr std::array<std::array<const char*, 3>, 2> DEFAULT_KINDS { {
    { "leave", "annual", "Yıllık izin" },
    { "bonus", "bonus", "Prim" },
} };

// The history's text with its stored words in Turkish: a default kind by its label ("annual:"
// reads "Yıllık izin", "bonus: ek" reads "Prim: ek") and the overtime multiplier in the
// Turkish number form ("Çarpan: 1,50").
QString description_text(const EmployeeActionSummary& action)
{
    const QString text = action.text.value_or(QString());
    for (const auto& [type, kind, label] : DEFAULT_KINDS) {
        const QString lead = QLatin1String(kind) + QLatin1Char(':');
        if (action.action_type == QLatin1String(type) && text.startsWith(lead)) {
            const QString note = text.mid(lead.size()).trimmed();
            return note.isEmpty() ? QString::fromUtf8(label)
                                  : QString::fromUtf8(label) + QStringLiteral(": ") + note;
        }
    }
    const QString multiplier = QStringLiteral("Çarpan: ");
    if (action.action_type == QLatin1String("overtime") && text.startsWith(multiplier)) {
        if (const auto value = core::Decimal::try_parse(text.mid(multiplier.size()))) {
            return multiplier + amount_text(*value, QString());
        }
    }
    return text;
}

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
    return TYPE_LABELS.label_of(code);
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
            // Hours as a quantity ("2,5"), money for every other kind.
            { QStringLiteral("Tutar / Saat"),
                [](const EmployeeActionSummary& action) {
                    return action.action_type == QLatin1String("overtime")
                        ? quantity_text(action.amount)
                        : money_text(action.amount, QStringLiteral("TRY"), MoneyStyle::Shared);
                },
                true },
            { QStringLiteral("Durum"),
                [](const EmployeeActionSummary& action) {
                    return STATUS_LABELS.label_of(action.status);
                } },
            { QStringLiteral("Açıklama"),
                [](const EmployeeActionSummary& action) { return description_text(action); } },
        },
        5, details.actions);
}

} // namespace erp::presentation
