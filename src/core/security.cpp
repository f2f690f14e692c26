/*
 * Hashes passwords with bcrypt through libcrypt's crypt_r and checks them against stored hashes.
 * hash() validates the password, has a salted setting made and runs crypt_r with it; verify()
 * passes the stored hash itself as the setting and compares the two texts. Both keep the phrase
 * and the work area in a CryptScratch of their own and use is_bcrypt_hash as the test of format.
 * hash() throws when it cannot deliver, while verify() answers false.
 */
#include "core/security.h"

#include <QByteArray>
#include <array>
#include <crypt.h>
#include <cstring>
#include <memory>
#include <openssl/crypto.h>
#include <stdexcept>

namespace erp::core {

namespace {

constexpr qsizetype kBcryptHashLength = 60;

bool is_bcrypt_char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || u == u'.' || u == u'/';
}

// Characters as Unicode counts them: a surrogate pair is one.
qsizetype code_point_count(const QString& text)
{
    // Nine letters and one emoji stored as a surrogate pair are 11 UTF-16 units but count as 10; a
    // lone surrogate counts as one.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

// Wipes the password bytes and libcrypt's work area, which holds a copy of the phrase.
struct CryptScratch {
    explicit CryptScratch(const QString& plain_password)
        : phrase(plain_password.toUtf8())
        , data(std::make_unique<crypt_data>())
    {
        std::memset(data.get(), 0, sizeof(crypt_data));
    }
    ~CryptScratch()
    {
        // OPENSSL_cleanse, because a compiler may drop a memset on memory about to be freed.
        // phrase must stay unshared: data() on a shared QByteArray detaches, and the wipe would
        // reach only the new copy.
        OPENSSL_cleanse(phrase.data(), static_cast<size_t>(phrase.size()));
        OPENSSL_cleanse(data.get(), sizeof(crypt_data));
    }
    CryptScratch(const CryptScratch&) = delete;
    CryptScratch& operator=(const CryptScratch&) = delete;

    bool has_nul() const { return std::memchr(phrase.constData(), 0, phrase.size()) != nullptr; }

    QByteArray phrase;
    std::unique_ptr<crypt_data> data;
};

} // namespace

BcryptPasswordHasher::BcryptPasswordHasher(int rounds)
    : rounds_(rounds)
{
    if (rounds < kMinimumRounds) {
        throw std::invalid_argument("bcrypt cost değeri en az 10 olmalıdır");
    }
    if (rounds > kMaximumRounds) {
        throw std::invalid_argument("bcrypt cost değeri en fazla 31 olabilir");
    }
}

QString BcryptPasswordHasher::hash(const QString& plain_password) const
{
    if (code_point_count(plain_password) < kMinimumPasswordLength) {
        throw std::invalid_argument("Parola en az 10 karakter olmalıdır");
    }
    CryptScratch scratch(plain_password);
    // crypt_r reads the phrase as a C string, so whatever follows a NUL would be ignored.
    if (scratch.has_nul()) {
        throw std::invalid_argument("Parola NUL karakteri içeremez");
    }

    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting {};
    // No random bytes given: libcrypt draws the salt from the system's random source.
    if (crypt_gensalt_rn("$2b$", static_cast<unsigned long>(rounds_), nullptr, 0, setting.data(),
            static_cast<int>(setting.size()))
        == nullptr) {
        throw std::runtime_error("bcrypt salt could not be generated");
    }
    const char* result = crypt_r(scratch.phrase.constData(), setting.data(), scratch.data.get());
    if (result == nullptr || result[0] == '*') {
        throw std::runtime_error("bcrypt hashing failed");
    }
    // result points into scratch.data, which is wiped on return, so the text is copied out here.
    const QString hashed = QString::fromLatin1(result);
    if (!is_bcrypt_hash(hashed)) {
        throw std::runtime_error("bcrypt hashing gave an unexpected result");
    }
    return hashed;
}

bool BcryptPasswordHasher::verify(const QString& plain_password, const QString& password_hash) const
{
    if (!is_bcrypt_hash(password_hash)) {
        return false;
    }
    CryptScratch scratch(plain_password);
    if (scratch.has_nul()) {
        return false; // hash() never stores such a password
    }
    // Cost and salt come from the stored hash, not from rounds_, so hashes made at another cost
    // still verify.
    const QByteArray stored = password_hash.toLatin1();
    const char* result
        = crypt_r(scratch.phrase.constData(), stored.constData(), scratch.data.get());
    // Failure texts such as "*0" are shorter than 60 and end here; the length also lets the
    // comparison below read 60 bytes.
    if (result == nullptr || std::strlen(result) != static_cast<size_t>(kBcryptHashLength)) {
        return false;
    }
    return CRYPTO_memcmp(result, stored.constData(), kBcryptHashLength) == 0;
}

// For 12 rounds this gives "$2b$12$" and 53 dots, 60 characters in all. is_bcrypt_hash accepts
// that form, so verify() goes on to crypt_r instead of returning early.
QString BcryptPasswordHasher::dummy_hash() const
{
    // 22 salt and 31 digest characters; libcrypt runs the full cost for any salt.
    return QStringLiteral("$2b$%1$").arg(rounds_, 2, 10, QLatin1Char('0'))
        + QString(53, QLatin1Char('.'));
}

bool BcryptPasswordHasher::is_bcrypt_hash(const QString& password_hash)
{
    if (password_hash.size() != kBcryptHashLength || password_hash[0] != u'$'
        || password_hash[1] != u'2' || password_hash[3] != u'$' || password_hash[6] != u'$') {
        return false;
    }
    const QChar variant = password_hash[2];
    if (variant != u'a' && variant != u'b' && variant != u'y') {
        return false;
    }
    const char16_t tens = password_hash[4].unicode();
    const char16_t ones = password_hash[5].unicode();
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9') {
        return false;
    }
    const int cost = (tens - u'0') * 10 + (ones - u'0');
    // 4 is bcrypt's own lowest cost, below what the constructor allows, so cheaper stored hashes
    // are still accepted. The digits "12" give 1 * 10 + 2 = 12.
    if (cost < 4 || cost > kMaximumRounds) {
        return false;
    }
    for (qsizetype i = 7; i < kBcryptHashLength; ++i) {
        if (!is_bcrypt_char(password_hash[i])) {
            return false;
        }
    }
    return true;
}

} // namespace erp::core
