/*
 * Seals and opens a small secret through the platform, chosen at compile time: Windows data
 * protection, or else a libsecret key with OpenSSL encryption. In the keyring form, protect()
 * fetches the key or creates and stores one, then encrypts under a fresh nonce; unprotect()
 * fetches the same key, splits the sealed bytes and returns the text once its tag is verified. The
 * object caches no key, so each call goes to the keyring. Guard structs free library memory and
 * wipe buffers on normal return and on a throw alike.
 */
#include "infrastructure/platform/secret_protector.h"

#ifdef _WIN32

// clang-format off
#include <windows.h>
#include <dpapi.h> // needs windows.h first
// clang-format on

namespace erp::infrastructure::platform {

namespace {

// Copies a buffer that Windows allocated and releases it, also when copying fails.
QByteArray take_blob(DATA_BLOB& blob)
{
    struct Release {
        HLOCAL memory;
        ~Release() { LocalFree(memory); }
    } release { blob.pbData };
    return QByteArray(reinterpret_cast<const char*>(blob.pbData), static_cast<int>(blob.cbData));
}

class WindowsDataProtector final : public SecretProtector {
public:
    QByteArray protect(const QByteArray& plain) override
    {
        // DATA_BLOB has no const pointer, so the cast only satisfies the type; the call reads this
        // buffer and allocates its own output.
        DATA_BLOB in { static_cast<DWORD>(plain.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(plain.data())) };
        DATA_BLOB out {};
        // Without flags the result is bound to the user, not the machine. No extra entropy is
        // given here, so unprotect() must pass none either.
        if (!CryptProtectData(&in, L"Velkordin ERP", nullptr, nullptr, nullptr, 0, &out)) {
            throw OsError("Oturum bilgisi şifrelenemedi.");
        }
        return take_blob(out);
    }

    QByteArray unprotect(const QByteArray& sealed) override
    {
        DATA_BLOB in { static_cast<DWORD>(sealed.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data())) };
        DATA_BLOB out {};
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)) {
            throw OsError("Kayıtlı oturum bilgisi çözülemedi.");
        }
        return take_blob(out);
    }
};

} // namespace

std::unique_ptr<SecretProtector> make_platform_secret_protector()
{
    return std::make_unique<WindowsDataProtector>();
}

} // namespace erp::infrastructure::platform

#else

#include <cstddef>
#include <libsecret/secret.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace erp::infrastructure::platform {

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Goes first in what protect() returns and is checked by unprotect(); changing it makes values
// already saved unreadable.
constexpr char kFormat = '\x01'; // leading byte of a sealed value

