/*
 * Checks a bcrypt password hasher: the costs it accepts, the strings it makes, the input it
 * refuses and the time a check against its dummy hash takes. The fixture makes one hash of
 * kPassword before its first test, and many cases cut or alter that text to build what verify must
 * accept or turn down. Bad input to the constructor or to hash raises std::invalid_argument, which
 * a helper turns into text to compare, while verify answers false.
 */
#include "core/security.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using erp::core::BcryptPasswordHasher;

namespace {

// Cost 10 keeps each hash near 50-80 ms; the suite shares one hash of the right password.
constexpr int kTestCost = 10;
const QString kPassword = QStringLiteral("Dogru-Parola1");

class PasswordHasherTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the tests share the hash
    // and must not change it; they alter copies.
    static void SetUpTestSuite() { stored_ = BcryptPasswordHasher(kTestCost).hash(kPassword); }
    static void TearDownTestSuite() { stored_.reset(); }
    // Dereferences the optional unchecked, so it may be called only between SetUpTestSuite and
    // TearDownTestSuite.
    static const QString& stored() { return *stored_; }

    BcryptPasswordHasher hasher { kTestCost };

private:
    static inline std::optional<QString> stored_;
};

// Runs f and returns the message of its std::invalid_argument. The fixed text at the end cannot be
// mistaken for a real message, so a missing throw shows up in the comparison; an exception of
// another type passes through and fails the test.
template <typename F> std::string invalid_argument_text(F&& f)
{
    try {
        f();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(no std::invalid_argument)";
}

TEST(BcryptPasswordHasherCost, DefaultIsTwelveAndBelowTenIsRefused)
{
    EXPECT_EQ(BcryptPasswordHasher().rounds(), 12);
    EXPECT_EQ(BcryptPasswordHasher(10).rounds(), 10);
    // Only the stored cost is read here. Hashing at 31 would take 2^21 times the work of cost 10,
    // more than a day at 50 ms per hash.
    EXPECT_EQ(BcryptPasswordHasher(31).rounds(), 31);
    EXPECT_EQ(invalid_argument_text([] { BcryptPasswordHasher(9); }),
        "bcrypt cost değeri en az 10 olmalıdır");
    EXPECT_EQ(invalid_argument_text([] { BcryptPasswordHasher(0); }),
        "bcrypt cost değeri en az 10 olmalıdır");
    EXPECT_EQ(invalid_argument_text([] { BcryptPasswordHasher(32); }),
        "bcrypt cost değeri en fazla 31 olabilir");
}

TEST_F(PasswordHasherTest, HashIsABcryptStringAtTheConfiguredCost)
{
    // Seven characters of prefix, 22 of salt and 31 of digest make 60.
    EXPECT_EQ(stored().size(), 60);
    EXPECT_TRUE(stored().startsWith(QStringLiteral("$2b$10$"))) << stored().toStdString();
    EXPECT_TRUE(BcryptPasswordHasher::is_bcrypt_hash(stored()));
}

TEST_F(PasswordHasherTest, SaltIsNewForEveryHash)
{
    const QString again = hasher.hash(kPassword);
    // Password and cost are the same, so only a new salt can make the strings differ.
    EXPECT_NE(again, stored());
    EXPECT_EQ(again.left(7), QStringLiteral("$2b$10$"));
}

TEST_F(PasswordHasherTest, VerifiesExactlyThePasswordAsTyped)
{
    EXPECT_TRUE(hasher.verify(kPassword, stored()));
    // Spaces are not trimmed and case is not folded. The empty password gets false here, although
    // hash throws for it.
    EXPECT_FALSE(hasher.verify(kPassword + QLatin1Char(' '), stored()));
    EXPECT_FALSE(hasher.verify(QLatin1Char(' ') + kPassword, stored()));
    EXPECT_FALSE(hasher.verify(QStringLiteral("dogru-parola1"), stored()));
    EXPECT_FALSE(hasher.verify(QString(), stored()));
    // Verification does not depend on the cost the checking hasher was built with.
    EXPECT_TRUE(BcryptPasswordHasher(12).verify(kPassword, stored()));
}

TEST_F(PasswordHasherTest, OtherBcryptVariantsOfTheSameHashVerify)
{
    for (const char variant : { 'a', 'y' }) {
        QString other = stored();
        // Index 2 is the letter in "$2b$"; salt and digest stay as they were.
        other[2] = QLatin1Char(variant);
        EXPECT_TRUE(hasher.verify(kPassword, other)) << other.toStdString();
    }
}

TEST_F(PasswordHasherTest, StoredHashesOfOtherFormatsAreRefused)
{
    // Each of the first five is libcrypt's real hash of kPassword: libcrypt itself would
    // accept them, the hasher must not.
    const QString cases[] = {
        QStringLiteral("$1$ab$wlEQDBhRhdq4EpwnhEj8q/"),
        QStringLiteral("$5$ab$z3B4xlrV5quNMy/u8FdUrUxMQCCLmh5skrAONYnI80."),
        QStringLiteral("$6$ab$O.UMG7EQTmbCCXJzbdDW5vslM.aAUpwahjJOAtxVQNtlMsXkQdUHlgRsVlJnBGDp6gr5"
                       "7BujBGOoHWjWCHZUZ0"),
        QStringLiteral("abmtsr4xdghig"), // traditional DES
        QStringLiteral("_J9..abcd0eGOjR2JIkQ"), // extended DES
        QString(),
        stored().left(59),
        stored().left(29),
        stored() + QLatin1Char('x'),
        QStringLiteral("$2x$") + stored().mid(4),
        QStringLiteral("$2$10$") + stored().mid(7),
        QStringLiteral("$2b$03$") + stored().mid(7),
        QStringLiteral("$2b$32$") + stored().mid(7),
        QStringLiteral("$2b$1a$") + stored().mid(7),
        stored().left(20) + QLatin1Char('!') + stored().mid(21),
        stored().left(59) + QChar(0x00E7),
        QStringLiteral("*0"),
    };
    // The altered bcrypt strings break one rule at a time: length (59, 29 or 61 characters),
    // variant, a cost outside bcrypt's 4 to 31 or not a number, or a character outside its base64
    // alphabet. Both functions must say no, and verify must do so without throwing.
    for (const QString& stored_hash : cases) {
        SCOPED_TRACE(stored_hash.toStdString());
        EXPECT_FALSE(BcryptPasswordHasher::is_bcrypt_hash(stored_hash));
        EXPECT_FALSE(hasher.verify(kPassword, stored_hash));
    }
}

TEST_F(PasswordHasherTest, PasswordsShorterThanTenCharactersAreRefused)
{
    // The limit counts characters, not bytes: the nine Turkish letters take 18 bytes in UTF-8 and
    // are still too short.
    for (const QString& plain :
        { QString(), QStringLiteral("Kisa-Prl9"), QString::fromUtf8("ğüşıöçĞÜŞ"),
            // nine characters in ten UTF-16 units
            QString::fromUtf8("Parola-1\U0001F511") }) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_EQ(invalid_argument_text([&] { hasher.hash(plain); }),
            "Parola en az 10 karakter olmalıdır");
    }
}

