/*
 * Shows one stock card for reading: summary cards on top, then tabs for general data, the balance
 * in each warehouse and the movements. Everything comes from the details passed to the
 * constructor; nothing is loaded later. The balance and movement tabs are described by column
 * lists whose functions turn a record into text, while the general tab is built by hand and put in
 * front of them.
 */
#include "presentation/qt/stock/stock_detail_dialog.h"

#include "presentation/qt/stock/stock_texts.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/quantity_text.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

using application::inventory::ProductDetails;

namespace {

// Maps the movement type held in a record to the text on screen. A new type needs a line here to
// get its own label.
const CodeLabels MOVEMENT_LABELS {
    { "inflow", "Giriş" },
    { "outflow", "Çıkış" },
    { "transfer_in", "Transfer Giriş" },
    { "transfer_out", "Transfer Çıkış" },
    { "sales_invoice", "Satış Faturası Çıkış" },
    { "purchase_invoice", "Alış Faturası Giriş" },
};

const QString kDot = QStringLiteral(" · ");

// Code "C-01" with name "Deneme" gives "C-01 · Deneme". A name alone is shown as it is; a code
// without a name, or neither, gives an empty text.
QString party_text(const application::inventory::StockMovementRow& row)
{
    if (row.party_code && row.party_name) {
        return *row.party_code + kDot + *row.party_name;
    }
    return row.party_name.value_or(QString());
}

// "Genel Bilgiler": a bold label of at least 170 pixels before each value.
QWidget* general_tab(const application::inventory::ProductSummary& product)
{
    // Created without a parent; the tab widget takes ownership when the constructor inserts it.
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    const std::pair<QString, QString> lines[] = {
        { QStringLiteral("Stok Kodu"), product.code },
        { QStringLiteral("Stok Adı"), product.name },
        { QStringLiteral("Barkod"), product.barcode.value_or(QStringLiteral("—")) },
        { QStringLiteral("Kategori"), product.category_code + kDot + product.category_name },
        { QStringLiteral("Birim"), product.unit_code + kDot + product.unit_name },
        { QStringLiteral("KDV Oranı"), percent(product.vat_rate) },
    };
    for (const auto& [caption, value] : lines) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption, tab);
        // Plain text keeps a name that contains markup characters from being rendered as rich
        // text; the value label below needs this even more, as it shows stored data.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(170);
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* text = new QLabel(value, tab);
        text->setTextFormat(Qt::PlainText);
        // Lets the user mark and copy a code or barcode with the mouse.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label);
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return tab;
}

} // namespace

// Static, so the column function in the constructor can call it without holding the dialog.
QString StockDetailDialog::movement_label(const QString& type)
{
    return MOVEMENT_LABELS.label_of(type);
}

// Takes the details by value, so the movements can be moved into their tab at the end. The base
// class gets its title and heading from details before that happens.
StockDetailDialog::StockDetailDialog(ProductDetails details, QWidget* parent)
    : DetailDialog(QStringLiteral("Stok Kartı — ") + details.product.code, { 1120, 720 },
        details.product.code + kDot + details.product.name, parent)
{
    // A reference into details, used up to the last lines; product itself must therefore not be
    // moved from.
    const auto& product = details.product;
    // Holds its own copy of the unit code, because the quantity column keeps this function and
    // calls it after the constructor's locals are gone.
    const auto with_unit = [unit = product.unit_code](const core::Decimal& value) {
        return quantity_text(value) + QLatin1Char(' ') + unit;
    };
    add_cards({ { QStringLiteral("Toplam Stok"), with_unit(product.total_quantity) },
                  { QStringLiteral("Minimum Stok"), with_unit(product.minimum_stock) },
                  { QStringLiteral("Alış Fiyatı"), stock_money(product.purchase_price) },
                  { QStringLiteral("Satış Fiyatı"), stock_money(product.sales_price) },
                  { QStringLiteral("Durum"),
                      product.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif") } },
        15);
    // Must follow add_cards, since it finds the cards by object name among the children that exist
    // by now. It narrows the top and bottom margins to 8 pixels and keeps 12 at the sides.
    for (QFrame* card : findChildren<QFrame*>(QStringLiteral("card"))) {
        card->layout()->setContentsMargins(12, 8, 12, 8);
    }

    using Balance = application::inventory::WarehouseStockBalance;
    // The quantity column reuses with_unit, so balances read like the total in the cards above.
    add_tab<Balance>(QStringLiteral("Depo Bakiyeleri"),
        {
            { QStringLiteral("Depo Kodu"), [](const Balance& b) { return b.warehouse_code; } },
            { QStringLiteral("Depo Adı"), [](const Balance& b) { return b.warehouse_name; } },
            { QStringLiteral("Miktar"),
                [with_unit](const Balance& b) { return with_unit(b.quantity); }, true },
        },
        1, details.warehouse_balances);

    using Movement = application::inventory::StockMovementRow;
    // Incoming and outgoing quantities have a column each, followed by the running balance stored
    // in the row; nothing is added up here. Optional fields such as the counter warehouse or
    // document number become empty cells.
    add_tab<Movement>(QStringLiteral("Stok Ekstresi"),
        {
            { QStringLiteral("Tarih"),
                [](const Movement& m) { return date_time_text(m.movement_date); } },
            { QStringLiteral("İşlem"),
                [](const Movement& m) { return movement_label(m.movement_type); } },
            { QStringLiteral("Depo"),
                [](const Movement& m) { return m.warehouse_code + kDot + m.warehouse_name; } },
            { QStringLiteral("Karşı Depo"),
                [](const Movement& m) { return m.counter_warehouse_name.value_or(QString()); } },
            { QStringLiteral("Müşteri / Tedarikçi"),
                [](const Movement& m) { return party_text(m); } },
            { QStringLiteral("Belge No"),
                [](const Movement& m) { return m.document_no.value_or(QString()); } },
            { QStringLiteral("Çıkış Nedeni / Açıklama"),
                [](const Movement& m) { return m.description.value_or(QString()); } },
            { QStringLiteral("İşlemi Yapan"),
                [](const Movement& m) { return m.actor_name.value_or(QString()); } },
            { QStringLiteral("Giriş"),
                [](const Movement& m) { return quantity_text(m.quantity_in); }, true },
            { QStringLiteral("Çıkış"),
                [](const Movement& m) { return quantity_text(m.quantity_out); }, true },
            { QStringLiteral("Depo Bakiyesi"),
                [](const Movement& m) { return quantity_text(m.running_quantity); }, true },
            { QStringLiteral("Birim Maliyet"),
                [](const Movement& m) { return stock_money(m.unit_cost); }, true },
        },
        6, std::move(details.movements));

    // Reads product after the movements were moved out, which is fine because only that one vector
    // was given away.
    tabs()->insertTab(0, general_tab(product), QStringLiteral("Genel Bilgiler"));
    // Inserting a tab before the current one leaves the old tab current, so the first tab has to
    // be chosen explicitly.
    tabs()->setCurrentIndex(0);
}

} // namespace erp::presentation
