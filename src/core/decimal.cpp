/*
 * Exact decimal arithmetic on a signed 128-bit mantissa and a scale, where the value is mantissa *
 * 10^-scale. Operations work on unsigned magnitudes and put the sign back last, and a result
 * beyond 38 digits throws instead of wrapping. Addition, subtraction and multiplication are exact,
 * while quantize and divide round through round_quotient. Trailing zeros are kept, so 1.5 and 1.50
 * are different representations that compare and hash as equal. Parsing tries a short 64-bit pass
 * first and falls back to the full grammar.
 */
#include "core/decimal.h"

#include <QStringView>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace erp::core {

namespace {

// __extension__ lets the non-standard 128-bit types through when pedantic warnings are on.
__extension__ using U128 = unsigned __int128;
__extension__ using I128 = __int128;

// Holds 10^0 to 10^38, so an index must be checked against kMaxDigits before use. The
// multiplication after the last entry wraps, which is defined for unsigned values, and its result
// is not stored.
constexpr std::array<U128, 39> kPow10 = [] {
    std::array<U128, 39> powers {};
    U128 power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// 10^38 - 1 lies below 2^127, so each magnitude up to this limit fits in I128 with either sign.
constexpr U128 kMaxMagnitude = kPow10[38] - 1;
constexpr U128 kU128Max = ~U128(0);

[[noreturn]] void throw_overflow()
{
    throw DecimalOverflow("decimal value out of range");
}

// Takes a long long so that a sum of two scales can be checked before it is narrowed to int.
int checked_scale(long long scale)
{
    if (scale < -Decimal::kMaxScale || scale > Decimal::kMaxScale)
        throw DecimalOverflow("decimal exponent out of range");
    return static_cast<int>(scale);
}

U128 magnitude(I128 value)
{
    // Negating in unsigned arithmetic also works for the smallest I128, whose positive counterpart
    // does not fit in I128.
    return value < 0 ? U128(0) - static_cast<U128>(value) : static_cast<U128>(value);
}

// `value` is at most kMaxMagnitude here.
I128 with_sign(U128 value, bool negative)
{
    const auto signed_value = static_cast<I128>(value);
    return negative ? -signed_value : signed_value;
}

// value * 10^digits, or DecimalOverflow beyond 38 digits.
U128 scale_up(U128 value, long long digits)
{
    // Zero needs no scaling, so it does not overflow however many digits are asked for.
    if (value == 0 || digits == 0)
        return value;
    // The digit test comes first because it guards the table index. Dividing the limit finds an
    // overflow before the multiplication could wrap.
    if (digits > Decimal::kMaxDigits || value > kMaxMagnitude / kPow10[digits])
        throw_overflow();
    return value * kPow10[digits];
}

I128 scale_up_signed(I128 value, long long digits)
{
    return with_sign(scale_up(magnitude(value), digits), value < 0);
}

// Rounds the quotient q of a division with remainder r < divisor, judging the remainder
// against the exact half of the divisor without forming 2 * r.
U128 round_quotient(U128 q, U128 r, U128 divisor, Rounding rounding)
{
    if (r == 0)
        return q;
    // Comparing r with divisor - r avoids 2 * r, which could pass 2^128. For 25 / 10, q = 2 and r
    // = rest = 5, a tie: HalfUp gives 3, the other mode keeps the even 2. As q is a magnitude,
    // HalfUp moves away from zero, so -2.5 becomes -3.
    const U128 rest = divisor - r;
    if (r > rest || (r == rest && (rounding == Rounding::HalfUp || (q & 1) != 0)))
        ++q;
    return q;
}

// q and r of value / 10^digits, taking the 64-bit path when it suffices.
void divide_pow10(U128 value, int digits, U128& q, U128& r)
{
    const U128 divisor = kPow10[digits];
    // 10^19 is the largest power of ten that fits in 64 bits, hence the limit of 19 digits.
    if (value <= UINT64_MAX && digits <= 19) {
        const auto v = static_cast<std::uint64_t>(value);
        const auto d = static_cast<std::uint64_t>(divisor);
        q = v / d;
        r = v % d;
    } else {
        q = value / divisor;
        r = value % divisor;
    }
}

// Writes the decimal digits of value ending just before `end`; returns the first digit.
char* write_digits(U128 value, char* end)
{
    char* p = end;
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ULL; // 10^19
    // Each round writes exactly 19 digits, zeros included. Skipping zeros here would lose those in
    // the middle of the number.
    while (value > UINT64_MAX) {
        auto low = static_cast<std::uint64_t>(value % kChunk);
        value /= kChunk;
        for (int i = 0; i < 19; ++i) {
            *--p = static_cast<char>('0' + low % 10);
            low /= 10;
        }
    }
    auto rest = static_cast<std::uint64_t>(value);
    // The body runs at least once, so zero is written as "0".
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return p;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Keeps malformed text apart from a well-formed number that is too large, so that parse can throw
// a different exception for each.
enum class ParseStatus { Ok, Invalid, Overflow };

struct ParseResult {
    // Starts as Invalid, so parse_text can reject text by returning the untouched result.
    ParseStatus status = ParseStatus::Invalid;
    I128 mantissa = 0;
    int scale = 0;
};

// The usual form "[-]digits[.digits]" with at most 18 digits in one pass, as parse_text would
// read it; false for anything else, which parse_text then reads.
bool parse_plain(std::string_view text, ParseResult& result)
{
    constexpr std::size_t kMaxPlainDigits = 18; // 10^18 - 1 fits in 64 bits
    // The two extra places are for the sign and the point. Twenty bare digits pass this test and
    // may wrap `value`, but the digit count below refuses them before it is used.
    if (text.empty() || text.size() > kMaxPlainDigits + 2)
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++i;
    std::uint64_t value = 0;
    const std::size_t first = i;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    std::size_t digits = i - first;
    int fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        for (; i < text.size() && is_digit(text[i]); ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        fraction_digits = static_cast<int>(i - fraction);
        // "5." is declined here, though parse_text accepts it. ".5" does pass, as mantissa 5 with
        // scale 1.
        if (fraction_digits == 0)
            return false;
        digits += static_cast<std::size_t>(fraction_digits);
    }
    if (i != text.size() || digits == 0 || digits > kMaxPlainDigits)
        return false;
    result.status = ParseStatus::Ok;
    result.mantissa = with_sign(U128(value), negative);
    result.scale = fraction_digits;
    return true;
}

ParseResult parse_text(std::string_view text)
{
    if (ParseResult plain; parse_plain(text, plain))
        return plain;

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;

    ParseResult result;
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // 64-bit digits first: most values have at most 19 significant digits.
    std::uint64_t small = 0;
    U128 mantissa = 0;
    int significant = 0;
    long long fraction_digits = 0;
    bool any_digit = false;
    bool too_long = false;
    // Leading zeros do not count as significant, while trailing ones do: "0.001" gives mantissa 1
    // and "1.50" gives 150. The scale comes from fraction_digits, which the caller counts for
    // zeros as well.
    auto take_digit = [&](char c) {
        any_digit = true;
        if (significant == 0 && c == '0')
            return;
        const auto digit = static_cast<unsigned>(c - '0');
        ++significant;
        if (significant <= 19) {
            small = small * 10 + digit;
        } else if (significant <= Decimal::kMaxDigits) {
            // The twentieth digit may not fit in 64 bits, so the first 19 move to the 128-bit
            // mantissa at this point.
            if (significant == 20)
                mantissa = small;
            mantissa = mantissa * 10 + digit;
        } else {
            // Extra digits are refused, not rounded. Reading goes on, so text that is also
            // malformed still ends as Invalid instead of Overflow.
            too_long = true;
        }
    };

    for (; i < end && is_digit(text[i]); ++i)
        take_digit(text[i]);
    if (i < end && text[i] == '.') {
        for (++i; i < end && is_digit(text[i]); ++i) {
            take_digit(text[i]);
            ++fraction_digits;
        }
    }
    // Refuses a lone sign or point, and empty text.
    if (!any_digit)
        return result;

    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i] == '-';
            ++i;
        }
        if (i == end || !is_digit(text[i]))
            return result;
        constexpr long long kCap = 1'000'000'000'000LL; // far beyond any valid exponent
        for (; i < end && is_digit(text[i]); ++i) {
            // Past the cap digits are still consumed but no longer added, so a very long exponent
            // cannot overflow the long long.
            if (exponent < kCap)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent_negative)
            exponent = -exponent;
    }
    if (i != end)
        return result;

