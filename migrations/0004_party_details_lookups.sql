-- A party's card reads its addresses, contacts and bank accounts by party; without these the
-- reading of one card scans every party's rows.

CREATE INDEX ix_party_addresses_party_id ON party_addresses (party_id);
CREATE INDEX ix_party_contacts_party_id ON party_contacts (party_id);
CREATE INDEX ix_party_bank_accounts_party_id ON party_bank_accounts (party_id);
