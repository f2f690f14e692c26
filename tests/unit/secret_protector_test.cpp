#include "infrastructure/platform/secret_protector.h"

#include <QDir>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using erp::infrastructure::platform::make_platform_secret_protector;
using erp::infrastructure::platform::OsError;

// The keyring form runs for real only inside a session bus with an unlocked keyring
// (the ctest entry "KeyringSession" starts one); elsewhere these cases skip.
class KeyringProtectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("ERP_KEYRING_SESSION") == nullptr) {
            GTEST_SKIP() << "no keyring session";
        }
    }
};

TEST_F(KeyringProtectorTest, SealsAndOpensWithTheKeyringsKey)
{
    auto protector = make_platform_secret_protector();
    const QByteArray secret = QStringLiteral("çok-gizli-parola").toUtf8();
    const QByteArray sealed = protector->protect(secret);
    EXPECT_FALSE(sealed.contains(secret));
    // A fresh nonce each time, one key for both.
    EXPECT_NE(protector->protect(secret), sealed);
    EXPECT_EQ(make_platform_secret_protector()->unprotect(sealed), secret);
}

TEST_F(KeyringProtectorTest, RunsInAPrivateHomeFolder)
{
    // The session never reaches the account's own keyring.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    EXPECT_FALSE(home.isEmpty());
    EXPECT_NE(
        QDir(home).canonicalPath(), QDir(QString::fromLocal8Bit(account->pw_dir)).canonicalPath());
    EXPECT_TRUE(qEnvironmentVariable("XDG_DATA_HOME").startsWith(home));
    EXPECT_TRUE(qgetenv("DISPLAY").isEmpty());
}

TEST_F(KeyringProtectorTest, TamperedOrForeignDataIsRefused)
{
    auto protector = make_platform_secret_protector();
    QByteArray sealed = protector->protect("parola-parola");
    sealed[sealed.size() - 1] = static_cast<char>(sealed.back() ^ 0x01);
    EXPECT_THROW(protector->unprotect(sealed), OsError);
    EXPECT_THROW(protector->unprotect("başka bir kullanıcının verisi"), OsError);
}

TEST(SecretProtector, WithoutAKeyringProtectingFails)
{
    if (std::getenv("ERP_KEYRING_SESSION") != nullptr) {
        GTEST_SKIP() << "a keyring answers here";
    }
    // No session bus: nothing can keep the key, so nothing is sealed.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    auto protector = make_platform_secret_protector();
    try {
        protector->protect("parola-parola");
        FAIL() << "sealed without a keyring";
    } catch (const OsError& error) {
        EXPECT_STREQ(error.what(), "Oturum bilgisi şifrelenemedi.");
    }
}