    // "1.5e3" has one fraction digit and exponent 3, so the scale is -2 and 15 * 10^2 = 1500. The
    // range test applies to zero as well, so a zero with an extreme exponent is an overflow.
    const long long scale = fraction_digits - exponent;
    if (too_long || scale < -Decimal::kMaxScale || scale > Decimal::kMaxScale) {
        result.status = ParseStatus::Overflow;
        return result;
    }
    result.status = ParseStatus::Ok;
    // With 19 digits or fewer `mantissa` was never filled, so the value is still in `small`.
    result.mantissa = with_sign(significant <= 19 ? U128(small) : mantissa, negative);
    result.scale = static_cast<int>(scale);
    return result;
}

// Runs `parse` on the Latin-1 form of a trimmed QString without allocating for usual lengths;
// characters beyond ASCII can only make the text invalid.
template <typename Parse> auto with_ascii(const QString& text, Parse parse)
{
    const QStringView view = QStringView(text).trimmed();
    constexpr qsizetype kStack = 128;
    char stack[kStack];
    std::string heap;
    char* buffer = stack;
    if (view.size() > kStack) {
        heap.resize(static_cast<std::size_t>(view.size()));
        buffer = heap.data();
    }
    for (qsizetype k = 0; k < view.size(); ++k) {
        const char16_t c = view[k].unicode();
        // 0x7f matches nothing in the grammar, so it takes the place of a foreign character and
        // makes the text invalid.
        buffer[k] = c < 0x80 ? static_cast<char>(c) : '\x7f';
    }
    return parse(std::string_view(buffer, static_cast<std::size_t>(view.size())));
}

} // namespace

