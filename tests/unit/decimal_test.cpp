/*
 * Pins down a decimal number made of a whole mantissa of at most 38 digits and a scale, worth
 * mantissa * 10^-scale. The scale is kept for the text but does not count for equality: 1.5 and
 * 1.50 print differently, yet compare and hash as the same. The tests lead from parsing over the
 * two text forms to arithmetic, rounding, division and comparison, mostly by tables whose rows are
 * written as text and read through d(). Many rows sit right at a limit, because a result that does
 * not fit must throw DecimalOverflow instead of wrapping or losing digits.
 */
#include "core/decimal.h"

#include <QHash>
#include <QString>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using erp::core::Decimal;
using erp::core::DecimalOverflow;
using erp::core::Rounding;

namespace {

// The largest mantissa, 10^38 - 1. One more still fits a signed 128-bit integer, so the limit has
// to be checked and does not follow from the type.
constexpr const char* kMax = "99999999999999999999999999999999999999"; // 38 nines
// Mantissa 1 at scale 38; the zeros in front do not count as digits.
constexpr const char* kTiny = "0.00000000000000000000000000000000000001"; // 1E-38

// Throws on text that can't be read, which the tests for refused text rely on.
Decimal d(const char* text)
{
    return Decimal::parse(std::string_view(text));
}

const char* name(Rounding rounding)
{
    return rounding == Rounding::HalfEven ? "half-even" : "half-up";
}

TEST(DecimalParse, KeepsDigitsAndScale)
{
    // Mantissa and scale are compared separately, since == on the values would overlook a wrong
    // scale.
    struct Case {
        const char* text;
        long long mantissa;
        int scale;
    };
    // The scale is the count of digits after the point minus the exponent: 1.5e2 has mantissa 15
    // and scale 1 - 2 = -1. Zeros in front go and zeros at the end stay, so 0001.2300 gives 12300
    // at scale 4. Zero has no sign but keeps its scale, as -0.00 shows. A scale may exceed 38 as
    // long as the mantissa is short.
    const Case cases[] = {
        { "12", 12, 0 },
        { "-1250.50", -125050, 2 },
        { ".5", 5, 1 },
        { "1e-05", 1, 5 },
        { "1E+3", 1, -3 },
        { "1.5e2", 15, -1 },
        { "1.e5", 1, -5 },
        { "+7", 7, 0 },
        { "7.", 7, 0 },
        { "  -0.50\t\n", -50, 2 },
        { "0001.2300", 12300, 4 },
        { "-0", 0, 0 },
        { "-0.00", 0, 2 },
        { "0E+2", 0, -2 },
        { "1e+0000000000000000000003", 1, -3 },
        { "0.000000000000000000000000000000000000000000001", 1, 45 },
        // Around the 18 digits read in one pass.
        { "123456789012345678", 123456789012345678LL, 0 },
        { "1234567890123456789", 1234567890123456789LL, 0 },
        { "-1234567890123456.78", -123456789012345678LL, 2 },
        { "-12345678901234567.89", -1234567890123456789LL, 2 },
        { "0.000000000000000001", 1, 18 },
        { "-000000000000000000.50", -50, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal value = d(c.text);
        EXPECT_EQ(value.mantissa(), Decimal::Mantissa(c.mantissa));
        EXPECT_EQ(value.scale(), c.scale);
        ASSERT_TRUE(Decimal::try_parse(std::string_view(c.text)).has_value());
        // The optional form has to keep the same scale as the throwing one.
        EXPECT_EQ(Decimal::try_parse(std::string_view(c.text))->scale(), c.scale);
    }
}

TEST(DecimalParse, ThirtyEightDigitsAtMost)
{
    EXPECT_EQ(d(kMax).to_std_string(), kMax);
    // The limit counts the digits on both sides of the point together, here 19 and 19.
    EXPECT_EQ(d("-9999999999999999999.9999999999999999999").to_std_string(),
        "-9999999999999999999.9999999999999999999");
    EXPECT_EQ(d(kTiny).to_std_string(), kTiny);
}

TEST(DecimalParse, RejectsGarbage)
{
    // A number needs at least one digit before the exponent, and an exponent mark needs digits
    // after it. Names such as nan, digit separators, hex forms and a decimal comma are refused.
    const char* const cases[] = { "", "   ", "1.2.3", "abc", "1e", "1e+", "e5", "--1", "+-1", "-",
        ".", "-.", ".e1", "inf", "-Infinity", "nan", "NaN", "1 2", "1,5", "0x10", "1_000", "1e5.5",
        "1.5e", "\xd9\xa1", "12a", "1e--2" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(d(text), std::invalid_argument);
        EXPECT_FALSE(Decimal::try_parse(std::string_view(text)).has_value());
        // The QString overload refuses the same texts with the same exception type.
        EXPECT_THROW(Decimal::parse(QString::fromUtf8(text)), std::invalid_argument);
    }
}

// These texts are well formed but do not fit, so they throw DecimalOverflow where garbage throws
// std::invalid_argument. try_parse gives an empty optional in both cases.
TEST(DecimalParse, TooLongIsOverflow)
{
    // The 2^64 + 3 row would be read as 1e3 if the exponent wrapped in 64 bits. The last row shows
    // that the limit on the scale holds for zero as well.
    const char* const cases[] = {
        "123456789012345678901234567890123456789", // 39 digits
        "-1.00000000000000000000000000000000000000", // trailing zeros count
        "1e-1000000",
        "1e999999999999999999999999",
        "1e18446744073709551619", // 2^64 + 3
        "0e-1000000000",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(d(text), DecimalOverflow);
        EXPECT_FALSE(Decimal::try_parse(std::string_view(text)).has_value());
        EXPECT_THROW(Decimal::parse(QString::fromLatin1(text)), DecimalOverflow);
    }
}

TEST(DecimalParse, QStringTrimsUnicodeBlanksAndRefusesOtherCharacters)
{
    // The blanks trimmed here lie outside ASCII: a no-break space in front and an em space behind.
    EXPECT_EQ(Decimal::parse(QString::fromUtf8("\u00a0 12.50\u2003")).to_std_string(), "12.50");
    EXPECT_FALSE(Decimal::try_parse(QString::fromUtf8("12,50\u20ac")).has_value());
    // A digit of another script is refused, not converted.
    EXPECT_FALSE(Decimal::try_parse(QString::fromUtf8("\u0661")).has_value());
    // Zeros in front do not count towards the 38 digits, however long the text is.
    const QString long_text = QString(200, u'0') + QStringLiteral("1.5");
    EXPECT_EQ(Decimal::parse(long_text).to_std_string(), "1.5");
}

TEST(DecimalText, PlainFormKeepsScale)
{
    struct Case {
        long long mantissa;
        int scale;
        const char* text;
    };
    // A positive scale fills up with zeros after the point, so -5 at scale 2 is -0.05; a negative
    // one appends zeros, so 1 at scale -3 is 1000. Zero at scale -3 stays a single 0. LLONG_MIN
    // has no positive counterpart in long long, so dropping its sign takes a wider type.
    const Case cases[] = {
        { 125050, 2, "1250.50" },
        { -5, 2, "-0.05" },
        { 0, 2, "0.00" },
        { 1, -3, "1000" },
        { -12, -2, "-1200" },
        { 0, -3, "0" },
        { 7, 0, "7" },
        { -1, 10, "-0.0000000001" },
        { 123, 3, "0.123" },
        { LLONG_MIN, 0, "-9223372036854775808" },
    };
    for (const auto& c : cases) {
        // Built from parts, so a parser error can't hide an error in the writing.
        const Decimal value = Decimal::from_parts(c.mantissa, c.scale);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(value.to_std_string(), c.text);
        EXPECT_EQ(value.to_string(), QString::fromLatin1(c.text));
    }
}

TEST(DecimalText, ScientificFormOfTheGeneralDecimalArithmetic)
{
    // With the leading digit's exponent as digits - 1 - scale, the plain form is used when the
    // scale is not negative and that exponent is at least -6. 0.000001 gives 1 - 1 - 6 = -6 and
    // stays plain, 0.0000001 gives -7 and becomes 1E-7. 123E1 has scale -1, so it is written as
    // 1.23E+3.
    const std::pair<const char*, const char*> cases[] = {
        { "1250.50", "1250.50" },
        { "0.0000001", "1E-7" },
        { "1E+3", "1E+3" },
        { "0.000001", "0.000001" },
        { "1.23E-8", "1.23E-8" },
        { "0.00", "0.00" },
        { "-0", "0" },
        { "-0.00", "0.00" },
        { "123", "123" },
        { "-123", "-123" },
        { "123E1", "1.23E+3" },
        { "123E3", "1.23E+5" },
        { "12.3", "12.3" },
        { "0.00123", "0.00123" },
        { "-123E-12", "-1.23E-10" },
        { "0E-2", "0.00" },
        { "0E2", "0E+2" },
        { "0E-7", "0E-7" },
        { "0.000000", "0.000000" },
        { "0.000005", "0.000005" },
        { "0.0000050", "0.0000050" },
        { "5E-7", "5E-7" },
        { "1E-999999", "1E-999999" },
        { kMax, kMax },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(d(text).to_scientific_string(), QString::fromLatin1(expected));
        // This form keeps the scale through a round trip. The plain form can't for a negative one:
        // 1E+3 would be written as 1000 and read back at scale 0.
        EXPECT_EQ(Decimal::parse(d(text).to_scientific_string()).scale(), d(text).scale());
    }
}

TEST(DecimalArithmetic, ScaleFollowsTheOperands)
{
    struct Case {
        char op;
        const char* a;
        const char* b;
        const char* text;
        int scale;
    };
    // Sums and differences take the larger scale of the two operands, products the sum of both:
    // 1.10 * 2.0 is 2.200, and 1E+3 * 0.01 has scale -3 + 2 = -1. A zero result keeps that scale
    // but no minus sign. The product of the two 19-digit factors has exactly 38 digits, so it just
    // fits.
    const Case cases[] = {
        { '+', "1250.5", "0.00", "1250.50", 2 },
        { '+', "1.1", "2.20", "3.30", 2 },
        { '+', "1E+3", "1", "1001", 0 },
        { '+', "1E+3", "1E+2", "1100", -2 },
        { '+', "-0.5", "0.5", "0.0", 1 },
        { '+', "-1234567890123456789012345678901234567.8", "-0.1",
            "-1234567890123456789012345678901234567.9", 1 },
        { '-', "1.00", "1", "0.00", 2 },
        { '-', "-0.5", "0.5", "-1.0", 1 },
        { '-', "0.1", "0.35", "-0.25", 2 },
        { '*', "1.5", "2.25", "3.375", 3 },
        { '*', "1.10", "2.0", "2.200", 3 },
        { '*', "1E+3", "0.01", "10", -1 },
        { '*', "-2.5", "0", "0.0", 1 },
        { '*', "-0.5", "0.00", "0.000", 3 },
        { '*', "-1.5", "-2", "3.0", 1 },
        { '*', "12345678901234567.89", "-98765432109876543.21",
            "-1219326311370217952237463801111263.5269", 4 },
        { '*', "123456789012345678901234.5678", "-0.0000000003", "-37037036703703.70367037037034",
            14 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + ' ' + c.op + ' ' + c.b);
        // Every operator character other than + and - multiplies.
        const Decimal result = c.op == '+' ? d(c.a) + d(c.b)
            : c.op == '-'                  ? d(c.a) - d(c.b)
                                           : d(c.a) * d(c.b);
        EXPECT_EQ(result.to_std_string(), c.text);
        EXPECT_EQ(result.scale(), c.scale);
    }
}

TEST(DecimalArithmetic, CompoundAssignmentAndSign)
{
    Decimal total = d("10.00");
    // 10.00 + 0.5 is 10.50, minus 2 is 8.50, times 3 is 25.50; the scale stays 2 throughout.
    total += d("0.5");
    total -= d("2");
    total *= d("3");
    EXPECT_EQ(total.to_std_string(), "25.50");
    EXPECT_EQ((-d("1.50")).to_std_string(), "-1.50");
    // Negating zero leaves no sign behind, so there is no negative zero to print or compare.
    EXPECT_EQ((-d("0.00")).to_std_string(), "0.00");
    EXPECT_EQ(d("-2.50").abs().to_std_string(), "2.50");
    EXPECT_EQ(d("-2.50").sign(), -1);
    EXPECT_TRUE(d("-2.50").is_negative());
    EXPECT_TRUE(d("-0.00").is_zero());
    EXPECT_FALSE(d("-0.00").is_negative());
    EXPECT_EQ(Decimal(-42).to_std_string(), "-42");
    EXPECT_EQ(Decimal(9'000'000'000'000'000'000LL).to_std_string(), "9000000000000000000");
    EXPECT_EQ(Decimal().to_std_string(), "0");
    EXPECT_EQ(Decimal(std::int64_t { -5 }), Decimal(-5));
    // The largest 64-bit unsigned value would become -1 if it passed through a signed type.
    EXPECT_EQ(Decimal(std::size_t { 18'446'744'073'709'551'615ULL }).to_std_string(),
        "18446744073709551615");
    EXPECT_EQ(Decimal(7U) + 1, Decimal(8));
    EXPECT_EQ(Decimal::parse("1.5"), Decimal::parse(std::string("1.50")));
}

TEST(DecimalArithmetic, OverflowIsRaisedNotWrapped)
{
    const Decimal max = d(kMax);
    // 10^19 is beyond a signed 64-bit integer, hence the unsigned literal.
    const Decimal ten_pow_19
        = Decimal::from_parts(Decimal::Mantissa(10'000'000'000'000'000'000ULL), 0);
    // 10^38 would still fit 128 bits, so this fails by the digit limit and not by the width of the
    // type.
    EXPECT_THROW(max + Decimal(1), DecimalOverflow);
    EXPECT_THROW(-max - Decimal(1), DecimalOverflow);
    EXPECT_THROW(max + max, DecimalOverflow);
    EXPECT_THROW(max + d("0.1"), DecimalOverflow); // aligning max to scale 1
    // At scale 30 the first operand would need 41 digits.
    EXPECT_THROW(d("1E+10") + d("1E-30"), DecimalOverflow);
    EXPECT_THROW(max * Decimal(10), DecimalOverflow);
    EXPECT_THROW(max * max, DecimalOverflow);
    EXPECT_THROW(-max * max, DecimalOverflow);
    EXPECT_THROW(ten_pow_19 * ten_pow_19, DecimalOverflow); // exactly 10^38
    // 2^128 would wrap to 0 in 128 bits and then look like a valid product.
    EXPECT_THROW(d("18446744073709551616") * d("-18446744073709551616"), DecimalOverflow); // 2^128
    EXPECT_THROW(d("1e-999999") * d("1e-1"), DecimalOverflow); // scale beyond kMaxScale
    EXPECT_EQ((max - max).to_std_string(), "0");
    EXPECT_EQ((max + Decimal(0)).to_std_string(), kMax);
    // Even a zero operand forces the larger scale, and the maximum with one more decimal has 39
    // digits.
    EXPECT_THROW(max + d("0.0"), DecimalOverflow); // the result keeps scale 1
    // Taking 0E+100 to scale 0 would multiply by 10^100, but a zero mantissa stays zero.
    EXPECT_EQ((max + d("0E+100")).scale(), 0); // a zero rescales freely
}

TEST(DecimalFromParts, RangeIsChecked)
{
    // Plain integer arithmetic on the mantissa, where 10^38 is still representable; the limit
    // applies once from_parts takes it in.
    const Decimal::Mantissa ten_pow_38 = d(kMax).mantissa() + 1;
    EXPECT_THROW(Decimal::from_parts(ten_pow_38, 0), DecimalOverflow);
    EXPECT_THROW(Decimal::from_parts(-ten_pow_38, 2), DecimalOverflow);
    EXPECT_THROW(Decimal::from_parts(1, Decimal::kMaxScale + 1), DecimalOverflow);
    // The range is symmetric: 1 - 10^38 is the lowest mantissa accepted.
    EXPECT_EQ(Decimal::from_parts(1 - ten_pow_38, 0).to_std_string(), "-" + std::string(kMax));
}

TEST(DecimalQuantize, HalvesByModeAndSign)
{
    struct Case {
        const char* value;
        int scale;
        Rounding rounding;
        const char* text;
    };
    constexpr auto even = Rounding::HalfEven;
    constexpr auto up = Rounding::HalfUp;
    // 2.345 to scale 2 splits 2345 into 234 and a remainder of 5, exactly half of 10. Half-even
    // keeps the even 234, half-up goes to 235, and a negative value mirrors this away from zero.
    // 2.3451 lies above the half, so both modes would round it up. A negative target rounds before
    // the point: 1250 to scale -2 is 12 hundreds and a half, so 1200 or 1300.
    const Case cases[] = {
        { "2.345", 2, up, "2.35" },
        { "-2.345", 2, up, "-2.35" },
        { "2.345", 2, even, "2.34" },
        { "2.355", 2, even, "2.36" },
        { "-2.345", 2, even, "-2.34" },
        { "-2.355", 2, even, "-2.36" },
        { "2.3451", 2, even, "2.35" },
        { "2.3449", 2, up, "2.34" },
        { "-2.3449", 2, up, "-2.34" },
        { "0.5", 0, even, "0" },
        { "1.5", 0, even, "2" },
        { "2.5", 0, even, "2" },
        { "2.5", 0, up, "3" },
        { "-0.5", 0, even, "0" },
        { "-0.5", 0, up, "-1" },
        { "9.995", 2, up, "10.00" },
        { "-9.995", 2, even, "-10.00" },
        { "0.004999", 2, up, "0.00" },
        { "1.5", 4, even, "1.5000" },
        { "-1E+3", 2, up, "-1000.00" },
        { "1250", -2, even, "1200" },
        { "1350", -2, even, "1400" },
        { "1250", -2, up, "1300" },
        { "0.50000000000000000000000000000000000000", 0, even, "0" }, // drop of 38 digits
        { "0.50000000000000000000000000000000000000", 0, up, "1" },
        { "-0.50000000000000000000000000000000000000", 0, up, "-1" },
        { "0.00000000000000000000000000000000000000000005", 2, up, "0.00" }, // drop of 44
        { "5E-39", 0, up, "0" },
        { "-5E-40", 0, up, "0" },
        { "0.15000000000000000000", 0, up, "0" }, // 10^20 does not fit 64 bits
        { "12345678901234567890123456.789012345678", 11, even,
            "12345678901234567890123456.78901234568" },
    };
    // A mantissa is below 10^38, so dropping 38 digits can still meet an exact half, while
    // dropping 39 or more leaves less than half and gives 0 in either mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.value) + " to " + std::to_string(c.scale) + " " + name(c.rounding));
        const Decimal result = d(c.value).quantize(c.scale, c.rounding);
        EXPECT_EQ(result.to_std_string(), c.text);
        EXPECT_EQ(result.scale(), c.scale);
    }
    EXPECT_EQ(d("2.345").quantize(2).to_std_string(), "2.34"); // half-even by default
}

TEST(DecimalQuantize, ToALargeScaleOverflows)
{
    // 15 followed by 36 zeros has 38 digits; one more decimal is too long, as the next check
    // shows.
    EXPECT_EQ(d("1.5").quantize(37).to_std_string(), "1.5" + std::string(36, '0'));
    EXPECT_THROW(d("1.5").quantize(38), DecimalOverflow);
    EXPECT_THROW(d(kMax).quantize(1), DecimalOverflow);
    EXPECT_THROW(d("1").quantize(Decimal::kMaxScale + 1), DecimalOverflow);
    // Zero gains no digits from a larger scale, so just the limit on the scale itself applies to
    // it.
    EXPECT_EQ(d("0").quantize(500).scale(), 500);
}

// The rounding looks at the remainder against the divisor, not at a quotient cut off earlier.
TEST(DecimalDivide, RoundsFromTheTrueRemainder)
{
    struct Case {
        const char* a;
        const char* b;
        int scale;
        Rounding rounding;
        const char* text;
    };
    constexpr auto even = Rounding::HalfEven;
    constexpr auto up = Rounding::HalfUp;
    // 1 / 8 to scale 2 is 100 / 8 = 12, remainder 4, exactly half of 8: half-even keeps 12 and
    // half-up takes 13. 3 / 8 gives 37 and the same half, so half-even goes up to 38. The result
    // is negative when one operand is, but a quotient rounded to zero has no sign.
    const Case cases[] = {
        { "1", "3", 2, even, "0.33" }, { "2", "3", 2, even, "0.67" },
        { "-2", "3", 2, even, "-0.67" }, { "2", "-3", 2, up, "-0.67" },
        { "-2", "-3", 2, even, "0.67" }, { "1", "3", 0, up, "0" }, { "2", "3", 0, even, "1" },
        { "10", "4", 0, even, "2" }, { "10", "4", 0, up, "3" }, { "-10", "4", 0, even, "-2" },
        { "-10", "4", 0, up, "-3" }, { "14", "4", 0, even, "4" }, { "10", "4", 1, even, "2.5" },
        { "1", "8", 2, even, "0.12" }, { "1", "8", 2, up, "0.13" }, { "3", "8", 2, even, "0.38" },
        { "100.00", "3", 2, even, "33.33" }, { "1", "3", 10, even, "0.3333333333" },
        { "7", "0.3", 10, even, "23.3333333333" }, { "1E+3", "7", -1, even, "140" },
        { "5", "1E+1", 0, even, "0" }, // the divisor is scaled up
        { "5", "1E+1", 0, up, "1" }, { "-5", "1E+1", 0, even, "0" }, { "123", "1E+40", 0, up, "0" },
        { kMax, "99999999999999999999999999999999999999E+5", 0, up, "0" }, // 10^43 divisor
        { "0", "7", 3, up, "0.000" },
        { kMax, "7", 0, even, "14285714285714285714285714285714285714" },
        { "99999999999999999999999999999999999997", "2", 0, even,
            "49999999999999999999999999999999999998" },
        { "99999999999999999999999999999999999997", "2", 0, up,
            "49999999999999999999999999999999999999" },
        { "-99999999999999999999999999999999999997", "2", 0, up,
            "-49999999999999999999999999999999999999" },
        // quotients whose scaled numerator leaves 128 bits
        { "1234567890123456789012345678.9", "1234567.891", 10, up,
            "999999999289999993214.0999436539" },
        { "0.1", kMax, 50, even, "0.00000000000000000000000000000000000000100000000000" },
        { "1", kMax, 75, even,
            "0.000000000000000000000000000000000000010000000000000000000000000000000000000" },
        { "2", "0.00000000000000000000000000000000000003", 0, even,
            "66666666666666666666666666666666666667" },
        { "400", "1.00E-35", 0, even, "40000000000000000000000000000000000000" }, // exact early
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + " to " + std::to_string(c.scale) + " "
            + name(c.rounding));
        // The numerator may pass 128 bits although the quotient fits: 1 / kMax at scale 75 divides
        // 10^75, and the result's mantissa is 10^37, which has 38 digits.
        const Decimal result = d(c.a).divide(d(c.b), c.scale, c.rounding);
        EXPECT_EQ(result.to_std_string(), c.text);
        EXPECT_EQ(result.scale(), c.scale);
    }
}

