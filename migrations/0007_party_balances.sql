-- Each party's balance over its live ledger rows (debit less credit), kept by the database as
-- the rows are written, so that figures over every party (receivables, payables, the party
-- list) read one row per party instead of summing the whole ledger on every opening. Whoever
-- writes party_transactions (the services, a restore, a hand-written fix) keeps it right: the
-- statement-level triggers below add what each statement changed; nothing else writes here.
-- A party without a row here has no live rows, or rows that sum to 0.

CREATE TABLE party_balances (
    company_id UUID NOT NULL,
    party_id   UUID NOT NULL,
    balance    NUMERIC NOT NULL,
    CONSTRAINT pk_party_balances PRIMARY KEY (company_id, party_id)
);

-- Adds the changed rows' amounts: the new versions of the rows count, the old ones are taken
-- back; a deleted row (is_deleted) counts as nothing. Groups are written in key order, so two
-- statements touching the same parties wait for each other instead of deadlocking.
CREATE FUNCTION party_balances_add_changes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO party_balances AS b (company_id, party_id, balance)
        SELECT company_id, party_id, SUM(debit - credit)
        FROM new_rows
        WHERE NOT is_deleted
        GROUP BY company_id, party_id
        HAVING SUM(debit - credit) <> 0
        ORDER BY company_id, party_id
        ON CONFLICT (company_id, party_id) DO UPDATE SET balance = b.balance + EXCLUDED.balance;
    ELSIF TG_OP = 'UPDATE' THEN
        INSERT INTO party_balances AS b (company_id, party_id, balance)
        SELECT company_id, party_id, SUM(change)
        FROM (SELECT company_id, party_id, debit - credit AS change
              FROM new_rows WHERE NOT is_deleted
              UNION ALL
              SELECT company_id, party_id, credit - debit
              FROM old_rows WHERE NOT is_deleted) changes
        GROUP BY company_id, party_id
        HAVING SUM(change) <> 0
        ORDER BY company_id, party_id
        ON CONFLICT (company_id, party_id) DO UPDATE SET balance = b.balance + EXCLUDED.balance;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO party_balances AS b (company_id, party_id, balance)
        SELECT company_id, party_id, SUM(credit - debit)
        FROM old_rows
        WHERE NOT is_deleted
        GROUP BY company_id, party_id
        HAVING SUM(credit - debit) <> 0
        ORDER BY company_id, party_id
        ON CONFLICT (company_id, party_id) DO UPDATE SET balance = b.balance + EXCLUDED.balance;
    ELSE -- TRUNCATE
        DELETE FROM party_balances;
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER trg_party_balances_insert AFTER INSERT ON party_transactions
    REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION party_balances_add_changes();
CREATE TRIGGER trg_party_balances_update AFTER UPDATE ON party_transactions
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION party_balances_add_changes();
CREATE TRIGGER trg_party_balances_delete AFTER DELETE ON party_transactions
    REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION party_balances_add_changes();
CREATE TRIGGER trg_party_balances_truncate AFTER TRUNCATE ON party_transactions
    FOR EACH STATEMENT EXECUTE FUNCTION party_balances_add_changes();

INSERT INTO party_balances (company_id, party_id, balance)
SELECT company_id, party_id, SUM(debit - credit)
FROM party_transactions
WHERE NOT is_deleted
GROUP BY company_id, party_id
HAVING SUM(debit - credit) <> 0;
