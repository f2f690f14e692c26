#include "core/authorization.h"
#include "core/exceptions.h"

#include <gtest/gtest.h>

using namespace erp::core;

namespace {

struct RightsCase {
    QStringList codes;
    bool write;
    bool finance;
    bool all_modules;
};

TEST(Authorization, RightsByRoleCodes)
{
    const RightsCase cases[] = {
        { { "ADMIN" }, true, true, true },
        { { " admin " }, true, true, true },
        { { "ACCOUNTING" }, true, true, true },
        { { "Accounting" }, true, true, true },
        { { "SALES" }, true, false, false },
        { { "WAREHOUSE" }, true, false, false },
        { { "EMPLOYEE" }, true, false, false },
        { { "VIEWER" }, false, false, false },
        { { "viewer", "sales" }, true, false, false },
        { {}, false, false, false },
        { { "  ", "" }, false, false, false },
        { { "OWNER" }, false, false, false },
        { { "admin", "viewer" }, true, true, true },
    };
    const QStringList modules { "Ana Panel", "Stok", "Takvim", "Belgeler" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        EXPECT_EQ(has_write_access(c.codes), c.write);
        EXPECT_EQ(has_financial_access(c.codes), c.finance);
        const QSet<QString> visible = visible_modules_for_roles(c.codes, modules);
        if (c.all_modules) {
            EXPECT_EQ(visible, QSet<QString>(modules.begin(), modules.end()));
        } else {
            EXPECT_EQ(visible, (QSet<QString> { "Ana Panel", "Takvim", "Belgeler" }));
        }
    }
}

TEST(Authorization, RequireWriteAccessRefusesWithItsText)
{
    for (const QStringList& codes :
        { QStringList {}, QStringList { "VIEWER" }, QStringList { " " } }) {
        try {
            require_write_access(codes);
            ADD_FAILURE() << "no error";
        } catch (const AuthorizationError& error) {
            EXPECT_EQ(error.message(),
                QString::fromUtf8("Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt "
                                  "ekleme, düzenleme ve silme işlemi yapılamaz."));
        }
    }
    EXPECT_NO_THROW(require_write_access({ "sales" }));
}

TEST(Authorization, VisibleModulesNeverAddTitles)
{
    EXPECT_EQ(visible_modules_for_roles({ "SALES" }, { "Ana Panel", "Stok", "Takvim" }),
        (QSet<QString> { "Ana Panel", "Takvim" }));
    EXPECT_TRUE(visible_modules_for_roles({ "ADMIN" }, {}).isEmpty());
    // Titles are compared letter for letter.
    EXPECT_TRUE(visible_modules_for_roles({ "VIEWER" }, { "ana panel" }).isEmpty());
}

TEST(ErrorFamily, MessageAndHierarchy)
{
    try {
        throw NotFoundError(QString::fromUtf8("Kullanıcı bulunamadı."));
    } catch (const ErpError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("Kullanıcı bulunamadı."));
        EXPECT_STREQ(error.what(), "Kullanıcı bulunamadı.");
    }
    static_assert(std::is_base_of_v<ErpError, BusinessRuleError>);
    static_assert(std::is_base_of_v<std::exception, ErpError>);
}

} // namespace
