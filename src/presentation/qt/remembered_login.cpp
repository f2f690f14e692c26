/*
 * Stores a user name and a sealed password in the settings and restores them at the next login.
 * save seals the password, encodes it as Base64 and sets the enabled flag last; load undoes these
 * steps in reverse. An enabled entry that fails one of load's checks is cleared, so it is not
 * tried again.
 */
#include "presentation/qt/remembered_login.h"

#include <QSettings>
#include <QStringDecoder>

namespace erp::presentation {

namespace {

const QString kUsername = QStringLiteral("login/remembered_username");
const QString kPassword = QStringLiteral("login/protected_password");
const QString kEnabled = QStringLiteral("login/remember_enabled");

} // namespace

QString remembered_login_not_saved_text()
{
#ifdef _WIN32
    return QStringLiteral(
        "Giriş yapıldı; ancak oturum bilgisi Windows tarafından güvenli biçimde saklanamadı.");
#else
    return QStringLiteral("Giriş yapıldı; ancak oturum bilgisi masaüstü anahtarlığı tarafından "
                          "güvenli biçimde saklanamadı.");
#endif
}

RememberedLogin::RememberedLogin()
    : RememberedLogin(std::make_unique<QSettings>(
                          QStringLiteral("Velkordin Medya"), QStringLiteral("Velkordin ERP")),
        infrastructure::platform::make_platform_secret_protector())
{
}

RememberedLogin::RememberedLogin(std::unique_ptr<QSettings> store,
    std::unique_ptr<infrastructure::platform::SecretProtector> protector)
    : store_(std::move(store))
    , protector_(std::move(protector))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
RememberedLogin::~RememberedLogin() = default;

std::optional<std::pair<QString, QString>> RememberedLogin::load()
{
    // The default of false makes a fresh store read as nothing remembered.
    if (!store_->value(kEnabled, false).toBool()) {
        return std::nullopt;
    }
    const QString username = store_->value(kUsername).toString().trimmed();
    const QString encoded = store_->value(kPassword).toString().trimmed();
    if (username.isEmpty() || encoded.isEmpty()) {
        clear();
        return std::nullopt;
    }
    // Aborting on bad characters rejects a damaged value instead of passing partly decoded bytes
    // to unprotect.
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        clear();
        return std::nullopt;
    }
    QByteArray plain;
    try {
        plain = protector_->unprotect(*decoded);
    } catch (const infrastructure::platform::OsError&) {
        clear();
        return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end an error rather than input awaiting more
    // bytes. hasError is asked after the conversion to QString, which does the decoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = utf8.decode(plain);
    if (utf8.hasError()) {
        clear();
        return std::nullopt;
    }
    return std::make_pair(username, password);
}

void RememberedLogin::save(const QString& username, const QString& password)
{
    // Sealing comes before the first setValue, so a throw leaves the earlier entry untouched.
    const QByteArray sealed = protector_->protect(password.toUtf8());
    store_->setValue(kUsername, username.trimmed());
    store_->setValue(kPassword, QString::fromLatin1(sealed.toBase64()));
    store_->setValue(kEnabled, true);
    store_->sync();
}

void RememberedLogin::clear()
{
    store_->remove(kUsername);
    store_->remove(kPassword);
    // The flag is written as false rather than removed; load treats both alike.
    store_->setValue(kEnabled, false);
    store_->sync();
}

} // namespace erp::presentation
