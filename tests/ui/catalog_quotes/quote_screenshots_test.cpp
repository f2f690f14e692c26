// Pictures of "Fiyat Teklifleri" and "Hizmetler / Paketler" as a user sees them, with hundreds
// of rows, every status and long Turkish names, in each design at two window sizes; and one
// rendered check (the primary button in the design's accent). Only the pictures' existence is
// asserted besides that pixel.
#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"
#include "presentation/qt/catalog_quotes/quote_dialog.h"
#include "presentation/qt/catalog_quotes/quote_page.h"
#include "presentation/qt/catalog_quotes/service_catalog_dialog.h"
#include "presentation/qt/catalog_quotes/service_catalog_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/responsive_window_manager.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "quote_samples.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "support/ui_app.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
namespace samples = erp::testing::quotes;

// The test's clock is fixed to this day and the quote dates count back from it, so the pictures do
// not change with the day of the run.
const QDate kToday(2026, 3, 10);

// Every three rows in a row are revisions 1 to 3 of one quote number and share its date. The
// numbers fall from TKL-2026-0300 on 10.03.2026 to TKL-2026-0201, 99 days earlier.
std::vector<cq::SalesQuoteSummary> many_quotes()
{
    // The loop picks from these arrays with a fixed modulus, 7 here and 5 for names and
    // currencies; an array that changes its length needs its modulus changed too.
    const char* statuses[]
        = { "draft", "prepared", "sent", "expired", "accepted", "rejected", "converted" };
    const char* names[] = { "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.",
        "Zeytinburnu Çiçekçilik ve Peyzaj Hizmetleri Limited Şirketi",
        "İstanbul Özel Eğitim Kurumları", "Çağdaş Mobilya Üretim Pazarlama",
        "Şişecam Dağıtım Bölge Müdürlüğü" };
    const char* currencies[] = { "TRY", "TRY", "USD", "TRY", "EUR" };
    std::vector<cq::SalesQuoteSummary> quotes;
    for (int i = 0; i < 300; ++i) {
        // The division cuts toward zero, so i = 0, 1 and 2 all give today and i = 3 gives
        // yesterday, in step with the quote number below.
        const QDate date = kToday.addDays(-i / 3);
        // The factor scatters the amounts so that neighbouring rows differ in width: i = 0 gives
        // 1250.75, i = 1 gives 9169.75, and at i = 61 the modulus wraps the sum back to 4309.75.
        const QString grand = QString::number(1250 + (i * 7919) % 480000) + ".75";
        // Every fourth quote is valid for 3 days and the others for 14, so the list mixes dates
        // before and after today: i = 12 is dated 06.03.2026 and ran out on 09.03.2026. Name and
        // currency share one index, so a customer keeps its currency while the statuses rotate.
        quotes.push_back(samples::quote(
            qPrintable(QStringLiteral("TKL-2026-%1").arg(300 - i / 3, 4, 10, QLatin1Char('0'))),
            1 + i % 3, statuses[i % 7], date, date.addDays(i % 4 == 0 ? 3 : 14), qPrintable(grand),
            currencies[i % 5], names[i % 5]));
    }
    return quotes;
}

// The generated codes run from HZM-1000 to HZM-1199 and so cannot collide with those of the sample
// catalogue in front of them.
std::vector<cq::ServiceCatalogItemSummary> many_items()
{
    std::vector<cq::ServiceCatalogItemSummary> items = samples::catalogue();
    const char* categories[] = { "Grafik Tasarım", "Dijital Pazarlama", "Web Tasarım",
        "Fotoğraf ve Video Prodüksiyon", "Sosyal Medya Yönetimi" };
    for (int i = 0; i < 200; ++i) {
        // The cycles of 9, 11 and 13 mix currency, manual price and passive state in changing
        // combinations; at i = 0 all three meet in one row, in USD, manually priced and passive.
        items.push_back(
            samples::item(qPrintable(QStringLiteral("HZM-%1").arg(1000 + i)), categories[i % 5],
                qPrintable(
                    QStringLiteral("Paket %1 — Aylık İçerik Üretimi ve Yayın Planlaması").arg(i)),
                qPrintable(QString::number(500 + i * 125) + ".50"), i % 9 == 0 ? "USD" : "TRY",
                "0.2", i % 11 == 0, i % 13 != 0));
    }
    return items;
}

// Starts from the empty factories and replaces the two pages that are photographed. Their
// callables only list, which is enough because the pictures press no command.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.quote_page_factory = [] {
        QuotePageCallables callables;
        callables.list_quotes = [] { return many_quotes(); };
        return new QuotePage(callables);
    };
    f.service_catalog_page_factory = [] {
        ServiceCatalogPageCallables callables;
        callables.list_items = [] { return many_items(); };
        return new ServiceCatalogPage(callables);
    };
    return f;
}

