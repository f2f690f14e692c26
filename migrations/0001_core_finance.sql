-- Core tables (companies, users, roles, settings, periods, audit trail), the party, cash, bank and
-- credit card ledgers, income-expense entries, negotiable instruments and reminders.
--
-- Ids are chosen by the program (UUID v4); the only server defaults are created_at / updated_at
-- (now()) and is_deleted (false), every other default is applied by the program.

-- Core

CREATE TABLE companies (
    id               UUID NOT NULL,
    code             VARCHAR(30) NOT NULL,
    legal_name       VARCHAR(255) NOT NULL,
    trade_name       VARCHAR(255),
    tax_office       VARCHAR(100),
    tax_number       VARCHAR(20),
    mersis_number    VARCHAR(20),
    phone            VARCHAR(30),
    email            VARCHAR(255),
    address          TEXT,
    logo_path        VARCHAR(500),
    default_currency VARCHAR(3) NOT NULL,
    is_active        BOOLEAN NOT NULL,
    created_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id    UUID,
    updated_by_id    UUID,
    is_deleted       BOOLEAN NOT NULL DEFAULT false,
    deleted_at       TIMESTAMP WITH TIME ZONE,
    deleted_by_id    UUID,
    version          INTEGER NOT NULL,
    CONSTRAINT pk_companies PRIMARY KEY (id),
    CONSTRAINT uq_companies_code UNIQUE (code)
);
CREATE INDEX ix_companies_tax_number ON companies (tax_number);

