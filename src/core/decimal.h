#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace erp::core {

enum class Rounding {
    HalfEven,
    HalfUp, // at an exact half, away from zero
};

// Raised when a result leaves the range of the mantissa; values never wrap.
class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// An exact decimal number: a signed 128-bit mantissa and a scale, value = mantissa * 10^-scale.
// The scale is kept the way a decimal with an exponent keeps it ("1250.50" stays "1250.50",
// 1250.5 + 0.00 has scale 2); a negative scale stands for a positive exponent ("1E+3").
// Comparison is by value across scales. Money is always a Decimal, never a double.
class Decimal {
public:
    __extension__ using Mantissa = __int128; // a GCC/Clang type, hence __extension__

    // Magnitudes up to 10^38 - 1 (38 digits) are representable.
    static constexpr int kMaxDigits = 38;
    // The scale stays within [-kMaxScale, kMaxScale]; beyond it is DecimalOverflow.
    static constexpr int kMaxScale = 999'999;

    constexpr Decimal() = default;
    Decimal(int value); // NOLINT(google-explicit-constructor): integers are exact
    Decimal(long long value); // NOLINT(google-explicit-constructor)
    // Any other integer type (long, unsigned, std::size_t ...), so that none is ambiguous.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Decimal(T value) // NOLINT(google-explicit-constructor)
        : mantissa_(static_cast<Mantissa>(value))
    {
    }

    static Decimal from_parts(Mantissa mantissa, int scale);

    // Exact parse of "12", "-1250.50", ".5", "1e-05", "1E+3", "+7"; blanks around are allowed.
    // Throws std::invalid_argument on anything else, DecimalOverflow when too long.
    static Decimal parse(std::string_view text);
    static Decimal parse(const QString& text);
    static Decimal parse(const char* text) { return parse(std::string_view(text)); }
    // As parse, but no value for bad or too long text.
    static std::optional<Decimal> try_parse(std::string_view text);
    static std::optional<Decimal> try_parse(const QString& text);
    static std::optional<Decimal> try_parse(const char* text)
    {
        return try_parse(std::string_view(text));
    }

    Mantissa mantissa() const { return mantissa_; }
    int scale() const { return scale_; }

    bool is_zero() const { return mantissa_ == 0; }
    bool is_negative() const { return mantissa_ < 0; }
    int sign() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }
    Decimal abs() const;

    // Rounds (or extends with zeros) to exactly `scale` fraction digits.
    Decimal quantize(int scale, Rounding rounding = Rounding::HalfEven) const;

    // Exact division rounded to `scale` fraction digits from the true remainder.
    // Throws std::domain_error when the divisor is zero.
    Decimal divide(const Decimal& divisor, int scale, Rounding rounding = Rounding::HalfEven) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // Plain text with exactly `scale` fraction digits: "1250.50", "-0.05", "1000" for 1E+3.
    std::string to_std_string() const;
    QString to_string() const;
    // The scientific-string form of a decimal with an exponent, as the central API sends it:
    // 1250.50 -> "1250.50", 0.0000001 -> "1E-7", 1E+3 -> "1E+3".
    QString to_scientific_string() const;

    // Only for drawing (charts); never for arithmetic.
    double to_double() const;

    // Equal values hash alike whatever their scale (1.0 and 1.00).
    std::size_t hash() const;
    friend std::size_t qHash(const Decimal& value, std::size_t seed = 0)
    {
        return value.hash() ^ seed;
    }

private:
    Decimal(Mantissa mantissa, int scale)
        : mantissa_(mantissa)
        , scale_(scale)
    {
    }

    Mantissa mantissa_ = 0;
    int scale_ = 0;
};

// Plain text (to_std_string), for test and log output.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

} // namespace erp::core

template <> struct std::hash<erp::core::Decimal> {
    std::size_t operator()(const erp::core::Decimal& value) const { return value.hash(); }
};

Q_DECLARE_METATYPE(erp::core::Decimal)
