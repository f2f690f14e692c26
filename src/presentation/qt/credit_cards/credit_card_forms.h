#pragma once

#include "core/decimal.h"

#include <QString>
#include <optional>

namespace erp::presentation {

// What the new card dialog hands back; the composition root copies it into the card area's
// command field by field. Names and last four digits are as typed (the area trims them and
// keeps only the digits), the holder trimmed with blanks giving no value, amounts at two places.
struct CreditCardFormData {
    QString bank_name;
    QString card_name;
    QString last_four;
    std::optional<QString> card_holder {};
    QString currency;
    core::Decimal credit_limit;
    core::Decimal opening_debt;
    bool is_active = true;

    friend bool operator==(const CreditCardFormData&, const CreditCardFormData&) = default;
};

} // namespace erp::presentation
