/*
 * Holds the column lists of the finance tables as constants built at compile time; nothing here
 * talks to a database. Each model pairs a columns array, made by standard_columns from its own
 * rows, with a TableDef that ties the array to a table name, and finance_tables gathers those
 * TableDefs for callers. A row gives the name, the SQL type, whether null is allowed and, for
 * some, a default written as text. Tables refer to each other through uuid columns such as
 * party_id, and the list places a table after the ones of this group it refers to.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Parties and their ledgers, the company's cash boxes, bank accounts and credit cards with their
// movements, income-expense entries, negotiable instruments and reminders.

struct PartyModel {
    // The number given to standard_columns is the count of rows below it, fifteen here, and has to
    // change with them. numeric(20,2) leaves 18 digits before the point and rounds to two
    // decimals, so PostgreSQL keeps a risk_limit of 1000.005 as 1000.01.
    static constexpr std::array columns = standard_columns<15>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(40)", false },
        { "party_type", "character varying(20)", false },
        { "name", "character varying(255)", false },
        { "legal_name", "character varying(255)", true },
        { "tax_office", "character varying(100)", true },
        { "tax_number", "character varying(20)", true },
        { "national_id", "character varying(11)", true },
        { "authorized_person", "character varying(160)", true },
        { "phone", "character varying(30)", true },
        { "email", "character varying(255)", true },
        { "notes", "text", true },
        { "risk_limit", "numeric(20,2)", false, "0" },
        { "default_currency", "character varying(3)", false, "TRY" },
        { "is_active", "boolean", false, "true" },
    } });
    // columns has to be declared above table, because the initializer of a static constexpr member
    // sees only the members declared before it.
    static constexpr TableDef table { "parties", columns };
};

// The default is a flag on the address instead of an id on parties, so moving it from one address
// to another means updating two rows.
struct PartyAddressModel {
    // address has no default and may not be null, so an insert must supply it along with party_id,
    // while address_type, country and is_default can be left out. The country default holds a
    // non-ASCII letter, so edits must keep the file's encoding.
    static constexpr std::array columns = standard_columns<9>({ {
        { "party_id", "uuid", false },
        { "address_type", "character varying(30)", false, "invoice" },
        { "title", "character varying(120)", true },
        { "country", "character varying(80)", false, "Türkiye" },
        { "city", "character varying(80)", true },
        { "district", "character varying(80)", true },
        { "postal_code", "character varying(20)", true },
        { "address", "text", false },
        { "is_default", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "party_addresses", columns };
};

// Only the name is required of a contact; phone and email can both be null, and code that wants to
// reach the person has to cope with having neither.
struct PartyContactModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "party_id", "uuid", false },
        { "name", "character varying(160)", false },
        { "title", "character varying(100)", true },
        { "phone", "character varying(30)", true },
        { "email", "character varying(255)", true },
        { "is_primary", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "party_contacts", columns };
};

// iban is required although bank_name is not. 34 characters is the longest an IBAN can be without
// separators; one of that length written in groups of four would need 34 + 8 = 42, so spaces have
// to go before storing.
struct PartyBankAccountModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "party_id", "uuid", false },
        { "bank_name", "character varying(160)", true },
        { "iban", "character varying(34)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "is_default", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "party_bank_accounts", columns };
};

// The ledger of a party. Debit and credit are separate columns and neither this row nor parties
// stores a balance, so it comes from summing: a debit of 500.00 and a later credit of 200.00 leave
// a difference of 300.00.
struct PartyTransactionModel {
    // The defaults TRY and 1 belong together: a row in another currency that leaves out
    // exchange_rate is recorded at 1. transaction_date is an instant and due_date a bare calendar
    // day, so comparing the two needs a time zone to be chosen.
    static constexpr std::array columns = standard_columns<12>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "transaction_date", "timestamp with time zone", false },
        { "document_type", "character varying(50)", false },
        { "document_id", "uuid", true },
        { "document_no", "character varying(50)", true },
        { "description", "text", true },
        { "debit", "numeric(20,2)", false, "0" },
        { "credit", "numeric(20,2)", false, "0" },
        { "currency", "character varying(3)", false, "TRY" },
        { "exchange_rate", "numeric(20,8)", false, "1" },
        { "due_date", "date", true },
    } });
    static constexpr TableDef table { "party_transactions", columns };
};

// Only the opening balance is stored, so the current one is that figure plus the effect of the
// account's rows in cash_transactions. A null branch_id leaves the cash box tied to the company
// alone.
struct CashAccountModel {
    static constexpr std::array columns = standard_columns<7>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "code", "character varying(40)", false },
        { "name", "character varying(160)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "opening_balance", "numeric(20,2)", false, "0" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "cash_accounts", columns };
};

// One amount column stands where party_transactions has debit and credit. The type accepts
// negative numbers too, so the code that writes and the code that sums must agree on how
// transaction_type and the sign give the direction.
struct CashTransactionModel {
    // A column default cannot look at the account, so an insert for a cash account held in another
    // currency must name that currency or the row says TRY. source_type and source_id only make
    // sense when both are set.
    static constexpr std::array columns = standard_columns<12>({ {
        { "company_id", "uuid", false },
        { "cash_account_id", "uuid", false },
        { "counter_cash_account_id", "uuid", true },
        { "transaction_date", "timestamp with time zone", false },
        { "transaction_type", "character varying(30)", false },
        { "amount", "numeric(20,2)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "document_no", "character varying(50)", true },
        { "description", "text", true },
        { "party_id", "uuid", true },
        { "source_type", "character varying(50)", true },
        { "source_id", "uuid", true },
    } });
    static constexpr TableDef table { "cash_transactions", columns };
};

// Bank accounts follow the pattern of cash_accounts, with an opening balance and no running one.
// The iban is required and identifies the account, while account_number and bank_branch may be
// null; there is no code column as on a cash box.
struct BankAccountModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "bank_name", "character varying(160)", false },
        { "bank_branch", "character varying(100)", true },
        { "account_number", "character varying(50)", true },
        { "iban", "character varying(34)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "opening_balance", "numeric(20,2)", false, "0" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "bank_accounts", columns };
};

// fee_amount is kept apart from amount, so a row can hold 1000.00 and 5.00 side by side. Code that
// totals an account has to treat the two the same way as the code that wrote them, or the fee is
// counted twice or lost.
struct BankTransactionModel {
    // The reference here is reference_no with 80 characters, where cash_transactions has
    // document_no with 50. Logic shared by both tables has to map the name, and a longer bank
    // reference does not fit the cash column.
    static constexpr std::array columns = standard_columns<13>({ {
        { "company_id", "uuid", false },
        { "bank_account_id", "uuid", false },
        { "counter_bank_account_id", "uuid", true },
        { "transaction_date", "timestamp with time zone", false },
        { "transaction_type", "character varying(30)", false },
        { "amount", "numeric(20,2)", false },
        { "fee_amount", "numeric(20,2)", false, "0" },
        { "currency", "character varying(3)", false, "TRY" },
        { "description", "text", true },
        { "reference_no", "character varying(80)", true },
        { "party_id", "uuid", true },
        { "source_type", "character varying(50)", true },
        { "source_id", "uuid", true },
    } });
    static constexpr TableDef table { "bank_transactions", columns };
};

// last_four is text so that leading zeros survive: 0042 stays 0042, where an integer would give
// 42. credit_limit has no default and must be supplied. What is stored at the start is a debt, not
// a balance, so a limit of 10000.00 with an opening debt of 1500.00 leaves 8500.00 before any
// movements.
struct CreditCardModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "company_id", "uuid", false },
        { "bank_name", "character varying(160)", false },
        { "card_name", "character varying(120)", false },
        { "last_four", "character varying(4)", false },
        { "card_holder", "character varying(160)", true },
        { "currency", "character varying(3)", false, "TRY" },
        { "credit_limit", "numeric(20,2)", false },
        { "opening_debt", "numeric(20,2)", false, "0" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "credit_cards", columns };
};

// Card movements share the amount, party and source columns of the cash and bank tables but have
// no counter account column, so a row names one card and no second one.
struct CreditCardTransactionModel {
    static constexpr std::array columns = standard_columns<11>({ {
        { "company_id", "uuid", false },
        { "credit_card_id", "uuid", false },
        { "transaction_date", "timestamp with time zone", false },
        { "transaction_type", "character varying(30)", false },
        { "amount", "numeric(20,2)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "document_no", "character varying(80)", true },
        { "description", "text", true },
        { "party_id", "uuid", true },
        { "source_type", "character varying(50)", true },
        { "source_id", "uuid", true },
    } });
    static constexpr TableDef table { "credit_card_transactions", columns };
};

// Cost centers form a tree through parent_id, with null at the top. A chain of parents has to end
// in a null, otherwise a walk up the tree does not finish.
struct CostCenterModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(40)", false },
        { "name", "character varying(160)", false },
        { "parent_id", "uuid", true },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "cost_centers", columns };
};

// category_type sits on each category and has no default, so a child states its own type, and code
// that moves a category under another parent has to check that the two agree.
struct IncomeExpenseCategoryModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(40)", false },
        { "name", "character varying(160)", false },
        { "category_type", "character varying(20)", false },
        { "parent_id", "uuid", true },
    } });
    static constexpr TableDef table { "income_expense_categories", columns };
};

// An income or expense with the account it went through. The cash, bank and card ids are all
// nullable and payment_channel is required, so a reader takes the channel first and then the id
// that goes with it; the columns alone do not stop two ids from being set.
struct IncomeExpenseEntryModel {
    // The row stores rates but no VAT or withholding amounts, so these are worked out from amount
    // when needed. reimbursed_amount starts at 0 and is compared with amount: 300.00 paid and
    // 120.00 reimbursed leave 180.00.
    static constexpr std::array columns = standard_columns<21>({ {
        { "company_id", "uuid", false },
        { "category_id", "uuid", false },
        { "cost_center_id", "uuid", true },
        { "party_id", "uuid", true },
        { "cash_account_id", "uuid", true },
        { "bank_account_id", "uuid", true },
        { "credit_card_id", "uuid", true },
        { "entry_date", "timestamp with time zone", false },
        { "entry_type", "character varying(20)", false },
        { "payment_channel", "character varying(30)", false },
        { "amount", "numeric(20,2)", false },
        { "vat_rate", "numeric(8,4)", false, "0" },
        { "withholding_rate", "numeric(8,4)", false, "0" },
        { "currency", "character varying(3)", false, "TRY" },
        { "document_no", "character varying(50)", true },
        { "description", "text", true },
        { "paid_by_name", "character varying(160)", true },
        { "reimbursed_amount", "numeric(20,2)", false, "0" },
        { "document_id", "uuid", true },
        { "source_type", "character varying(50)", true },
        { "source_id", "uuid", true },
    } });
    static constexpr TableDef table { "income_expense_entries", columns };
};

// Splits payments over what they settle: a payment of 1000.00 can have one row of 600.00 and
// another of 400.00 for two targets. Both ends are a type and id pair, so neither id can be looked
// up without its type. There is no currency column, so the currency has to come from the source or
// the target.
struct PaymentAllocationModel {
    static constexpr std::array columns = standard_columns<7>({ {
        { "company_id", "uuid", false },
        { "payment_source_type", "character varying(40)", false },
        { "payment_source_id", "uuid", false },
        { "target_type", "character varying(40)", false },
        { "target_id", "uuid", false },
        { "amount", "numeric(20,2)", false },
        { "allocation_date", "timestamp with time zone", false },
    } });
    static constexpr TableDef table { "payment_allocations", columns };
};

// endorsed_to_party_id is separate from party_id, so endorsing an instrument does not overwrite
// the party it was recorded with. status has no default, unlike the status columns of invoices or
// payrolls, and due_date is required even when issue_date is unknown.
struct NegotiableInstrumentModel {
    static constexpr std::array columns = standard_columns<14>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", true },
        { "instrument_type", "character varying(30)", false },
        { "serial_no", "character varying(80)", false },
        { "bank_name", "character varying(160)", true },
        { "branch_name", "character varying(100)", true },
        { "account_no", "character varying(60)", true },
        { "issue_date", "date", true },
        { "due_date", "date", false },
        { "amount", "numeric(20,2)", false },
        { "currency", "character varying(3)", false, "TRY" },
        { "status", "character varying(30)", false },
        { "endorsed_to_party_id", "uuid", true },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "negotiable_instruments", columns };
};

// A null completed_at marks a reminder as still open, and setting the time closes it; there is no
// status column to keep in step. amount may be null as well, which says that no sum is known and
// is not the same as 0.
struct FinancialReminderModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "company_id", "uuid", false },
        { "reminder_type", "character varying(30)", false },
        { "title", "character varying(255)", false },
        { "due_at", "timestamp with time zone", false },
        { "amount", "numeric(20,2)", true },
        { "currency", "character varying(3)", false, "TRY" },
        { "party_id", "uuid", true },
        { "completed_at", "timestamp with time zone", true },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "financial_reminders", columns };
};

// Builds a new vector on each call, so a caller may sort or extend its copy without affecting
// others. inline lets several source files include this header without a duplicate definition at
// link time.
inline std::vector<TableDef> finance_tables()
{
    // A caller that walks the list in order meets parties, accounts, cards, cost centers and
    // categories before income_expense_entries, which refers to them all. A new model is handed
    // out only once its table is added here, in a place that keeps this order.
    return {
        PartyModel::table,
        PartyAddressModel::table,
        PartyContactModel::table,
        PartyBankAccountModel::table,
        PartyTransactionModel::table,
        CashAccountModel::table,
        CashTransactionModel::table,
        BankAccountModel::table,
        BankTransactionModel::table,
        CreditCardModel::table,
        CreditCardTransactionModel::table,
        CostCenterModel::table,
        IncomeExpenseCategoryModel::table,
        IncomeExpenseEntryModel::table,
        PaymentAllocationModel::table,
        NegotiableInstrumentModel::table,
        FinancialReminderModel::table,
    };
}

} // namespace erp::infrastructure::database::models
