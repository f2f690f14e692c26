#pragma once

#include "core/decimal.h"

#include <QString>

namespace erp::presentation {

// The forms in which screens write an amount. Every form has two decimals (half to even),
// "." between thousands and "," before the decimals, and the minus sign between the sign and
// the digits ("₺-1.234,50"), except `Plain`.
enum class MoneyStyle {
    // The shared form: "₺", "$", "€", "£"; any other code and a blank before ("XAU 5,00").
    Shared,
    // "₺", "$", "€", "£"; any other code directly before ("XAU5,00"): bank accounts, cards,
    // cheques and notes, invoices, stock.
    Symbol,
    // "₺", "$", "€"; gold as "10,50 gr"; any other code directly before ("GBP5,00"): cash boxes,
    // income and expense.
    Gold,
    // "₺", "$", "€"; gold as "gr 10,50"; any other code and a blank before: a party's card.
    GoldPrefix,
    // "₺" whatever the currency: stock values, which carry none.
    Lira,
    // "1.234,50 TRY": the code after a blank; an account offered to a party movement.
    CodeAfter,
    // "1,234.50 TRY": "," between thousands, "." before the decimals, a blank and the code
    // (nothing after the number without a code); the captions of input dialogs.
    Plain,
};

// With `decimals` other than two (unit prices at four) the style keeps its signs; `Plain` has
// two always.
QString money_text(
    const core::Decimal& value, const QString& currency, MoneyStyle style, int decimals = 2);
// What `style` writes before the digits of `currency` ("₺", "XAU ", nothing for gold in grams).
QString money_prefix(const QString& currency, MoneyStyle style);

} // namespace erp::presentation
