#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/money_text.h"

#include <QString>

// The amounts the credit card screens show.
namespace erp::presentation {

// "₺1.234,50", "$", "€", "£"; another code directly before the number.
inline QString card_money(const core::Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::Symbol);
}

} // namespace erp::presentation
