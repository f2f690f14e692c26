/*
 * Looks up the pattern for a constraint kind, fills its placeholders from the name parts and
 * passes the result through fit_identifier, so the names built here are at most 63 bytes long.
 */
#include "infrastructure/database/naming_convention.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <stdexcept>

namespace erp::infrastructure::database {

namespace {

void replace_all(std::string& text, std::string_view key, std::string_view value)
{
    // The search resumes behind the inserted value, so a value that itself contains the key is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
}

} // namespace

std::string convention_name(ConstraintKind kind, const NameParts& parts)
{
    const auto rule = std::find_if(NAMING_CONVENTION.begin(), NAMING_CONVENTION.end(),
        [kind](const NamingRule& candidate) { return candidate.kind == kind; });
    if (rule == NAMING_CONVENTION.end()) {
        throw std::invalid_argument("no naming rule for this kind");
    }
    std::string name(rule->pattern);
    const std::string label
        = std::string(parts.table_name) + "_" + std::string(parts.column_0_name);
    // A part left empty keeps its separator: UniqueKey for table jobs without a column gives
    // "uq_jobs_".
    replace_all(name, "%(column_0_label)s", label);
    replace_all(name, "%(table_name)s", parts.table_name);
    replace_all(name, "%(column_0_name)s", parts.column_0_name);
    replace_all(name, "%(referred_table_name)s", parts.referred_table_name);
    replace_all(name, "%(constraint_name)s", parts.constraint_name);
    return fit_identifier(name);
}

std::string fit_identifier(std::string_view name)
{
    if (name.size() <= kMaxIdentifierLength) {
        return std::string(name);
    }
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(name.data(), static_cast<qsizetype>(name.size())), QCryptographicHash::Md5)
                                  .toHex();
    // 54 + 1 + 8 is exactly 63, so the 54 depends on kMaxIdentifierLength. Hashing the whole name
    // tells apart long names that differ only after byte 54.
    return std::string(name.substr(0, 54)) + "_" + digest.left(8).toStdString();
}

} // namespace erp::infrastructure::database
