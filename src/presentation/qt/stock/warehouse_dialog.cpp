/*
 * Collects the entries for a new warehouse. The constructor builds the inputs and limits their
 * length, and data() turns their present content into a record without trimming or testing the
 * code and name.
 */
#include "presentation/qt/stock/warehouse_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

namespace {

// The columns' lengths: warehouses.code, warehouses.name.
constexpr int kCodeLimit = 40;
constexpr int kNameLimit = 160;

} // namespace

WarehouseDialog::WarehouseDialog(QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Yeni Depo");
    const FormDialog frame = form_dialog(*this, title, title, {}, QStringLiteral("Kaydet"), 520);

    code_ = new QLineEdit(this);
    // The input itself stops at the limit, for typed and pasted text alike, so a longer code never
    // reaches data().
    code_->setMaxLength(kCodeLimit);
    code_->setPlaceholderText(QStringLiteral("Örn. SUBE-DEPO"));
    name_ = new QLineEdit(this);
    name_->setMaxLength(kNameLimit);
    name_->setPlaceholderText(QStringLiteral("Örn. Şube Deposu"));
    address_ = description_edit(90, this);
    // Without this the Tab key would put a tab character into the address instead of moving on to
    // the check box.
    address_->setTabChangesFocus(true);
    active_ = new QCheckBox(QStringLiteral("Depo aktif"), this);
    active_->setChecked(true);

    frame.form->addRow(QStringLiteral("Depo Kodu *"), code_);
    frame.form->addRow(QStringLiteral("Depo Adı *"), name_);
    frame.form->addRow(QStringLiteral("Adres"), address_);
    frame.form->addRow(QStringLiteral("Durum"), active_);
    code_->setFocus();
}

WarehouseFormData WarehouseDialog::data() const
{
    // The address alone passes through optional_text, because the record holds it as an optional
    // value.
    return { .code = code_->text(),
        .name = name_->text(),
        .address = optional_text(address_->toPlainText()),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