TEST(DecimalDivide, ZeroDivisorAndOverflow)
{
    EXPECT_THROW(d("1").divide(d("0"), 2), std::domain_error);
    // The divisor is checked even when the numerator is zero, and a zero at any scale counts as
    // zero.
    EXPECT_THROW(d("0").divide(d("0.00"), 2), std::domain_error);
    EXPECT_THROW(d(kMax).divide(d("0.5"), 0), DecimalOverflow);
    // exactly 10^38, found by the digit-by-digit path
    EXPECT_THROW(d(kMax).divide(d("0.99999999999999999999999999999999999999"), 0), DecimalOverflow);
    // One decimal more than the row at scale 75 above, so the mantissa would be 10^38.
    EXPECT_THROW(d("1").divide(d(kMax), 76), DecimalOverflow);
    EXPECT_THROW(d("1").divide(d("1E-50"), 0), DecimalOverflow);
    EXPECT_THROW(d("1").divide(d("0.00000000000000000000000000000000000003"), 10), DecimalOverflow);
    EXPECT_THROW(d("1").divide(d("3"), Decimal::kMaxScale + 1), DecimalOverflow);
}

TEST(DecimalCompare, ByValueAcrossScales)
{
    struct Case {
        const char* a;
        const char* b;
        int order; // sign of a - b
    };
    // Comparing must answer where bringing both sides to one scale does not fit, as with kMax and
    // kTiny, whereas an addition may throw there. The rows around 1E+37 and 1E+38 differ by one
    // unit in the last digit or not at all, so an estimate by magnitude is not enough.
    const Case cases[] = {
        { "1.0", "1.00", 0 },
        { "1E+3", "1000.000", 0 },
        { "-1.5", "-1.50", 0 },
        { "-0.00", "0", 0 },
        { "0E+5", "0.000", 0 },
        { "-2", "-1.99", -1 },
        { "0.1", "0.09", 1 },
        { "-0.1", "0.09", -1 },
        { "-0.001", "0", -1 },
        { "1E-999999", "0", 1 },
        { kMax, kTiny, 1 },
        { "-99999999999999999999999999999999999999", "-0.00000000000000000000000000000000000001",
            -1 },
        { "1E+38", kMax, 1 },
        { "4", "0.99999999999999999999999999999999999999", 1 }, // 4 * 10^38 leaves 128 bits
        { "-1E+38", "-99999999999999999999999999999999999999", -1 },
        { "1E+37", "10000000000000000000000000000000000000", 0 },
        { "1E+37", "9999999999999999999999999999999999999.9", 1 },
        { "-1E+37", "-9999999999999999999999999999999999999.9", -1 },
        { "1E-999999", "1E-999998", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const Decimal a = d(c.a);
        const Decimal b = d(c.b);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a > b, c.order > 0);
        // The operands are swapped here and below, to show that the order reads the same from both
        // sides.
        EXPECT_EQ((b < a), (c.order > 0));
        EXPECT_EQ(b > a, c.order < 0);
        // Equal values must share a hash even at different scales; unequal ones may collide, so
        // they are not checked.
        if (c.order == 0) {
            EXPECT_EQ(qHash(a), qHash(b));
        }
    }
}

TEST(DecimalHash, EqualValuesShareAKey)
{
    QHash<Decimal, int> table;
    // 1.5 meets the key 1.50 and replaces its value with 2, and the two zeros form one key as
    // well. Four inserts leave two entries.
    table.insert(d("1.50"), 1);
    table.insert(d("1.5"), 2);
    table.insert(d("-0.0"), 3);
    table.insert(d("0E+2"), 4);
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.value(d("1.500")), 2);
    // std::hash has to follow the same rule: 2E+1 is 2 at scale -1 and 20.0 is 200 at scale 1.
    EXPECT_EQ(std::hash<Decimal> {}(d("2E+1")), std::hash<Decimal> {}(d("20.0")));
}

TEST(DecimalDouble, OnlyApproximately)
{
    // EXPECT_DOUBLE_EQ allows a few units in the last binary place, which -0.05 may need as it has
    // no exact binary form.
    EXPECT_DOUBLE_EQ(d("1250.50").to_double(), 1250.5);
    EXPECT_DOUBLE_EQ(d("-0.05").to_double(), -0.05);
    EXPECT_DOUBLE_EQ(d("1E+3").to_double(), 1000.0);
}

} // namespace