CREATE TABLE branches (
    id              UUID NOT NULL,
    company_id      UUID NOT NULL,
    code            VARCHAR(30) NOT NULL,
    name            VARCHAR(255) NOT NULL,
    phone           VARCHAR(30),
    address         TEXT,
    is_headquarters BOOLEAN NOT NULL,
    created_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id   UUID,
    updated_by_id   UUID,
    is_deleted      BOOLEAN NOT NULL DEFAULT false,
    deleted_at      TIMESTAMP WITH TIME ZONE,
    deleted_by_id   UUID,
    version         INTEGER NOT NULL,
    CONSTRAINT pk_branches PRIMARY KEY (id),
    CONSTRAINT uq_branches_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_branches_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE fiscal_periods (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    code          VARCHAR(20) NOT NULL,
    start_date    DATE NOT NULL,
    end_date      DATE NOT NULL,
    is_closed     BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_fiscal_periods PRIMARY KEY (id),
    CONSTRAINT uq_fiscal_periods_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_fiscal_periods_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE users (
    id                   UUID NOT NULL,
    username             VARCHAR(80) NOT NULL,
    password_hash        VARCHAR(255) NOT NULL,
    display_name         VARCHAR(160) NOT NULL,
    email                VARCHAR(255),
    is_active            BOOLEAN NOT NULL,
    must_change_password BOOLEAN NOT NULL,
    failed_login_count   INTEGER NOT NULL,
    locked_until         TIMESTAMP WITH TIME ZONE,
    last_login_at        TIMESTAMP WITH TIME ZONE,
    created_at           TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at           TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id        UUID,
    updated_by_id        UUID,
    is_deleted           BOOLEAN NOT NULL DEFAULT false,
    deleted_at           TIMESTAMP WITH TIME ZONE,
    deleted_by_id        UUID,
    version              INTEGER NOT NULL,
    CONSTRAINT pk_users PRIMARY KEY (id),
    CONSTRAINT uq_users_username UNIQUE (username),
    CONSTRAINT uq_users_email UNIQUE (email)
);

CREATE TABLE roles (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    code          VARCHAR(60) NOT NULL,
    name          VARCHAR(120) NOT NULL,
    description   TEXT,
    is_system     BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_roles PRIMARY KEY (id),
    CONSTRAINT uq_roles_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_roles_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE permissions (
    id          UUID NOT NULL,
    code        VARCHAR(120) NOT NULL,
    name        VARCHAR(160) NOT NULL,
    module      VARCHAR(80) NOT NULL,
    description TEXT,
    CONSTRAINT pk_permissions PRIMARY KEY (id),
    CONSTRAINT uq_permissions_code UNIQUE (code)
);

CREATE TABLE user_roles (
    user_id    UUID NOT NULL,
    role_id    UUID NOT NULL,
    company_id UUID NOT NULL,
    branch_id  UUID,
    CONSTRAINT pk_user_roles PRIMARY KEY (user_id, role_id),
    CONSTRAINT fk_user_roles_user_id_users FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE,
    CONSTRAINT fk_user_roles_role_id_roles FOREIGN KEY (role_id) REFERENCES roles (id) ON DELETE CASCADE,
    CONSTRAINT fk_user_roles_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_user_roles_branch_id_branches FOREIGN KEY (branch_id) REFERENCES branches (id)
);

CREATE TABLE role_permissions (
    role_id       UUID NOT NULL,
    permission_id UUID NOT NULL,
    CONSTRAINT pk_role_permissions PRIMARY KEY (role_id, permission_id),
    CONSTRAINT fk_role_permissions_role_id_roles FOREIGN KEY (role_id) REFERENCES roles (id) ON DELETE CASCADE,
    CONSTRAINT fk_role_permissions_permission_id_permissions FOREIGN KEY (permission_id) REFERENCES permissions (id) ON DELETE CASCADE
);

CREATE TABLE audit_logs (
    id             UUID NOT NULL,
    company_id     UUID,
    user_id        UUID,
    action         VARCHAR(40) NOT NULL,
    entity_type    VARCHAR(120) NOT NULL,
    entity_id      VARCHAR(64),
    before_data    JSON,
    after_data     JSON,
    ip_address     VARCHAR(64),
    correlation_id VARCHAR(64),
    created_at     TIMESTAMP WITH TIME ZONE NOT NULL,
    CONSTRAINT pk_audit_logs PRIMARY KEY (id),
    CONSTRAINT fk_audit_logs_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_audit_logs_user_id_users FOREIGN KEY (user_id) REFERENCES users (id)
);
CREATE INDEX ix_audit_logs_correlation_id ON audit_logs (correlation_id);
CREATE INDEX ix_audit_entity ON audit_logs (entity_type, entity_id);
CREATE INDEX ix_audit_created ON audit_logs (created_at);

CREATE TABLE app_settings (
    id            UUID NOT NULL,
    company_id    UUID,
    key           VARCHAR(120) NOT NULL,
    value         JSON NOT NULL,
    is_secret     BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_app_settings PRIMARY KEY (id),
    CONSTRAINT uq_app_settings_company_id UNIQUE (company_id, key),
    CONSTRAINT fk_app_settings_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE sequence_counters (
    id               UUID NOT NULL,
    company_id       UUID NOT NULL,
    fiscal_period_id UUID NOT NULL,
    document_type    VARCHAR(60) NOT NULL,
    prefix           VARCHAR(20) NOT NULL,
    next_value       INTEGER NOT NULL,
    padding          INTEGER NOT NULL,
    CONSTRAINT pk_sequence_counters PRIMARY KEY (id),
    CONSTRAINT uq_sequence_counters_company_id UNIQUE (company_id, fiscal_period_id, document_type),
    CONSTRAINT fk_sequence_counters_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_sequence_counters_fiscal_period_id_fiscal_periods FOREIGN KEY (fiscal_period_id) REFERENCES fiscal_periods (id)
);

CREATE TABLE currency_rates (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    rate_date     DATE NOT NULL,
    from_currency VARCHAR(3) NOT NULL,
    to_currency   VARCHAR(3) NOT NULL,
    rate          NUMERIC(20,8) NOT NULL,
    source        VARCHAR(60),
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_currency_rates PRIMARY KEY (id),
    CONSTRAINT uq_currency_rates_company_id UNIQUE (company_id, rate_date, from_currency, to_currency),
    CONSTRAINT fk_currency_rates_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE notifications (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    user_id       UUID,
    title         VARCHAR(255) NOT NULL,
    body          TEXT NOT NULL,
    level         VARCHAR(20) NOT NULL,
    is_read       BOOLEAN NOT NULL,
    due_at        TIMESTAMP WITH TIME ZONE,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_notifications PRIMARY KEY (id),
    CONSTRAINT fk_notifications_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_notifications_user_id_users FOREIGN KEY (user_id) REFERENCES users (id)
);

CREATE TABLE outbox_events (
    id             UUID NOT NULL,
    event_type     VARCHAR(160) NOT NULL,
    aggregate_type VARCHAR(120) NOT NULL,
    aggregate_id   VARCHAR(64) NOT NULL,
    payload        JSON NOT NULL,
    occurred_at    TIMESTAMP WITH TIME ZONE NOT NULL,
    available_at   TIMESTAMP WITH TIME ZONE NOT NULL,
    processed_at   TIMESTAMP WITH TIME ZONE,
    attempt_count  INTEGER NOT NULL,
    last_error     TEXT,
    CONSTRAINT pk_outbox_events PRIMARY KEY (id)
);
CREATE INDEX ix_outbox_pending ON outbox_events (processed_at, available_at);

-- Parties, cash, bank and credit cards

CREATE TABLE parties (
    id                UUID NOT NULL,
    company_id        UUID NOT NULL,
    code              VARCHAR(40) NOT NULL,
    party_type        VARCHAR(20) NOT NULL,
    name              VARCHAR(255) NOT NULL,
    legal_name        VARCHAR(255),
    tax_office        VARCHAR(100),
    tax_number        VARCHAR(20),
    national_id       VARCHAR(11),
    authorized_person VARCHAR(160),
    phone             VARCHAR(30),
    email             VARCHAR(255),
    notes             TEXT,
    risk_limit        NUMERIC(20,2) NOT NULL,
    default_currency  VARCHAR(3) NOT NULL,
    is_active         BOOLEAN NOT NULL,
    created_at        TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at        TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id     UUID,
    updated_by_id     UUID,
    is_deleted        BOOLEAN NOT NULL DEFAULT false,
    deleted_at        TIMESTAMP WITH TIME ZONE,
    deleted_by_id     UUID,
    version           INTEGER NOT NULL,
    CONSTRAINT pk_parties PRIMARY KEY (id),
    CONSTRAINT uq_parties_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_parties_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);
CREATE INDEX ix_parties_tax_number ON parties (tax_number);
CREATE INDEX ix_parties_name ON parties (company_id, name);

CREATE TABLE party_addresses (
    id            UUID NOT NULL,
    party_id      UUID NOT NULL,
    address_type  VARCHAR(30) NOT NULL,
    title         VARCHAR(120),
    country       VARCHAR(80) NOT NULL,
    city          VARCHAR(80),
    district      VARCHAR(80),
    postal_code   VARCHAR(20),
    address       TEXT NOT NULL,
    is_default    BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_party_addresses PRIMARY KEY (id),
    CONSTRAINT fk_party_addresses_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id) ON DELETE CASCADE
);

CREATE TABLE party_contacts (
    id            UUID NOT NULL,
    party_id      UUID NOT NULL,
    name          VARCHAR(160) NOT NULL,
    title         VARCHAR(100),
    phone         VARCHAR(30),
    email         VARCHAR(255),
    is_primary    BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_party_contacts PRIMARY KEY (id),
    CONSTRAINT fk_party_contacts_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id) ON DELETE CASCADE
);

CREATE TABLE party_bank_accounts (
    id            UUID NOT NULL,
    party_id      UUID NOT NULL,
    bank_name     VARCHAR(160),
    iban          VARCHAR(34) NOT NULL,
    currency      VARCHAR(3) NOT NULL,
    is_default    BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_party_bank_accounts PRIMARY KEY (id),
    CONSTRAINT fk_party_bank_accounts_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id) ON DELETE CASCADE
);

CREATE TABLE party_transactions (
    id               UUID NOT NULL,
    company_id       UUID NOT NULL,
    party_id         UUID NOT NULL,
    transaction_date TIMESTAMP WITH TIME ZONE NOT NULL,
    document_type    VARCHAR(50) NOT NULL,
    document_id      UUID,
    document_no      VARCHAR(50),
    description      TEXT,
    debit            NUMERIC(20,2) NOT NULL,
    credit           NUMERIC(20,2) NOT NULL,
    currency         VARCHAR(3) NOT NULL,
    exchange_rate    NUMERIC(20,8) NOT NULL,
    due_date         DATE,
    created_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id    UUID,
    updated_by_id    UUID,
    is_deleted       BOOLEAN NOT NULL DEFAULT false,
    deleted_at       TIMESTAMP WITH TIME ZONE,
    deleted_by_id    UUID,
    version          INTEGER NOT NULL,
    CONSTRAINT pk_party_transactions PRIMARY KEY (id),
    CONSTRAINT fk_party_transactions_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_party_transactions_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id)
);
CREATE INDEX ix_party_tx_date ON party_transactions (party_id, transaction_date);

CREATE TABLE cash_accounts (
    id              UUID NOT NULL,
    company_id      UUID NOT NULL,
    branch_id       UUID,
    code            VARCHAR(40) NOT NULL,
    name            VARCHAR(160) NOT NULL,
    currency        VARCHAR(3) NOT NULL,
    opening_balance NUMERIC(20,2) NOT NULL,
    is_active       BOOLEAN NOT NULL,
    created_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id   UUID,
    updated_by_id   UUID,
    is_deleted      BOOLEAN NOT NULL DEFAULT false,
    deleted_at      TIMESTAMP WITH TIME ZONE,
    deleted_by_id   UUID,
    version         INTEGER NOT NULL,
    CONSTRAINT pk_cash_accounts PRIMARY KEY (id),
    CONSTRAINT uq_cash_accounts_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_cash_accounts_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_cash_accounts_branch_id_branches FOREIGN KEY (branch_id) REFERENCES branches (id)
);

CREATE TABLE cash_transactions (
    id                      UUID NOT NULL,
    company_id              UUID NOT NULL,
    cash_account_id         UUID NOT NULL,
    counter_cash_account_id UUID,
    transaction_date        TIMESTAMP WITH TIME ZONE NOT NULL,
    transaction_type        VARCHAR(30) NOT NULL,
    amount                  NUMERIC(20,2) NOT NULL,
    currency                VARCHAR(3) NOT NULL,
    document_no             VARCHAR(50),
    description             TEXT,
    party_id                UUID,
    source_type             VARCHAR(50),
    source_id               UUID,
    created_at              TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at              TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id           UUID,
    updated_by_id           UUID,
    is_deleted              BOOLEAN NOT NULL DEFAULT false,
    deleted_at              TIMESTAMP WITH TIME ZONE,
    deleted_by_id           UUID,
    version                 INTEGER NOT NULL,
    CONSTRAINT pk_cash_transactions PRIMARY KEY (id),
    CONSTRAINT fk_cash_transactions_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_cash_transactions_cash_account_id_cash_accounts FOREIGN KEY (cash_account_id) REFERENCES cash_accounts (id),
    CONSTRAINT fk_cash_transactions_counter_cash_account_id_cash_accounts FOREIGN KEY (counter_cash_account_id) REFERENCES cash_accounts (id),
    CONSTRAINT fk_cash_transactions_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id)
);
CREATE INDEX ix_cash_tx_date ON cash_transactions (cash_account_id, transaction_date);