// The editor of a revision with five lines, one of each discount kind.
std::unique_ptr<QuoteDialog> filled_editor()
{
    cq::SalesQuoteDetails source = samples::details("sent");
    for (int i = 0; i < 3; ++i) {
        // A copy, not a reference: the edits must not reach the second line itself, and push_back
        // may move the vector's storage. The copies get the numbers 3 to 5, while the quote's
        // stored totals remain those of the first two lines.
        auto line = source.lines[1];
        line.line_no = 3 + i;
        line.description
            = QStringLiteral("Sosyal Medya Yönetimi — %1. Ay İçerik Takvimi").arg(i + 1);
        line.detail = QStringLiteral("Haftada üç gönderi, iki hikâye; aylık raporlama dahildir.");
        source.lines.push_back(line);
    }
    // The callback for a new customer only fills its parameter; no button is pressed in the
    // pictures.
    return std::make_unique<QuoteDialog>(
        samples::customers(), samples::catalogue(), source.quote.document_no,
        [](const PartyFormData&) { return samples::customers().front(); }, source);
}

TEST(QuoteScreenshotsTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    // Stays in scope for the whole test, so every page and dialog below is built and drawn under
    // the fixed time.
    erp::testing::FixedClock clock(QDateTime(kToday, QTime(10, 0)));
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // The design is set before the window is built. One window then serves both sizes, while
        // the editor and the detail dialog are made anew for each.
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Müşteri ve İş"));
        for (const QSize size : erp::testing::kScreenSizes) {
            window.resize(size);
            window.show();
            for (const char* module : { "Fiyat Teklifleri", "Hizmetler / Paketler" }) {
                window.open_module(QString::fromUtf8(module));
                erp::testing::settle();
                // Page, design and size all go into the name, so no picture overwrites another.
                erp::testing::shoot(window,
                    erp::testing::sized_name((QString::fromUtf8(module).startsWith("Fiyat")
                                                     ? QStringLiteral("quotes-")
                                                     : QStringLiteral("service-catalog-"))
                            + design,
                        size));
            }
            // As the program fits the editor to that screen (less a task bar).
            auto editor = filled_editor();
            ResponsiveWindowManager::fit_to_area(
                editor.get(), QRect(QPoint(0, 0), size - QSize(0, 40)));
            editor->show();
            erp::testing::settle();
            erp::testing::save_screenshot(
                *editor, erp::testing::sized_name(QStringLiteral("quote-editor-") + design, size));
            // The sample quote carries no approval data whatever its status, so it is filled in
            // here for the picture of an accepted quote.
            cq::SalesQuoteDetails accepted = samples::details("accepted");
            accepted.quote.approval_channel = QStringLiteral("İmzalı Belge");
            accepted.quote.approver_name = QStringLiteral("Şükrü Çağlayan");
            accepted.quote.approved_at = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
            QuoteDetailDialog detail(accepted);
            // Width and height are limited separately: 1440 × 900 gives 1100 × 900, and a smaller
            // screen gives its own size.
            detail.resize(size.boundedTo(QSize(1100, 900)));
            detail.show();
            erp::testing::settle();
            erp::testing::save_screenshot(
                detail, erp::testing::sized_name(QStringLiteral("quote-detail-") + design, size));
        }
        // Outside the size loop: this dialog is taken once per design at its own size, so its name
        // has no size.
        ServiceCatalogDialog item(samples::catalogue().front());
        item.show();
        erp::testing::settle();
        erp::testing::save_screenshot(
            item, QStringLiteral("service-catalog-dialog-%1").arg(design));
    }
}

TEST(QuoteScreenshotsTest, TheNewQuoteButtonIsInTheAccentOfTheDesign)
{
    erp::testing::ui_app();
    // The design is named here and again in the expectation; both must be the same entry of
    // THEMES.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    QuotePageCallables callables;
    callables.list_quotes = [] { return std::vector<cq::SalesQuoteSummary> {}; };
    QuotePage page(callables);
    page.resize(1440, 900);
    page.show();
    erp::testing::settle();
    QPushButton* button = erp::testing::find_button(page, QStringLiteral("+ Yeni Teklif"));
    ASSERT_NE(button, nullptr);
    // Four pixels in from the left edge at half the height, so the colour read is the button's
    // fill and not a letter of its label. The point is mapped to the page because the pixel is
    // read from the page's picture.
    const QPoint centre = button->mapTo(&page, QPoint(4, button->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(page, centre), QColor(THEMES.at("corporate").accent));
}

} // namespace
