/*
 * Creates the widgets of the company form, fills them from stored settings and reads the two
 * choices back as codes. Both add methods must run before anything else: they set the struct's
 * pointers, which fill and the code getters dereference. The widgets belong to their Qt parent, so
 * the struct deletes nothing and its pointers are valid only as long as that parent lives.
 */
#include "presentation/qt/settings/company_fields.h"

#include "presentation/qt/themes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

namespace {

// The object name lets findChild and style sheets address the field.
QLineEdit* line_edit(QWidget* parent, const char* object_name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(object_name));
    return edit;
}

} // namespace

void CompanyFields::add_profile_rows(QFormLayout* form, QWidget* parent, int address_height)
{
    legal_name = line_edit(parent, "legalName");
    trade_name = line_edit(parent, "tradeName");
    tax_office = line_edit(parent, "taxOffice");
    tax_number = line_edit(parent, "taxNumber");
    mersis_number = line_edit(parent, "mersisNumber");
    phone = line_edit(parent, "phone");
    email = line_edit(parent, "email");
    address = new QPlainTextEdit(parent);
    address->setObjectName(QStringLiteral("address"));
    address->setMaximumHeight(address_height);
    form->addRow(QStringLiteral("Resmî Unvan:"), legal_name);
    form->addRow(QStringLiteral("Ticari Unvan:"), trade_name);
    form->addRow(QStringLiteral("Vergi Dairesi:"), tax_office);
    form->addRow(QStringLiteral("Vergi No:"), tax_number);
    form->addRow(QStringLiteral("MERSİS No:"), mersis_number);
    form->addRow(QStringLiteral("Telefon:"), phone);
    form->addRow(QStringLiteral("E-posta:"), email);
    form->addRow(QStringLiteral("Adres:"), address);
}

void CompanyFields::add_choice_rows(
    QFormLayout* form, QWidget* parent, const QString& theme_caption)
{
    currency = new QComboBox(parent);
    currency->setObjectName(QStringLiteral("defaultCurrency"));
    currency->addItems({ QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"),
        QStringLiteral("GBP") });
    theme = new QComboBox(parent);
    theme->setObjectName(QStringLiteral("theme"));
    for (const Theme offered : SELECTABLE_THEMES) {
        // The label is what the user sees, the code is kept as item data. fill and theme_code work
        // on the data, so a label can change without affecting stored settings.
        theme->addItem(theme_label(offered), theme_value(offered));
    }
    form->addRow(QStringLiteral("Varsayılan Para Birimi:"), currency);
    form->addRow(theme_caption, theme);
}

void CompanyFields::fill(const application::backoffice::CompanySettings& settings) const
{
    legal_name->setText(settings.legal_name);
    trade_name->setText(settings.trade_name.value_or(QString()));
    tax_office->setText(settings.tax_office.value_or(QString()));
    tax_number->setText(settings.tax_number.value_or(QString()));
    mersis_number->setText(settings.mersis_number.value_or(QString()));
    phone->setText(settings.phone.value_or(QString()));
    email->setText(settings.email.value_or(QString()));
    address->setPlainText(settings.address.value_or(QString()));
    // findText gives -1 for a currency not offered. A stored "USD" selects index 1; a stored "CHF"
    // leaves the current choice, which currency_code then returns.
    if (const int index = currency->findText(settings.default_currency, Qt::MatchExactly);
        index >= 0) {
        currency->setCurrentIndex(index);
    }
    // The program shows an older theme in one of the four designs; the choice says which, so
    // a save without touching it keeps what the user sees.
    const int shown = theme->findData(theme_value(design_theme_for(settings.theme)));
    // Index -1 would leave the box without a selection, and theme_code would return an empty
    // string.
    theme->setCurrentIndex(shown >= 0 ? shown : 0);
}

QString CompanyFields::currency_code() const
{
    // The item texts are the codes themselves, so no item data is needed as it is for the theme.
    return currency->currentText();
}

QString CompanyFields::theme_code() const
{
    return theme->currentData().toString();
}

} // namespace erp::presentation