Decimal::Decimal(int value)
    : mantissa_(value)
{
}

Decimal::Decimal(long long value)
    : mantissa_(value)
{
}

// Checks mantissa and scale, unlike the two-argument constructor calls elsewhere here, which rely
// on values already known to be in range.
Decimal Decimal::from_parts(Mantissa mantissa, int scale)
{
    if (mantissa > static_cast<I128>(kMaxMagnitude) || mantissa < -static_cast<I128>(kMaxMagnitude))
        throw_overflow();
    return Decimal(mantissa, checked_scale(scale));
}

Decimal Decimal::parse(std::string_view text)
{
    const ParseResult result = parse_text(text);
    switch (result.status) {
    case ParseStatus::Ok:
        return Decimal(result.mantissa, result.scale);
    case ParseStatus::Overflow:
        throw DecimalOverflow("decimal text out of range: " + std::string(text));
    case ParseStatus::Invalid:
        break;
    }
    throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
}

Decimal Decimal::parse(const QString& text)
{
    // Errors quote the original text, since the ASCII copy may have had characters replaced.
    return with_ascii(text, [&](std::string_view ascii) {
        const ParseResult result = parse_text(ascii);
        if (result.status == ParseStatus::Ok)
            return Decimal(result.mantissa, result.scale);
        if (result.status == ParseStatus::Overflow)
            throw DecimalOverflow("decimal text out of range: " + text.toStdString());
        throw std::invalid_argument("not a decimal number: \"" + text.toStdString() + "\"");
    });
}

std::optional<Decimal> Decimal::try_parse(std::string_view text)
{
    const ParseResult result = parse_text(text);
    if (result.status != ParseStatus::Ok)
        return std::nullopt;
    return Decimal(result.mantissa, result.scale);
}

std::optional<Decimal> Decimal::try_parse(const QString& text)
{
    return with_ascii(text, [](std::string_view ascii) { return try_parse(ascii); });
}

Decimal Decimal::abs() const
{
    // Plain negation cannot overflow, as mantissas stay within kMaxMagnitude on both sides of
    // zero.
    return Decimal(mantissa_ < 0 ? -mantissa_ : mantissa_, scale_);
}

Decimal Decimal::operator-() const
{
    return Decimal(-mantissa_, scale_);
}

