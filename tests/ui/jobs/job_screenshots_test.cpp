// Pictures of the job module as a user sees it, with a few hundred jobs in every state, in each
// design and at two window sizes, for looking at; and one rendered check.
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_dialog.h"
#include "presentation/qt/jobs/job_page.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/jobs/process_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/jobs/job_samples.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using namespace erp::testing::job_samples;
using erp::testing::dec;
namespace jobs = erp::application::jobs;

// many_jobs() picks from this list and from kTitles with n % 5, so both need at least five
// entries. The shared index also ties each customer to one title.
const char* const kCustomers[] = { "Kuzey Işıkları Reklam ve Organizasyon Ltd. Şti.",
    "Güneydoğu Tekstil Sanayi ve Ticaret A.Ş.", "Çağdaş Mimarlık", "Öztürk Gıda Pazarlama",
    "İstanbul Şehir Tiyatroları Destek Derneği" };
const char* const kTitles[] = { "Mağaza cephe tabelası ve ışıklı kutu harf uygulaması",
    "Sosyal medya yönetimi (Mart)", "Kurumsal kimlik yenileme", "Fuar standı baskıları",
    "Web sitesi bakım ve güncelleme paketi" };

// Derives each field from the row number by remainders, so row n has the same values on each call,
// apart from its random ids. The differing divisors mix states, currencies and gaps across the
// list.
std::vector<jobs::JobSummary> many_jobs(int count)
{
    std::vector<jobs::JobSummary> list;
    for (int n = 0; n < count; ++n) {
        // Needs at least 13 entries in JOB_STATUSES. The bytes are kept in a named variable
        // because job() receives a bare pointer into them.
        const QByteArray status = JOB_STATUSES[static_cast<std::size_t>(n % 13)].code.toUtf8();
        // USD is tested first, so row 99, divisible by both 9 and 11, is USD and not EUR.
        const char* currency = n % 9 == 0 ? "USD" : (n % 11 == 0 ? "EUR" : "TRY");
        const int sale = 750 + (n * 373) % 48000;
        // Of four consecutive rows, one is fully collected, one by a third rounded down, and two
        // not at all. Row 1 sells for 1123 and has collected 374.
        const int collected = n % 4 == 0 ? sale : (n % 4 == 1 ? sale / 3 : 0);
        // The qPrintable() buffers live until this statement ends, which is long enough because
        // job() copies them into strings. Rows divisible by 7 have no due date; the others fall
        // between 2 March and 9 April 2026.
        auto summary = job(
            qPrintable(QStringLiteral("IS-2026-%1").arg(n + 1, 4, 10, QLatin1Char('0'))),
            status.constData(), qPrintable(QString::number(sale)),
            qPrintable(QString::number(collected)),
            n % 7 == 0 ? std::nullopt : std::optional(QDate(2026, 3, 1).addDays(n % 40)), currency);
        summary.party_code = QStringLiteral("M-%1").arg(100 + n % 37);
        summary.party_name = QString::fromUtf8(kCustomers[n % 5]);
        summary.title = QString::fromUtf8(kTitles[n % 5]);
        summary.service_name
            = n % 2 ? QStringLiteral("Baskı / Uygulama") : QStringLiteral("Tasarım");
        // Independent of the sale, so expenses can exceed it: row 8 sells for 3734 and costs 7288.
        summary.expense_amount = dec(qPrintable(QString::number((n * 911) % 52000)));
        summary.priority = JOB_PRIORITIES[static_cast<std::size_t>(n % 4)].code;
        if (n % 3) {
            summary.responsible_employee_name = n % 2 ? "Ayşe Kaya" : "Mehmet Can Yıldırımoğlu";
        }
        // Marks rows 5, 34, 63 and so on as deleted.
        summary.is_deleted = n % 29 == 5;
        list.push_back(summary);
    }
    return list;
}

JobPageCallables sample_callables()
{
    JobPageCallables callables;
    // The flag is ignored, so deleted rows are returned whichever value is passed. The list is
    // rebuilt on each call with new ids.
    callables.list_jobs = [](bool) { return many_jobs(260); };
    callables.get_overview = [] {
        // Fixed figures, not computed from the 260 rows.
        return jobs::JobOverview { 143, 12, 37, 98, dec("1284450.35") };
    };
    return callables;
}

