-- The bank account list's totals, the dashboard's bank figure and the balance check before a
-- posting sum an account's live rows by type, fees included: with those columns in the index
-- they read the index alone.

CREATE INDEX ix_bank_transactions_totals ON bank_transactions (company_id, bank_account_id)
    INCLUDE (transaction_type, amount, fee_amount) WHERE is_deleted = false;