Decimal Decimal::quantize(int scale, Rounding rounding) const
{
    const int target = checked_scale(scale);
    // Raising the scale is exact but can throw: 1.5 at scale 3 becomes 1500, while a mantissa that
    // would pass 38 digits overflows.
    if (target >= scale_)
        return Decimal(scale_up_signed(mantissa_, static_cast<long long>(target) - scale_), target);

    const long long drop = static_cast<long long>(scale_) - target;
    const U128 value = magnitude(mantissa_);
    // This return also keeps `drop` within the bounds of kPow10 for the lines below.
    if (drop > kMaxDigits) // value < 10^38 is below half of 10^drop
        return Decimal(0, target);
    U128 q = 0;
    U128 r = 0;
    divide_pow10(value, static_cast<int>(drop), q, r);
    // 2.345 at scale 2 drops one digit: q = 234, r = 5, a tie. HalfUp gives 2.35 and the other
    // mode 2.34, as 234 is even.
    q = round_quotient(q, r, kPow10[drop], rounding);
    return Decimal(with_sign(q, mantissa_ < 0), target);
}

// Reduces the task to one integer division with remainder, chosen from three forms by how far the
// operands must be shifted, and then rounds once at the end. 1 / 3 at scale 2 has shift 2, so 100
// / 3 gives q = 33, r = 1 and the result 0.33.
Decimal Decimal::divide(const Decimal& divisor, int scale, Rounding rounding) const
{
    if (divisor.mantissa_ == 0)
        throw std::domain_error("decimal division by zero");
    const int target = checked_scale(scale);
    const bool negative = (mantissa_ < 0) != (divisor.mantissa_ < 0);
    const U128 n = magnitude(mantissa_);
    const U128 d = magnitude(divisor.mantissa_);
    // Zero returns before any shifting, so its result is not affected by extreme scales.
    if (n == 0)
        return Decimal(0, target);

    // quotient * 10^target = n * 10^shift / d
    const long long shift = static_cast<long long>(target) - scale_ + divisor.scale_;
    U128 q = 0;
    U128 r = 0;
    // The divisor that r belongs to, needed for rounding; it differs from d only when the shift is
    // negative.
    U128 den = d;
    // The index is checked before the table is read, and the product n * 10^shift must fit in 128
    // bits.
    if (shift >= 0 && shift <= kMaxDigits && n <= kU128Max / kPow10[shift]) {
        const U128 num = n * kPow10[shift];
        q = num / d;
        r = num % d;
    } else if (shift >= 0) {
        // Long division, one decimal digit at a time. r < d < 2^127, so 2r never wraps;
        // 10r is built from doublings and one addition, each reduced modulo d.
        q = n / d;
        r = n % d;
        for (long long left = shift; left > 0; --left) {
            // With no remainder left the other digits are all zero, so they are appended in one
            // step.
            if (r == 0) {
                q = scale_up(q, left);
                break;
            }
            unsigned digit = 0;
            U128 x = r;
            // Doubles x modulo d and counts the subtractions in `digit`. The steps form 2r, 4r, 5r
            // and 10r, and after each one that multiple of r equals digit * d + x. For r = 2 and d
            // = 3, digit runs 1, 2, 3, 6 and x ends at 2, as 20 = 6 * 3 + 2.
            auto twice = [&] {
                digit *= 2;
                x <<= 1;
                if (x >= d) {
                    x -= d;
                    ++digit;
                }
            };
            twice();
            twice();
            x += r;
            if (x >= d) {
                x -= d;
                ++digit;
            }
            twice();
            // Tested before multiplying, so q * 10 + digit stays within 38 digits.
            if (q > (kMaxMagnitude - digit) / 10)
                throw_overflow();
            q = q * 10 + digit;
            r = x;
        }
    } else {
        // A negative shift enlarges the divisor instead of cutting n, so no digit is lost before
        // rounding. 123.45 / 1 at scale 0 has shift -2: 12345 / 100 gives q = 123 and r = 45,
        // rounded to 123.
        const long long down = -shift;
        if (down > kMaxDigits || d > kU128Max / kPow10[down])
            return Decimal(0, target); // divisor beyond 2^128 > 2n: below half
        den = d * kPow10[down];
        q = n / den;
        r = n % den;
    }
    q = round_quotient(q, r, den, rounding);
    // Needed after rounding, which can add one, and because the first branch can produce a
    // quotient of up to 128 bits.
    if (q > kMaxMagnitude)
        throw_overflow();
    return Decimal(with_sign(q, negative), target);
}

