#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::parties {

inline constexpr const char* kPartyTypes[] = { "customer", "supplier", "both" };

// Currencies of cards and movements; "XAU" is gold, counted in grams.
inline constexpr const char* kPartyCurrencies[] = { "EUR", "TRY", "USD", "XAU" };

// Manual movement types (`CreatePartyTransactionCommand::transaction_type`).
inline constexpr const char* kDebitMovement = "debit";
inline constexpr const char* kCreditMovement = "credit";
inline constexpr const char* kCollectionMovement = "collection";
inline constexpr const char* kPaymentMovement = "payment";
inline constexpr const char* kMovementTypes[]
    = { kDebitMovement, kCreditMovement, kCollectionMovement, kPaymentMovement };

// A refusal of the party rules that the card form also checks before it closes.
inline constexpr const char* kPartyCodeRequiredText = "Cari kodu zorunludur.";

// Which column of a ledger row holds the amount.
enum class LedgerSide { Debit, Credit };

// `document_type` of party_transactions rows, with the side each area writes it on.
// Manual movements, collections and payments:
inline constexpr const char* kManualDebitDocument = "manual_debit";
inline constexpr const char* kManualCreditDocument = "manual_credit";
inline constexpr const char* kCollectionDocument = "collection";
inline constexpr const char* kPaymentDocument = "payment";
// Jobs:
inline constexpr const char* kJobSaleDocument = "job_sale";
inline constexpr const char* kJobCollectionDocument = "job_collection";
// Invoices:
inline constexpr const char* kSalesInvoiceDocument = "sales_invoice";
inline constexpr const char* kPurchaseInvoiceDocument = "purchase_invoice";
// Cheques and promissory notes, and their reversals:
inline constexpr const char* kReceivedChequeDocument = "received_cheque";
inline constexpr const char* kReceivedNoteDocument = "received_promissory_note";
inline constexpr const char* kIssuedChequeDocument = "issued_cheque";
inline constexpr const char* kIssuedNoteDocument = "issued_promissory_note";
inline constexpr const char* kReceivedChequeBouncedDocument = "received_cheque_bounced";
inline constexpr const char* kReceivedChequeReturnedDocument = "received_cheque_returned";
inline constexpr const char* kReceivedNoteBouncedDocument = "received_promissory_note_bounced";
inline constexpr const char* kReceivedNoteReturnedDocument = "received_promissory_note_returned";
inline constexpr const char* kIssuedChequeBouncedDocument = "issued_cheque_bounced";
inline constexpr const char* kIssuedChequeCancelledDocument = "issued_cheque_cancelled";
inline constexpr const char* kIssuedNoteBouncedDocument = "issued_promissory_note_bounced";
inline constexpr const char* kIssuedNoteCancelledDocument = "issued_promissory_note_cancelled";

struct PartyDocumentType {
    const char* code;
    LedgerSide side;
};

// Every document type that reaches a statement.
inline constexpr PartyDocumentType kPartyDocumentTypes[] = {
    { kManualDebitDocument, LedgerSide::Debit },
    { kPaymentDocument, LedgerSide::Debit },
    { kManualCreditDocument, LedgerSide::Credit },
    { kCollectionDocument, LedgerSide::Credit },
    { kJobSaleDocument, LedgerSide::Debit },
    { kJobCollectionDocument, LedgerSide::Credit },
    { kSalesInvoiceDocument, LedgerSide::Debit },
    { kPurchaseInvoiceDocument, LedgerSide::Credit },
    { kReceivedChequeDocument, LedgerSide::Credit },
    { kReceivedNoteDocument, LedgerSide::Credit },
    { kIssuedChequeDocument, LedgerSide::Debit },
    { kIssuedNoteDocument, LedgerSide::Debit },
    { kReceivedChequeBouncedDocument, LedgerSide::Debit },
    { kReceivedChequeReturnedDocument, LedgerSide::Debit },
    { kReceivedNoteBouncedDocument, LedgerSide::Debit },
    { kReceivedNoteReturnedDocument, LedgerSide::Debit },
    { kIssuedChequeBouncedDocument, LedgerSide::Credit },
    { kIssuedChequeCancelledDocument, LedgerSide::Credit },
    { kIssuedNoteBouncedDocument, LedgerSide::Credit },
    { kIssuedNoteCancelledDocument, LedgerSide::Credit },
};

