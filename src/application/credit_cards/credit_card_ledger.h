#pragma once

#include "application/common/posting_ledger.h"
#include "application/credit_cards/credit_card_records.h"

namespace erp::application::credit_cards {

// How other areas keep the card movements of their own records (expense entries,
// reimbursements) on the same unit of work, found again by `source_type` plus `source_id`.
class CreditCardLedger : public common::PostingLedger<CreditCardPosting> { };

} // namespace erp::application::credit_cards