CREATE TABLE bank_accounts (
    id              UUID NOT NULL,
    company_id      UUID NOT NULL,
    branch_id       UUID,
    bank_name       VARCHAR(160) NOT NULL,
    bank_branch     VARCHAR(100),
    account_number  VARCHAR(50),
    iban            VARCHAR(34) NOT NULL,
    currency        VARCHAR(3) NOT NULL,
    opening_balance NUMERIC(20,2) NOT NULL,
    is_active       BOOLEAN NOT NULL,
    created_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at      TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id   UUID,
    updated_by_id   UUID,
    is_deleted      BOOLEAN NOT NULL DEFAULT false,
    deleted_at      TIMESTAMP WITH TIME ZONE,
    deleted_by_id   UUID,
    version         INTEGER NOT NULL,
    CONSTRAINT pk_bank_accounts PRIMARY KEY (id),
    CONSTRAINT uq_bank_accounts_company_id UNIQUE (company_id, iban),
    CONSTRAINT fk_bank_accounts_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_bank_accounts_branch_id_branches FOREIGN KEY (branch_id) REFERENCES branches (id)
);

CREATE TABLE bank_transactions (
    id                      UUID NOT NULL,
    company_id              UUID NOT NULL,
    bank_account_id         UUID NOT NULL,
    counter_bank_account_id UUID,
    transaction_date        TIMESTAMP WITH TIME ZONE NOT NULL,
    transaction_type        VARCHAR(30) NOT NULL,
    amount                  NUMERIC(20,2) NOT NULL,
    fee_amount              NUMERIC(20,2) NOT NULL,
    currency                VARCHAR(3) NOT NULL,
    description             TEXT,
    reference_no            VARCHAR(80),
    party_id                UUID,
    source_type             VARCHAR(50),
    source_id               UUID,
    created_at              TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at              TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id           UUID,
    updated_by_id           UUID,
    is_deleted              BOOLEAN NOT NULL DEFAULT false,
    deleted_at              TIMESTAMP WITH TIME ZONE,
    deleted_by_id           UUID,
    version                 INTEGER NOT NULL,
    CONSTRAINT pk_bank_transactions PRIMARY KEY (id),
    CONSTRAINT fk_bank_transactions_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_bank_transactions_bank_account_id_bank_accounts FOREIGN KEY (bank_account_id) REFERENCES bank_accounts (id),
    CONSTRAINT fk_bank_transactions_counter_bank_account_id_bank_accounts FOREIGN KEY (counter_bank_account_id) REFERENCES bank_accounts (id),
    CONSTRAINT fk_bank_transactions_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id)
);
CREATE INDEX ix_bank_tx_date ON bank_transactions (bank_account_id, transaction_date);

