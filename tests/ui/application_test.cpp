/*
 * Checks what QtApplication does with its settings and stored theme names: central mode refuses to
 * start on an unusable API address, local mode ignores the address, and theme names resolve to
 * designs. The tests share the one QApplication from ui_app() and build their own composition root
 * on it.
 */
#include "core/config.h"
#include "presentation/qt/application.h"
#include "presentation/qt/theme_manager.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

using erp::presentation::QtApplication;
using erp::presentation::ScriptedDialogService;

namespace {

erp::core::Settings central(const QString& api_url)
{
    erp::core::Settings settings;
    settings.central_api_enabled = true;
    settings.api_url = api_url;
    return settings;
}

// Besides an empty address and plain http, the list has two with the https scheme but no host, so
// the scheme alone must not pass.
TEST(QtApplicationTest, CentralModeRefusesAnAddressWithoutHttps)
{
    erp::testing::ui_app();
    for (const QString& url : { QString(), QStringLiteral("http://erp.example"),
             QStringLiteral("  https://  "), QStringLiteral("https:///") }) {
        SCOPED_TRACE(url.toStdString());
        // Made before the root so that it catches the box start() opens, and anew for each address
        // so that the count below starts at zero.
        ScriptedDialogService dialogs;
        QtApplication root(erp::testing::ui_app(), central(url));
        EXPECT_FALSE(root.start());
        // ASSERT stops the test here on a wrong count, before calls()[0] could index an empty log.
        ASSERT_EQ(dialogs.calls().size(), 1u); // the box only, no login window
        EXPECT_EQ(dialogs.calls()[0].kind, "critical");
        EXPECT_EQ(dialogs.calls()[0].title, "Merkezi ERP Yapılandırması");
        EXPECT_EQ(dialogs.calls()[0].text, "Merkezi ERP API adresi HTTPS ile başlamalıdır.");
    }
}

TEST(QtApplicationTest, LocalModeNeverChecksTheApiAddress)
{
    erp::testing::ui_app();
    erp::core::Settings settings;
    settings.api_url = QStringLiteral("http://not-https.example");
    QtApplication root(erp::testing::ui_app(), settings);
    EXPECT_FALSE(root.central_api_configuration_error().has_value());
    // The theme manager starts on the corporate design, read-only without a user.
    EXPECT_EQ(root.theme_manager().theme_name(), "corporate");
    EXPECT_FALSE(root.has_write_access());
    EXPECT_FALSE(root.has_financial_access());
}

TEST(QtApplicationTest, StoredThemesMapToTheirDesigns)
{
    erp::testing::ui_app();
    QtApplication root(erp::testing::ui_app(), erp::core::Settings {});
    const std::pair<const char*, const char*> cases[] = { { "dark", "modern" },
        { "light", "corporate" }, { "forest", "fintech" }, { "slate", "minimal" },
        { "bilinmeyen", "corporate" }, { "", "corporate" }, { "minimal", "minimal" } };
    // One root serves all the cases, so each design also has to replace the one before it. An
    // unknown name falls back to corporate, while "minimal", already a design name, stays as it
    // is.
    for (const auto& [stored, design] : cases) {
        root.apply_theme(QString::fromUtf8(stored));
        EXPECT_EQ(root.theme_manager().theme_name(), design) << stored;
        EXPECT_EQ(qApp->property("erpTheme").toString(), design) << stored;
    }
}

} // namespace
