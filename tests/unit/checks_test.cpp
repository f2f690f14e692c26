#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "support/refusals.h"

#include <gtest/gtest.h>

namespace erp::testing {
namespace {

using namespace application::common;

TEST(Checks, NulIsRefusedByEveryNormalisation)
{
    const QString text = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cdef");
    const Refusal nul = validation(kNulCharacterText);
    EXPECT_EQ(refusal_of([&] { (void)cleaned(text); }), nul);
    EXPECT_EQ(refusal_of([&] { (void)cleaned(std::optional<QString>(text)); }), nul);
    EXPECT_EQ(refusal_of([&] { (void)upper_code(text); }), nul);
    EXPECT_EQ(refusal_of([&] { (void)lower_code(text); }), nul);
    EXPECT_EQ(refusal_of([&] { (void)compact_upper(text); }), nul);
    EXPECT_EQ(refusal_of([&] { (void)cleaned(QStringLiteral(" ab ")); }), std::nullopt);
}

TEST(Checks, TextPresenceLengthAndVocabulary)
{
    EXPECT_EQ(required_text(QStringLiteral("  ad "), QStringLiteral("Ad zorunludur.")), "ad");
    EXPECT_EQ(refusal_of([] { (void)required_text(QStringLiteral(" \t"), "Ad zorunludur."); }),
        validation("Ad zorunludur."));
    // Limits count code points: a surrogate pair is one character.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(refusal_of([&] { check_max_chars(emoji + emoji, 2, "uzun"); }), std::nullopt);
    EXPECT_EQ(
        refusal_of([&] { check_max_chars(emoji + emoji + "a", 2, "uzun"); }), validation("uzun"));
    EXPECT_EQ(
        refusal_of([] { check_max_chars(std::optional<QString>(), 0, "uzun"); }), std::nullopt);
    EXPECT_EQ(max_chars_text(QStringLiteral("Belge numarası"), 50),
        "Belge numarası en fazla 50 karakter olabilir.");
    EXPECT_EQ(refusal_of([] {
        check_one_of(QStringLiteral("bank"), { "cash", "bank" }, "tür");
    }),
        std::nullopt);
    EXPECT_EQ(refusal_of([] {
        check_one_of(QStringLiteral("Bank"), { "cash", "bank" }, "tür");
    }),
        validation("tür"));
    EXPECT_EQ(found_or(std::optional<int>(3), QStringLiteral("yok")), 3);
    EXPECT_EQ(refusal_of([] { (void)found_or(std::optional<int>(), QStringLiteral("yok")); }),
        missing("yok"));
}

TEST(Checks, NumbersMustFitTheirColumn)
{
    struct Case {
        const char* value;
        NumericColumn column;
        bool fits;
    };
    const Case cases[] = {
        { "999999999999999999.99", kAmountColumn, true },
        { "-999999999999999999.99", kAmountColumn, true },
        { "999999999999999999.995", kAmountColumn, false }, // rounds up past the bound
        { "1000000000000000000", kAmountColumn, false },
        { "99999999999999999999999999999999999999", kAmountColumn, false }, // decimal's edge
        { "9999999999999999.9999", kQuantityColumn, true },
        { "10000000000000000", kQuantityColumn, false },
        { "9999.9999", kPercentColumn, true },
        { "10000", kPercentColumn, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits_column(dec(c.value), c.column), c.fits) << c.value;
    }
    EXPECT_EQ(checked_money(dec("12.345")), dec("12.34"));
    EXPECT_EQ(checked_money(dec("12.345"), "Tutar", core::Rounding::HalfUp), dec("12.35"));
    EXPECT_EQ(refusal_of([] { (void)checked_money(dec("1e30"), "Virman tutarı"); }),
        validation("Virman tutarı izin verilen en büyük değeri aşıyor."));
}

TEST(Checks, DatesMustBeRealAndStorable)
{
    EXPECT_EQ(refusal_of([] { check_date(QDate(2026, 2, 28)); }), std::nullopt);
    EXPECT_EQ(
        refusal_of([] { check_date(QDate()); }), validation("Tarih geçerli bir tarih olmalıdır."));
    EXPECT_EQ(refusal_of([] { check_date(QDate(10000, 1, 1), "Vade tarihi"); }),
        validation("Vade tarihi geçerli bir tarih olmalıdır."));
    EXPECT_EQ(refusal_of([] { check_date(QDateTime()); }),
        validation("Tarih geçerli bir tarih olmalıdır."));
    EXPECT_EQ(refusal_of([] { check_date(std::optional<QDate>()); }), std::nullopt);
}

} // namespace
} // namespace erp::testing
