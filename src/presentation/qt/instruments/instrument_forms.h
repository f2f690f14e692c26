#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the cheque and note dialogs hand back; the composition root copies them into the
// instrument area's commands field by field. The serial number is as typed (the service trims
// and upper-cases it); the other texts are trimmed, blanks giving no value.

struct InstrumentFormData {
    QUuid party_id;
    QString instrument_type;
    QString serial_no;
    std::optional<QDate> issue_date {};
    QDate due_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> bank_name {};
    std::optional<QString> branch_name {};
    std::optional<QString> account_no {};
    std::optional<QString> notes {};

    friend bool operator==(const InstrumentFormData&, const InstrumentFormData&) = default;
};

struct InstrumentStatusFormData {
    QString new_status;
    std::optional<QString> note {};

    friend bool operator==(const InstrumentStatusFormData&, const InstrumentStatusFormData&)
        = default;
};

} // namespace erp::presentation
