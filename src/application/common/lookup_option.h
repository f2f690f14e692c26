#pragma once

#include <QString>
#include <QUuid>

namespace erp::application::common {

// A code-and-name choice of a pick list. Lists show display_name() and carry `id` as the item's
// data; `extra` is list-specific (a party's currency, a product's two prices ...).
struct LookupOption {
    QUuid id;
    QString code;
    QString name;
    QString extra;

    // "D01 · Merkez"
    QString display_name() const { return code + QStringLiteral(" \u00B7 ") + name; }

    friend bool operator==(const LookupOption&, const LookupOption&) = default;
};

} // namespace erp::application::common