// Starts from the empty set and replaces just the two pages these tests open. Each factory hands a
// raw pointer to its caller.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.job_page_factory = [] { return new JobPage(sample_callables()); };
    f.process_page_factory = [] { return new ProcessPage; };
    return f;
}

jobs::JobDetails sample_details()
{
    // Takes row 8: job IS-2026-0009, in TRY, sold for 3734 and due on 9 March 2026.
    auto summary = many_jobs(9).back();
    // Must come before details_of(), which copies the summary.
    summary.billing_cycle = "monthly";
    auto details = details_of(summary);
    details.description = QStringLiteral("Aylık 12 gönderi, 4 hikâye tasarımı, reklam yönetimi ve "
                                         "ay sonu raporlaması. Çekimler müşteri mağazasında.");
    details.notes = QStringLiteral("Fatura ayın 5'inde kesilir.");
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    // Steps back a week at a time: 5 March, 26 February, 19 February. The first has no reference
    // and only the second has notes, so present and missing values both appear.
    for (int n = 0; n < 3; ++n) {
        details.settlements.push_back({ .id = QUuid::createUuid(),
            .settlement_date = noon.addDays(-7 * n),
            .amount = dec("1250.50"),
            .currency = summary.currency,
            .channel = CHANNELS[static_cast<std::size_t>(n)].code,
            .reference_no = n ? std::optional(QStringLiteral("DK-2026-00%1").arg(n)) : std::nullopt,
            .notes
            = n == 1 ? std::optional<QString>("Havale, açıklamada iş numarası") : std::nullopt });
    }
    const char* types[]
        = { "collection", "status", "finance", "collection_voided", "status", "created" };
    // The count must match the types array. Each event is a day and an hour older than the one
    // before, so the last is 28 February at 07:00. Status changes carry old and new status, while
    // the creation event has a new status but no actor.
    for (int n = 0; n < 6; ++n) {
        details.events.push_back({ .id = QUuid::createUuid(),
            .event_at = noon.addDays(-n).addSecs(-3600 * n),
            .event_type = types[n],
            .old_status = n == 1 || n == 4 ? std::optional<QString>("approved") : std::nullopt,
            .new_status
            = n == 1 || n == 4 || n == 5 ? std::optional<QString>("production") : std::nullopt,
            .description
            = QStringLiteral("Açıklama %1: müşteriyle yapılan görüşme sonrası güncellendi.").arg(n),
            .actor_name = n == 5 ? std::nullopt : std::optional<QString>("Ayşe Kaya") });
    }
    return details;
}

TEST(JobScreenshotsTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    const erp::testing::FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // Set before the window is built, so each design gets a newly created window.
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Müşteri ve İş"));
        window.open_module(QStringLiteral("İş Takibi"));
        auto* page = window.findChild<JobPage*>();
        ASSERT_NE(page, nullptr);
        for (const QSize size : erp::testing::kScreenSizes) {
            window.resize(size);
            window.show();
            erp::testing::settle();
            const QString suffix = erp::testing::sized_name(design, size);
            erp::testing::save_screenshot(window, QStringLiteral("jobs-table-") + suffix);
            erp::testing::find_button(*page, "Pano görünümü")->click();
            erp::testing::settle();
            erp::testing::save_screenshot(window, QStringLiteral("jobs-board-") + suffix);
            // Returns to the table, since the next size starts with the table picture.
            erp::testing::find_button(*page, "Tablo görünümü")->click();
        }
        window.open_module(QStringLiteral("Süreçler / Standartlar"));
        for (const QSize size : erp::testing::kScreenSizes) {
            window.resize(size);
            erp::testing::settle();
            erp::testing::save_screenshot(
                window, QStringLiteral("processes-") + erp::testing::sized_name(design, size));
        }

        const auto details = sample_details();
        // This and the later dialogs use show() and not exec(), which would block the test waiting
        // for a user.
        JobDetailDialog detail(details);
        detail.show();
        erp::testing::settle();
        erp::testing::save_screenshot(detail, QStringLiteral("job-detail-") + design);

        // IS-2026-0261 follows the 260 listed jobs.
        JobDialog dialog({ party("M-101", kCustomers[0]) },
            { employee("Ayşe", "Kaya", "Tasarımcı") },
            { service("SM-01", "Sosyal medya yönetimi", "3100", "monthly") }, "IS-2026-0261",
            details, true);
        dialog.show();
        erp::testing::settle();
        erp::testing::save_screenshot(dialog, QStringLiteral("job-dialog-") + design);
        // Same arguments as the dialog above except the last flag, so the two pictures can be
        // compared directly.
        JobDialog without_money({ party("M-101", kCustomers[0]) },
            { employee("Ayşe", "Kaya", "Tasarımcı") },
            { service("SM-01", "Sosyal medya yönetimi", "3100", "monthly") }, "IS-2026-0261",
            details, false);
        without_money.show();
        erp::testing::settle();
        erp::testing::save_screenshot(
            without_money, QStringLiteral("job-dialog-nofinance-") + design);

        // The box and the account default to TRY, the currency of the sample job.
        JobSettlementDialog settlement(details.job, { cash_box("K-TL", "Merkez TL Kasası") },
            { bank_account("Lale Ticaret Bankası", "Merkez Şube", "TR640006400000011234567890") });
        settlement.show();
        erp::testing::settle();
        erp::testing::save_screenshot(settlement, QStringLiteral("job-settlement-") + design);
    }
    // Relies on THEMES containing "corporate" and kScreenSizes containing 1440x900; renaming
    // either breaks this check.
    EXPECT_TRUE(QFileInfo::exists(
        QDir(erp::testing::screenshot_dir()).filePath("jobs-board-corporate-1440x900.png")));
}

