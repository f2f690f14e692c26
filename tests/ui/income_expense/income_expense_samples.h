/*
 * Small builders turn plain literals into the application's summary records, and Book puts them
 * together into one consistent set of accounts, categories and entries. Each record gets a random
 * id when it is built. Book's accounts and categories are members and keep their ids for its
 * lifetime, while entries() and overview() build their entries anew on each call, so a test that
 * compares entry ids has to hold on to one result. Amounts are passed to dec as text, so no binary
 * floating-point value comes between the literal and the record.
 */
#pragma once

// Records of an agency's income and expenses for the screen tests: entries of every channel,
// automatic ones, personal debts partly paid back, several currencies.
#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/income_expense/income_expense_records.h"
#include "application/parties/party_records.h"
#include "support/refusals.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::testing::income_expense {

using application::bank::BankAccountSummary;
using application::cash::CashAccountSummary;
using application::credit_cards::CreditCardSummary;
using application::income_expense::IncomeExpenseCategorySummary;
using application::income_expense::IncomeExpenseEntrySummary;
using application::income_expense::IncomeExpenseOverview;
using application::income_expense::PersonalPayableTotal;
using application::parties::PartySummary;

// Only a null pointer means "no value"; an empty literal gives a present but empty text.
inline std::optional<QString> text_or_none(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// The id is new on every call, so two categories with the same code are still different ones.
// Entries must be built from the same object that is offered in the list of categories.
inline IncomeExpenseCategorySummary category(const char* code, const char* name, const char* type)
{
    return { QUuid::createUuid(), QString::fromUtf8(code), QString::fromUtf8(name),
        QString::fromLatin1(type) };
}

// The balance serves as the opening balance too and both totals are zero, so the record adds up:
// 1350 opening, nothing in or out, 1350 now.
inline CashAccountSummary box(const char* code, const char* name, const char* currency,
    const char* balance, bool active = true)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .name = QString::fromUtf8(name),
        .currency = QString::fromLatin1(currency),
        .opening_balance = dec(balance),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .balance = dec(balance),
        .is_active = active };
}

// Adds up in the same way as a cash box, with the fees at zero as well.
inline BankAccountSummary bank(const char* name, const char* iban, const char* currency,
    const char* balance, bool active = true)
{
    return { .id = QUuid::createUuid(),
        .bank_name = QString::fromUtf8(name),
        .bank_branch = QStringLiteral("Kadıköy"),
        .iban = QString::fromLatin1(iban),
        .currency = QString::fromLatin1(currency),
        .opening_balance = dec(balance),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .total_fees = dec("0"),
        .balance = dec(balance),
        .is_active = active };
}

// The limit is worked out from the other two figures so that they cannot disagree: 12450.80 of
// debt and 37549.20 available give a limit of 50000.00. The whole debt is booked as charges, with
// no opening debt and no payments.
inline CreditCardSummary card(const char* bank_name, const char* name, const char* currency,
    const char* debt, const char* available, bool active = true)
{
    return { .id = QUuid::createUuid(),
        .bank_name = QString::fromUtf8(bank_name),
        .card_name = QString::fromUtf8(name),
        .last_four = QStringLiteral("4421"),
        .currency = QString::fromLatin1(currency),
        .credit_limit = dec(debt) + dec(available),
        .opening_debt = dec("0"),
        .total_charges = dec(debt),
        .total_payments = dec("0"),
        .outstanding_debt = dec(debt),
        .available_limit = dec(available),
        .is_active = active };
}

// The varying part of an entry, with defaults for a plain manual cash expense of 100 TRY. Callers
// name just the fields that differ, and designated initialisers must follow the order of
// declaration here, so reordering the members breaks those calls. The pointers are not owned; the
// text has to live until entry() has converted it, which string literals do.
struct EntrySpec {
    const char* type = "expense";
    const char* channel = "cash";
    const char* amount = "100";
    const char* currency = "TRY";
    const char* paid_by = nullptr;
    const char* reimbursed = "0";
    const char* source = "manual";
    const char* document = nullptr;
    const char* description = nullptr;
    // UTC keeps the sample independent of the machine's time zone, and the odd seconds and
    // milliseconds mean that the time is not a whole minute.
    QDateTime when = QDateTime(QDate(2026, 3, 12), QTime(14, 35, 27, 250), Qt::UTC);
};

