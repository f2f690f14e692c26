#pragma once

#include "application/bank/bank_records.h"
#include "application/common/posting_ledger.h"

namespace erp::application::bank {

// The ledger of bank accounts: other areas post, find, rewrite and void their movements in
// bank_transactions. A posted row carries fee 0; a rewrite changes account, date, type,
// amount, currency, reference number, description and source type; fee, party and source id
// stay.
class BankLedger : public common::PostingLedger<BankPosting> { };

} // namespace erp::application::bank
