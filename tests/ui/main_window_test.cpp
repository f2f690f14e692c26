/*
 * Checks which modules the main window offers, when it builds their pages, and how themes and the
 * read-only mode change them. Page factories that count their calls stand in for the real screens,
 * so a test can tell a cached page from a rebuilt one. The fixture passes them to each window
 * together with roles, the read-only flag and an optional set of available modules. Counters are
 * shared by all windows of one test, while the application object and its theme property are
 * shared between tests.
 */
#include "presentation/qt/main_window.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

using namespace erp::presentation;

namespace {

// Factories that count their calls and build a page with one "Sil" and one "Detay" button.
struct CountingFactories {
    // Keyed by the name given to make. Reading a name that was never built yields 0, so tests can
    // compare without looking it up first.
    std::map<QString, int> calls;
    // How many of the next "party" builds throw; the other factories ignore it.
    int failures_left = 0;

    // The returned factory keeps a pointer to this object, so the object must stay in place for as
    // long as a window may build pages. The fixture holds it as a member for that reason.
    PageFactory make(const QString& name)
    {
        return [this, name]() -> QWidget* {
            // Counted before the possible throw, so a failed attempt is part of the number.
            ++calls[name];
            if (name == QStringLiteral("party") && failures_left > 0) {
                --failures_left;
                throw std::runtime_error("bağlantı yok");
            }
            auto* page = new QWidget;
            // The object name is how tests recognise which page sits inside a scroll area.
            page->setObjectName(name);
            auto* layout = new QVBoxLayout(page);
            layout->addWidget(new QPushButton(QStringLiteral("Sil"), page));
            // The ampersand marks a keyboard mnemonic. It makes the read-only check prove that it
            // compares the text without it.
            layout->addWidget(new QPushButton(QStringLiteral("&Detay"), page));
            return page;
        };
    }

    // Gives each factory its own name, so one page's builds never add to another's count.
    PageFactories all()
    {
        PageFactories f;
        f.dashboard_page_factory = make("dashboard");
        f.party_page_factory = make("party");
        f.cash_page_factory = make("cash");
        f.bank_page_factory = make("bank");
        f.instrument_page_factory = make("instrument");
        f.income_expense_page_factory = make("income_expense");
        f.payments_page_factory = make("payments");
        f.stock_page_factory = make("stock");
        f.invoice_page_factory = make("invoice");
        f.purchase_page_factory = make("purchase");
        f.sales_page_factory = make("sales");
        f.employee_page_factory = make("employee");
        f.reports_page_factory = make("reports");
        f.documents_page_factory = make("documents");
        f.calendar_page_factory = make("calendar");
        f.settings_page_factory = make("settings");
        f.service_catalog_page_factory = make("service_catalog");
        f.quote_page_factory = make("quote");
        f.job_page_factory = make("job");
        f.process_page_factory = make("process");
        return f;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        erp::testing::ui_app();
        // The property lives on the application, which outlasts a single test, so each test starts
        // by putting it back to the same design.
        qApp->setProperty("erpTheme", QStringLiteral("corporate"));
    }

    // Every window gets a new set of factories over the same counters. Leaving out the last
    // argument applies no central restriction.
    std::unique_ptr<MainWindow> window(QStringList roles, bool read_only = false,
        std::optional<QSet<QString>> available = std::nullopt)
    {
        return std::make_unique<MainWindow>(QStringLiteral("Ayşe Yılmaz"), factories.all(),
            read_only, std::move(roles), std::move(available));
    }

