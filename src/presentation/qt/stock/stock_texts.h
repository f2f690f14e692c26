#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/money_text.h"

#include <QString>

// The amounts the stock screens show, written once for the page and its dialogs.
namespace erp::presentation {

// "₺1.234,50": stock values carry no currency and are in lira.
inline QString stock_money(const core::Decimal& value)
{
    return money_text(value, {}, MoneyStyle::Lira);
}

} // namespace erp::presentation
