/*
 * Collects one personnel action for a fixed employee and hands it over as a command. The selected
 * type's code drives the form: follow_type() adapts the fields whenever it changes, and data()
 * reads the same code again when the command is built. Nothing is saved here; the caller takes
 * data() from the dialog.
 */
#include "presentation/qt/employees/employee_action_dialog.h"

#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPlainTextEdit>

namespace erp::presentation {

using application::backoffice::EmployeeActionCommand;

namespace {

// The codes are what the combo carries as item data; "leave" and "overtime" are compared literally
// below, so renaming one here means changing those tests too.
const CodeLabels ACTION_TYPES {
    { "advance", "Avans" },
    { "leave", "İzin" },
    { "bonus", "Prim / İkramiye" },
    { "overtime", "Fazla Mesai" },
    { "payroll", "Bordro" },
};

} // namespace

EmployeeActionDialog::EmployeeActionDialog(const QUuid& employee_id, QWidget* parent)
    : QDialog(parent)
    , employee_id_(employee_id)
{
    const FormDialog frame = form_dialog(
        *this, QStringLiteral("Personel İşlemi"), {}, {}, QStringLiteral("Kaydet"), 420);
    resize(520, 400);

    type_ = new QComboBox(this);
    ACTION_TYPES.fill_combo(type_);
    const QDate today = screen_now().date();
    date_ = calendar_date_edit(today, this);
    end_date_ = calendar_date_edit(today.addDays(1), this);
    amount_ = money_spin_box(0, 999'999'999, 0, this);
    text_ = description_edit(90, this);

    frame.form->addRow(QStringLiteral("İşlem Türü:"), type_);
    frame.form->addRow(QStringLiteral("Tarih:"), date_);
    frame.form->addRow(QStringLiteral("Bitiş Tarihi:"), end_date_);
    frame.form->addRow(QStringLiteral("Tutar / Saat:"), amount_);
    frame.form->addRow(QStringLiteral("Açıklama / Tür:"), text_);

    connect(type_, &QComboBox::currentIndexChanged, this, [this] { follow_type(); });
    // Filling the combo came before the connection, so the fields are matched to the initial type
    // by hand.
    follow_type();
    type_->setFocus();
}

void EmployeeActionDialog::follow_type()
{
    const QString type = type_->currentData().toString();
    // The end date is only disabled, not cleared: switching from leave to bonus and back brings
    // the chosen day back.
    end_date_->setEnabled(type == QLatin1String("leave"));
    amount_->setSuffix(type == QLatin1String("overtime") ? QStringLiteral(" saat") : QString());
}

EmployeeActionCommand EmployeeActionDialog::data() const
{
    const QString type = type_->currentData().toString();
    // A disabled end date still holds a day, so the type decides whether it is sent: a bonus gets
    // nullopt even though the field shows tomorrow.
    return EmployeeActionCommand {
        .employee_id = employee_id_,
        .action_type = type,
        .action_date = date_->date(),
        .amount = spin_decimal(*amount_),
        .end_date = type == QLatin1String("leave") ? std::optional(end_date_->date()) : std::nullopt,
        .text = text_->toPlainText(),
    };
}

} // namespace erp::presentation
