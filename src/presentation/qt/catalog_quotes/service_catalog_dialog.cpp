/*
 * Edits one service or package of the catalogue and hands the result back as a create or an update
 * command. The constructor builds the fields and, for an existing item, fills them through load();
 * check() tests the input, and data() reads the fields into the command. Whether an item was given
 * decides the title, the locked code and the kind of command. load() and filled() mirror each
 * other, so a change to how one converts a field needs the same change in the other.
 */
#include "presentation/qt/catalog_quotes/service_catalog_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <utility>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;
using core::Decimal;

const QString kTitle = QStringLiteral("Hizmet / Paket");

// The reverse of typed_or_none(): an absent text is shown as an empty field and read back as
// absent.
QString optional_or_empty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// The text is not trimmed, so a field holding only spaces still counts as a value.
std::optional<QString> typed_or_none(const QPlainTextEdit* edit)
{
    const QString text = edit->toPlainText();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Suggestions only where the box is editable, as in the dialog below, which accepts a typed unit
// too.
QStringList quote_units()
{
    return { QStringLiteral("İş"), QStringLiteral("Adet"), QStringLiteral("Aylık"),
        QStringLiteral("Yıllık"), QStringLiteral("Paket"), QStringLiteral("Sayfa"),
        QStringLiteral("Ürün"), QStringLiteral("Revize"), QStringLiteral("m²") };
}

// The order matters: load() falls back to the first entry.
QStringList quote_currencies()
{
    return { QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"),
        QStringLiteral("GBP") };
}

ServiceCatalogDialog::ServiceCatalogDialog(
    const std::optional<ServiceCatalogItemSummary>& item, QWidget* parent)
    : QDialog(parent)
    , item_(item)
{
    // check() reads fields that are created further down, so it must not run before the
    // constructor has finished.
    const FormDialog frame = form_dialog(*this,
        item ? QStringLiteral("Hizmet / Paket Düzenle") : QStringLiteral("Yeni Hizmet / Paket"),
        QString(), QString(), QStringLiteral("Kaydet"), 560, [this] { return check(); });
    resize(620, 690);

    code_ = new QLineEdit(this);
    code_->setPlaceholderText(QStringLiteral("Örn. HZM-0111"));
    code_->setMaxLength(60);
    category_ = new QLineEdit(this);
    category_->setPlaceholderText(QStringLiteral("Örn. Grafik Tasarım"));
    category_->setMaxLength(120);
    name_ = new QLineEdit(this);
    name_->setMaxLength(255);
    description_ = description_edit(90, this);
    min_price_ = money_spin_box(0, 999999999, 0, this);
    max_price_ = money_spin_box(0, 999999999, 0, this);
    unit_ = new QComboBox(this);
    // Has to come before lineEdit() is used, which returns null for a box that is not editable.
    unit_->setEditable(true);
    unit_->addItems(quote_units());
    unit_->lineEdit()->setMaxLength(40);
    currency_ = new QComboBox(this);
    currency_->addItems(quote_currencies());
    vat_ = percent_spin_box(20, this);
    period_ = new QComboBox(this);
    // Each entry pairs a label with the code kept as its data; load() finds the entry by that code
    // and filled() sends it, so labels can change freely.
    period_->addItem(QStringLiteral("Tek Seferlik"), QStringLiteral("one_time"));
    period_->addItem(QStringLiteral("Aylık"), QStringLiteral("monthly"));
    period_->addItem(QStringLiteral("Yıllık"), QStringLiteral("yearly"));
    revisions_ = new QSpinBox(this);
    // The minimum, -1, stands for "not given" and is displayed as the special text; 0 remains a
    // real value, meaning no revision is included.
    revisions_->setRange(-1, 100);
    revisions_->setSpecialValueText(QStringLiteral("Belirtilmedi"));
    // Widening the range leaves the box at 0, so "not given" has to be set explicitly.
    revisions_->setValue(-1);
    extra_revision_ = money_spin_box(0, 999999999, 0, this);
    manual_price_
        = new QCheckBox(QStringLiteral("Fiyat teklif hazırlanırken elle girilecek"), this);
    // Connected before load() runs, so an item with a manual price also locks its price boxes on
    // opening.
    connect(manual_price_, &QCheckBox::toggled, this, [this](bool on) { set_manual_price(on); });
    notes_ = description_edit(90, this);

    QFormLayout* form = frame.form;
    form->addRow(QStringLiteral("Hizmet Kodu:"), code_);
    form->addRow(QStringLiteral("Kategori:"), category_);
    form->addRow(QStringLiteral("Hizmet / Paket Adı:"), name_);
    form->addRow(QStringLiteral("Kapsam / Açıklama:"), description_);
    form->addRow(QStringLiteral("Liste Fiyatı (Min):"), min_price_);
    form->addRow(QStringLiteral("Üst Fiyat (Max):"), max_price_);
    form->addRow(QStringLiteral("Birim:"), unit_);
    form->addRow(QStringLiteral("Para Birimi:"), currency_);
    form->addRow(QStringLiteral("KDV Oranı:"), vat_);
    form->addRow(QStringLiteral("Fiyat Periyodu:"), period_);
    form->addRow(QStringLiteral("Dahil Revize:"), revisions_);
    form->addRow(QStringLiteral("Ek Revize Bedeli:"), extra_revision_);
    form->addRow(QStringLiteral("Özel Fiyat:"), manual_price_);
    form->addRow(QStringLiteral("Not:"), notes_);

    // The code of an existing item is fixed: the field is disabled, the update command does not
    // carry it, and the focus goes to the next field.
    if (item) {
        load(*item);
        code_->setEnabled(false);
        category_->setFocus();
    } else {
        code_->setFocus();
    }
}

void ServiceCatalogDialog::load(const ServiceCatalogItemSummary& item)
{
    code_->setText(item.code);
    category_->setText(item.category);
    name_->setText(item.name);
    description_->setPlainText(optional_or_empty(item.description));
    min_price_->setValue(item.min_price.to_double());
    max_price_->setValue(item.max_price.to_double());
    unit_->setCurrentText(item.unit);
    // findText() gives -1 for a currency that is not in the list; the first entry is then
    // selected.
    const int currency = currency_->findText(item.currency);
    currency_->setCurrentIndex(currency >= 0 ? currency : 0);
    // The record holds a fraction and the box a percentage: 0.20 is shown as 20.
    vat_->setValue((item.vat_rate * 100).to_double());
    // An unknown period gives -1, which max() turns into the first entry, the one-time price.
    period_->setCurrentIndex(std::max(0, period_->findData(item.billing_period)));
    revisions_->setValue(item.revision_limit.value_or(-1));
    extra_revision_->setValue(item.extra_revision_price.value_or(Decimal()).to_double());
    // Set after the prices on purpose: ticking the box fires set_manual_price(), which zeroes
    // them. The other way round, the two setValue() calls would put the stored prices back into
    // the locked boxes.
    manual_price_->setChecked(item.requires_manual_price);
    notes_->setPlainText(optional_or_empty(item.notes));
}

// Unticking only unlocks the boxes; the earlier prices are gone and both stay at 0 until typed
// again.
void ServiceCatalogDialog::set_manual_price(bool manual)
{
    min_price_->setEnabled(!manual);
    max_price_->setEnabled(!manual);
    if (manual) {
        min_price_->setValue(0);
        max_price_->setValue(0);
    }
}

bool ServiceCatalogDialog::check()
{
    // Trimmed for the test only; data() passes these texts on as typed.
    if (code_->text().trimmed().isEmpty() || category_->text().trimmed().isEmpty()
        || name_->text().trimmed().isEmpty()) {
        dialogs().warning(this, kTitle, QString::fromUtf8(ns::kCatalogItemTextsRequiredText));
        return false;
    }
    // Equal prices pass, but a list price of 500 with an upper price left at 0 is refused. A
    // manual price needs no test, as both boxes are then 0.
    if (!manual_price_->isChecked() && spin_decimal(*max_price_) < spin_decimal(*min_price_)) {
        dialogs().warning(this, kTitle, QStringLiteral("Üst fiyat liste fiyatından küçük olamaz."));
        return false;
    }
    return true;
}

// Fills the fields that both command types share under the same names; data() sets the code or the
// id beforehand, since only one of the types has each.
template <typename Command> Command ServiceCatalogDialog::filled(Command command) const
{
    const Decimal extra = spin_decimal(*extra_revision_);
    command.category = category_->text();
    command.name = name_->text();
    command.description = typed_or_none(description_);
    command.min_price = spin_decimal(*min_price_);
    command.max_price = spin_decimal(*max_price_);
    command.unit = unit_->currentText();
    command.currency = currency_->currentText();
    // The reverse of the step in load(): 20 in the box becomes 0.20 in the command.
    command.vat_rate = spin_decimal(*vat_).divide(100, 4, core::Rounding::HalfEven);
    command.billing_period = period_->currentData().toString();
    command.revision_limit
        = revisions_->value() < 0 ? std::nullopt : std::optional<int>(revisions_->value());
    // Zero and "no price" look the same in the box, so a typed 0 is sent as absent.
    command.extra_revision_price = extra.is_zero() ? std::nullopt : std::optional<Decimal>(extra);
    command.notes = typed_or_none(notes_);
    command.requires_manual_price = manual_price_->isChecked();
    return command;
}

// Does not validate; it relies on check() having passed and can be called repeatedly, as it only
// reads the fields.
ServiceCatalogDialog::Data ServiceCatalogDialog::data() const
{
    if (item_) {
        ns::UpdateServiceCatalogItemCommand update;
        update.item_id = item_->id;
        return filled(std::move(update));
    }
    ns::CreateServiceCatalogItemCommand create;
    create.code = code_->text();
    return filled(std::move(create));
}

} // namespace erp::presentation
