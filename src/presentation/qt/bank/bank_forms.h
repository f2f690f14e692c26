#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the bank dialogs hand back; the composition root copies them into the bank area's
// commands field by field. Texts are as typed (the area trims and checks them), optional texts
// trimmed with blanks giving no value, amounts at two places, times zone-less local wall-clock.

struct BankAccountFormData {
    QString bank_name;
    std::optional<QString> bank_branch {};
    std::optional<QString> account_number {};
    QString iban;
    QString currency;
    core::Decimal opening_balance;
    bool is_active = true;

    friend bool operator==(const BankAccountFormData&, const BankAccountFormData&) = default;
};

struct BankTransactionFormData {
    QString transaction_type; // "inflow" or "outflow"
    QDateTime transaction_date;
    core::Decimal amount;
    core::Decimal fee_amount; // 0.00 for an inflow
    std::optional<QString> reference_no {};
    std::optional<QString> description {};

    friend bool operator==(const BankTransactionFormData&, const BankTransactionFormData&)
        = default;
};

struct BankTransferFormData {
    QUuid target_bank_account_id;
    QDateTime transaction_date;
    core::Decimal amount;
    core::Decimal fee_amount;
    std::optional<QString> reference_no {};
    std::optional<QString> description {};

    friend bool operator==(const BankTransferFormData&, const BankTransferFormData&) = default;
};

} // namespace erp::presentation
