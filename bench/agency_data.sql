-- One agency's data for the benchmarks, set-based, on a migrated database whose default company,
-- first user, roles and default income-expense categories the program has seeded.
-- The size comes from the setting bench.scale (1 small, 10 medium, 100 large): 500 x scale
-- parties, 3,000 x scale jobs and about 35,000 x scale ledger rows.
--
-- Ids are md5-derived UUIDs of (kind, number), so related rows find each other without a join.
-- Rows follow the services' rules, as a user could have typed them: movement currencies are the
-- box's, account's or party's own; amounts are positive; boxes, accounts and stock never go below
-- zero in date order and a card's debt stays within its limit; every posting that another
-- record owns links back to it; jobs, sales and purchases name cards of the types their screens
-- offer; VAT rates are the columns' own forms (a fraction for services and quotes, a percentage
-- for products and invoice lines); every invoice line names its product and warehouse and moves
-- its stock.

CREATE FUNCTION pg_temp.uid(kind text, n bigint) RETURNS uuid
    LANGUAGE sql IMMUTABLE AS $$ SELECT md5(kind || ':' || n)::uuid $$;

-- The moment of row n of `total` rows, spread evenly over the 1064 days up to the moment of the
-- run, so that today, this week and this month have rows as they would in use.
CREATE FUNCTION pg_temp.at(n bigint, total bigint) RETURNS timestamptz
    LANGUAGE sql STABLE AS
$$ SELECT now() - interval '1064 days' + (n::float8 / greatest(total, 1)) * interval '1064 days' $$;

-- A moment that follows another (a delivery, a payment) but has not come yet is now.
CREATE FUNCTION pg_temp.past(t timestamptz) RETURNS timestamptz
    LANGUAGE sql STABLE AS $$ SELECT least(t, now()) $$;

-- Party n's currency: mostly lira, every tenth in dollars, every tenth in euros.
CREATE FUNCTION pg_temp.party_currency(n bigint) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE n % 10 WHEN 8 THEN 'USD' WHEN 9 THEN 'EUR' ELSE 'TRY' END $$;

-- Party n's type: customers, suppliers and cards of both kinds in the cycle of four.
CREATE FUNCTION pg_temp.party_type(n bigint) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT (ARRAY['customer', 'customer', 'supplier', 'both'])[1 + n % 4] $$;

