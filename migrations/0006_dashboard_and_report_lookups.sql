-- The dashboard's latest jobs, and the report's invoice months and job periods, read a few rows
-- by company and date; without these each of them sorts or scans every job or invoice.

CREATE INDEX ix_job_cards_company_updated_at ON job_cards (company_id, updated_at);
CREATE INDEX ix_job_cards_company_start_date ON job_cards (company_id, start_date);
CREATE INDEX ix_invoices_company_type_date ON invoices (company_id, invoice_type, invoice_date);