// At both window sizes and in every design the header holds its buttons on one line under a
// subtitle of one line.
TEST(JobScreenshotsTest, TheHeaderHoldsItsButtonsOnOneLine)
{
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Müşteri ve İş"));
        window.open_module(QStringLiteral("İş Takibi"));
        auto* page = window.findChild<JobPage*>();
        ASSERT_NE(page, nullptr);
        for (const QSize size : erp::testing::kScreenSizes) {
            SCOPED_TRACE((design + QLatin1Char(' ') + erp::testing::sized_name({}, size)).toStdString());
            window.resize(size);
            window.show();
            erp::testing::settle();
            auto* subtitle = page->findChild<QLabel*>(QStringLiteral("pageSubtitle"));
            ASSERT_NE(subtitle, nullptr);
            // Two lines of text need at least twice the line spacing, so a smaller height means
            // one line. At a spacing of 16, a height of 20 passes and 32 fails.
            EXPECT_LT(subtitle->height(), 2 * subtitle->fontMetrics().lineSpacing());
            // The reference button: the others must share its top edge.
            QPushButton* first = erp::testing::find_button(*page, "↻ Yenile");
            for (const char* text : { "Detay / Geçmiş", "Tahsilat Gir", "Düzeltme ▾", "+ Yeni İş" }) {
                QPushButton* button = erp::testing::find_button(*page, text);
                ASSERT_NE(button, nullptr) << text;
                EXPECT_TRUE(button->isVisible()) << text;
                // Both positions are mapped to the page, so the comparison holds even if the
                // buttons have different parents.
                EXPECT_EQ(button->mapTo(page, QPoint(0, 0)).y(), first->mapTo(page, QPoint(0, 0)).y())
                    << text;
                // A button narrower than its size hint would have its caption squeezed.
                EXPECT_GE(button->width(), button->sizeHint().width()) << text;
            }
        }
    }
}

TEST(JobScreenshotsTest, ThePrimaryButtonWearsTheAccent)
{
    erp::testing::ui_app();
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    JobPage page(sample_callables());
    page.resize(1440, 900);
    page.show();
    erp::testing::settle();
    QPushButton* create = erp::testing::find_button(page, "+ Yeni İş");
    ASSERT_NE(create, nullptr);
    // Four pixels in from the left edge at half height, to hit the button's fill and miss both its
    // caption and its corners. The point is mapped because the pixel is read from the page.
    const QPoint centre = create->mapTo(&page, QPoint(4, create->height() / 2));
    // An exact colour match, with no tolerance for blending.
    EXPECT_EQ(erp::testing::pixel_at(page, centre), QColor(THEMES.at("corporate").accent));
}

} // namespace