// Brings the operand with the smaller scale up to the larger one, which the result keeps: 1.5 +
// 2.25 is 150 + 225 = 375 at scale 2. Operands far apart in size throw when the alignment needs
// more than 38 digits, even if one is tiny.
Decimal operator+(const Decimal& a, const Decimal& b)
{
    I128 x = a.mantissa_;
    I128 y = b.mantissa_;
    int scale = a.scale_;
    if (a.scale_ < b.scale_) {
        x = scale_up_signed(x, static_cast<long long>(b.scale_) - a.scale_);
        scale = b.scale_;
    } else if (b.scale_ < a.scale_) {
        y = scale_up_signed(y, static_cast<long long>(a.scale_) - b.scale_);
    }
    I128 sum = 0;
    // Two magnitudes just under 10^38 can add up to more than 2^127, so the signed addition itself
    // has to be checked as well as the digit limit.
    if (__builtin_add_overflow(x, y, &sum) || magnitude(sum) > kMaxMagnitude)
        throw_overflow();
    return Decimal(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // Scales add up and zeros are not stripped: 1.5 * 0.20 is 15 * 20 = 300 at scale 3, that is
    // 0.300.
    const int scale = checked_scale(static_cast<long long>(a.scale_) + b.scale_);
    const U128 x = magnitude(a.mantissa_);
    const U128 y = magnitude(b.mantissa_);
    U128 product = 0;
    // Two 64-bit factors cannot exceed 128 bits, so this path needs no overflow check of the
    // multiplication.
    if (x <= UINT64_MAX && y <= UINT64_MAX) {
        product = x * y;
    } else if (__builtin_mul_overflow(x, y, &product)) {
        throw_overflow();
    }
    if (product > kMaxMagnitude)
        throw_overflow();
    return Decimal(with_sign(product, (a.mantissa_ < 0) != (b.mantissa_ < 0)), scale);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    if (a.scale_ == b.scale_)
        return a.mantissa_ == b.mantissa_;
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.scale_ == b.scale_)
        return a.mantissa_ <=> b.mantissa_;
    const int sign_a = a.sign();
    const int sign_b = b.sign();
    // Differing signs settle the order without any alignment, and two zeros are equal whatever
    // their scales.
    if (sign_a != sign_b || sign_a == 0)
        return sign_a <=> sign_b;

    // Same sign, both non-zero: compare magnitudes, aligning the smaller scale upwards. An
    // alignment beyond 128 bits means that side is the larger, as the other is below 10^38.
    const bool a_coarser = a.scale_ < b.scale_;
    const U128 coarse = magnitude(a_coarser ? a.mantissa_ : b.mantissa_);
    const U128 fine = magnitude(a_coarser ? b.mantissa_ : a.mantissa_);
    const long long diff = a_coarser ? static_cast<long long>(b.scale_) - a.scale_
                                     : static_cast<long long>(a.scale_) - b.scale_;
    // Stays `greater` when the alignment below cannot be computed. The index test must come before
    // the table access.
    std::strong_ordering coarse_vs_fine = std::strong_ordering::greater;
    if (diff <= Decimal::kMaxDigits && coarse <= kU128Max / kPow10[diff])
        coarse_vs_fine = coarse * kPow10[diff] <=> fine;
    // 0 <=> x reverses an ordering, used here to put a first again and below because a larger
    // magnitude means a smaller negative number. For 1.5 against 1.25, 15 is aligned to 150 and
    // compared with 125, so a is greater.
    const std::strong_ordering magnitudes = a_coarser ? coarse_vs_fine : 0 <=> coarse_vs_fine;
    return sign_a > 0 ? magnitudes : 0 <=> magnitudes;
}

