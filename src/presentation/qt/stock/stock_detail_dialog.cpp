#include "presentation/qt/stock/stock_detail_dialog.h"

#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

namespace erp::presentation {

using application::inventory::ProductDetails;

namespace {

constexpr std::array<std::array<const char*, 2>, 6> MOVEMENT_LABELS { {
    { "inflow", "Giriş" },
    { "outflow", "Çıkış" },
    { "transfer_in", "Transfer Giriş" },
    { "transfer_out", "Transfer Çıkış" },
    { "sales_invoice", "Satış Faturası Çıkış" },
    { "purchase_invoice", "Alış Faturası Giriş" },
} };

const QString kDot = QStringLiteral(" · ");

QString lira(const core::Decimal& value)
{
    return money_text(value, {}, MoneyStyle::Lira);
}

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
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(170);
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* text = new QLabel(value, tab);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label);
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return tab;
}

} // namespace

QString StockDetailDialog::movement_label(const QString& type)
{
    for (const auto& [code, label] : MOVEMENT_LABELS) {
        if (type == QLatin1String(code)) {
            return QString::fromUtf8(label);
        }
    }
    return type;
}

StockDetailDialog::StockDetailDialog(const ProductDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Stok Kartı — ") + details.product.code, { 1120, 720 },
        details.product.code + kDot + details.product.name, parent)
{
    const auto& product = details.product;
    const auto with_unit = [&product](const core::Decimal& value) {
        return quantity_text(value) + QLatin1Char(' ') + product.unit_code;
    };
    add_cards({ { QStringLiteral("Toplam Stok"), with_unit(product.total_quantity) },
                  { QStringLiteral("Minimum Stok"), with_unit(product.minimum_stock) },
                  { QStringLiteral("Alış Fiyatı"), lira(product.purchase_price) },
                  { QStringLiteral("Satış Fiyatı"), lira(product.sales_price) },
                  { QStringLiteral("Durum"),
                      product.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif") } },
        15);
    for (QFrame* card : findChildren<QFrame*>(QStringLiteral("card"))) {
        card->layout()->setContentsMargins(12, 8, 12, 8);
    }

    QTableWidget* balances = add_tab(QStringLiteral("Depo Bakiyeleri"),
        { QStringLiteral("Depo Kodu"), QStringLiteral("Depo Adı"), QStringLiteral("Miktar") }, 1,
        static_cast<int>(details.warehouse_balances.size()));
    int row = 0;
    for (const auto& balance : details.warehouse_balances) {
        balances->setItem(row, 0, text_item(balance.warehouse_code));
        balances->setItem(row, 1, text_item(balance.warehouse_name));
        balances->setItem(row, 2, amount_item(with_unit(balance.quantity)));
        ++row;
    }

    QTableWidget* ledger = add_tab(QStringLiteral("Stok Ekstresi"),
        { QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Depo"),
            QStringLiteral("Karşı Depo"), QStringLiteral("Müşteri / Tedarikçi"),
            QStringLiteral("Belge No"), QStringLiteral("Çıkış Nedeni / Açıklama"),
            QStringLiteral("İşlemi Yapan"), QStringLiteral("Giriş"), QStringLiteral("Çıkış"),
            QStringLiteral("Depo Bakiyesi"), QStringLiteral("Birim Maliyet") },
        6, static_cast<int>(details.movements.size()));
    {
        const TableBatch batch(ledger);
        row = 0;
        for (const auto& movement : details.movements) {
            ledger->setItem(row, 0, date_time_item(movement.movement_date.toLocalTime()));
            ledger->setItem(row, 1, text_item(movement_label(movement.movement_type)));
            ledger->setItem(
                row, 2, text_item(movement.warehouse_code + kDot + movement.warehouse_name));
            ledger->setItem(row, 3, text_item(movement.counter_warehouse_name.value_or(QString())));
            ledger->setItem(row, 4, text_item(party_text(movement)));
            ledger->setItem(row, 5, text_item(movement.document_no.value_or(QString())));
            ledger->setItem(row, 6, text_item(movement.description.value_or(QString())));
            ledger->setItem(row, 7, text_item(movement.actor_name.value_or(QString())));
            ledger->setItem(row, 8, amount_item(quantity_text(movement.quantity_in)));
            ledger->setItem(row, 9, amount_item(quantity_text(movement.quantity_out)));
            ledger->setItem(row, 10, amount_item(quantity_text(movement.running_quantity)));
            ledger->setItem(row, 11, amount_item(lira(movement.unit_cost)));
            ++row;
        }
    }

    tabs()->insertTab(0, general_tab(product), QStringLiteral("Genel Bilgiler"));
    tabs()->setCurrentIndex(0);
}

} // namespace erp::presentation
