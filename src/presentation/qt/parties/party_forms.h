#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the party dialogs hand back; the adapters copy them into the party area's commands
// field by field (adapters/party_commands.*). The dialogs trim and clean what they say they
// do; every rule is checked again by the area.

// A customer or supplier card, as the card dialog made it.
struct PartyFormData {
    QString code; // trimmed, upper case
    QString party_type; // "customer", "supplier" or "both"
    QString name;
    std::optional<QString> legal_name {};
    std::optional<QString> authorized_person {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    std::optional<QString> tax_office {};
    std::optional<QString> tax_number {}; // digits only
    std::optional<QString> national_id {}; // digits only
    std::optional<QString> iban {}; // letters and digits, upper case, no blanks
    std::optional<QString> address {};
    std::optional<QString> notes {};
    core::Decimal risk_limit;
    QString default_currency;
    bool is_active = true;

    friend bool operator==(const PartyFormData&, const PartyFormData&) = default;
};

// A contact person; at least one of phone and e-mail is given.
struct PartyContactFormData {
    QString name;
    std::optional<QString> title {};
    std::optional<QString> phone {};
    std::optional<QString> email {};
    bool is_primary = false;

    friend bool operator==(const PartyContactFormData&, const PartyContactFormData&) = default;
};

// A manual movement. The date-time carries the local zone's offset. A collection or payment
// names exactly one of the two accounts, which choose how it is settled; a debit or credit
// names neither.
struct PartyTransactionFormData {
    QString transaction_type; // "debit", "credit", "collection" or "payment"
    QDateTime transaction_date;
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QDate> due_date {};
    QString currency;
    std::optional<QUuid> cash_account_id {};
    std::optional<QUuid> bank_account_id {};

    friend bool operator==(const PartyTransactionFormData&, const PartyTransactionFormData&)
        = default;
};

} // namespace erp::presentation
