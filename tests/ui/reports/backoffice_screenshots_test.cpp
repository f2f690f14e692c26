// Pictures of the reports, documents and central settings pages as a user sees them in the
// main window, in each design and at two window sizes, and of the document dialog (for looking;
// nothing is asserted on them but that they were taken).
#include "presentation/qt/documents/document_dialog.h"
#include "presentation/qt/documents/documents_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/reports/reports_page.h"
#include "presentation/qt/settings/central_settings_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/card_grid.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/reports/report_samples.h"

#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CompanySettings;
using erp::application::backoffice::DocumentSummary;
using erp::application::backoffice::RoleSummary;
using erp::application::backoffice::UserSummary;

// Builds 300 rows by cycling through five sample files while the date goes back one day per row.
// Row 7, for example, takes sample 2 (the .jpg) with 734003 bytes and is dated 17 December 2026,
// 16:15 at UTC+3.
std::vector<DocumentSummary> archive()
{
    const char* names[][4] = {
        { "Anadolu Gıda Sanayi ve Ticaret A.Ş. 2027 hizmet sözleşmesi.pdf", "application/pdf",
            "Sözleşme", "Yıllık kreatif hizmet ve sosyal medya yönetimi sözleşmesi" },
        { "FTR-2026-001245.xml", "application/xml", "Fatura", "Aralık e-fatura" },
        { "personel-kimlik-ayşe-yılmaz.jpg", "image/jpeg", "Kimlik", "" },
        { "irsaliye_İST_0098.pdf", "application/pdf", "İrsaliye", "Depo çıkışı" },
        { "marka-kılavuzu-v3.zip", "application/zip", "Teknik", "Logo, renk ve yazı tipleri" },
    };
    // Runs parallel to names: both are indexed with i % 5, so a sixth document needs a sixth size
    // and a new modulus in both places.
    const qint64 sizes[] = { 2457600, 18432, 734003, 512, 104857600 };
    std::vector<DocumentSummary> rows;
    for (int i = 0; i < 300; ++i) {
        const auto& n = names[i % 5];
        // An empty fourth text becomes nullopt instead of an empty string, so the .jpg rows show
        // how a document without one looks.
        rows.push_back({ QUuid::createUuid(), QString::fromUtf8(n[0]), QString::fromUtf8(n[1]),
            sizes[i % 5], {}, QString::fromUtf8(n[2]),
            *n[3] ? std::optional(QString::fromUtf8(n[3])) : std::nullopt,
            QDateTime(QDate(2026, 12, 24).addDays(-i), QTime(9 + i % 9, 15), Qt::OffsetFromUTC,
                3 * 3600) });
    }
    return rows;
}

// Supplies the settings page with fixed answers in place of a server or database. The lambdas
// capture nothing, so the returned Callables hold no reference into this function.
CentralSettingsPage::Callables central_settings()
{
    CentralSettingsPage::Callables callables;
    callables.get_settings = [] {
        return CompanySettings { .legal_name
            = QStringLiteral("Velkordin Medya Reklam ve Kreatif Hizmetler Anonim Şirketi"),
            .trade_name = QStringLiteral("Velkordin Medya"),
            .tax_office = QStringLiteral("Beşiktaş"),
            .tax_number = QStringLiteral("9876543210"),
            .mersis_number = QStringLiteral("0987654321000015"),
            .phone = QStringLiteral("+90 212 555 01 23"),
            .email = QStringLiteral("muhasebe@velkordin.example"),
            .address = QStringLiteral("Levazım Mah. Koru Sok. No: 2/14\nBeşiktaş / İstanbul"),
            .logo_path = {},
            .default_currency = QStringLiteral("TRY"),
            .theme = QStringLiteral("corporate"),
            .document_storage_path = QStringLiteral("storage/documents") };
    };
    callables.list_roles = [] { return std::vector<RoleSummary> {}; };
    callables.list_users = [] {
        std::vector<UserSummary> users;
        const char* people[][3] = { { "admin", "Sistem Yöneticisi", "ADMIN" },
            { "ayse.yilmaz", "Ayşe Yılmaz Karaosmanoğlu", "ACCOUNTING" },
            { "mehmet.ozturk", "Mehmet Öztürk", "SALES" },
            { "zeynep", "Zeynep Çağlar", "VIEWER" } };
        // Twelve users come from four people. From index 4 on the number is appended to the login
        // name, which keeps the names distinct: index 5 gives ayse.yilmaz5.
        for (int i = 0; i < 12; ++i) {
            const auto& p = people[i % 4];
            // The flag is false for 2, 5, 8 and 11, and odd indexes have no time, so the table
            // shows each combination: 5 has neither, 4 has the flag and 08:04 UTC.
            users.push_back({ QUuid::createUuid(),
                QString::fromUtf8(p[0]) + (i >= 4 ? QString::number(i) : QString()),
                QString::fromUtf8(p[1]), QStringLiteral("kisi%1@velkordin.example").arg(i),
                i % 3 != 2, { QString::fromUtf8(p[2]) },
                i % 2 ? std::nullopt
                      : std::optional(QDateTime(QDate(2026, 12, 24), QTime(8, i), Qt::UTC)) });
        }
        return users;
    };
    return callables;
}

