#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace erp::infrastructure::database {

enum class ConstraintKind { Index, UniqueKey, CheckConstraint, ForeignKey, PrimaryKey };

struct NamingRule {
    ConstraintKind kind;
    std::string_view pattern;
};

// How constraints and indexes are named when a table does not name them itself.
inline constexpr std::array<NamingRule, 5> NAMING_CONVENTION { {
    { ConstraintKind::Index, "ix_%(column_0_label)s" },
    { ConstraintKind::UniqueKey, "uq_%(table_name)s_%(column_0_name)s" },
    { ConstraintKind::CheckConstraint, "ck_%(table_name)s_%(constraint_name)s" },
    { ConstraintKind::ForeignKey, "fk_%(table_name)s_%(column_0_name)s_%(referred_table_name)s" },
    { ConstraintKind::PrimaryKey, "pk_%(table_name)s" },
} };

// PostgreSQL's identifier limit.
inline constexpr std::size_t kMaxIdentifierLength = 63;

// What a pattern is filled with; column_0_label is table_name "_" column_0_name.
struct NameParts {
    std::string_view table_name;
    std::string_view column_0_name = {};
    std::string_view referred_table_name = {};
    std::string_view constraint_name = {};
};

// The convention's name for a constraint or index, shortened to fit the identifier limit.
std::string convention_name(ConstraintKind kind, const NameParts& parts);

// A name over 63 characters becomes its first 54 characters, "_" and the first 8 hex digits of
// the MD5 of the whole name; shorter names stay as they are.
std::string fit_identifier(std::string_view name);

} // namespace erp::infrastructure::database
