/*
 * Shows one loaded order without changing it: the constructor passes a two-line summary to the
 * base dialog, then adds a table with one row per order line. Everything comes from the
 * OrderDetails handed in, so nothing is read from elsewhere here. The total and the line amounts
 * are written in the one currency of the order.
 */
#include "presentation/qt/orders/order_detail_dialog.h"

#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"

#include <QLabel>

namespace erp::presentation {

using application::backoffice::order_status_label;
using application::backoffice::OrderDetails;
using application::backoffice::OrderLineSummary;

namespace {

// The first line reads "code · name" of the party, the second the status label and the grand
// total.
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
    // Holds its own copy of the currency text, and the two price columns copy this lambda in turn.
    // They therefore depend on neither `details` nor the local reference if a cell is drawn after
    // the constructor has returned.
    const auto amount = [currency](const core::Decimal& value) {
        return money_text(value, currency, MoneyStyle::Shared);
    };
    add_table<OrderLineSummary>(
        {
            { QStringLiteral("#"),
                [](const OrderLineSummary& line) { return QString::number(line.line_no); }, true },
            { QStringLiteral("Ürün"),
                [](const OrderLineSummary& line) {
                    // The product code is optional: a line without one gets an empty cell and is
                    // told apart by its description.
                    return line.product_code.value_or(QString());
                } },
            { QStringLiteral("Açıklama"),
                [](const OrderLineSummary& line) { return line.description; } },
            { QStringLiteral("Miktar"),
                [](const OrderLineSummary& line) { return quantity(line.quantity); }, true },
            { QStringLiteral("Teslim"),
                [](const OrderLineSummary& line) { return quantity(line.delivered_quantity); },
                true },
            { QStringLiteral("Birim Fiyat"),
                [amount](const OrderLineSummary& line) { return amount(line.unit_price); }, true },
            { QStringLiteral("Tutar"),
                [amount](const OrderLineSummary& line) { return amount(line.line_total); }, true },
        },
        2, details.lines);
}

} // namespace erp::presentation
