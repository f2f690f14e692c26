-- A customer's jobs on the account card are its company's live jobs of that party, newest
-- first: found and ordered by the index instead of a read of every job of the company.

CREATE INDEX ix_job_cards_party_jobs
    ON job_cards (company_id, party_id, created_at DESC, id DESC) WHERE is_deleted = false;
