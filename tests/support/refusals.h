#pragma once

#include "core/decimal.h"
#include "core/exceptions.h"

#include <QString>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace erp::testing {

inline core::Decimal dec(const char* text)
{
    return core::Decimal::parse(std::string_view(text));
}

// The error a refused action ends in: its class and its text, compared in tables of cases.
enum class Kind { Validation, BusinessRule, NotFound };

struct Refusal {
    Kind kind;
    std::string message;
    friend bool operator==(const Refusal&, const Refusal&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Refusal& refusal)
    {
        static const char* const names[]
            = { "ValidationError", "BusinessRuleError", "NotFoundError" };
        return out << names[static_cast<int>(refusal.kind)] << " \"" << refusal.message << '"';
    }
};

inline Refusal validation(const char* message)
{
    return { Kind::Validation, message };
}
inline Refusal rule(const char* message)
{
    return { Kind::BusinessRule, message };
}
inline Refusal missing(const char* message)
{
    return { Kind::NotFound, message };
}

// The refusal an action ends in, or no value when it succeeds.
inline std::optional<Refusal> refusal_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const core::ValidationError& error) {
        return Refusal { Kind::Validation, error.message().toStdString() };
    } catch (const core::BusinessRuleError& error) {
        return Refusal { Kind::BusinessRule, error.message().toStdString() };
    } catch (const core::NotFoundError& error) {
        return Refusal { Kind::NotFound, error.message().toStdString() };
    }
    return std::nullopt;
}

} // namespace erp::testing
