-- updated_at follows every update of a row: the server stamps its current time (now(), the
-- start of the updating transaction) before the row is written. created_at never moves.

CREATE OR REPLACE FUNCTION set_updated_at() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    NEW.updated_at := now();
    RETURN NEW;
END
$$;

-- Every table of the schema with an updated_at column gets the trigger once. A later migration
-- that adds such a table repeats this block.
DO $$
DECLARE
    target record;
BEGIN
    FOR target IN
        SELECT c.relname AS table_name
        FROM pg_class c
        JOIN pg_namespace n ON n.oid = c.relnamespace
        JOIN pg_attribute a ON a.attrelid = c.oid
        WHERE n.nspname = 'public'
          AND c.relkind IN ('r', 'p')
          AND a.attname = 'updated_at'
          AND NOT a.attisdropped
          AND NOT EXISTS (
              SELECT 1 FROM pg_trigger t
              WHERE t.tgrelid = c.oid AND t.tgname = 'trg_set_updated_at')
        ORDER BY c.relname
    LOOP
        EXECUTE format(
            'CREATE TRIGGER trg_set_updated_at BEFORE UPDATE ON public.%I '
            'FOR EACH ROW EXECUTE FUNCTION set_updated_at()',
            target.table_name);
    END LOOP;
END
$$;