std::string Decimal::to_std_string() const
{
    char digits_buffer[kMaxDigits + 2];
    char* const digits_end = digits_buffer + sizeof(digits_buffer);
    const char* digits = write_digits(magnitude(mantissa_), digits_end);
    const auto count = static_cast<std::size_t>(digits_end - digits);
    const bool negative = mantissa_ < 0;

    std::size_t zeros = 0; // appended for a negative scale
    std::size_t integer = count; // digits before the point
    std::size_t lead = 0; // zeros between the point and the digits
    const auto fraction = scale_ > 0 ? static_cast<std::size_t>(scale_) : 0;
    // Zero gets no appended zeros, so it prints as "0" even with a negative scale.
    if (scale_ < 0 && mantissa_ != 0)
        zeros = static_cast<std::size_t>(-static_cast<long long>(scale_));
    // Too few digits to reach the point: mantissa 5 at scale 3 has count 1, so lead is 2 and the
    // text is "0.005".
    if (fraction >= count) {
        integer = 0;
        lead = fraction - count;
    } else {
        integer = count - fraction;
    }

    // The string has its final size and is filled with '0', so the code below steps over zeros
    // instead of writing them. The length must therefore match the parts exactly.
    std::string out(
        negative + (integer == 0 ? 1 : integer) + zeros + (fraction > 0) + fraction, '0');
    char* p = out.data();
    if (negative)
        *p++ = '-';
    if (integer == 0) {
        ++p; // the "0" before the point
    } else {
        std::memcpy(p, digits, integer);
        p += integer;
    }
    p += zeros;
    if (fraction > 0) {
        *p++ = '.';
        p += lead;
        std::memcpy(p, digits + integer, count - integer);
    }
    return out;
}

QString Decimal::to_string() const
{
    const std::string text = to_std_string();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Decimal::to_scientific_string() const
{
    char digits_buffer[kMaxDigits + 2];
    char* const digits_end = digits_buffer + sizeof(digits_buffer);
    const char* digits = write_digits(magnitude(mantissa_), digits_end);
    const auto count = static_cast<long long>(digits_end - digits);
    const long long exponent = -static_cast<long long>(scale_);
    // The exponent of the first digit, as if the point stood right after it.
    const long long adjusted = exponent + count - 1;

    std::string out;
    if (mantissa_ < 0)
        out.push_back('-');
    // Plain notation is used unless the scale is negative or the value too small: mantissa 1 at
    // scale 6 gives "0.000001", at scale 7 "1E-7". Mantissa 15 at scale -2 gives "1.5E+3".
    if (exponent <= 0 && adjusted >= -6) {
        if (exponent == 0) {
            out.append(digits, static_cast<std::size_t>(count));
        } else if (count > -exponent) {
            // The number of digits before the point: 12345 at scale 2 has 5 - 2 = 3, giving
            // "123.45".
            const auto integer = static_cast<std::size_t>(count + exponent);
            out.append(digits, integer);
            out.push_back('.');
            out.append(digits + integer, static_cast<std::size_t>(-exponent));
        } else {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent - count), '0');
            out.append(digits, static_cast<std::size_t>(count));
        }
    } else {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        out.push_back('E');
        out.push_back(adjusted < 0 ? '-' : '+');
        out.append(std::to_string(adjusted < 0 ? -adjusted : adjusted));
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// The result is approximate, since a double holds about 15 to 17 significant digits. Dividing for
// positive scales avoids multiplying by an inexact negative power of ten.
double Decimal::to_double() const
{
    const auto value = static_cast<double>(mantissa_);
    if (scale_ >= 0)
        return value / std::pow(10.0, scale_);
    return value * std::pow(10.0, -scale_);
}

std::size_t Decimal::hash() const
{
    I128 mantissa = mantissa_;
    // Zero gets one fixed scale because zeros of different scales compare equal and so must hash
    // alike.
    long long scale = mantissa == 0 ? 0 : scale_;
    // Strips trailing zeros for the same reason: 1.50 (150, scale 2) reduces to 15 at scale 1, the
    // form of 1.5. The loop would not end for zero without its first condition.
    while (mantissa != 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    const auto bits = static_cast<U128>(mantissa);
    std::size_t h = std::hash<std::uint64_t> {}(static_cast<std::uint64_t>(bits));
    const auto mix = [&h](std::uint64_t part) {
        h ^= std::hash<std::uint64_t> {}(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    // Both halves of the mantissa and the reduced scale go in, so values such as 15 and 1.5, which
    // differ only in scale, feed different input to the hash.
    mix(static_cast<std::uint64_t>(bits >> 64));
    mix(static_cast<std::uint64_t>(scale));
    return h;
}

std::ostream& operator<<(std::ostream& out, const Decimal& value)
{
    return out << value.to_std_string();
}

} // namespace erp::core
