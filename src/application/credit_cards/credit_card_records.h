#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::credit_cards {

inline constexpr const char* kCardCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

// `transaction_type` of credit_card_transactions rows: a charge raises the debt, a payment
// lowers it; a row of any other type counts as neither.
inline constexpr const char* kCharge = "charge";
inline constexpr const char* kPayment = "payment";

// Ledger links written by this area (`source_type`).
inline constexpr const char* kManualCreditCardSource = "manual_credit_card";

struct CreateCreditCardCommand {
    QString bank_name;
    QString card_name;
    QString last_four; // only its digits are kept; exactly four must remain
    std::optional<QString> card_holder {};
    QString currency;
    core::Decimal credit_limit;
    core::Decimal opening_debt;
    bool is_active = true;
};

struct CreateCreditCardTransactionCommand {
    QUuid credit_card_id;
    QString transaction_type;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    std::optional<QString> source_type {}; // none: "manual_credit_card"
    std::optional<QUuid> source_id {};
};

// outstanding_debt = opening_debt + total_charges - total_payments;
// available_limit = max(0, credit_limit - outstanding_debt).
struct CreditCardSummary {
    QUuid id;
    QString bank_name;
    QString card_name;
    QString last_four;
    std::optional<QString> card_holder {};
    QString currency;
    core::Decimal credit_limit;
    core::Decimal opening_debt;
    core::Decimal total_charges;
    core::Decimal total_payments;
    core::Decimal outstanding_debt;
    core::Decimal available_limit;
    bool is_active = true;

    // "Bank · Card · **** 1234"
    QString display_name() const
    {
        return bank_name + QStringLiteral(" · ") + card_name + QStringLiteral(" · **** ")
            + last_four;
    }

    friend bool operator==(const CreditCardSummary&, const CreditCardSummary&) = default;
};

struct CreditCardTransactionRow {
    QUuid id;
    QDateTime transaction_date;
    QString transaction_type;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    core::Decimal charge;
    core::Decimal payment;
    core::Decimal running_debt;
    QString currency;

    friend bool operator==(const CreditCardTransactionRow&, const CreditCardTransactionRow&)
        = default;
};

// A card with its statement: rows by transaction_date, then by creation.
struct CreditCardDetails {
    CreditCardSummary card;
    std::vector<CreditCardTransactionRow> transactions;

    friend bool operator==(const CreditCardDetails&, const CreditCardDetails&) = default;
};

// A movement that another area writes onto a card as part of its own record (an expense entry,
// a reimbursement). Stored as given: the writer has made its checks.
struct CreditCardPosting {
    QUuid credit_card_id;
    QString transaction_type; // "charge" or "payment"
    QDateTime transaction_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    QString source_type;
    QUuid source_id;
};

} // namespace erp::application::credit_cards
