#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/money_text.h"

#include <QString>

// The amounts the cash screens show, written once for the page and its dialogs.
namespace erp::presentation {

// "₺1.234,50", "$", "€"; gold as "10,50 gr"; another code directly before the number.
inline QString cash_money(const core::Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::Gold);
}

} // namespace erp::presentation
