#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <vector>

namespace erp::application::backoffice {

// Every figure sums all currencies as they are, without conversion.

// One month of the report's trend; `period` is "MM.YYYY".
struct MonthlyPoint {
    QString period;
    core::Decimal sales;
    core::Decimal purchases;
    core::Decimal income;
    core::Decimal expense;

    // Sales and other income less purchases and other expense, not rounded further.
    core::Decimal net() const { return sales + income - purchases - expense; }

    friend bool operator==(const MonthlyPoint&, const MonthlyPoint&) = default;
};

// One period from `start` up to, not including, `end`.
struct PeriodSummary {
    QString label;
    QDate start;
    QDate end;
    long long job_count = 0;
    long long delivered_jobs = 0;
    long long new_customers = 0;
    long long meeting_count = 0;
    long long quote_count = 0;
    long long accepted_quotes = 0;
    core::Decimal collections;
    core::Decimal expenses;
    core::Decimal net;

    friend bool operator==(const PeriodSummary&, const PeriodSummary&) = default;
};

struct ReportSnapshot {
    core::Decimal receivables;
    core::Decimal payables;
    core::Decimal cash_total;
    core::Decimal bank_total;
    core::Decimal stock_value;
    core::Decimal sales_total;
    core::Decimal purchase_total;
    core::Decimal income_total;
    core::Decimal expense_total;
    long long low_stock_count = 0;
    long long overdue_count = 0;
    std::vector<MonthlyPoint> monthly; // six months, oldest first
    PeriodSummary weekly;
    PeriodSummary current_month;

    friend bool operator==(const ReportSnapshot&, const ReportSnapshot&) = default;
};

struct DashboardSnapshot {
    core::Decimal receivables;
    core::Decimal payables;
    core::Decimal cash_total;
    core::Decimal bank_total;
    core::Decimal today_sales;
    core::Decimal today_purchases;
    long long low_stock_count = 0;
    long long open_instruments = 0;
    long long pending_orders = 0;
    long long pending_reminders = 0;
    long long active_jobs = 0;
    long long delivered_jobs = 0;
    long long total_jobs = 0;
    long long collection_waiting_jobs = 0;
    long long overdue_jobs = 0;
    long long due_soon_jobs = 0;
    core::Decimal month_collections;
    std::vector<QString> recent_activity; // at most 8

    friend bool operator==(const DashboardSnapshot&, const DashboardSnapshot&) = default;
};

// The status labels of the recent-activity lines; another status is shown by its code.
inline constexpr const char* kJobStatusLabels[][2] = {
    { "new_request", "Yeni talep" },
    { "approved", "Onaylandı" },
    { "in_progress", "Devam ediyor" },
    { "production", "Üretimde" },
    { "customer_review", "Müşteri incelemesi" },
    { "ready", "Teslime hazır" },
    { "delivered", "Teslim edildi" },
    { "completed", "Tamamlandı" },
    { "cancelled", "İptal edildi" },
};

} // namespace erp::application::backoffice