const SecretSchema* key_schema()
{
    // The schema name and the "purpose" attribute together find the stored key, so changing either
    // would hide a key saved earlier. The null entry ends the attribute list.
    static const SecretSchema schema = { "com.velkordin.erp.RememberedLoginKey", SECRET_SCHEMA_NONE,
        { { "purpose", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING } },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

struct GErrorGuard {
    GError* error = nullptr;
    ~GErrorGuard()
    {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};

// Clears key material and clear text before their buffers are released.
struct Wipe {
    QByteArray& bytes;
    ~Wipe()
    {
        if (!bytes.isEmpty()) {
            OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
        }
    }
};

constexpr const char* kProtectFailed = "Oturum bilgisi şifrelenemedi.";
constexpr const char* kUnprotectFailed = "Kayıtlı oturum bilgisi çözülemedi.";

// The stored key; empty when the keyring holds none (or an unusable one). A keyring that does
// not answer throws OsError(failure), so that protecting never replaces a key it could not read.
QByteArray load_key(const char* failure)
{
    GErrorGuard guard;
    gchar* stored = secret_password_lookup_sync(
        key_schema(), nullptr, &guard.error, "purpose", "remembered-login", nullptr);
    // Must be tested before the null result: null with an error means the keyring failed, null
    // without one means there is no such item.
    if (guard.error != nullptr) {
        throw OsError(failure);
    }
    if (stored == nullptr) {
        return {};
    }
    QByteArray encoded(stored);
    secret_password_free(stored);
    const Wipe wipe_encoded { encoded };
    QByteArray key = QByteArray::fromBase64(encoded);
    // fromBase64 skips invalid characters instead of failing, so a damaged entry shows up here as
    // a wrong length. The empty result makes protect() create a new key and unprotect() throw.
    if (key.size() != kKeySize) {
        const Wipe wipe_key { key };
        return {};
    }
    return key;
}

// Saves the key as Base64 because libsecret passwords are text: 32 bytes become 44 characters. An
// item with the same attributes is replaced, after which values sealed under the former key no
// longer open.
bool store_key(const QByteArray& key)
{
    GErrorGuard guard;
    QByteArray encoded = key.toBase64();
    const Wipe wipe_encoded { encoded };
    const gboolean stored
        = secret_password_store_sync(key_schema(), SECRET_COLLECTION_DEFAULT, "Velkordin ERP",
            encoded.constData(), nullptr, &guard.error, "purpose", "remembered-login", nullptr);
    return stored && guard.error == nullptr;
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

class KeyringSecretProtector final : public SecretProtector {
public:
    QByteArray protect(const QByteArray& plain) override
    {
        QByteArray key = load_key(kProtectFailed);
        // Holds a reference, not a copy, so a key generated below is wiped too.
        const Wipe wipe_key { key };
        if (key.isEmpty()) {
            key = QByteArray(kKeySize, '\0');
            // The new key must be in the keyring before anything is encrypted with it; otherwise
            // the caller would get a sealed value that nothing could open.
            if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1
                || !store_key(key)) {
                throw OsError(kProtectFailed);
            }
        }
        // GCM breaks down if a nonce repeats under one key, so each call draws a new one. It is
        // not secret and travels with the result.
        QByteArray nonce(kNonceSize, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1) {
            throw OsError(kProtectFailed);
        }
        CipherContext c;
        // GCM adds no padding, so the ciphertext is exactly as long as the text.
        QByteArray cipher(plain.size(), '\0');
        QByteArray tag(kTagSize, '\0');
        int length = 0;
        int final_length = 0;
        const bool ok = c.ctx != nullptr
            && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr,
                   reinterpret_cast<const unsigned char*>(key.constData()),
                   reinterpret_cast<const unsigned char*>(nonce.constData()))
                == 1
            && EVP_EncryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(cipher.data()), &length,
                   reinterpret_cast<const unsigned char*>(plain.constData()), plain.size())
                == 1
            && EVP_EncryptFinal_ex(
                   c.ctx, reinterpret_cast<unsigned char*>(cipher.data()) + length, &final_length)
                == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
        if (!ok) {
            throw OsError(kProtectFailed);
        }
        // Layout: format byte, nonce, ciphertext, tag. A 20-byte secret gives 1 + 12 + 20 + 16 =
        // 49 bytes.
        return QByteArray(1, kFormat) + nonce + cipher + tag;
    }

    QByteArray unprotect(const QByteArray& sealed) override
    {
        QByteArray key = load_key(kUnprotectFailed);
        const Wipe wipe_key { key };
        // The shortest valid value is 29 bytes, an empty secret. The size test must precede at(0)
        // and keeps the ciphertext length below from going negative.
        if (key.isEmpty() || sealed.size() < 1 + kNonceSize + kTagSize || sealed.at(0) != kFormat) {
            throw OsError(kUnprotectFailed);
        }
        const QByteArray nonce = sealed.mid(1, kNonceSize);
        const QByteArray cipher
            = sealed.mid(1 + kNonceSize, sealed.size() - 1 - kNonceSize - kTagSize);
        QByteArray tag = sealed.right(kTagSize);
        CipherContext c;
        QByteArray plain(cipher.size(), '\0');
        int length = 0;
        int final_length = 0;
        // The expected tag has to be set before the final step, which is where it is compared; a
        // wrong key or any altered byte of nonce, ciphertext or tag fails there.
        const bool ok = c.ctx != nullptr
            && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr,
                   reinterpret_cast<const unsigned char*>(key.constData()),
                   reinterpret_cast<const unsigned char*>(nonce.constData()))
                == 1
            && EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &length,
                   reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size())
                == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
            && EVP_DecryptFinal_ex(
                   c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + length, &final_length)
                == 1;
        if (!ok) {
            const Wipe wipe_plain { plain }; // unauthenticated output
            throw OsError(kUnprotectFailed);
        }
        return plain;
    }
};

} // namespace

std::unique_ptr<SecretProtector> make_platform_secret_protector()
{
    return std::make_unique<KeyringSecretProtector>();
}

} // namespace erp::infrastructure::platform

#endif