    CountingFactories factories;
    ScriptedDialogService dialogs;
};

TEST_F(MainWindowTest, SidebarFollowsRoles)
{
    struct Case {
        QStringList roles;
        // Passed to the window separately from the roles, which is why ADMIN can appear below both
        // with and without it.
        bool read_only;
        int entries;
        QStringList headings;
    };
    // The lower-case "accounting" shows that the case of a role does not matter. ADMIN drops from
    // 18 entries to 17 when read-only, while its four headings stay.
    const Case cases[] = {
        { { "ADMIN" }, false, 18, { "MÜŞTERİ VE İŞ", "FİNANS", "OPERASYON", "YÖNETİM" } },
        { { "accounting" }, false, 18, { "MÜŞTERİ VE İŞ", "FİNANS", "OPERASYON", "YÖNETİM" } },
        { { "SALES" }, false, 4, { "MÜŞTERİ VE İŞ", "YÖNETİM" } },
        { { "VIEWER" }, true, 4, { "MÜŞTERİ VE İŞ", "YÖNETİM" } },
        // A read-only user never gets "Ayarlar", whatever the roles say.
        { { "ADMIN" }, true, 17, { "MÜŞTERİ VE İŞ", "FİNANS", "OPERASYON", "YÖNETİM" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roles.join(',').toStdString());
        auto w = window(c.roles, c.read_only);
        EXPECT_EQ(w->sidebar_modules().size(), c.entries);
        EXPECT_EQ(w->sidebar_headings(), c.headings);
        // "Ayarlar" is expected only with the full 18 entries. SALES has four entries and still
        // shows the "YÖNETİM" heading, so the heading alone does not imply that module.
        EXPECT_EQ(w->sidebar_modules().contains("Ayarlar"), !c.read_only && c.entries == 18);
    }
    auto sales = window({ "SALES" });
    EXPECT_EQ(sales->sidebar_modules(),
        (QStringList { "İş Takibi", "Süreçler / Standartlar", "Belgeler", "Takvim" }));
}

TEST_F(MainWindowTest, CentralOverrideLeavesOutModules)
{
    // Four titles are allowed but three are listed, because "Ana Panel" has no sidebar entry. The
    // set has no order of its own; the expected order is the sidebar's.
    QSet<QString> central { "Ana Panel", "Cari Hesaplar", "Finans", "Ayarlar" };
    auto w = window({ "ADMIN" }, false, central);
    EXPECT_EQ(w->sidebar_modules(), (QStringList { "Cari Hesaplar", "Finans", "Ayarlar" }));
}

TEST_F(MainWindowTest, PagesBuiltOnceAndWrapped)
{
    auto w = window({ "ADMIN" });
    // The dashboard is built along with the window, before any module is opened. Other pages wait
    // for their first open.
    EXPECT_EQ(factories.calls["dashboard"], 1);
    w->open_module("Stok");
    w->open_module("Stok");
    EXPECT_EQ(factories.calls["stock"], 1);
    EXPECT_EQ(w->statusBar()->currentMessage(), "Stok açık");
    // The current page is the scroll area and the factory's widget is its content. The minimum
    // size makes a small window scroll instead of squeezing the page.
    auto* scroll = qobject_cast<QScrollArea*>(w->current_page());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget()->objectName(), "stock");
    EXPECT_EQ(scroll->widget()->minimumSize(), QSize(860, 620));

    // "Finans" is built from the cash and bank factories.
    w->open_module("Finans");
    // One module draws on two factories, so both counts rise with a single open.
    EXPECT_EQ(factories.calls["cash"], 1);
    EXPECT_EQ(factories.calls["bank"], 1);

    // Not allowed or unknown titles are ignored.
    auto sales = window({ "SALES" });
    sales->open_module("Stok");
    sales->open_module("Yok Böyle");
    // The sales window shares the counters, so a build by it would have raised this to 2.
    EXPECT_EQ(factories.calls["stock"], 1);
}

TEST_F(MainWindowTest, FailingFactoryShowsBoxAndRetries)
{
    // Only the first build of the "party" page throws; the second open then succeeds.
    factories.failures_left = 1;
    auto w = window({ "ADMIN" });
    w->open_module("Cari Hesaplar");
    ASSERT_EQ(dialogs.calls_of("critical").size(), 1u);
    EXPECT_EQ(dialogs.calls_of("critical")[0].title, "Cari Hesaplar");
    EXPECT_EQ(dialogs.calls_of("critical")[0].text,
        "Cari Hesaplar ekranı açılamadı.\n\nAyrıntı: bağlantı yok");
    // A failed build leaves no cache entry. If it did, the next open would show the broken entry
    // instead of calling the factory again.
    EXPECT_EQ(w->cached_page("Cari Hesaplar"), nullptr);
    w->open_module("Cari Hesaplar");
    EXPECT_NE(w->cached_page("Cari Hesaplar"), nullptr);
    // One failed and one successful attempt.
    EXPECT_EQ(factories.calls["party"], 2);
}

TEST_F(MainWindowTest, CategoriesAndHome)
{
    auto w = window({ "ADMIN" });
    w->show();
    EXPECT_EQ(w->active_category(), "");
    w->open_category("Operasyon");
    EXPECT_EQ(w->active_category(), "OPERASYON");
    EXPECT_EQ(w->statusBar()->currentMessage(), "Operasyon menüsü açık");
    // An unknown category leaves the active one as it was instead of clearing it.
    w->open_category("Bilinmeyen");
    EXPECT_EQ(w->active_category(), "OPERASYON");
    // Going home clears the active category and replaces the status text of the category menu.
    w->open_module("Ana Panel");
    EXPECT_EQ(w->active_category(), "");
    EXPECT_EQ(w->statusBar()->currentMessage(), "Ana menü hazır");
}

TEST_F(MainWindowTest, ThemeChangeRebuildsDashboardInPlace)
{
    auto w = window({ "ADMIN" });
    // Kept only to compare addresses. The theme change replaces this page, so the pointer must not
    // be dereferenced afterwards.
    QWidget* first = w->cached_page("Ana Panel");
    w->open_module("Stok");
    w->apply_theme_profile("fintech");
    // One build came with the window and one with the theme change.
    EXPECT_EQ(factories.calls["dashboard"], 2);
    EXPECT_NE(w->cached_page("Ana Panel"), first);
    EXPECT_EQ(w->theme_key(), "fintech");
    // The module on show stays on show.
    EXPECT_EQ(qobject_cast<QScrollArea*>(w->current_page())->widget()->objectName(), "stock");
    auto* sidebar = w->findChild<QWidget*>("sidebar");
    EXPECT_EQ(sidebar->width(), 202);
    w->apply_theme_profile("minimal");
    EXPECT_EQ(w->findChild<QLabel*>("workspaceBrand")->text(), "Menü");
}

TEST_F(MainWindowTest, TopBarAndSidebarTakeTheirDesignsColours)
{
    // A design's own rule for the top bar wins over the shared one.
    const std::map<QString, QString> top_bar_overrides { { "modern", "#0D1322" },
        { "minimal", "#181A1F" } };
    for (const auto& [name, record] : THEMES) {
        SCOPED_TRACE(name.toStdString());
        // Made before the window and alive for the whole pass, so the window is built and painted
        // under this design.
        ThemeManager manager(nullptr, name);
        auto w = window({ "ADMIN" });
        w->open_category("Finans");
        w->resize(1200, 800);
        w->show();
        // Lets pending layout and paint work finish before the pixels are read.
        QApplication::processEvents();
        const QColor surface(record.surface);
        ASSERT_NE(surface, QColor(record.background)); // else the test could not tell
        // A design listed in the map expects its own colour, such as #0D1322 for "modern"; the
        // rest expect their surface colour.
        const auto it = top_bar_overrides.find(name);
        const QColor top_colour(it != top_bar_overrides.end() ? it->second : record.surface);

        // A point of each in its layout margin, clear of any child widget.
        auto* top = w->findChild<QFrame*>("workspaceTopbar");
        auto* sidebar = w->findChild<QFrame*>("sidebar");
        ASSERT_TRUE(top && sidebar);
        EXPECT_EQ(top->grab().toImage().pixelColor(4, 4), top_colour);
        EXPECT_EQ(sidebar->grab().toImage().pixelColor(4, sidebar->height() / 2), surface);
    }
}

// The sidebar is narrower in some designs: every entry still reads whole in each of them.
TEST_F(MainWindowTest, EverySidebarEntryReadsWholeInEveryDesign)
{
    for (const auto& [name, record] : THEMES) {
        SCOPED_TRACE(name.toStdString());
        ThemeManager manager(nullptr, name);
        auto w = window({ "ADMIN" });
        w->resize(1366, 768);
        w->show();
        for (const char* category : { "Müşteri ve İş", "Finans", "Operasyon", "Yönetim" }) {
            w->open_category(QString::fromUtf8(category));
            // Opening a category changes what is shown; widths are valid only after the layout has
            // run.
            QApplication::processEvents();
            for (QPushButton* entry : w->findChildren<QPushButton*>("sidebarModule")) {
                // Entries that are not on screen may have no current layout width, so only the
                // visible ones are measured. Over the four passes each category gets its turn.
                if (entry->isVisible()) {
                    // The size hint is the width the whole text needs. An entry that needs 180
                    // pixels but gets 170 would cut its text off.
                    EXPECT_LE(entry->sizeHint().width(), entry->width())
                        << entry->text().toStdString();
                }
            }
        }
        auto* brand = w->findChild<QLabel*>("navBrand");
        ASSERT_NE(brand, nullptr);
        EXPECT_LE(brand->sizeHint().width(), brand->width());
    }
}

TEST_F(MainWindowTest, ReadOnlyPagesLocked)
{
    auto w = window({ "VIEWER" }, true);
    w->open_module("Belgeler");
    QWidget* page = w->cached_page("Belgeler");
    ASSERT_NE(page, nullptr);
    // The factory page has just two buttons, so the one that is not "Sil" must be the detail
    // button.
    QPushButton* remove = nullptr;
    QPushButton* detail = nullptr;
    for (auto* button : page->findChildren<QPushButton*>()) {
        (button->text() == "Sil" ? remove : detail) = button;
    }
    ASSERT_TRUE(remove && detail);
    EXPECT_FALSE(remove->isEnabled());
    // The lock leaves a mark on the button besides disabling it, and the tooltip gives the user
    // the reason.
    EXPECT_TRUE(remove->property("erp_read_only_locked").toBool());
    EXPECT_EQ(remove->toolTip(), "Görüntüleyici rolünde bu işlem kullanılamaz.");
    EXPECT_TRUE(detail->isEnabled());
}

TEST(ReadOnlyMode, SafeTextsAndRelock)
{
    erp::testing::ui_app();
    // Mnemonic signs and outer blanks are ignored in the comparison: "&Kapat" and " Yenile " count
    // as safe. Texts that change data do not.
    const std::pair<const char*, bool> texts[] = { { "Detay", true }, { "&Kapat", true },
        { " Yenile ", true }, { "Dosyayı Aç", true }, { "CSV Dışa Aktar", true },
        { "Detay / Geçmiş", true }, { "Düzenle", false }, { "Sil", false }, { "Kaydet", false } };
    for (const auto& [text, safe] : texts) {
        EXPECT_EQ(is_safe_button_text(QString::fromUtf8(text)), safe) << text;
    }

    QWidget page;
    // Exists before the mode is applied and is therefore locked; the second button is made after
    // it.
    auto* remove = new QPushButton(QStringLiteral("Sil"), &page);
    apply_read_only_mode(&page);
    auto* later = new QPushButton(QStringLiteral("Yeni"), &page);
    EXPECT_FALSE(remove->isEnabled());
    // A page that enables the button on selection sees it disabled again at the next turn.
    remove->setEnabled(true);
    // The lock is put back through the event loop, so the state may be checked only after a turn
    // of it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(remove->isEnabled());
    // It stays locked after a later enable too.
    remove->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(remove->isEnabled());
    // Buttons made afterwards are the page's own business.
    EXPECT_TRUE(later->isEnabled());
}

} // namespace