-- A party of `currency` picked by `seed` among `parties` (a multiple of ten). It is never one of
-- the inactive cards (every fiftieth).
CREATE FUNCTION pg_temp.party_of(currency text, seed bigint, parties bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS
$$ SELECT ((seed * 7919) % (parties / 10)) * 10
          + CASE currency WHEN 'USD' THEN 8 WHEN 'EUR' THEN 9 ELSE 1 + seed % 7 END $$;

-- party_of, among the cards of `types` only: a card of another type gives way to the one ten
-- further on (ten back at the end), which has its currency and state and the type two places
-- on in the cycle, so a customer's place goes to a supplier and back.
CREATE FUNCTION pg_temp.party_among(types text[], currency text, seed bigint, parties bigint)
    RETURNS bigint
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN pg_temp.party_type(x) = ANY (types) THEN x
               WHEN x + 10 <= parties THEN x + 10 ELSE x - 10 END
   FROM (SELECT pg_temp.party_of(currency, seed, parties) AS x) c $$;

CREATE TEMP TABLE p ON COMMIT DROP AS
SELECT current_setting('bench.scale')::int AS s,
       (SELECT id FROM companies WHERE code = 'VELKORDIN' AND NOT is_deleted) AS company,
       (SELECT id FROM users WHERE username = 'admin') AS admin,
       500 * current_setting('bench.scale')::bigint AS parties,
       3000 * current_setting('bench.scale')::bigint AS jobs,
       5000 * current_setting('bench.scale')::bigint AS cash_rows,
       5000 * current_setting('bench.scale')::bigint AS bank_rows,
       2000 * current_setting('bench.scale')::bigint AS card_rows,
       4000 * current_setting('bench.scale')::bigint AS stock_rows,
       1500 * current_setting('bench.scale')::bigint AS invoices,
       100 * current_setting('bench.scale')::bigint AS products,
       20 * current_setting('bench.scale')::bigint AS employees;

-- Core

INSERT INTO branches (id, company_id, code, name, phone, address, is_headquarters, version)
SELECT pg_temp.uid('branch', n), p.company, 'S' || n, (ARRAY['Merkez', 'Anadolu Yakası'])[n],
       '0216 555 00 0' || n, 'Şube adresi ' || n, n = 1, 1
FROM p, generate_series(1, 2) n;

INSERT INTO fiscal_periods (id, company_id, code, start_date, end_date, is_closed, version)
SELECT pg_temp.uid('period', y), p.company, y::text, make_date(y, 1, 1), make_date(y, 12, 31),
       y < 2026, 1
FROM p, generate_series(2024, 2026) y;

INSERT INTO users (id, username, password_hash, display_name, email, is_active,
                   must_change_password, failed_login_count, version)
SELECT pg_temp.uid('user', n), 'kullanici' || n, u.password_hash, 'Kullanıcı ' || n,
       'kullanici' || n || '@ajans.example', true, false, 0, 1
FROM p, users u, generate_series(1, 9) n
WHERE u.id = p.admin;

INSERT INTO user_roles (user_id, role_id, company_id, branch_id)
SELECT pg_temp.uid('user', n), r.id, p.company, pg_temp.uid('branch', 1 + n % 2)
FROM p, generate_series(1, 9) n
JOIN LATERAL (SELECT id FROM roles WHERE company_id = (SELECT company FROM p) AND NOT is_deleted
              ORDER BY code OFFSET (n % 6) LIMIT 1) r ON true;

INSERT INTO permissions (id, code, name, module, description)
SELECT pg_temp.uid('permission', n), m || '.' || a, initcap(m) || ' ' || a, m, NULL
FROM (SELECT row_number() OVER () AS n, m, a
      FROM unnest(ARRAY['parties', 'cash', 'bank', 'cards', 'jobs', 'stock', 'invoices', 'reports']) m,
           unnest(ARRAY['read', 'write']) a) x
ON CONFLICT (code) DO NOTHING;

INSERT INTO role_permissions (role_id, permission_id)
SELECT r.id, pm.id FROM roles r, permissions pm, p
WHERE r.company_id = p.company AND (r.code = 'ADMIN' OR pm.code LIKE '%.read')
ON CONFLICT DO NOTHING;

INSERT INTO app_settings (id, company_id, key, value, is_secret, version)
SELECT pg_temp.uid('setting', n), p.company, k, v::json, false, 1
FROM p, (VALUES (1, 'reports.default_currency', '"TRY"'), (2, 'invoices.default_due_days', '30'),
                (3, 'jobs.default_priority', '"normal"')) s(n, k, v)
ON CONFLICT (company_id, key) DO NOTHING;

INSERT INTO sequence_counters (id, company_id, fiscal_period_id, document_type, prefix, next_value, padding)
SELECT pg_temp.uid('sequence:' || t, y), p.company, pg_temp.uid('period', y), t,
       upper(left(t, 3)) || y, 1000 * p.s, 6
FROM p, generate_series(2024, 2026) y,
     unnest(ARRAY['sales_invoice', 'purchase_invoice', 'job', 'quote', 'order']) t;

INSERT INTO currency_rates (id, company_id, rate_date, from_currency, to_currency, rate, source, version)
SELECT pg_temp.uid('rate:' || c, d - date '2024-01-01'), p.company, d, c, 'TRY',
       round((CASE c WHEN 'USD' THEN 29.5 ELSE 32.0 END
              + (d - date '2024-01-01') * CASE c WHEN 'USD' THEN 0.011 ELSE 0.013 END)::numeric, 8),
       'merkez', 1
FROM p, generate_series(date '2024-01-01', current_date, interval '1 day') g(d0),
     LATERAL (SELECT d0::date AS d) dd, unnest(ARRAY['USD', 'EUR']) c;

INSERT INTO notifications (id, company_id, user_id, title, body, level, is_read, due_at, version,
                           created_at)
SELECT pg_temp.uid('notification', n), p.company, CASE WHEN n % 2 = 0 THEN p.admin END,
       'Bildirim ' || n, 'Vadesi yaklaşan kayıt ' || n, (ARRAY['info', 'warning'])[1 + n % 2],
       n % 3 <> 0, pg_temp.at(n, 200 * p.s) + interval '7 days', 1, pg_temp.at(n, 200 * p.s)
FROM p, generate_series(1, 200 * p.s) n;

INSERT INTO outbox_events (id, event_type, aggregate_type, aggregate_id, payload, occurred_at,
                           available_at, processed_at, attempt_count)
SELECT pg_temp.uid('outbox', n), 'party.changed', 'party', pg_temp.uid('party', 1 + n % p.parties)::text,
       '{}'::json, pg_temp.at(n, 500 * p.s), pg_temp.at(n, 500 * p.s), pg_temp.at(n, 500 * p.s), 1
FROM p, generate_series(1, 500 * p.s) n;

-- Parties

INSERT INTO parties (id, company_id, code, party_type, name, legal_name, tax_office, tax_number,
                     authorized_person, phone, email, notes, risk_limit, default_currency,
                     is_active, version, created_at)
SELECT pg_temp.uid('party', n), p.company, 'C' || lpad(n::text, 6, '0'), pg_temp.party_type(n),
       'Cari ' || n || ' Reklam ve Tanıtım', 'Cari ' || n || ' Ltd. Şti.', 'Kadıköy',
       lpad((1000000000 + n)::text, 10, '0'), 'Yetkili ' || n, '0212 555 ' || lpad((n % 10000)::text, 4, '0'),
       'cari' || n || '@musteri.example', NULL, (n % 5) * 50000, pg_temp.party_currency(n),
       n % 50 <> 0, 1, pg_temp.at(n, p.parties) - interval '30 days'
FROM p, generate_series(1, p.parties) n;

INSERT INTO party_addresses (id, party_id, address_type, title, country, city, district, address,
                             is_default, version)
SELECT pg_temp.uid('address', n), pg_temp.uid('party', n), 'billing', 'Fatura adresi', 'Türkiye',
       (ARRAY['İstanbul', 'Ankara', 'İzmir', 'Bursa'])[1 + n % 4], 'Merkez', 'Cadde ' || n || ' No: 1',
       true, 1
FROM p, generate_series(1, p.parties) n;

INSERT INTO party_contacts (id, party_id, name, title, phone, email, is_primary, version)
SELECT pg_temp.uid('contact', n), pg_temp.uid('party', n), 'Kişi ' || n, 'Pazarlama Müdürü',
       '0532 555 ' || lpad((n % 10000)::text, 4, '0'), 'kisi' || n || '@musteri.example', true, 1
FROM p, generate_series(1, p.parties) n;

INSERT INTO party_bank_accounts (id, party_id, bank_name, iban, currency, is_default, version)
SELECT pg_temp.uid('party_iban', n), pg_temp.uid('party', n), 'Banka ' || (1 + n % 5),
       'TR' || lpad((n * 7 % 97)::text, 2, '0') || lpad(n::text, 22, '0'), pg_temp.party_currency(n), true, 1
FROM p, generate_series(2, p.parties, 2) n;

-- Cash boxes: the main lira box takes four rows in ten, so it passes a hundred thousand rows on
-- the large set.

CREATE TEMP TABLE boxes ON COMMIT DROP AS
SELECT * FROM (VALUES (1, 'KASA-TL', 'Merkez Kasa', 'TRY', 250000.00),
                      (2, 'KASA-TL2', 'Ofis Kasası', 'TRY', 100000.00),
                      (3, 'KASA-SUBE', 'Şube Kasası', 'TRY', 100000.00),
                      (4, 'KASA-USD', 'Döviz Kasası (USD)', 'USD', 20000.00),
                      (5, 'KASA-EUR', 'Döviz Kasası (EUR)', 'EUR', 20000.00),
                      (6, 'KASA-ALTIN', 'Altın Kasası', 'XAU', 100.00)) b(bn, code, name, currency, opening);

INSERT INTO cash_accounts (id, company_id, branch_id, code, name, currency, opening_balance, is_active,
                           version, created_at)
SELECT pg_temp.uid('cash', b.bn), p.company, pg_temp.uid('branch', CASE WHEN b.bn = 3 THEN 2 ELSE 1 END),
       b.code, b.name, b.currency, b.opening, true, 1, timestamptz '2024-01-01 09:00+03'
FROM p, boxes b;

-- Cash movement n: its box, direction, amount and owner. Every fifth row comes from an income or
-- expense entry, every fifth from a party settlement; the rest are the box's own. A third of the
-- rows go out; inflows are worth twice the outflows on average, so no box ever runs dry.
CREATE TEMP TABLE cash_plan ON COMMIT DROP AS
SELECT n, b.bn AS box, b.currency,
       CASE WHEN n % 3 = 0 THEN 'outflow' ELSE 'inflow' END AS direction,
       (CASE WHEN b.currency IN ('USD', 'EUR') THEN 10 + n * 13 % 490 ELSE 100 + n * 37 % 4900 END)::numeric(20, 2) AS amount,
       CASE n % 5 WHEN 1 THEN 'entry' WHEN 3 THEN 'party' ELSE 'own' END AS owner,
       pg_temp.party_of(b.currency, n, p.parties) AS party,
       pg_temp.at(n, p.cash_rows) AS at
FROM p, generate_series(1, p.cash_rows) n
JOIN boxes b ON b.bn = CASE WHEN n % 10 < 4 THEN 1 WHEN n % 10 < 6 THEN 2 WHEN n % 10 < 8 THEN 3
                           WHEN n % 10 = 8 THEN 4 ELSE 5 END;
ANALYZE cash_plan;

INSERT INTO cash_transactions (id, company_id, cash_account_id, transaction_date, transaction_type,
                               amount, currency, document_no, description, party_id, source_type,
                               source_id, version, created_at, created_by_id)
SELECT pg_temp.uid('cash_tx', c.n), p.company, pg_temp.uid('cash', c.box), c.at, c.direction,
       c.amount, c.currency, 'KS-' || c.n,
       CASE c.owner WHEN 'own' THEN 'Kasa hareketi ' || c.n WHEN 'party' THEN 'Cari tahsilat/ödeme'
                    ELSE 'Gelir/gider kaydı' END,
       CASE WHEN c.owner = 'party' THEN pg_temp.uid('party', c.party) END,
       CASE c.owner WHEN 'own' THEN 'manual_cash'
                    WHEN 'party' THEN CASE c.direction WHEN 'inflow' THEN 'party_collection' ELSE 'party_payment' END
                    ELSE CASE c.direction WHEN 'inflow' THEN 'income_expense_income' ELSE 'income_expense_expense' END END,
       CASE c.owner WHEN 'party' THEN pg_temp.uid('party', c.party)
                    WHEN 'entry' THEN pg_temp.uid('entry_cash', c.n) END,
       1, c.at, p.admin
FROM p, cash_plan c
ORDER BY c.at, c.n;

-- Bank accounts and their movements, laid out as the cash ones; outflows carry a small fee.
CREATE TEMP TABLE banks ON COMMIT DROP AS
SELECT * FROM (VALUES (1, 'Birinci Banka', 'TRY', 500000.00), (2, 'İkinci Banka', 'TRY', 200000.00),
                      (3, 'Birinci Banka', 'USD', 30000.00), (4, 'İkinci Banka', 'EUR', 30000.00)) b(bn, bank, currency, opening);

INSERT INTO bank_accounts (id, company_id, branch_id, bank_name, bank_branch, account_number, iban,
                           currency, opening_balance, is_active, version, created_at)
SELECT pg_temp.uid('bank', b.bn), p.company, pg_temp.uid('branch', 1), b.bank, 'Kadıköy',
       lpad((7000 + b.bn)::text, 8, '0'),
       'TR' || lpad((10 + b.bn)::text, 2, '0') || '0006' || lpad((1000 + b.bn)::text, 18, '0'),
       b.currency, b.opening, true, 1, timestamptz '2024-01-01 09:00+03'
FROM p, banks b;

CREATE TEMP TABLE bank_plan ON COMMIT DROP AS
SELECT n, b.bn AS account, b.currency,
       CASE WHEN n % 3 = 0 THEN 'outflow' ELSE 'inflow' END AS direction,
       (CASE WHEN b.currency IN ('USD', 'EUR') THEN 20 + n * 17 % 980 ELSE 250 + n * 41 % 9750 END)::numeric(20, 2) AS amount,
       CASE n % 5 WHEN 1 THEN 'entry' WHEN 3 THEN 'party' WHEN 4 THEN 'job' ELSE 'own' END AS owner,
       CASE WHEN n % 5 = 4 THEN pg_temp.party_among(ARRAY['customer', 'both'], b.currency, n, p.parties)
            ELSE pg_temp.party_of(b.currency, n, p.parties) END AS party,
       pg_temp.at(n, p.bank_rows) AS at
FROM p, generate_series(1, p.bank_rows) n
JOIN banks b ON b.bn = CASE WHEN n % 10 < 5 THEN 1 WHEN n % 10 < 8 THEN 2 WHEN n % 10 = 8 THEN 3 ELSE 4 END;
ANALYZE bank_plan;

-- A job's collection comes in, so job rows are inflows whatever their place.
UPDATE bank_plan SET direction = 'inflow' WHERE owner = 'job';

INSERT INTO bank_transactions (id, company_id, bank_account_id, transaction_date, transaction_type,
                               amount, fee_amount, currency, description, reference_no, party_id,
                               source_type, source_id, version, created_at, created_by_id)
SELECT pg_temp.uid('bank_tx', c.n), p.company, pg_temp.uid('bank', c.account), c.at, c.direction,
       c.amount, CASE WHEN c.direction = 'outflow' AND c.owner = 'own' THEN 2.50 ELSE 0 END, c.currency,
       CASE c.owner WHEN 'own' THEN 'Banka hareketi ' || c.n WHEN 'party' THEN 'Cari havale'
                    WHEN 'job' THEN 'İş tahsilatı' ELSE 'Gelir/gider kaydı' END,
       'REF' || c.n,
       CASE WHEN c.owner IN ('party', 'job') THEN pg_temp.uid('party', c.party) END,
       CASE c.owner WHEN 'own' THEN 'manual_bank'
                    WHEN 'party' THEN CASE c.direction WHEN 'inflow' THEN 'party_collection' ELSE 'party_payment' END
                    WHEN 'job' THEN 'job_settlement'
                    ELSE CASE c.direction WHEN 'inflow' THEN 'income_expense_income' ELSE 'income_expense_expense' END END,
       CASE c.owner WHEN 'party' THEN pg_temp.uid('party', c.party)
                    WHEN 'entry' THEN pg_temp.uid('entry_bank', c.n)
                    WHEN 'job' THEN pg_temp.uid('job_settlement', c.n) END,
       1, c.at, p.admin
FROM p, bank_plan c
ORDER BY c.at, c.n;

-- Credit cards: a charge and then its payment, so the debt swings between nothing and one charge.
-- Half the charges are expense entries paid by card.
INSERT INTO credit_cards (id, company_id, bank_name, card_name, last_four, card_holder, currency,
                          credit_limit, opening_debt, is_active, version, created_at)
SELECT pg_temp.uid('card', n), p.company, (ARRAY['Birinci Banka', 'İkinci Banka', 'Birinci Banka'])[n],
       (ARRAY['Şirket Kartı', 'Ajans Kartı', 'Döviz Kartı'])[n], lpad((1000 + n * 1111)::text, 4, '0'),
       'Ajans Yönetimi', (ARRAY['TRY', 'TRY', 'USD'])[n], 100000, 0, true, 1, timestamptz '2024-01-01 09:00+03'
FROM p, generate_series(1, 3) n;

CREATE TEMP TABLE card_plan ON COMMIT DROP AS
SELECT n, 1 + (n / 2) % 3 AS card, (ARRAY['TRY', 'TRY', 'USD'])[1 + (n / 2) % 3] AS currency,
       CASE WHEN n % 2 = 0 THEN 'charge' ELSE 'payment' END AS kind,
       (50 + (n / 2) * 29 % 2950)::numeric(20, 2) AS amount,
       n % 4 = 0 AS from_entry,
       pg_temp.at(n, p.card_rows) AS at
FROM p, generate_series(0, p.card_rows - 1) n;
ANALYZE card_plan;

INSERT INTO credit_card_transactions (id, company_id, credit_card_id, transaction_date,
                                      transaction_type, amount, currency, document_no, description,
                                      source_type, source_id, version, created_at, created_by_id)
SELECT pg_temp.uid('card_tx', c.n), p.company, pg_temp.uid('card', c.card), c.at, c.kind, c.amount,
       c.currency, 'KK-' || c.n, CASE c.kind WHEN 'charge' THEN 'Kart harcaması' ELSE 'Kart ödemesi' END,
       CASE WHEN c.from_entry THEN 'income_expense_expense' ELSE 'manual_credit_card' END,
       CASE WHEN c.from_entry THEN pg_temp.uid('entry_card', c.n) END,
       1, c.at, p.admin
FROM p, card_plan c
ORDER BY c.at, c.n;

-- Income and expense entries: those behind cash, bank and card rows, and as many again paid
-- from a person's pocket or still payable.

INSERT INTO cost_centers (id, company_id, code, name, parent_id, is_active, version)
SELECT pg_temp.uid('cost_center', n), p.company, 'MM' || n,
       (ARRAY['Yaratıcı', 'Dijital', 'Prodüksiyon', 'Medya', 'Yönetim'])[n], NULL, true, 1
FROM p, generate_series(1, 5) n;

CREATE TEMP TABLE categories ON COMMIT DROP AS
SELECT id, category_type, row_number() OVER (PARTITION BY category_type ORDER BY code) - 1 AS k,
       count(*) OVER (PARTITION BY category_type) AS total
FROM income_expense_categories, p
WHERE company_id = p.company AND NOT is_deleted AND code <> 'IS-TAHSILAT';

CREATE TEMP TABLE entry_plan ON COMMIT DROP AS
SELECT pg_temp.uid('entry_cash', n) AS id, n, 'cash' AS channel,
       CASE direction WHEN 'inflow' THEN 'income' ELSE 'expense' END AS entry_type,
       amount, currency, at, pg_temp.uid('cash', box) AS cash_id, NULL::uuid AS bank_id, NULL::uuid AS card_id
FROM cash_plan WHERE owner = 'entry'
UNION ALL
SELECT pg_temp.uid('entry_bank', n), n, 'bank', CASE direction WHEN 'inflow' THEN 'income' ELSE 'expense' END,
       amount, currency, at, NULL, pg_temp.uid('bank', account), NULL
FROM bank_plan WHERE owner = 'entry'
UNION ALL
SELECT pg_temp.uid('entry_card', n), n, 'credit_card', 'expense', amount, currency, at, NULL, NULL,
       pg_temp.uid('card', card)
FROM card_plan WHERE from_entry
UNION ALL
SELECT pg_temp.uid('entry_other', n), n, CASE WHEN n % 2 = 0 THEN 'personal' ELSE 'payable' END, 'expense',
       (100 + n * 23 % 1900)::numeric(20, 2), 'TRY', pg_temp.at(n, 1000 * p.s), NULL, NULL, NULL
FROM p, generate_series(1, 1000 * p.s) n;
ANALYZE entry_plan;

INSERT INTO income_expense_entries (id, company_id, category_id, cost_center_id, party_id,
                                    cash_account_id, bank_account_id, credit_card_id, entry_date,
                                    entry_type, payment_channel, amount, vat_rate, withholding_rate,
                                    currency, document_no, description, paid_by_name,
                                    reimbursed_amount, source_type, version, created_at, created_by_id)
SELECT e.id, p.company, c.id, pg_temp.uid('cost_center', 1 + e.n % 5), NULL, e.cash_id, e.bank_id,
       e.card_id, e.at, e.entry_type, e.channel, e.amount, 0, 0, e.currency, 'GG-' || e.n,
       NULL, CASE WHEN e.channel = 'personal' THEN 'Çalışan ' || (1 + e.n % 5) END,
       CASE WHEN e.channel = 'personal' AND e.n % 4 = 0 THEN e.amount ELSE 0 END,
       'manual', 1, e.at, p.admin
FROM p, entry_plan e
JOIN categories c ON c.category_type = e.entry_type AND c.k = e.n % c.total
ORDER BY e.at, e.id;

-- Service catalogue, staff, jobs

INSERT INTO service_catalog_items (id, company_id, code, category, name, description, min_price,
                                   max_price, unit, currency, vat_rate, billing_period,
                                   requires_manual_price, is_active, version)
SELECT pg_temp.uid('service', n), p.company, 'HZ' || lpad(n::text, 3, '0'),
       (ARRAY['Sosyal Medya', 'Web', 'Kurumsal Kimlik', 'Prodüksiyon', 'Medya Planlama'])[1 + n % 5],
       'Hizmet ' || n, 'Hizmet açıklaması ' || n, 1000 * (1 + n % 10), 3000 * (1 + n % 10), 'adet',
       'TRY', 0.2, (ARRAY['one_time', 'monthly'])[1 + n % 2], false, true, 1
FROM p, generate_series(1, 60) n;

INSERT INTO employees (id, company_id, branch_id, user_id, employee_no, first_name, last_name,
                       national_id, title, department, hire_date, termination_date, salary, iban, version)
SELECT pg_temp.uid('employee', n), p.company, pg_temp.uid('branch', 1 + n % 2),
       CASE WHEN n <= 9 THEN pg_temp.uid('user', n) END, 'P' || lpad(n::text, 5, '0'),
       (ARRAY['Ayşe', 'Mehmet', 'Zeynep', 'Can', 'Elif', 'Burak'])[1 + n % 6], 'Çalışan' || n, NULL,
       (ARRAY['Tasarımcı', 'Metin Yazarı', 'Proje Yöneticisi', 'Geliştirici'])[1 + n % 4],
       (ARRAY['Yaratıcı', 'Dijital', 'Prodüksiyon', 'Medya'])[1 + n % 4],
       date '2020-01-01' + (n * 37 % 1500)::int, CASE WHEN n % 15 = 0 THEN date '2026-06-30' END,
       30000 + n * 113 % 40000, NULL, 1
FROM p, generate_series(1, p.employees) n;

INSERT INTO payrolls (id, employee_id, period_year, period_month, gross_salary, overtime_total,
                      bonus_total, deduction_total, net_salary, status, version)
SELECT pg_temp.uid('payroll:' || n, m), pg_temp.uid('employee', n), 2026, m, 40000, 0, 0, 6000, 34000,
       'approved', 1
FROM p, generate_series(1, p.employees) n, generate_series(1, 11) m;

INSERT INTO employee_advances (id, employee_id, advance_date, amount, status, notes, version)
SELECT pg_temp.uid('advance', n), pg_temp.uid('employee', n), date '2026-03-01' + (n % 200)::int, 5000, 'open', NULL, 1
FROM p, generate_series(1, p.employees) n;
INSERT INTO employee_leaves (id, employee_id, leave_type, start_date, end_date, status, notes, version)
SELECT pg_temp.uid('leave', n), pg_temp.uid('employee', n), 'annual', date '2026-07-01' + (n % 30)::int,
       date '2026-07-05' + (n % 30)::int, 'approved', NULL, 1
FROM p, generate_series(1, p.employees) n;
INSERT INTO employee_overtimes (id, employee_id, work_date, hours, multiplier, status, version)
SELECT pg_temp.uid('overtime', n), pg_temp.uid('employee', n), date '2026-05-01' + (n % 60)::int, 4, 1.5, 'approved', 1
FROM p, generate_series(1, p.employees) n;
INSERT INTO employee_bonuses (id, employee_id, bonus_date, bonus_type, amount, notes, version)
SELECT pg_temp.uid('bonus', n), pg_temp.uid('employee', n), date '2026-04-01' + (n % 60)::int, 'bonus', 3000, NULL, 1
FROM p, generate_series(1, p.employees) n;

-- Job n: for a lira customer (a card of type customer or both), in one of six statuses. Its
-- collections are the bank's rows of owner 'job' of the same party, each a settlement of the
-- party's first delivered or completed job; a job whose collections reach its sale is
-- completed, and its sale is at least what was collected.
CREATE TEMP TABLE job_plan ON COMMIT DROP AS
SELECT n, pg_temp.party_among(ARRAY['customer', 'both'], 'TRY', n, p.parties) AS party,
       (5000 + n * 61 % 45000)::numeric(20, 2) AS sale,
       0::numeric(20, 2) AS collected, pg_temp.at(n, p.jobs) AS at,
       (ARRAY['new_request', 'in_progress', 'customer_review', 'delivered', 'completed', 'cancelled'])[1 + n % 6] AS status
FROM p, generate_series(1, p.jobs) n;
ANALYZE job_plan;

CREATE TEMP TABLE settlement_plan ON COMMIT DROP AS
SELECT b.n, b.party, b.amount, b.at, b.account, j.n AS job
FROM bank_plan b
JOIN (SELECT DISTINCT ON (party) party, n FROM job_plan WHERE status IN ('delivered', 'completed')
      ORDER BY party, n) j ON j.party = b.party
WHERE b.owner = 'job' AND b.currency = 'TRY';
ANALYZE settlement_plan;

UPDATE job_plan j SET collected = t.total, sale = greatest(j.sale, t.total),
       status = CASE WHEN t.total >= j.sale THEN 'completed' ELSE 'delivered' END
FROM (SELECT job, sum(amount) AS total FROM settlement_plan GROUP BY job) t
WHERE j.n = t.job;

-- One cancelled job in four, never collected, was removed two days after it was opened, its
-- sale on the party ledger with it.
ALTER TABLE job_plan ADD COLUMN removed boolean;
UPDATE job_plan SET removed = status = 'cancelled' AND collected = 0 AND n % 4 = 0;

INSERT INTO job_cards (id, company_id, party_id, responsible_employee_id, service_item_id, job_no,
                       title, service_name, description, priority, status, start_date, due_date,
                       delivered_at, currency, billing_cycle, regular_amount, sale_amount,
                       collected_amount, expense_amount, notes, is_deleted, deleted_at,
                       deleted_by_id, version, created_at, created_by_id, updated_at)
SELECT pg_temp.uid('job', j.n), p.company, pg_temp.uid('party', j.party),
       pg_temp.uid('employee', 1 + j.n % p.employees), pg_temp.uid('service', 1 + j.n % 60),
       'IS-' || lpad(j.n::text, 7, '0'), 'İş ' || j.n, 'Hizmet ' || (1 + j.n % 60), NULL,
       (ARRAY['low', 'normal', 'high', 'urgent'])[1 + j.n % 4], j.status, j.at::date,
       (j.at + interval '21 days')::date,
       CASE WHEN j.status IN ('delivered', 'completed') THEN pg_temp.past(j.at + interval '20 days') END,
       'TRY', 'one_time', j.sale, j.sale, j.collected, 0, NULL, j.removed,
       CASE WHEN j.removed THEN pg_temp.past(j.at + interval '2 days') END,
       CASE WHEN j.removed THEN p.admin END, 1, j.at, p.admin,
       pg_temp.past(j.at + CASE WHEN j.status IN ('delivered', 'completed') THEN interval '20 days'
                                WHEN j.removed THEN interval '2 days'
                                ELSE (j.n % 9) * interval '1 day' END)
FROM p, job_plan j;

INSERT INTO job_events (id, job_id, event_at, event_type, old_status, new_status, description, version)
SELECT pg_temp.uid('job_event:' || k, j.n), pg_temp.uid('job', j.n), pg_temp.past(j.at + k * interval '1 day'),
       CASE WHEN k = 0 THEN 'created' ELSE 'status' END, CASE WHEN k = 1 THEN 'new_request' END,
       CASE WHEN k = 0 THEN 'new_request' ELSE j.status END,
       CASE WHEN k = 0 THEN 'İş kaydı açıldı' ELSE 'Durum değişti' END, 1
FROM job_plan j, generate_series(0, 1) k
WHERE k = 0 OR j.status <> 'new_request';

-- Rows of the bank's job kind that found no job of their party (or are in foreign currency)
-- become the account's own.
UPDATE bank_transactions t SET source_type = 'manual_bank', source_id = NULL, party_id = NULL,
       description = 'Banka hareketi'
FROM bank_plan b
WHERE t.id = pg_temp.uid('bank_tx', b.n) AND b.owner = 'job'
  AND NOT EXISTS (SELECT 1 FROM settlement_plan s WHERE s.n = b.n);

INSERT INTO job_settlements (id, company_id, job_id, party_id, settlement_date, amount, currency,
                             channel, cash_account_id, bank_account_id, reference_no, notes, version,
                             created_at)
SELECT pg_temp.uid('job_settlement', s.n), p.company, pg_temp.uid('job', s.job), pg_temp.uid('party', s.party),
       s.at, s.amount, 'TRY', 'bank', NULL, pg_temp.uid('bank', s.account), 'REF' || s.n, NULL, 1, s.at
FROM p, settlement_plan s;

-- Each collection's income entry, in the job collections' own category.
INSERT INTO income_expense_categories (id, company_id, code, name, category_type, parent_id, version)
SELECT pg_temp.uid('category', 1), p.company, 'IS-TAHSILAT', 'İş Tahsilatları', 'income', NULL, 1
FROM p
ON CONFLICT (company_id, code) DO NOTHING;

INSERT INTO income_expense_entries (id, company_id, category_id, cost_center_id, party_id,
                                    cash_account_id, bank_account_id, credit_card_id, entry_date,
                                    entry_type, payment_channel, amount, vat_rate, withholding_rate,
                                    currency, document_no, description, paid_by_name,
                                    reimbursed_amount, source_type, source_id, version, created_at,
                                    created_by_id)
SELECT pg_temp.uid('entry_job', s.n), p.company,
       (SELECT id FROM income_expense_categories WHERE company_id = p.company AND code = 'IS-TAHSILAT'),
       NULL, pg_temp.uid('party', s.party), NULL, pg_temp.uid('bank', s.account), NULL, s.at, 'income',
       'bank', s.amount, 0, 0, 'TRY', 'IS-' || lpad(s.job::text, 7, '0'),
       'İş tahsilatı (Banka): IS-' || lpad(s.job::text, 7, '0') || ' · İş ' || s.job, NULL, 0,
       'job_settlement', pg_temp.uid('job_settlement', s.n), 1, s.at, p.admin
FROM p, settlement_plan s;

-- Quotes: one per two jobs' worth of parties, two lines each.
INSERT INTO sales_quotes (id, company_id, party_id, document_no, revision_no, parent_quote_id,
                          quote_date, valid_until, status, currency, subtotal, discount_total,
                          vat_total, grand_total, payment_plan, price_display, notes, terms, version,
                          created_at)
SELECT pg_temp.uid('quote', n), p.company, pg_temp.uid('party', pg_temp.party_of('TRY', n * 3, p.parties)),
       'TKL-' || lpad(n::text, 7, '0'), 1, NULL, pg_temp.at(n, 600 * p.s)::date,
       (pg_temp.at(n, 600 * p.s) + interval '30 days')::date,
       (ARRAY['draft', 'sent', 'accepted', 'rejected'])[1 + n % 4], 'TRY', 10000, 0, 2000, 12000,
       '%50 peşin, %50 teslimde', 'net_only', NULL, NULL, 1, pg_temp.at(n, 600 * p.s)
FROM p, generate_series(1, 600 * p.s) n;

INSERT INTO sales_quote_lines (id, quote_id, line_no, service_item_id, item_code, description, detail,
                               quantity, unit, list_unit_price, discount_percent, discount_amount,
                               net_unit_price, vat_rate, list_total, net_total, vat_amount,
                               gross_total, version)
SELECT pg_temp.uid('quote_line:' || k, n), pg_temp.uid('quote', n), k, pg_temp.uid('service', 1 + (n + k) % 60),
       'HZ' || lpad((1 + (n + k) % 60)::text, 3, '0'), 'Hizmet ' || (1 + (n + k) % 60), NULL, 1, 'adet',
       5000, 0, 0, 5000, 0.2, 5000, 5000, 1000, 6000, 1
FROM p, generate_series(1, 600 * p.s) n, generate_series(1, 2) k;

-- Stock: every product opens with fifty units in its warehouse; product 1 then takes a quarter
-- of the stock's own movements, so it passes a hundred thousand rows on the large set. Each
-- product's own movements start with an inflow and bring in twice what they take out, and the
-- invoices take out fewer than fifty units of any product, so no stock level drops below zero.

INSERT INTO units (id, company_id, code, name, precision, version)
SELECT pg_temp.uid('unit', n), p.company, (ARRAY['ADET', 'KUTU', 'M2'])[n], (ARRAY['Adet', 'Kutu', 'Metrekare'])[n], 0, 1
FROM p, generate_series(1, 3) n;

INSERT INTO product_categories (id, company_id, code, name, parent_id, version)
SELECT pg_temp.uid('product_category', n), p.company, 'KAT' || n,
       (ARRAY['Baskı', 'Promosyon', 'Sarf'])[n], NULL, 1
FROM p, generate_series(1, 3) n;

INSERT INTO products (id, company_id, category_id, unit_id, code, name, barcode, qr_code, product_type,
                      purchase_price, sales_price, vat_rate, minimum_stock, track_serial, track_lot,
                      is_active, version)
SELECT pg_temp.uid('product', n), p.company, pg_temp.uid('product_category', 1 + n % 3),
       pg_temp.uid('unit', 1 + n % 3), 'URN' || lpad(n::text, 6, '0'), 'Ürün ' || n,
       '869' || lpad(n::text, 10, '0'), NULL, 'goods', 10 + n % 90, 20 + n % 180, 20, 10, false, n % 10 = 0,
       true, 1
FROM p, generate_series(1, p.products) n;

INSERT INTO warehouses (id, company_id, branch_id, code, name, address, is_active, version)
SELECT pg_temp.uid('warehouse', n), p.company, pg_temp.uid('branch', n), 'DEPO' || n,
       (ARRAY['Merkez Depo', 'Şube Depo'])[n], NULL, true, 1
FROM p, generate_series(1, 2) n;

INSERT INTO warehouse_locations (id, warehouse_id, code, name, version)
SELECT pg_temp.uid('location', n), pg_temp.uid('warehouse', n), 'GENEL', 'Genel Alan', 1
FROM generate_series(1, 2) n;

INSERT INTO stock_lots (id, product_id, lot_no, production_date, expiration_date, version)
SELECT pg_temp.uid('lot', n), pg_temp.uid('product', n), 'LOT-' || n, date '2024-01-01', date '2028-01-01', 1
FROM p, generate_series(10, p.products, 10) n;

INSERT INTO stock_serials (id, product_id, serial_no, status, version)
SELECT pg_temp.uid('serial', n), pg_temp.uid('product', 1 + n % p.products), 'SN-' || n, 'in_stock', 1
FROM p, generate_series(1, 10 * p.s) n;

-- The opening stock, entered before anything else happened.
INSERT INTO stock_movements (id, company_id, product_id, warehouse_id, location_id, lot_id, serial_id,
                             movement_date, movement_type, quantity_in, quantity_out, unit_cost,
                             source_type, source_id, document_no, counter_warehouse_id, description,
                             version, created_at, created_by_id)
SELECT pg_temp.uid('stock_opening', n), p.company, pg_temp.uid('product', n),
       pg_temp.uid('warehouse', 1 + n % 2), NULL, NULL, NULL, now() - interval '1065 days', 'inflow',
       50, 0, 10 + n % 90, 'manual_stock', NULL, 'DEVIR-' || n, NULL, 'Açılış stoğu', 1,
       now() - interval '1065 days', p.admin
FROM p, generate_series(1, p.products) n;

CREATE TEMP TABLE stock_plan ON COMMIT DROP AS
SELECT n, product, 1 + (product % 2) AS warehouse, pg_temp.at(n, total) AS at,
       row_number() OVER (PARTITION BY product ORDER BY n) AS k
FROM (SELECT n, p.stock_rows AS total,
             CASE WHEN n % 4 = 0 THEN 1 ELSE 2 + n % (p.products - 1) END AS product
      FROM p, generate_series(1, p.stock_rows) n) x;
ANALYZE stock_plan;

INSERT INTO stock_movements (id, company_id, product_id, warehouse_id, location_id, lot_id, serial_id,
                             movement_date, movement_type, quantity_in, quantity_out, unit_cost,
                             source_type, source_id, document_no, counter_warehouse_id, description,
                             version, created_at, created_by_id)
SELECT pg_temp.uid('stock_move', m.n), p.company, pg_temp.uid('product', m.product),
       pg_temp.uid('warehouse', m.warehouse), pg_temp.uid('location', m.warehouse),
       CASE WHEN m.product % 10 = 0 THEN pg_temp.uid('lot', m.product) END, NULL, m.at,
       CASE WHEN m.k % 3 = 0 THEN 'outflow' ELSE 'inflow' END,
       CASE WHEN m.k % 3 = 0 THEN 0 ELSE 10 END, CASE WHEN m.k % 3 = 0 THEN 10 ELSE 0 END,
       10 + m.product % 90, 'manual_stock', NULL, 'STK-' || m.n, NULL, 'Stok hareketi', 1, m.at, p.admin
FROM p, stock_plan m
ORDER BY m.at, m.n;

-- Invoices: seven in ten are sales, to customers, the rest purchases from suppliers; the party's
-- currency; two lines each, one unit of a product (never product 1) from or into its warehouse
-- at 20 % VAT; a third are paid, each by a collection or payment on the party's statement
-- allocated to it.
CREATE TEMP TABLE invoice_plan ON COMMIT DROP AS
SELECT n, pg_temp.party_among(CASE WHEN n % 10 < 7 THEN ARRAY['customer', 'both'] ELSE ARRAY['supplier', 'both'] END,
                              pg_temp.party_currency(n), n * 11, p.parties) AS party,
       pg_temp.party_currency(n) AS currency,
       CASE WHEN n % 10 < 7 THEN 'sales' ELSE 'purchase' END AS kind,
       (1000 + n * 53 % 9000)::numeric(20, 2) AS line_amount,
       n % 3 = 0 AS paid,
       pg_temp.at(n, p.invoices) AS at
FROM p, generate_series(1, p.invoices) n;
ANALYZE invoice_plan;

INSERT INTO invoices (id, company_id, branch_id, fiscal_period_id, party_id, invoice_type, document_no,
                      invoice_date, due_date, currency, exchange_rate, subtotal, discount_total,
                      vat_total, withholding_total, grand_total, paid_total, status, notes, version,
                      created_at, created_by_id)
SELECT pg_temp.uid('invoice', i.n), p.company, pg_temp.uid('branch', 1),
       pg_temp.uid('period', extract(year FROM i.at)::int), pg_temp.uid('party', i.party), i.kind,
       upper(left(i.kind, 3)) || lpad(i.n::text, 8, '0'), i.at::date, (i.at + interval '30 days')::date,
       i.currency, 1, 2 * i.line_amount, 0, round(2 * i.line_amount * 0.20, 2), 0,
       2 * i.line_amount + round(2 * i.line_amount * 0.20, 2),
       CASE WHEN i.paid THEN 2 * i.line_amount + round(2 * i.line_amount * 0.20, 2) ELSE 0 END,
       'posted', NULL, 1, i.at, p.admin
FROM p, invoice_plan i;

CREATE TEMP TABLE invoice_line_plan ON COMMIT DROP AS
SELECT i.n, k, i.kind, i.at, i.line_amount, x.product, 1 + x.product % 2 AS warehouse
FROM p, invoice_plan i, generate_series(1, 2) k,
     LATERAL (SELECT 2 + (i.n * 2 + k) % (p.products - 1) AS product) x;
ANALYZE invoice_line_plan;

INSERT INTO invoice_lines (id, invoice_id, line_no, product_id, description, quantity, unit_price,
                           discount_rate, vat_rate, withholding_rate, line_total, warehouse_id, version)
SELECT pg_temp.uid('invoice_line:' || l.k, l.n), pg_temp.uid('invoice', l.n), l.k,
       pg_temp.uid('product', l.product), 'Ürün ' || l.product, 1, l.line_amount, 0, 20, 0,
       l.line_amount + round(l.line_amount * 0.20, 2), pg_temp.uid('warehouse', l.warehouse), 1
FROM invoice_line_plan l;

-- Each line's stock movement, as the invoice posts it: out at the product's purchase price for a
-- sale, in at the line's price for a purchase.
INSERT INTO stock_movements (id, company_id, product_id, warehouse_id, location_id, lot_id, serial_id,
                             movement_date, movement_type, quantity_in, quantity_out, unit_cost,
                             source_type, source_id, document_no, counter_warehouse_id, description,
                             version, created_at, created_by_id)
SELECT pg_temp.uid('invoice_move:' || l.k, l.n), p.company, pg_temp.uid('product', l.product),
       pg_temp.uid('warehouse', l.warehouse), NULL, NULL, NULL, l.at, l.kind || '_invoice',
       CASE l.kind WHEN 'purchase' THEN 1 ELSE 0 END, CASE l.kind WHEN 'sales' THEN 1 ELSE 0 END,
       CASE l.kind WHEN 'sales' THEN 10 + l.product % 90 ELSE l.line_amount END,
       l.kind || '_invoice', pg_temp.uid('invoice', l.n),
       upper(left(l.kind, 3)) || lpad(l.n::text, 8, '0'), NULL,
       CASE l.kind WHEN 'sales' THEN 'Satış faturası ' ELSE 'Alış faturası ' END
           || upper(left(l.kind, 3)) || lpad(l.n::text, 8, '0'),
       1, l.at, p.admin
FROM p, invoice_line_plan l
ORDER BY l.at, l.n, l.k;

-- Balances by location; the movements the program writes name none, and count in the
-- warehouse's general area.
INSERT INTO stock_balances (product_id, warehouse_id, location_id, quantity, average_cost, updated_at)
SELECT m.product_id, m.warehouse_id, COALESCE(m.location_id, l.id), sum(m.quantity_in - m.quantity_out),
       max(m.unit_cost), max(m.movement_date)
FROM p, stock_movements m
JOIN warehouse_locations l ON l.warehouse_id = m.warehouse_id AND l.code = 'GENEL'
WHERE m.company_id = p.company
GROUP BY m.product_id, m.warehouse_id, COALESCE(m.location_id, l.id);

-- The party ledger: settlements behind cash and bank rows, job sales and collections, invoices
-- and their payments, received cheques and the parties' own manual rows; party 1, the agency's
-- largest customer, holds a tenth of them, a hundred thousand on the large set.
CREATE TEMP TABLE party_plan ON COMMIT DROP AS
SELECT c.party, c.at, CASE c.direction WHEN 'inflow' THEN 'collection' ELSE 'payment' END AS doc,
       NULL::uuid AS document_id, 'KS-' || c.n AS document_no, c.amount, c.currency, 'cash:' || c.n AS k
FROM cash_plan c WHERE c.owner = 'party'
UNION ALL
SELECT b.party, b.at, CASE b.direction WHEN 'inflow' THEN 'collection' ELSE 'payment' END, NULL,
       'REF' || b.n, b.amount, b.currency, 'bank:' || b.n
FROM bank_plan b WHERE b.owner = 'party'
UNION ALL
SELECT j.party, j.at, 'job_sale', pg_temp.uid('job', j.n), 'IS-' || lpad(j.n::text, 7, '0'), j.sale,
       'TRY', 'job:' || j.n
FROM job_plan j
UNION ALL
SELECT j.party, pg_temp.past(j.at + interval '20 days'), 'job_collection', pg_temp.uid('job', j.n),
       'IS-' || lpad(j.n::text, 7, '0'), j.collected, 'TRY', 'job_collection:' || j.n
FROM job_plan j WHERE j.collected > 0
UNION ALL
SELECT i.party, i.at, i.kind || '_invoice', pg_temp.uid('invoice', i.n),
       upper(left(i.kind, 3)) || lpad(i.n::text, 8, '0'),
       2 * i.line_amount + round(2 * i.line_amount * 0.20, 2), i.currency, 'invoice:' || i.n
FROM invoice_plan i
UNION ALL
SELECT i.party, pg_temp.past(i.at + interval '10 days'), CASE i.kind WHEN 'sales' THEN 'collection' ELSE 'payment' END,
       NULL, 'OD-' || i.n, 2 * i.line_amount + round(2 * i.line_amount * 0.20, 2), i.currency,
       'invoice_payment:' || i.n
FROM invoice_plan i WHERE i.paid
UNION ALL
SELECT pg_temp.party_of('TRY', n * 13, p.parties), pg_temp.at(n, 300 * p.s), 'received_cheque',
       pg_temp.uid('cheque', n), 'CEK-' || n, (2000 + n * 71 % 18000)::numeric(20, 2), 'TRY', 'cheque:' || n
FROM p, generate_series(1, 300 * p.s) n
UNION ALL
SELECT 1, pg_temp.at(n, 1000 * p.s), CASE WHEN n % 2 = 0 THEN 'manual_debit' ELSE 'manual_credit' END,
       NULL, 'MN-' || n, (100 + n * 31 % 9900)::numeric(20, 2), 'TRY', 'hot:' || n
FROM p, generate_series(1, 1000 * p.s) n
UNION ALL
SELECT pg_temp.party_of(pg_temp.party_currency(n), n * 17, p.parties), pg_temp.at(n, 1700 * p.s),
       CASE WHEN n % 2 = 0 THEN 'manual_debit' ELSE 'manual_credit' END, NULL, 'MN-' || n,
       (100 + n * 31 % 9900)::numeric(20, 2), pg_temp.party_currency(n), 'manual:' || n
FROM p, generate_series(1, 1700 * p.s) n;
ANALYZE party_plan;

INSERT INTO party_transactions (id, company_id, party_id, transaction_date, document_type, document_id,
                                document_no, description, debit, credit, currency, exchange_rate,
                                due_date, version, created_at, created_by_id)
SELECT pg_temp.uid('party_tx:' || x.k, 0), p.company, pg_temp.uid('party', x.party), x.at, x.doc,
       x.document_id, x.document_no, NULL,
       CASE WHEN x.doc IN ('payment', 'manual_debit', 'job_sale', 'sales_invoice') THEN x.amount ELSE 0 END,
       CASE WHEN x.doc IN ('payment', 'manual_debit', 'job_sale', 'sales_invoice') THEN 0 ELSE x.amount END,
       x.currency, 1, CASE WHEN x.doc LIKE '%invoice' THEN (x.at + interval '30 days')::date END,
       1, x.at, p.admin
FROM p, party_plan x
ORDER BY x.at, x.k;

INSERT INTO payment_allocations (id, company_id, payment_source_type, payment_source_id, target_type,
                                 target_id, amount, allocation_date, version)
SELECT pg_temp.uid('allocation', i.n), p.company, 'party_transaction',
       pg_temp.uid('party_tx:invoice_payment:' || i.n, 0), 'invoice', pg_temp.uid('invoice', i.n),
       2 * i.line_amount + round(2 * i.line_amount * 0.20, 2), pg_temp.past(i.at + interval '10 days'), 1
FROM p, invoice_plan i WHERE i.paid;

INSERT INTO negotiable_instruments (id, company_id, party_id, instrument_type, serial_no, bank_name,
                                    branch_name, account_no, issue_date, due_date, amount, currency,
                                    status, endorsed_to_party_id, notes, version, created_at)
SELECT pg_temp.uid('cheque', n), p.company, pg_temp.uid('party', pg_temp.party_of('TRY', n * 13, p.parties)),
       'received_cheque', 'CK' || lpad(n::text, 8, '0'), 'Birinci Banka', 'Kadıköy', '12345',
       pg_temp.at(n, 300 * p.s)::date, (pg_temp.at(n, 300 * p.s) + interval '60 days')::date,
       (2000 + n * 71 % 18000)::numeric(20, 2), 'TRY', 'portfolio', NULL, NULL, 1, pg_temp.at(n, 300 * p.s)
FROM p, generate_series(1, 300 * p.s) n;

INSERT INTO financial_reminders (id, company_id, reminder_type, title, due_at, amount, currency,
                                 party_id, completed_at, notes, version, created_at)
SELECT pg_temp.uid('reminder', n), p.company, (ARRAY['task', 'collection', 'payment'])[1 + n % 3],
       'Hatırlatma ' || n, pg_temp.at(n, 200 * p.s) + interval '15 days', 1000 + n % 9000, 'TRY',
       pg_temp.uid('party', pg_temp.party_of('TRY', n, p.parties)),
       CASE WHEN n % 4 <> 0 THEN pg_temp.past(pg_temp.at(n, 200 * p.s) + interval '14 days') END, NULL, 1,
       pg_temp.at(n, 200 * p.s)
FROM p, generate_series(1, 200 * p.s) n;

-- Offers, orders and shipments

INSERT INTO offers (id, company_id, party_id, document_no, offer_date, valid_until, direction, status,
                    currency, grand_total, notes, version, created_at)
SELECT pg_temp.uid('offer', n), p.company,
       pg_temp.uid('party', pg_temp.party_among(ARRAY['customer', 'both'], 'TRY', n * 5, p.parties)),
       'TEK-' || lpad(n::text, 7, '0'), pg_temp.at(n, 200 * p.s)::date,
       (pg_temp.at(n, 200 * p.s) + interval '15 days')::date, 'sales',
       (ARRAY['draft', 'sent'])[1 + n % 2], 'TRY', 400, NULL, 1, pg_temp.at(n, 200 * p.s)
FROM p, generate_series(1, 200 * p.s) n;

INSERT INTO offer_lines (id, offer_id, line_no, product_id, description, quantity, unit_price,
                         line_total, version)
SELECT pg_temp.uid('offer_line:' || k, n), pg_temp.uid('offer', n), k, pg_temp.uid('product', 1 + (n + k) % p.products),
       'Ürün ' || (1 + (n + k) % p.products), 10, 20, 200, 1
FROM p, generate_series(1, 200 * p.s) n, generate_series(1, 2) k;

INSERT INTO orders (id, company_id, party_id, order_type, document_no, order_date, delivery_date,
                    status, currency, grand_total, notes, version, created_at)
SELECT pg_temp.uid('order', n), p.company,
       pg_temp.uid('party', pg_temp.party_among(CASE WHEN n % 2 = 0 THEN ARRAY['customer', 'both']
                                                     ELSE ARRAY['supplier', 'both'] END,
                                                'TRY', n * 19, p.parties)),
       (ARRAY['sales', 'purchase'])[1 + n % 2], 'SIP-' || lpad(n::text, 7, '0'), pg_temp.at(n, 300 * p.s)::date,
       (pg_temp.at(n, 300 * p.s) + interval '10 days')::date, (ARRAY['draft', 'approved', 'cancelled'])[1 + n % 3],
       'TRY', 500, NULL, 1, pg_temp.at(n, 300 * p.s)
FROM p, generate_series(1, 300 * p.s) n;

INSERT INTO order_lines (id, order_id, line_no, product_id, description, quantity, delivered_quantity,
                         unit_price, line_total, version)
SELECT pg_temp.uid('order_line:' || k, n), pg_temp.uid('order', n), k, pg_temp.uid('product', 1 + (n + k) % p.products),
       'Ürün ' || (1 + (n + k) % p.products), 10, 0, 25, 250, 1
FROM p, generate_series(1, 300 * p.s) n, generate_series(1, 2) k;

INSERT INTO shipments (id, company_id, party_id, order_id, document_no, shipment_date, direction, status,
                       notes, version, created_at)
SELECT pg_temp.uid('shipment', n), p.company, o.party_id, o.id, 'IRS-' || lpad(n::text, 7, '0'),
       pg_temp.past(o.created_at + interval '5 days'), CASE o.order_type WHEN 'sales' THEN 'outgoing' ELSE 'incoming' END,
       'draft', NULL, 1, pg_temp.past(o.created_at + interval '5 days')
FROM p, generate_series(1, 300 * p.s) n
JOIN orders o ON o.id = pg_temp.uid('order', n)
WHERE n % 3 = 1;

INSERT INTO shipment_lines (id, shipment_id, product_id, warehouse_id, quantity, order_line_id, version)
SELECT pg_temp.uid('shipment_line', n), pg_temp.uid('shipment', n), ol.product_id, pg_temp.uid('warehouse', 1),
       ol.quantity, ol.id, 1
FROM p, generate_series(1, 300 * p.s) n
JOIN order_lines ol ON ol.id = pg_temp.uid('order_line:1', n)
WHERE n % 3 = 1;

INSERT INTO sales_commissions (id, company_id, employee_id, invoice_id, rate, amount, status, version)
SELECT pg_temp.uid('commission', i.n), p.company, pg_temp.uid('employee', 1 + i.n % p.employees),
       pg_temp.uid('invoice', i.n), 5, round(2 * i.line_amount * 0.05, 2), 'open', 1
FROM p, invoice_plan i WHERE i.kind = 'sales' AND i.n % 5 = 0;

-- Documents: one per three jobs, linked to their job.

INSERT INTO documents (id, company_id, file_name, original_name, mime_type, size_bytes, storage_path,
                       sha256, document_type, description, version, created_at)
SELECT pg_temp.uid('document', n), p.company, pg_temp.uid('document', n)::text || '.pdf',
       'brief-' || n || '.pdf', 'application/pdf', 100000 + n % 900000,
       'storage/documents/' || pg_temp.uid('document', n)::text || '.pdf',
       md5('document' || n) || md5('content' || n), (ARRAY['Genel', 'Sözleşme', 'Teknik'])[1 + n % 3],
       'Müşteri brifi ' || n, 1, pg_temp.at(n, p.jobs / 3)
FROM p, generate_series(1, p.jobs / 3) n;

INSERT INTO document_links (id, document_id, entity_type, entity_id, relation_type, version)
SELECT pg_temp.uid('document_link', n), pg_temp.uid('document', n), 'job_card', pg_temp.uid('job', 3 * n),
       'attachment', 1
FROM p, generate_series(1, p.jobs / 3) n;

-- Accounting: a small chart, the invoices' journal entries (balanced) and the tax rates.

INSERT INTO ledger_accounts (id, company_id, parent_id, code, name, account_type, normal_balance,
                             is_postable, is_active, version)
SELECT pg_temp.uid('ledger', n), p.company, NULL, code, name, kind, side, true, true, 1
FROM p, (VALUES (1, '100', 'Kasa', 'asset', 'debit'), (2, '102', 'Bankalar', 'asset', 'debit'),
                (3, '120', 'Alıcılar', 'asset', 'debit'), (4, '320', 'Satıcılar', 'liability', 'credit'),
                (5, '391', 'Hesaplanan KDV', 'liability', 'credit'), (6, '191', 'İndirilecek KDV', 'asset', 'debit'),
                (7, '600', 'Yurt İçi Satışlar', 'revenue', 'credit'), (8, '770', 'Genel Yönetim Giderleri', 'expense', 'debit'))
     a(n, code, name, kind, side);

INSERT INTO posting_rules (id, company_id, event_type, line_type, debit_account_id, credit_account_id,
                           is_active, version)
SELECT pg_temp.uid('posting_rule', n), p.company, e, l, pg_temp.uid('ledger', d), pg_temp.uid('ledger', c), true, 1
FROM p, (VALUES (1, 'sales_invoice', 'net', 3, 7), (2, 'sales_invoice', 'vat', 3, 5),
                (3, 'purchase_invoice', 'net', 8, 4), (4, 'purchase_invoice', 'vat', 6, 4)) r(n, e, l, d, c);

INSERT INTO tax_rates (id, company_id, code, name, rate, tax_type, is_active, version)
SELECT pg_temp.uid('tax', n), p.company, 'KDV' || r, 'KDV %' || r, r, 'vat', true, 1
FROM p, (VALUES (1, 0), (2, 1), (3, 10), (4, 20)) t(n, r);

INSERT INTO journal_entries (id, company_id, branch_id, fiscal_period_id, document_no, entry_date,
                             description, source_type, source_id, status, currency, exchange_rate,
                             version, created_at)
SELECT pg_temp.uid('journal', i.n), p.company, pg_temp.uid('branch', 1),
       pg_temp.uid('period', extract(year FROM i.at)::int), 'YEV' || lpad(i.n::text, 8, '0'), i.at::date,
       'Fatura ' || i.n, i.kind || '_invoice', pg_temp.uid('invoice', i.n), 'posted', 'TRY', 1, 1, i.at
FROM p, invoice_plan i WHERE i.currency = 'TRY';

INSERT INTO journal_lines (id, journal_entry_id, ledger_account_id, party_id, cost_center_id,
                           description, debit, credit, currency, foreign_amount, version)
SELECT pg_temp.uid('journal_line:' || l.k, i.n), pg_temp.uid('journal', i.n),
       pg_temp.uid('ledger', CASE i.kind WHEN 'sales' THEN (ARRAY[3, 7, 5])[l.k] ELSE (ARRAY[4, 8, 6])[l.k] END),
       CASE WHEN l.k = 1 THEN pg_temp.uid('party', i.party) END, NULL, NULL,
       CASE WHEN (l.k = 1) = (i.kind = 'sales') THEN l.amount ELSE 0 END,
       CASE WHEN (l.k = 1) = (i.kind = 'sales') THEN 0 ELSE l.amount END, 'TRY', 0, 1
FROM p, invoice_plan i
CROSS JOIN LATERAL (VALUES (1, 2 * i.line_amount + round(2 * i.line_amount * 0.20, 2)),
                           (2, 2 * i.line_amount), (3, round(2 * i.line_amount * 0.20, 2))) l(k, amount)
WHERE i.currency = 'TRY';

INSERT INTO audit_logs (id, company_id, user_id, action, entity_type, entity_id, before_data,
                        after_data, ip_address, correlation_id, created_at)
SELECT pg_temp.uid('audit', n), p.company, p.admin, (ARRAY['create', 'update'])[1 + n % 2], 'party',
       pg_temp.uid('party', 1 + n % p.parties)::text, NULL, '{}'::json, '127.0.0.1', NULL,
       pg_temp.at(n, 2000 * p.s)
FROM p, generate_series(1, 2000 * p.s) n;

-- Removed records, kept as the services keep them (is_deleted, with when and by whom): one in
-- seven of the boxes' and accounts' own outflows (a removed outflow leaves more money, never
-- less), one in ten of the parties' manual rows, one in twenty-five of the entries paid from
-- a pocket or still payable, and the sales of the removed jobs.
UPDATE cash_transactions t SET is_deleted = true, deleted_at = pg_temp.past(t.transaction_date + interval '1 day'),
       deleted_by_id = p.admin
FROM p, cash_plan c
WHERE t.id = pg_temp.uid('cash_tx', c.n) AND c.owner = 'own' AND c.direction = 'outflow' AND c.n % 7 = 0;
UPDATE bank_transactions t SET is_deleted = true, deleted_at = pg_temp.past(t.transaction_date + interval '1 day'),
       deleted_by_id = p.admin
FROM p, bank_plan b
WHERE t.id = pg_temp.uid('bank_tx', b.n) AND b.owner = 'own' AND b.direction = 'outflow' AND b.n % 7 = 0;
UPDATE party_transactions t SET is_deleted = true, deleted_at = pg_temp.past(t.transaction_date + interval '1 day'),
       deleted_by_id = p.admin
FROM p, party_plan x
WHERE t.id = pg_temp.uid('party_tx:' || x.k, 0)
  AND ((x.k LIKE 'manual:%' OR x.k LIKE 'hot:%') AND x.document_no LIKE '%0'
       OR x.k LIKE 'job:%' AND x.document_id IN (SELECT pg_temp.uid('job', n) FROM job_plan WHERE removed));
UPDATE income_expense_entries e SET is_deleted = true, deleted_at = pg_temp.past(e.entry_date + interval '1 day'),
       deleted_by_id = p.admin
FROM p, entry_plan x
WHERE e.id = x.id AND x.channel IN ('personal', 'payable') AND x.n % 25 = 0;

-- The rules the services hold, checked on what was written.
DO $$
DECLARE
    bad bigint;
BEGIN
    SELECT count(*) INTO bad FROM (
        SELECT a.opening_balance + sum(CASE t.transaction_type WHEN 'inflow' THEN t.amount ELSE -t.amount END)
                   OVER (PARTITION BY t.cash_account_id ORDER BY t.transaction_date, t.id) AS running
        FROM cash_transactions t JOIN cash_accounts a ON a.id = t.cash_account_id
        WHERE NOT t.is_deleted) r
    WHERE running < 0;
    IF bad > 0 THEN RAISE EXCEPTION 'a cash box runs below zero (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM (
        SELECT a.opening_balance + sum(CASE t.transaction_type WHEN 'inflow' THEN t.amount ELSE -t.amount END
                                       - t.fee_amount)
                   OVER (PARTITION BY t.bank_account_id ORDER BY t.transaction_date, t.id) AS running
        FROM bank_transactions t JOIN bank_accounts a ON a.id = t.bank_account_id
        WHERE NOT t.is_deleted) r
    WHERE running < 0;
    IF bad > 0 THEN RAISE EXCEPTION 'a bank account runs below zero (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM (
        SELECT c.opening_debt + sum(CASE t.transaction_type WHEN 'charge' THEN t.amount ELSE -t.amount END)
                   OVER (PARTITION BY t.credit_card_id ORDER BY t.transaction_date, t.id) AS debt, c.credit_limit
        FROM credit_card_transactions t JOIN credit_cards c ON c.id = t.credit_card_id) r
    WHERE debt < 0 OR debt > credit_limit;
    IF bad > 0 THEN RAISE EXCEPTION 'a card debt leaves its bounds (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM party_transactions t JOIN parties x ON x.id = t.party_id
    WHERE t.currency <> x.default_currency;
    IF bad > 0 THEN RAISE EXCEPTION 'a party row in a foreign currency (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM (
        SELECT sum(quantity_in - quantity_out)
                   OVER (PARTITION BY product_id, warehouse_id ORDER BY movement_date, id) AS level
        FROM stock_movements) r
    WHERE level < 0;
    IF bad > 0 THEN RAISE EXCEPTION 'a stock level runs below zero (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM job_cards j JOIN parties x ON x.id = j.party_id
    WHERE x.party_type NOT IN ('customer', 'both');
    IF bad > 0 THEN RAISE EXCEPTION 'a job on a card that is no customer (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM invoices i JOIN parties x ON x.id = i.party_id
    WHERE x.party_type <> 'both' AND x.party_type <> CASE i.invoice_type WHEN 'sales' THEN 'customer' ELSE 'supplier' END;
    IF bad > 0 THEN RAISE EXCEPTION 'an invoice to a card of the other kind (% rows)', bad; END IF;
    SELECT count(*) INTO bad FROM invoice_lines l
    WHERE l.product_id IS NULL OR l.warehouse_id IS NULL
       OR NOT EXISTS (SELECT 1 FROM stock_movements m WHERE m.source_id = l.invoice_id
                      AND m.product_id = l.product_id AND m.warehouse_id = l.warehouse_id);
    IF bad > 0 THEN RAISE EXCEPTION 'an invoice line without its product, warehouse or movement (% rows)', bad; END IF;
    SELECT (SELECT count(*) FROM service_catalog_items WHERE vat_rate > 1)
         + (SELECT count(*) FROM sales_quote_lines WHERE vat_rate > 1) INTO bad;
    IF bad > 0 THEN RAISE EXCEPTION 'a service or quote VAT rate that is no fraction (% rows)', bad; END IF;
END
$$;
