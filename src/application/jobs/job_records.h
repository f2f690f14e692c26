#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::jobs {

// Job statuses in the order the job screens offer them. Any status may follow any other.
inline constexpr const char* kStatusNewRequest = "new_request";
inline constexpr const char* kStatusApproved = "approved";
inline constexpr const char* kStatusReady = "ready";
inline constexpr const char* kStatusDelivered = "delivered";
inline constexpr const char* kStatusCompleted = "completed";
inline constexpr const char* kStatusCancelled = "cancelled";
inline constexpr const char* kJobStatuses[] = { "new_request", "pricing", "quote_sent",
    "awaiting_approval", "approved", "in_progress", "customer_review", "revision", "production",
    "ready", "delivered", "completed", "cancelled" };
// Statuses that close a job for the overview; every other status is active.
inline constexpr const char* kClosedStatuses[] = { "cancelled", "completed", "delivered" };

inline constexpr const char* kJobPriorities[] = { "low", "normal", "high", "urgent" };
inline constexpr const char* kJobCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

inline constexpr const char* kBillingOneTime = "one_time";
inline constexpr const char* kBillingMonthly = "monthly";
inline constexpr const char* kBillingCycles[] = { "one_time", "monthly" };

// Collection channels. "legacy" names collections of an older kind: known and labelled, never
// accepted for a new collection.
inline constexpr const char* kChannelCash = "cash";
inline constexpr const char* kChannelBank = "bank";
inline constexpr const char* kChannelBarter = "barter";
inline constexpr const char* kChannelOther = "other";
inline constexpr const char* kChannelLegacy = "legacy";
inline constexpr const char* kNewSettlementChannels[] = { "cash", "bank", "barter", "other" };

// Refusals of the job rules that the job forms also check before they close.
inline constexpr const char* kJobTitleRequiredText = "İş başlığı zorunludur.";
inline constexpr const char* kServiceNameRequiredText = "Hizmet / iş türü zorunludur.";
inline constexpr const char* kCollectedAboveSaleText = "Tahsil edilen tutar satış bedelini aşamaz.";
inline constexpr const char* kSettlementNotPositiveText
    = "Tahsilat tutarı sıfırdan büyük olmalıdır.";

// The channel's label as descriptions show it; an unknown channel shows its code.
QString channel_label(const QString& channel);

// Event types of a job's history.
inline constexpr const char* kEventCreated = "created";
inline constexpr const char* kEventStatus = "status";
inline constexpr const char* kEventFinance = "finance";
inline constexpr const char* kEventCollection = "collection";
inline constexpr const char* kEventCollectionVoided = "collection_voided";
inline constexpr const char* kEventRecordVoided = "record_voided";

// Ledger links: the cash or bank row and the income entry of a collection carry
// source_type "job_settlement" and the collection's id; the job's two party-ledger rows carry
// these document types and the job's id.
inline constexpr const char* kSettlementSource = "job_settlement";
inline constexpr const char* kSaleDocument = "job_sale";
inline constexpr const char* kCollectionDocument = "job_collection";

// The income category of job collections, created at the first collection.
inline constexpr const char* kCollectionCategoryCode = "IS-TAHSILAT";
inline constexpr const char* kCollectionCategoryName = "İş Tahsilatları";

// Column widths the service checks before anything reaches the database.
inline constexpr qsizetype kJobNoMaxChars = 50;
inline constexpr qsizetype kTitleMaxChars = 255;
inline constexpr qsizetype kServiceNameMaxChars = 255;
inline constexpr qsizetype kReferenceNoMaxChars = 80;

struct CreateJobCommand {
    QUuid party_id;
    std::optional<QUuid> responsible_employee_id {};
    std::optional<QUuid> service_item_id {};
    QString job_no;
    QString title;
    QString service_name;
    std::optional<QString> description {};
    QString priority;
    QString status;
    QDate start_date;
    std::optional<QDate> due_date {};
    QString currency;
    core::Decimal sale_amount;
    core::Decimal collected_amount;
    core::Decimal expense_amount;
    std::optional<QString> notes {};
    QString billing_cycle = QString::fromLatin1(kBillingOneTime);
    core::Decimal regular_amount = 0;
};

