#pragma once

#include "application/income_expense/income_expense_records.h"
#include "core/decimal.h"

#include <QString>

// The words and amounts the income and expense screens show, written once for the page and
// its dialogs.
namespace erp::presentation {

// "₺1.234,50", "$", "€"; gold as "10,50 gr"; another code directly before the number.
QString income_expense_money(const core::Decimal& value, const QString& currency);
// Where the money of an entry came from or went to: "Otomatik kayıt" for another area's
// entry, else by its channel ("Şahıs cebinden", "Banka · …", the cash box, ...).
QString payment_source_text(const application::income_expense::IncomeExpenseEntrySummary& entry);
// "{code} · {name}".
QString category_text(const QString& code, const QString& name);

} // namespace erp::presentation