CREATE TABLE credit_cards (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    bank_name     VARCHAR(160) NOT NULL,
    card_name     VARCHAR(120) NOT NULL,
    last_four     VARCHAR(4) NOT NULL,
    card_holder   VARCHAR(160),
    currency      VARCHAR(3) NOT NULL,
    credit_limit  NUMERIC(20,2) NOT NULL,
    opening_debt  NUMERIC(20,2) NOT NULL,
    is_active     BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_credit_cards PRIMARY KEY (id),
    CONSTRAINT uq_credit_cards_company_id UNIQUE (company_id, bank_name, card_name, last_four),
    CONSTRAINT fk_credit_cards_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE credit_card_transactions (
    id               UUID NOT NULL,
    company_id       UUID NOT NULL,
    credit_card_id   UUID NOT NULL,
    transaction_date TIMESTAMP WITH TIME ZONE NOT NULL,
    transaction_type VARCHAR(30) NOT NULL,
    amount           NUMERIC(20,2) NOT NULL,
    currency         VARCHAR(3) NOT NULL,
    document_no      VARCHAR(80),
    description      TEXT,
    party_id         UUID,
    source_type      VARCHAR(50),
    source_id        UUID,
    created_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at       TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id    UUID,
    updated_by_id    UUID,
    is_deleted       BOOLEAN NOT NULL DEFAULT false,
    deleted_at       TIMESTAMP WITH TIME ZONE,
    deleted_by_id    UUID,
    version          INTEGER NOT NULL,
    CONSTRAINT pk_credit_card_transactions PRIMARY KEY (id),
    CONSTRAINT fk_credit_card_transactions_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_credit_card_transactions_credit_card_id_credit_cards FOREIGN KEY (credit_card_id) REFERENCES credit_cards (id),
    CONSTRAINT fk_credit_card_transactions_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id)
);
CREATE INDEX ix_credit_card_tx_date ON credit_card_transactions (credit_card_id, transaction_date);

