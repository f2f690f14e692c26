#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the cash dialogs hand back; the composition root copies them into the cash area's
// commands field by field. Texts are as typed (the area trims and checks them), optional texts
// trimmed with blanks giving no value, amounts at two places, times zone-less local wall-clock.

struct CashAccountFormData {
    QString code;
    QString name;
    QString currency;
    core::Decimal opening_balance;
    bool is_active = true;

    friend bool operator==(const CashAccountFormData&, const CashAccountFormData&) = default;
};

struct CashTransactionFormData {
    QString transaction_type; // "inflow" or "outflow"
    QDateTime transaction_date;
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};

    friend bool operator==(const CashTransactionFormData&, const CashTransactionFormData&)
        = default;
};

struct CashTransferFormData {
    QUuid target_cash_account_id;
    QDateTime transaction_date;
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};

    friend bool operator==(const CashTransferFormData&, const CashTransferFormData&) = default;
};

} // namespace erp::presentation