// Starts from the empty factories and replaces just the three pages under test, so the window can
// be built without data for the others.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.reports_page_factory = [] {
        return new ReportsPage({ .get_snapshot = [] { return erp::testing::busy_report(); } });
    };
    f.documents_page_factory = [] {
        DocumentsPage::Callables callables;
        callables.list_documents = [] { return archive(); };
        return new DocumentsPage(callables);
    };
    f.settings_page_factory = [] { return new CentralSettingsPage(central_settings(), true); };
    return f;
}

TEST(BackofficeScreenshotsTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    erp::testing::ScriptedDialogService boxes;
    ThemeManager themes;
    // The theme is set before the window is built, and window and dialog live for one round of the
    // loop, so neither carries over from one design to the next.
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.show();
        for (const auto& [module, name] :
            { std::pair { "Raporlar", "reports" }, std::pair { "Belgeler", "documents" },
                std::pair { "Ayarlar", "central-settings" } }) {
            window.open_category(QStringLiteral("Yönetim"));
            window.open_module(QString::fromUtf8(module));
            // Both arguments are filled in at once, giving names such as reports-modern; the
            // design in the name keeps one round's pictures apart from another's.
            erp::testing::shoot_at_sizes(
                window, QStringLiteral("%1-%2").arg(QString::fromLatin1(name), design));
        }
        DocumentDialog dialog;
        dialog.show();
        erp::testing::settle();
        erp::testing::save_screenshot(dialog, QStringLiteral("document-dialog-%1").arg(design));
    }
}

// At both window sizes and in every design the reports page holds its ten figures in two rows
// of five, each on one line, and the monthly table shows all its months.
TEST(BackofficeScreenshotsTest, TheReportsPageFitsItsFiguresAndMonths)
{
    erp::testing::ui_app();
    erp::testing::ScriptedDialogService boxes;
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.show();
        window.open_category(QStringLiteral("Yönetim"));
        window.open_module(QStringLiteral("Raporlar"));
        auto* page = window.findChild<ReportsPage*>();
        ASSERT_NE(page, nullptr);
        // One window is resized through all sizes, so the layout must also adapt while open.
        // settle() comes between the resize and the measurements because those depend on the new
        // layout.
        for (const QSize size : erp::testing::kScreenSizes) {
            SCOPED_TRACE((design + QLatin1Char(' ') + erp::testing::sized_name({}, size)).toStdString());
            window.resize(size);
            erp::testing::settle();
            // dynamic_cast passes a null on, so the assertion below catches both a missing widget
            // and one of another type.
            auto* grid = dynamic_cast<CardGrid*>(page->findChild<QWidget*>(QStringLiteral("reportCards")));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->columns_shown(), 5);
            // heightForWidth() tells how tall the cards must be at the present width; a lower grid
            // would cut them off.
            EXPECT_GE(grid->height(), grid->heightForWidth(grid->width())) << "the cards whole";
            for (QLabel* value : page->findChildren<QLabel*>(QStringLiteral("metricValue"))) {
                EXPECT_LE(value->sizeHint().width(), value->width()) << value->text().toStdString();
                // A label lower than two line spacings has no room for a second line: at a spacing
                // of 20 it must stay below 40.
                EXPECT_LT(value->height(), 2 * value->fontMetrics().lineSpacing());
            }
            QTableView& months = erp::testing::data_table(*page);
            const int last = months.model()->rowCount() - 1;
            // Index 5 is the sixth month of busy_report(); a change in the number of months there
            // has to be repeated here.
            ASSERT_EQ(last, 5);
            const QRect row = months.visualRect(months.model()->index(last, 0));
            EXPECT_TRUE(months.viewport()->rect().contains(row)) << "the last month in sight";
            // The page needs no scrolling: its bottom is inside the window's content area.
            const QRect on_screen(months.mapTo(&window, QPoint(0, 0)), months.size());
            // Both rectangles are in the window's coordinates, the table's through mapTo(), so
            // their bottoms can be compared directly.
            EXPECT_LE(on_screen.bottom(), window.centralWidget()->geometry().bottom());
        }
    }
}

} // namespace