-- Income-expense, cost centres, allocations, instruments and reminders

CREATE TABLE cost_centers (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    code          VARCHAR(40) NOT NULL,
    name          VARCHAR(160) NOT NULL,
    parent_id     UUID,
    is_active     BOOLEAN NOT NULL,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_cost_centers PRIMARY KEY (id),
    CONSTRAINT uq_cost_centers_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_cost_centers_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_cost_centers_parent_id_cost_centers FOREIGN KEY (parent_id) REFERENCES cost_centers (id)
);

CREATE TABLE income_expense_categories (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    code          VARCHAR(40) NOT NULL,
    name          VARCHAR(160) NOT NULL,
    category_type VARCHAR(20) NOT NULL,
    parent_id     UUID,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_income_expense_categories PRIMARY KEY (id),
    CONSTRAINT uq_income_expense_categories_company_id UNIQUE (company_id, code),
    CONSTRAINT fk_income_expense_categories_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    -- over 63 characters: first 54 of fk_income_expense_categories_parent_id_income_expense_categories, "_", first 8 hex digits of its md5
    CONSTRAINT fk_income_expense_categories_parent_id_income_expense__2f3b6171 FOREIGN KEY (parent_id) REFERENCES income_expense_categories (id)
);

CREATE TABLE income_expense_entries (
    id                UUID NOT NULL,
    company_id        UUID NOT NULL,
    category_id       UUID NOT NULL,
    cost_center_id    UUID,
    party_id          UUID,
    cash_account_id   UUID,
    bank_account_id   UUID,
    credit_card_id    UUID,
    entry_date        TIMESTAMP WITH TIME ZONE NOT NULL,
    entry_type        VARCHAR(20) NOT NULL,
    payment_channel   VARCHAR(30) NOT NULL,
    amount            NUMERIC(20,2) NOT NULL,
    vat_rate          NUMERIC(8,4) NOT NULL,
    withholding_rate  NUMERIC(8,4) NOT NULL,
    currency          VARCHAR(3) NOT NULL,
    document_no       VARCHAR(50),
    description       TEXT,
    paid_by_name      VARCHAR(160),
    reimbursed_amount NUMERIC(20,2) NOT NULL,
    document_id       UUID,
    source_type       VARCHAR(50),
    source_id         UUID,
    created_at        TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at        TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id     UUID,
    updated_by_id     UUID,
    is_deleted        BOOLEAN NOT NULL DEFAULT false,
    deleted_at        TIMESTAMP WITH TIME ZONE,
    deleted_by_id     UUID,
    version           INTEGER NOT NULL,
    CONSTRAINT pk_income_expense_entries PRIMARY KEY (id),
    CONSTRAINT fk_income_expense_entries_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_income_expense_entries_category_id_income_expense_categories FOREIGN KEY (category_id) REFERENCES income_expense_categories (id),
    CONSTRAINT fk_income_expense_entries_cost_center_id_cost_centers FOREIGN KEY (cost_center_id) REFERENCES cost_centers (id),
    CONSTRAINT fk_income_expense_entries_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id),
    CONSTRAINT fk_income_expense_entries_cash_account_id_cash_accounts FOREIGN KEY (cash_account_id) REFERENCES cash_accounts (id),
    CONSTRAINT fk_income_expense_entries_bank_account_id_bank_accounts FOREIGN KEY (bank_account_id) REFERENCES bank_accounts (id),
    CONSTRAINT fk_income_expense_entries_credit_card_id_credit_cards FOREIGN KEY (credit_card_id) REFERENCES credit_cards (id)
);
-- document_id -> documents: its foreign key is added together with the documents table.
CREATE INDEX ix_income_expense_entry_company_date ON income_expense_entries (company_id, entry_date);
CREATE INDEX ix_income_expense_source ON income_expense_entries (company_id, source_type, source_id);

