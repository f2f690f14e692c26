/*
 * Builds the form for a new stock card and turns its widgets into plain form data on request.
 * Length limits and number ranges are set on the widgets themselves, so they hold while typing.
 * Category and unit are shown as text but handed back by id.
 */
#include "presentation/qt/stock/product_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

namespace {

// Prices end at two decimal places, quantities at four.
constexpr double kMaxPrice = 999'999'999'999.99;
constexpr double kMaxQuantity = 999'999'999'999.9999;

// The columns' lengths: products.code, products.name, products.barcode.
constexpr int kCodeLimit = 60;
constexpr int kNameLimit = 255;
constexpr int kBarcodeLimit = 80;

// The field takes no more than limit characters, so a longer text cannot be typed or pasted whole.
QLineEdit* line(int limit, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(limit);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

// The two lists are read only while the combo boxes are filled and are not kept, so the caller's
// vectors need not outlive the constructor.
ProductDialog::ProductDialog(
    const std::vector<application::inventory::ProductCategorySummary>& categories,
    const std::vector<application::inventory::UnitSummary>& units, QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Yeni Stok Kartı");
    const FormDialog frame = form_dialog(*this, title, title, {}, QStringLiteral("Kaydet"), 580);

    code_ = line(kCodeLimit, QStringLiteral("Örn. URUN-001"), this);
    name_ = line(kNameLimit, QStringLiteral("Ürün / malzeme adı"), this);
    barcode_ = line(kBarcodeLimit, QStringLiteral("İsteğe bağlı barkod"), this);
    category_ = new QComboBox(this);
    for (const auto& category : categories) {
        // The id is stored as item data, where data finds it again whatever the visible text says.
        category_->addItem(category.code + QStringLiteral(" · ") + category.name, category.id);
    }
    unit_ = new QComboBox(this);
    for (const auto& unit : units) {
        unit_->addItem(unit.code + QStringLiteral(" · ") + unit.name, unit.id);
    }
    purchase_price_ = money_spin_box(0, kMaxPrice, 0, this);
    sales_price_ = money_spin_box(0, kMaxPrice, 0, this);
    // A percentage from 0 to 100 that starts at 20; the prices and the minimum start at 0.
    vat_rate_ = money_spin_box(0, 100, 20, this);
    minimum_stock_ = quantity_spin_box(0, kMaxQuantity, 0, this);
    active_ = new QCheckBox(QStringLiteral("Stok kartı aktif"), this);
    active_->setChecked(true);

    frame.form->addRow(QStringLiteral("Stok Kodu *"), code_);
    frame.form->addRow(QStringLiteral("Stok Adı *"), name_);
    frame.form->addRow(QStringLiteral("Barkod"), barcode_);
    frame.form->addRow(QStringLiteral("Kategori *"), category_);
    frame.form->addRow(QStringLiteral("Birim *"), unit_);
    frame.form->addRow(QStringLiteral("Alış Fiyatı"), purchase_price_);
    frame.form->addRow(QStringLiteral("Satış Fiyatı"), sales_price_);
    frame.form->addRow(QStringLiteral("KDV Oranı (%)"), vat_rate_);
    frame.form->addRow(QStringLiteral("Minimum Stok"), minimum_stock_);
    frame.form->addRow(QStringLiteral("Durum"), active_);
    // Typing can start with the code as soon as the dialog opens.
    code_->setFocus();
}

// If a list was empty, its combo box has no current item, and the id returned here is a null
// QUuid.
ProductFormData ProductDialog::data() const
{
    return { .code = code_->text(),
        .name = name_->text(),
        .barcode = optional_text(barcode_->text()),
        .category_id = category_->currentData().toUuid(),
        .unit_id = unit_->currentData().toUuid(),
        .purchase_price = spin_decimal(*purchase_price_),
        .sales_price = spin_decimal(*sales_price_),
        .vat_rate = spin_decimal(*vat_rate_),
        .minimum_stock = spin_decimal(*minimum_stock_),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
