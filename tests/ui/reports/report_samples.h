/*
 * Supplies one fixed report snapshot to the report tests, both those that check figures and those
 * that take pictures. Amounts are parsed from text to keep their two decimals exactly. The tests
 * repeat several of these values in the form they are displayed or exported, so a change here must
 * be carried over there.
 */
#pragma once

#include "application/backoffice/figure_records.h"
#include "core/decimal.h"

#include <QDate>

namespace erp::testing {

// A busy company's report: six months, one with a loss.
inline application::backoffice::ReportSnapshot busy_report()
{
    using core::Decimal;
    const auto d = [](const char* text) { return Decimal::parse(text); };
    application::backoffice::ReportSnapshot report;
    report.receivables = d("1284500.75");
    report.payables = d("-35250.40");
    report.cash_total = d("48120.00");
    report.bank_total = d("912345.67");
    report.stock_value = d("215800.10");
    report.sales_total = d("3480250.00");
    report.purchase_total = d("1260400.55");
    report.income_total = d("84500.00");
    report.expense_total = d("642310.90");
    report.low_stock_count = 7;
    report.overdue_count = 12;
    // Each row gives sales, purchases, income and expenses. September has the loss: 120000 + 5000
    // - 260000 - 95000 = -230000.
    report.monthly = {
        { "07.2026", d("410250.00"), d("160300.00"), d("12000.00"), d("81250.50") },
        { "08.2026", d("385000.00"), d("210000.00"), d("8000.00"), d("92000.00") },
        { "09.2026", d("120000.00"), d("260000.00"), d("5000.00"), d("95000.00") },
        { "10.2026", d("630400.00"), d("190100.55"), d("21500.00"), d("110060.40") },
        { "11.2026", d("880600.00"), d("240000.00"), d("18000.00"), d("120000.00") },
        { "12.2026", d("1053000.00"), d("200000.00"), d("20000.00"), d("144000.00") },
    };
    // The second date is the day after the period. The last three amounts fit together: 186400.00
    // - 42150.25 = 144249.75.
    report.weekly = { "Bu hafta", QDate(2026, 12, 21), QDate(2026, 12, 28), 14, 6, 3, 5, 9, 4,
        d("186400.00"), d("42150.25"), d("144249.75") };
    report.current_month = { "Bu ay", QDate(2026, 12, 1), QDate(2027, 1, 1), 58, 31, 11, 19, 37, 16,
        d("912000.00"), d("144000.00"), d("768000.00") };
    return report;
}

} // namespace erp::testing