// Copies the category's and the account's ids and labels into the entry, as a joined record would
// carry them. Nothing is cross-checked: the caller has to make the type fit the category, and the
// channel and currency fit the account passed. An account left out leaves its fields empty.
inline IncomeExpenseEntrySummary entry(const IncomeExpenseCategorySummary& of, EntrySpec spec,
    const std::optional<CashAccountSummary>& in_box = {},
    const std::optional<BankAccountSummary>& in_bank = {},
    const std::optional<CreditCardSummary>& on_card = {})
{
    // Each id or text is wrapped in std::optional before the choice, since the conditional
    // operator finds no common type for a bare value and nullopt.
    IncomeExpenseEntrySummary e { .id = QUuid::createUuid(),
        .entry_date = spec.when,
        .entry_type = QString::fromLatin1(spec.type),
        .category_id = of.id,
        .category_code = of.code,
        .category_name = of.name,
        .cash_account_id = in_box ? std::optional(in_box->id) : std::nullopt,
        .cash_account_code = in_box ? std::optional(in_box->code) : std::nullopt,
        .cash_account_name = in_box ? std::optional(in_box->name) : std::nullopt,
        .document_no = text_or_none(spec.document),
        .description = text_or_none(spec.description),
        .amount = dec(spec.amount),
        .currency = QString::fromLatin1(spec.currency),
        .payment_channel = QString::fromLatin1(spec.channel),
        .paid_by_name = text_or_none(spec.paid_by),
        .reimbursed_amount = dec(spec.reimbursed),
        .source_type = text_or_none(spec.source) };
    // The bank and card labels come from the summaries' own account_name() and display_name(), so
    // an entry names its account just as the account names itself.
    if (in_bank) {
        e.bank_account_id = in_bank->id;
        e.bank_account_name = in_bank->account_name();
    }
    if (on_card) {
        e.credit_card_id = on_card->id;
        e.credit_card_name = on_card->display_name();
    }
    return e;
}

// The sign of the balance gives the direction: a positive one is owed to the agency, a negative
// one is owed by it. Active and deleted are separate flags, so a party can be deleted and still be
// marked active.
inline PartySummary party(const char* code, const char* name, const char* balance,
    const char* type = "customer", bool active = true, bool deleted = false)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .party_type = QString::fromLatin1(type),
        .name = QString::fromUtf8(name),
        .balance = dec(balance),
        .is_active = active,
        .is_deleted = deleted };
}

// A realistic book: every channel, an automatic job collection, personal debts in two
// currencies, long Turkish names.
struct Book {
    IncomeExpenseCategorySummary other_income = category("DIGER-GELIR", "Diğer Gelirler", "income");
    IncomeExpenseCategorySummary job_income = category("IS-TAHSILAT", "İş Tahsilatları", "income");
    IncomeExpenseCategorySummary office = category("OFIS-GIDER", "Ofis Giderleri", "expense");
    IncomeExpenseCategorySummary travel = category("ULASIM", "Ulaşım Giderleri", "expense");
    IncomeExpenseCategorySummary ads = category("REKLAM", "Reklam ve Pazarlama", "expense");
    CashAccountSummary main_box = box("KASA-TL-01", "Merkez TL Kasası", "TRY", "48750.40");
    // Held in XAU, the currency code for gold, so the screens also meet an amount that is not in
    // ordinary money.
    CashAccountSummary gold_box = box("ALTIN-01", "Altın Kasası", "XAU", "145.75");
    CashAccountSummary usd_box = box("KASA-USD", "Döviz Kasası (USD)", "USD", "1350");
    // The only inactive account in the book, there for lists that have to tell closed accounts
    // from open ones.
    CashAccountSummary old_box = box("KASA-ESKI", "Eski Şube Kasası", "TRY", "0", false);
    BankAccountSummary lira_bank
        = bank("Lale Ticaret Bankası", "TR640006400000011234567890", "TRY", "186150.35");
    BankAccountSummary pound_bank
        = bank("Poyraz Bankası", "TR120006200000000006299871", "GBP", "8265");
    CreditCardSummary company_card
        = card("Lale Ticaret Bankası", "Şirket Kartı", "TRY", "12450.80", "37549.20");

