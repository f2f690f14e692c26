#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/money_text.h"

#include <QString>

// The amounts the bank screens show, written once for the page and its dialogs.
namespace erp::presentation {

// "₺1.234,50", "$", "€", "£"; another code directly before the number.
inline QString bank_money(const core::Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::Symbol);
}

} // namespace erp::presentation
