#pragma once

#include "application/cash/cash_records.h"
#include "application/common/posting_ledger.h"

namespace erp::application::cash {

// The ledger of cash boxes: other areas post, find, rewrite and void their movements in
// cash_transactions. A rewrite changes box, date, type, amount, currency, document number,
// description and source type; party and source id stay.
class CashLedger : public common::PostingLedger<CashPosting> { };

} // namespace erp::application::cash
