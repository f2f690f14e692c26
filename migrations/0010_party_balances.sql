-- The party list's balances, the dashboard's and report's receivables and payables, a party's
-- own balance and the check before a posting sum debit less credit over a company's live
-- party rows by party: with the summed columns in the index these read the index alone, in
-- party order, instead of every ledger row.

CREATE INDEX ix_party_transactions_balances ON party_transactions (company_id, party_id)
    INCLUDE (debit, credit) WHERE is_deleted = false;
