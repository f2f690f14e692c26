-- A record's own ledger rows (an entry's cash, bank or card movement, an order's stock
-- movements, a job's or invoice's party rows) are found, rewritten and voided by their owner;
-- without these every such write scans the whole ledger.

CREATE INDEX ix_cash_transactions_source_id ON cash_transactions (source_id);
CREATE INDEX ix_bank_transactions_source_id ON bank_transactions (source_id);
CREATE INDEX ix_credit_card_transactions_source_id ON credit_card_transactions (source_id);
CREATE INDEX ix_stock_movements_source_id ON stock_movements (source_id);
CREATE INDEX ix_party_transactions_document_id ON party_transactions (document_id);