// The job number never changes. `collected_amount` is what the dialog loaded; the stored
// running total is kept whatever it says (a collection may have been recorded meanwhile).
struct UpdateJobCommand {
    QUuid job_id;
    QUuid party_id;
    std::optional<QUuid> responsible_employee_id {};
    std::optional<QUuid> service_item_id {};
    QString title;
    QString service_name;
    std::optional<QString> description {};
    QString priority;
    QString status;
    QDate start_date;
    std::optional<QDate> due_date {};
    QString currency;
    core::Decimal sale_amount;
    core::Decimal collected_amount;
    core::Decimal expense_amount;
    std::optional<QString> notes {};
    QString billing_cycle = QString::fromLatin1(kBillingOneTime);
    core::Decimal regular_amount = 0;
};

struct ChangeJobStatusCommand {
    QUuid job_id;
    QString status;
    std::optional<QString> note {};
};

// One collection on a job. A zone-less `settlement_date` is read as UTC.
struct RecordJobSettlementCommand {
    QUuid job_id;
    QDateTime settlement_date;
    core::Decimal amount;
    QString channel;
    std::optional<QUuid> cash_account_id {};
    std::optional<QUuid> bank_account_id {};
    std::optional<QString> reference_no {};
    std::optional<QString> notes {};
};

struct VoidJobSettlementCommand {
    QUuid job_id;
    QUuid settlement_id;
    QString reason;
};

struct JobSummary {
    QUuid id;
    QString job_no;
    QUuid party_id;
    QString party_code;
    QString party_name; // the customer's legal name, else its name
    std::optional<QUuid> responsible_employee_id {};
    std::optional<QString> responsible_employee_name {};
    std::optional<QUuid> service_item_id {};
    QString service_name;
    QString title;
    QString priority;
    QString status;
    QDate start_date;
    std::optional<QDate> due_date {};
    std::optional<QDateTime> delivered_at {};
    QString currency;
    QString billing_cycle;
    core::Decimal regular_amount;
    core::Decimal sale_amount;
    core::Decimal collected_amount;
    core::Decimal expense_amount;
    bool is_deleted = false;
    QDateTime created_at;

    core::Decimal remaining_amount() const { return sale_amount - collected_amount; }
    core::Decimal estimated_profit() const { return sale_amount - expense_amount; }

    friend bool operator==(const JobSummary&, const JobSummary&) = default;
};

struct JobEventSummary {
    QUuid id;
    QDateTime event_at;
    QString event_type;
    std::optional<QString> old_status {};
    std::optional<QString> new_status {};
    QString description;
    std::optional<QUuid> actor_user_id {};
    std::optional<QString> actor_name {};

    friend bool operator==(const JobEventSummary&, const JobEventSummary&) = default;
};

struct JobSettlementSummary {
    QUuid id;
    QDateTime settlement_date;
    core::Decimal amount;
    QString currency; // always the job's
    QString channel;
    std::optional<QString> reference_no {};
    std::optional<QString> notes {};

    friend bool operator==(const JobSettlementSummary&, const JobSettlementSummary&) = default;
};

struct JobDetails {
    JobSummary job;
    std::optional<QString> description {};
    std::optional<QString> notes {};
    std::vector<JobEventSummary> events; // newest first
    std::vector<JobSettlementSummary> settlements {}; // live ones, newest first

    friend bool operator==(const JobDetails&, const JobDetails&) = default;
};

// The figures above the job list, over the live jobs.
struct JobOverview {
    int active_count = 0;
    int due_soon_count = 0;
    int overdue_count = 0;
    int collection_waiting_count = 0;
    core::Decimal total_receivable;

    friend bool operator==(const JobOverview&, const JobOverview&) = default;
};

} // namespace erp::application::jobs