    // The lists are copies of the members, so their ids match those inside entries() of the same
    // Book. A second Book has other ids throughout.
    std::vector<IncomeExpenseCategorySummary> categories() const
    {
        return { other_income, job_income, office, travel, ads };
    }
    // The inactive box is included; leaving it out of a choice is up to whoever receives the list.
    std::vector<CashAccountSummary> boxes() const
    {
        return { main_box, gold_box, usd_box, old_box };
    }
    std::vector<BankAccountSummary> banks() const { return { lira_bank, pound_bank }; }
    std::vector<CreditCardSummary> cards() const { return { company_card }; }

    // The position of an entry matters to callers: the dialog pictures take entries[1], the
    // personal expense of 1000 with 400 paid back. Add new entries at the end.
    std::vector<IncomeExpenseEntrySummary> entries() const
    {
        return {
            entry(job_income,
                { .type = "income",
                    .amount = "42500",
                    .source = "job_settlement",
                    .document = "IS-2026-0142",
                    .description = "Kurumsal kimlik ve ambalaj tasarımı tahsilatı" },
                main_box),
            entry(office,
                { .channel = "personal",
                    .amount = "1000",
                    .paid_by = "Ayşe Yılmaz",
                    .reimbursed = "400",
                    .document = "FİŞ-3321",
                    .description = "Kırtasiye ve yazıcı toneri" }),
            entry(travel,
                { .channel = "payable",
                    .amount = "50",
                    .currency = "USD",
                    .paid_by = "Mehmet Kaya",
                    .description = "Fuar ulaşımı, havalimanı transferi" }),
            entry(ads,
                { .channel = "credit_card",
                    .amount = "7800",
                    .document = "SM-7781",
                    .description = "Sosyal medya reklam kampanyası (Mart)" },
                {}, {}, company_card),
            entry(other_income,
                { .type = "income",
                    .channel = "bank",
                    .amount = "1250.75",
                    .currency = "GBP",
                    .description = "Yurt dışı danışmanlık iadesi" },
                {}, pound_bank),
            entry(office,
                { .channel = "barter",
                    .amount = "3500",
                    .description = "Matbaa ile baskı karşılığı mahsuplaşma" }),
            entry(office,
                { .amount = "2.5", .currency = "XAU", .description = "Altın kasasından hediye" },
                gold_box),
            entry(office,
                { .channel = "personal",
                    .amount = "350",
                    .paid_by = "Ayşe Yılmaz",
                    .reimbursed = "350",
                    .description = "Kargo ücreti (ödendi)" }),
        };
    }

    // The debts are written out by hand and must be kept in step with entries(). Ayşe Yılmaz is
    // owed 1000 - 400 = 600 TRY, her second expense being fully paid back (350 - 350 = 0), and
    // Mehmet Kaya the 50 USD of the payable entry. The totals per currency stay empty.
    IncomeExpenseOverview overview() const
    {
        return { .entries = entries(),
            .totals = {},
            .personal_payables
            = { { QStringLiteral("Ayşe Yılmaz"), QStringLiteral("TRY"), dec("600") },
                { QStringLiteral("Mehmet Kaya"), QStringLiteral("USD"), dec("50") } } };
    }
};

} // namespace erp::testing::income_expense
