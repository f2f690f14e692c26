/*
 * Offers the three fields of a new category in the shared form frame and hands them back as one
 * plain value. The constructor builds the widgets once; data() reads them each time it is called,
 * so the caller needs the dialog object to be alive when it asks.
 */
#include "presentation/qt/income_expense/income_expense_category_dialog.h"

#include "application/income_expense/income_expense_records.h"
#include "presentation/qt/widgets/form_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

using namespace application::income_expense;

IncomeExpenseCategoryDialog::IncomeExpenseCategoryDialog(QWidget* parent)
    : QDialog(parent)
{
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni Gelir / Gider Kategorisi"),
        QStringLiteral("Yeni Kategori"), QString(), QStringLiteral("Kaydet"), 520);
    category_type_ = new QComboBox(this);
    // The user sees the label; the item data is the type code that data() returns, so a label can
    // be reworded without changing what is stored.
    category_type_->addItem(QStringLiteral("Gelir"), QString::fromLatin1(kIncome));
    category_type_->addItem(QStringLiteral("Gider"), QString::fromLatin1(kExpense));
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(QStringLiteral("Örn. INTERNET-GIDER"));
    code_->setMaxLength(40);
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(QStringLiteral("Örn. İnternet Giderleri"));
    name_->setMaxLength(160);
    frame.form->addRow(QStringLiteral("Kategori Türü *"), category_type_);
    frame.form->addRow(QStringLiteral("Kategori Kodu *"), code_);
    frame.form->addRow(QStringLiteral("Kategori Adı *"), name_);
    category_type_->setFocus();
}

IncomeExpenseCategoryFormData IncomeExpenseCategoryDialog::data() const
{
    // A code or name of blanks only comes back as an empty string.
    return { .code = code_->text().trimmed(),
        .name = name_->text().trimmed(),
        .category_type = category_type_->currentData().toString() };
}

} // namespace erp::presentation
