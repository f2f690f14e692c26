-- The credit card list's charges and payments and the limit check before a posting sum a
-- card's live rows by type: with type and amount in the index they read the index alone.

CREATE INDEX ix_credit_card_transactions_totals
    ON credit_card_transactions (company_id, credit_card_id)
    INCLUDE (transaction_type, amount) WHERE is_deleted = false;
