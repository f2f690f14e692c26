#include "presentation/qt/orders/order_detail_dialog.h"

#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QLabel>
#include <QTableWidget>

namespace erp::presentation {

using application::backoffice::order_status_label;
using application::backoffice::OrderDetails;
using application::backoffice::OrderLineSummary;

namespace {

QString header_text(const OrderDetails& details)
{
    const auto& order = details.order;
    return order.party_code + QStringLiteral(" · ") + order.party_name + QLatin1Char('\n')
        + QStringLiteral("Durum: ") + order_status_label(order.status)
        + QStringLiteral(" · Toplam: ")
        + money_text(order.grand_total, order.currency, MoneyStyle::Shared);
}

} // namespace

OrderDetailDialog::OrderDetailDialog(const OrderDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Sipariş Detayı · ") + details.order.document_no, { 900, 560 },
        header_text(details), parent)
{
    heading()->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 600;"));
    heading()->setWordWrap(true); // a long name keeps the dialog at its size
    const QString& currency = details.order.currency;
    QTableWidget* table
        = add_table({ QStringLiteral("#"), QStringLiteral("Ürün"), QStringLiteral("Açıklama"),
                        QStringLiteral("Miktar"), QStringLiteral("Teslim"),
                        QStringLiteral("Birim Fiyat"), QStringLiteral("Tutar") },
            2, static_cast<int>(details.lines.size()));
    table->setObjectName(QStringLiteral("dataTable"));
    table->setAlternatingRowColors(true);
    const TableBatch batch(table);
    int row = 0;
    for (const OrderLineSummary& line : details.lines) {
        table->setItem(row, 0, amount_item(QString::number(line.line_no)));
        table->setItem(row, 1, text_item(line.product_code.value_or(QString())));
        table->setItem(row, 2, text_item(line.description));
        table->setItem(row, 3, amount_item(quantity(line.quantity)));
        table->setItem(row, 4, amount_item(quantity(line.delivered_quantity)));
        table->setItem(
            row, 5, amount_item(money_text(line.unit_price, currency, MoneyStyle::Shared)));
        table->setItem(
            row, 6, amount_item(money_text(line.line_total, currency, MoneyStyle::Shared)));
        ++row;
    }
}

} // namespace erp::presentation