TEST_F(PasswordHasherTest, TurkishPasswordOfTenCharactersRoundTrips)
{
    const QString plain = QString::fromUtf8("ğüşıöçĞÜŞİ");
    const QString hashed = hasher.hash(plain);
    EXPECT_TRUE(hasher.verify(plain, hashed));
    // Also ten letters long, so the false comes from the missing diacritics and not from the
    // length.
    EXPECT_FALSE(hasher.verify(QString::fromUtf8("gusiocGUSI"), hashed));
}

TEST_F(PasswordHasherTest, OnlyTheFirstSeventyTwoBytesCount)
{
    // Each 'a' is one byte in UTF-8, so the suffixes begin at byte 73 and change nothing, while
    // dropping to 71 bytes does.
    const QString prefix(72, QLatin1Char('a'));
    const QString hashed = hasher.hash(prefix + QStringLiteral("-first"));
    EXPECT_TRUE(hasher.verify(prefix + QStringLiteral("-second"), hashed));
    EXPECT_TRUE(hasher.verify(prefix, hashed));
    EXPECT_FALSE(hasher.verify(prefix.left(71), hashed));
}

TEST_F(PasswordHasherTest, NulCharacterIsRefused)
{
    // 13 + 1 + 4 = 18 characters, so the length rule cannot be what refuses it.
    const QString with_nul = kPassword + QChar(u'\0') + QStringLiteral("rest");
    EXPECT_EQ(
        invalid_argument_text([&] { hasher.hash(with_nul); }), "Parola NUL karakteri içeremez");
    // libcrypt would read only up to the NUL and match kPassword's hash.
    EXPECT_FALSE(hasher.verify(with_nul, stored()));
}

} // namespace

namespace {

// The shortest of three runs, in microseconds.
template <typename F> long long shortest_run(F&& f)
{
    // -1 marks that no run has been timed yet; starting from 0 would make std::min return 0 each
    // time.
    long long best = -1;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const long long took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start)
                                   .count();
        best = best < 0 ? took : std::min(best, took);
    }
    return best;
}

TEST_F(PasswordHasherTest, DummyHashCostsARealCheckAndMatchesNoPassword)
{
    const QString dummy = hasher.dummy_hash();
    EXPECT_TRUE(BcryptPasswordHasher::is_bcrypt_hash(dummy));
    EXPECT_TRUE(dummy.startsWith(QStringLiteral("$2b$10$")));
    // The dummy carries the cost of the hasher that gives it, so its check costs as much as one at
    // that setting.
    EXPECT_TRUE(BcryptPasswordHasher(12).dummy_hash().startsWith(QStringLiteral("$2b$12$")));
    EXPECT_FALSE(hasher.verify(kPassword, dummy));
    EXPECT_FALSE(hasher.verify(QString(), dummy));
    // The same work as a check against a stored hash (loosely: the machine is shared).
    const long long real = shortest_run([&] { hasher.verify(kPassword, stored()); });
    const long long fake = shortest_run([&] { hasher.verify(kPassword, dummy); });
    // Only a dummy that is too quick fails: with a real check of 60000 us the fake one must take
    // more than 20000 us. A dummy refused before any hashing would end far below that.
    EXPECT_GT(fake * 3, real) << fake << " us against " << real << " us";
}

} // namespace
