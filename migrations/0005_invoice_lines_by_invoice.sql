-- The invoice list counts each invoice's lines and an invoice's card reads its lines: both by
-- invoice, which without this index scans every invoice's lines once per invoice.

CREATE INDEX ix_invoice_lines_invoice_id ON invoice_lines (invoice_id);
