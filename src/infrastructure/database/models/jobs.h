/*
 * Describes job cards, the events logged against them and the money collected for them, and
 * returns the three tables with job_cards first, since the other two refer to it by job_id. The
 * card also stores running totals, so it and its settlements hold related figures in two places.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Job cards with their history and their collections.

struct JobCardModel {
    // service_name is required while service_item_id may be null, so a card can be read without
    // looking up the service. collected_amount is a plain column: settlements of 400.00 and 100.00
    // do not make it 500.00 unless the code that saves them also updates the card.
    static constexpr std::array columns = standard_columns<20>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "responsible_employee_id", "uuid", true },
        { "service_item_id", "uuid", true },
        { "job_no", "character varying(50)", false },
        { "title", "character varying(255)", false },
        { "service_name", "character varying(255)", false },
        { "description", "text", true },
        { "priority", "character varying(20)", false, "normal" },
        { "status", "character varying(30)", false, "new_request" },
        { "start_date", "date", false },
        { "due_date", "date", true },
        { "delivered_at", "timestamp with time zone", true },
        { "currency", "character varying(3)", false, "TRY" },
        { "billing_cycle", "character varying(20)", false, "one_time" },
        { "regular_amount", "numeric(20,2)", false, "0" },
        { "sale_amount", "numeric(20,2)", false, "0" },
        { "collected_amount", "numeric(20,2)", false, "0" },
        { "expense_amount", "numeric(20,2)", false, "0" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "job_cards", columns };
};

// Both status columns may be null, which leaves room for events that change no status; description
// is always required. They have the same 30 characters as the status of the card, so widening one
// means widening all three.
struct JobEventModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "job_id", "uuid", false },
        { "event_at", "timestamp with time zone", false },
        { "event_type", "character varying(30)", false },
        { "old_status", "character varying(30)", true },
        { "new_status", "character varying(30)", true },
        { "description", "text", false },
    } });
    static constexpr TableDef table { "job_events", columns };
};

// A settlement repeats the company and party of its job, so it can be filtered by either without a
// join, but the copies must match the card.
struct JobSettlementModel {
    // channel is required and the two account ids are not, so the channel has to tell which id to
    // expect. An insert for a job in another currency must name it, as the default is TRY.
    static constexpr std::array columns = standard_columns<11>({ {
        { "company_id", "uuid", false },
        { "job_id", "uuid", false },
        { "party_id", "uuid", false },
        { "settlement_date", "timestamp with time zone", false },
        { "amount", "numeric(20,2)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "channel", "character varying(20)", false },
        { "cash_account_id", "uuid", true },
        { "bank_account_id", "uuid", true },
        { "reference_no", "character varying(80)", true },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "job_settlements", columns };
};

inline std::vector<TableDef> jobs_tables()
{
    // A model added to this header stays unknown to callers until its table is listed here.
    return {
        JobCardModel::table,
        JobEventModel::table,
        JobSettlementModel::table,
    };
}

} // namespace erp::infrastructure::database::models