// The side a document type is written on; no value for a code outside the table.
std::optional<LedgerSide> ledger_side(const QString& document_type);

// A collection or payment named without the cash box or bank account it moves money through.
inline constexpr const char* kSettlementAccountRequiredText
    = "Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur.";

// Ledger links of settlements in the cash and bank tables (`source_type`; `source_id` is the
// party's id).
inline constexpr const char* kPartyCollectionSource = "party_collection";
inline constexpr const char* kPartyPaymentSource = "party_payment";

struct CreatePartyCommand {
    QString code;
    QString party_type;
    QString name;
    std::optional<QString> legal_name {};
    std::optional<QString> authorized_person {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> tax_office {};
    std::optional<QString> tax_number {};
    std::optional<QString> national_id {};
    std::optional<QString> iban {};
    std::optional<QString> address {};
    std::optional<QString> notes {};
    core::Decimal risk_limit;
    QString default_currency;
    bool is_active = true;
};

struct UpdatePartyCommand {
    QUuid party_id;
    QString code;
    QString party_type;
    QString name;
    std::optional<QString> legal_name {};
    std::optional<QString> authorized_person {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> tax_office {};
    std::optional<QString> tax_number {};
    std::optional<QString> national_id {};
    std::optional<QString> iban {};
    std::optional<QString> address {};
    std::optional<QString> notes {};
    core::Decimal risk_limit;
    QString default_currency;
    bool is_active = true;
};

// A manual movement.
struct CreatePartyTransactionCommand {
    QUuid party_id;
    QString transaction_type;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QDate> due_date {};
    QString currency;
};

struct CreatePartyContactCommand {
    QUuid party_id;
    QString name;
    std::optional<QString> title {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    bool is_primary = false;
};

struct PartyContactSummary {
    QUuid id;
    QString name;
    std::optional<QString> title {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    bool is_primary = false;

    friend bool operator==(const PartyContactSummary&, const PartyContactSummary&) = default;
};

// balance = debit - credit over the live ledger rows, every currency added as it is; positive
// is what the party owes the company.
struct PartySummary {
    QUuid id;
    QString code;
    QString party_type;
    QString name;
    std::optional<QString> legal_name {};
    std::optional<QString> authorized_person {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> tax_number {};
    core::Decimal balance;
    bool is_active = true;
    bool is_deleted = false;

    friend bool operator==(const PartySummary&, const PartySummary&) = default;
};

// One statement line; running_balance is the balance after this row.
struct PartyTransactionRow {
    QDateTime transaction_date;
    QString document_type;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    core::Decimal debit;
    core::Decimal credit;
    core::Decimal running_balance;
    QString currency;

    friend bool operator==(const PartyTransactionRow&, const PartyTransactionRow&) = default;
};

// The card with its statement (oldest row first) and its live contacts (primary first, then by
// name). `iban` and `address` are those of the card's default bank-account and address rows.
struct PartyDetails {
    QUuid id;
    QString code;
    QString party_type;
    QString name;
    std::optional<QString> legal_name {};
    std::optional<QString> authorized_person {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> tax_office {};
    std::optional<QString> tax_number {};
    std::optional<QString> national_id {};
    std::optional<QString> iban {};
    std::optional<QString> address {};
    std::optional<QString> notes {};
    core::Decimal risk_limit;
    QString default_currency;
    bool is_active = true;
    bool is_deleted = false;
    core::Decimal balance;
    std::vector<PartyTransactionRow> transactions {};
    std::vector<PartyContactSummary> contacts {};

    // The card as a row of the party list.
    PartySummary summary() const;

    friend bool operator==(const PartyDetails&, const PartyDetails&) = default;
};

// A row that another area writes into a party's ledger as part of its own record (a job's sale
// and collection, an invoice, a cheque or note and its reversal). Stored as given: the writer
// has made its checks; `document_type` / `document_id` name the owning record.
struct PartyPosting {
    QUuid party_id;
    QString document_type;
    QUuid document_id;
    QDateTime transaction_date;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    core::Decimal debit;
    core::Decimal credit;
    QString currency;
    std::optional<QDate> due_date {};
};

} // namespace erp::application::parties
