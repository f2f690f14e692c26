#pragma once

// Driving the invoice dialog as a user does: fields by their captions, lines through the
// entry row, the save button.
#include "core/decimal.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

namespace erp::testing {

// The field whose caption reads `caption` ("Fatura No *", "Miktar *"): the kit's form_field.
template <typename T> T* captioned(QWidget& root, const char* caption)
{
    return form_field<T>(root, caption);
}

// One line through the entry row: the product and warehouse at those positions, the numbers
// as typed; then "+ Satır Ekle".
inline void enter_line(QWidget& dialog, int product, int warehouse, double quantity,
    std::optional<double> price = {}, double discount = 0, std::optional<double> vat = {})
{
    captioned<QComboBox>(dialog, "Ürün *")->setCurrentIndex(product);
    captioned<QComboBox>(dialog, "Depo *")->setCurrentIndex(warehouse);
    captioned<QDoubleSpinBox>(dialog, "Miktar *")->setValue(quantity);
    if (price) {
        captioned<QDoubleSpinBox>(dialog, "Birim Fiyat *")->setValue(*price);
    }
    captioned<QDoubleSpinBox>(dialog, "İndirim %")->setValue(discount);
    if (vat) {
        captioned<QDoubleSpinBox>(dialog, "KDV %")->setValue(*vat);
    }
    press(dialog, QStringLiteral("+ Satır Ekle"));
}

// The invoice number typed, one line of the first product entered, and saved.
inline void fill_and_save(presentation::InvoiceDialog& dialog, const QString& number,
    double quantity = 2, std::optional<double> price = {})
{
    captioned<QLineEdit>(dialog, "Fatura No *")->setText(number);
    enter_line(dialog, 0, 0, quantity, price);
    press(dialog, QStringLiteral("Faturayı Kaydet"));
}

// The four totals under the lines: "Ara Toplam", "İndirim", "KDV", "Genel Toplam".
inline QStringList totals(QWidget& dialog)
{
    QStringList texts;
    for (const char* caption : { "Ara Toplam", "İndirim", "KDV", "Genel Toplam" }) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(caption)) {
                const auto siblings = label->parentWidget()->findChildren<QLabel*>();
                texts.append(siblings.size() == 2 ? siblings[1]->text() : QString());
                break;
            }
        }
    }
    return texts;
}

} // namespace erp::testing
