/*
 * Collects a new employee's card and turns it into a creation command. The constructor builds the
 * fields and passes complete() to the form frame as its check, and data() then copies the fields
 * unchanged. Only presence of the three required names and numbers is tested here, while lengths
 * are limited as the user types.
 */
#include "presentation/qt/employees/employee_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

using application::backoffice::CreateEmployeeCommand;

namespace {

// A one-line field taking at most its column's characters.
QLineEdit* limited_edit(int limit, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // QLineEdit cuts typed or pasted text at this length, so data() can't return a longer one from
    // these fields.
    edit->setMaxLength(limit);
    return edit;
}

} // namespace

EmployeeDialog::EmployeeDialog(QWidget* parent)
    : QDialog(parent)
{
    // The lambda captures this and runs complete() later, once the fields below exist; they are
    // still null at this point.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni Personel"), {}, {},
        QStringLiteral("Kaydet"), 460, [this] { return complete(); });
    resize(560, 520);

    employee_no_ = limited_edit(40, this);
    first_name_ = limited_edit(100, this);
    last_name_ = limited_edit(100, this);
    national_id_ = limited_edit(11, this);
    title_ = limited_edit(120, this);
    department_ = limited_edit(120, this);
    hire_date_ = calendar_date_edit(screen_now().date(), this);
    salary_ = money_spin_box(0, 999'999'999, 0, this);
    iban_ = limited_edit(34, this);

    frame.form->addRow(QStringLiteral("Personel No:"), employee_no_);
    frame.form->addRow(QStringLiteral("Ad:"), first_name_);
    frame.form->addRow(QStringLiteral("Soyad:"), last_name_);
    frame.form->addRow(QStringLiteral("T.C. Kimlik No:"), national_id_);
    frame.form->addRow(QStringLiteral("Görev / Unvan:"), title_);
    frame.form->addRow(QStringLiteral("Departman:"), department_);
    frame.form->addRow(QStringLiteral("İşe Giriş:"), hire_date_);
    frame.form->addRow(QStringLiteral("Maaş:"), salary_);
    frame.form->addRow(QStringLiteral("IBAN:"), iban_);
    employee_no_->setFocus();
}

bool EmployeeDialog::complete()
{
    // Checked in form order, and the first empty field gets the focus: with number and surname
    // both missing, the cursor goes to the number. Blanks alone count as empty.
    for (QLineEdit* required : { employee_no_, first_name_, last_name_ }) {
        if (required->text().trimmed().isEmpty()) {
            dialogs().warning(this, QStringLiteral("Personel"),
                QStringLiteral("Personel no, ad ve soyad zorunludur."));
            required->setFocus();
            return false;
        }
    }
    return true;
}

CreateEmployeeCommand EmployeeDialog::data() const
{
    // Texts go out untrimmed, since complete() trims only for its test: " Ali " passes and is sent
    // with its blanks. Optional fields left empty are sent as empty strings, not left out.
    return CreateEmployeeCommand {
        .employee_no = employee_no_->text(),
        .first_name = first_name_->text(),
        .last_name = last_name_->text(),
        .national_id = national_id_->text(),
        .title = title_->text(),
        .department = department_->text(),
        .hire_date = hire_date_->date(),
        .salary = spin_decimal(*salary_),
        .iban = iban_->text(),
    };
}

} // namespace erp::presentation