CREATE TABLE payment_allocations (
    id                  UUID NOT NULL,
    company_id          UUID NOT NULL,
    payment_source_type VARCHAR(40) NOT NULL,
    payment_source_id   UUID NOT NULL,
    target_type         VARCHAR(40) NOT NULL,
    target_id           UUID NOT NULL,
    amount              NUMERIC(20,2) NOT NULL,
    allocation_date     TIMESTAMP WITH TIME ZONE NOT NULL,
    created_at          TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at          TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id       UUID,
    updated_by_id       UUID,
    is_deleted          BOOLEAN NOT NULL DEFAULT false,
    deleted_at          TIMESTAMP WITH TIME ZONE,
    deleted_by_id       UUID,
    version             INTEGER NOT NULL,
    CONSTRAINT pk_payment_allocations PRIMARY KEY (id),
    CONSTRAINT fk_payment_allocations_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id)
);

CREATE TABLE negotiable_instruments (
    id                   UUID NOT NULL,
    company_id           UUID NOT NULL,
    party_id             UUID,
    instrument_type      VARCHAR(30) NOT NULL,
    serial_no            VARCHAR(80) NOT NULL,
    bank_name            VARCHAR(160),
    branch_name          VARCHAR(100),
    account_no           VARCHAR(60),
    issue_date           DATE,
    due_date             DATE NOT NULL,
    amount               NUMERIC(20,2) NOT NULL,
    currency             VARCHAR(3) NOT NULL,
    status               VARCHAR(30) NOT NULL,
    endorsed_to_party_id UUID,
    notes                TEXT,
    created_at           TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at           TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id        UUID,
    updated_by_id        UUID,
    is_deleted           BOOLEAN NOT NULL DEFAULT false,
    deleted_at           TIMESTAMP WITH TIME ZONE,
    deleted_by_id        UUID,
    version              INTEGER NOT NULL,
    CONSTRAINT pk_negotiable_instruments PRIMARY KEY (id),
    CONSTRAINT fk_negotiable_instruments_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_negotiable_instruments_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id),
    CONSTRAINT fk_negotiable_instruments_endorsed_to_party_id_parties FOREIGN KEY (endorsed_to_party_id) REFERENCES parties (id)
);

CREATE TABLE financial_reminders (
    id            UUID NOT NULL,
    company_id    UUID NOT NULL,
    reminder_type VARCHAR(30) NOT NULL,
    title         VARCHAR(255) NOT NULL,
    due_at        TIMESTAMP WITH TIME ZONE NOT NULL,
    amount        NUMERIC(20,2),
    currency      VARCHAR(3) NOT NULL,
    party_id      UUID,
    completed_at  TIMESTAMP WITH TIME ZONE,
    notes         TEXT,
    created_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    updated_at    TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(),
    created_by_id UUID,
    updated_by_id UUID,
    is_deleted    BOOLEAN NOT NULL DEFAULT false,
    deleted_at    TIMESTAMP WITH TIME ZONE,
    deleted_by_id UUID,
    version       INTEGER NOT NULL,
    CONSTRAINT pk_financial_reminders PRIMARY KEY (id),
    CONSTRAINT fk_financial_reminders_company_id_companies FOREIGN KEY (company_id) REFERENCES companies (id),
    CONSTRAINT fk_financial_reminders_party_id_parties FOREIGN KEY (party_id) REFERENCES parties (id)
);
