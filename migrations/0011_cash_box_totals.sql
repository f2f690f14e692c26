-- The cash box list's totals, the dashboard's cash figure and the balance check before a
-- posting sum a box's live rows by type: with type and amount in the index they read the index
-- alone.

CREATE INDEX ix_cash_transactions_totals ON cash_transactions (company_id, cash_account_id)
    INCLUDE (transaction_type, amount) WHERE is_deleted = false;
