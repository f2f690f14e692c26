#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/money_text.h"

#include <QString>

// The amounts the invoice screens show, written once for the page and its dialogs.
namespace erp::presentation {

// "₺1.234,50", "$", "€", "£"; another code directly before the number; unit prices at four
// decimals. The page's totals, which carry no currency, are in lira.
inline QString invoice_money(
    const core::Decimal& value, const QString& currency = QStringLiteral("TRY"), int decimals = 2)
{
    return money_text(value, currency, MoneyStyle::Symbol, decimals);
}

} // namespace erp::presentation
