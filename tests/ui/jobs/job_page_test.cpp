// The job page over fake callables: what it calls and with which command, what it shows in the
// table, the cards, the board and the footer, its buttons, and the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_dialog.h"
#include "presentation/qt/jobs/job_page.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/read_only_mode.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/screen_harness.h"
#include "ui/jobs/job_samples.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using namespace erp::testing::job_samples;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::find_button;
using erp::testing::FixedClock;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_ids;
using erp::testing::visible_rows;
namespace app = erp::application;
namespace jobs = erp::application::jobs;

// Records every call; answers from its fields. Every change throws `refusal` when it is set.
struct FakeJobs {
    // list_jobs returns this list whatever flag it gets, so hiding removed jobs from view is left
    // to the page.
    std::vector<jobs::JobSummary> list;
    jobs::JobOverview overview;
    std::vector<app::common::LookupOption> parties { party("M-001", "Kuzey Işıkları Reklam") };
    std::vector<app::backoffice::EmployeeSummary> employees { employee("Ayşe", "Kaya") };
    std::vector<app::catalog_quotes::ServiceCatalogItemSummary> services;
    std::vector<app::cash::CashAccountSummary> cash { cash_box("K-TL", "Merkez Kasa") };
    std::vector<app::bank::BankAccountSummary> bank;
    // Entries here win over the details built from `list`; a test fills it when it needs
    // particular collections.
    std::map<QUuid, jobs::JobDetails> details;
    std::function<void()> refusal;
    // Consulted by list_jobs alone; the other reads go on answering while it is set.
    std::function<void()> read_failure;

    // Names in call order. A name is added before the call can throw, so a refused change appears
    // here but not in the command lists below.
    QStringList calls;
    std::vector<bool> list_flags;
    std::vector<int> years;
    std::vector<jobs::CreateJobCommand> created;
    std::vector<jobs::UpdateJobCommand> updated;
    std::vector<jobs::ChangeJobStatusCommand> status_changes;
    std::vector<jobs::RecordJobSettlementCommand> settlements;
    std::vector<jobs::VoidJobSettlementCommand> voids;
    std::vector<std::pair<QUuid, QString>> deletions;
    std::vector<QUuid> restores;

    // Called by each changing callable after it has logged its name and before it stores its
    // command. A refused create therefore leaves "create_job" in `calls` and nothing in `created`.
    void change()
    {
        if (refusal) {
            refusal();
        }
    }

    // Looks in `details` first, then builds details from the summary with that id, so most tests
    // need to fill in `list` alone. An unknown id throws the not-found error.
    jobs::JobDetails details_for(const QUuid& id)
    {
        calls.append("get_job");
        if (details.contains(id)) {
            return details.at(id);
        }
        for (const auto& job : list) {
            if (job.id == id) {
                return details_of(job);
            }
        }
        throw erp::core::NotFoundError("İş kaydı bulunamadı.");
    }

    // The lambdas hold a pointer to this object, so the fake has to outlive the page that receives
    // them and must not be moved meanwhile.
    JobPageCallables callables()
    {
        return {
            .list_jobs =
                [this](bool deleted) {
                    calls.append("list_jobs");
                    list_flags.push_back(deleted);
                    if (read_failure) {
                        read_failure();
                    }
                    return list;
                },
            .get_overview =
                [this] {
                    calls.append("get_overview");
                    return overview;
                },
            .next_job_no =
                [this](int year) {
                    calls.append("next_job_no");
                    years.push_back(year);
                    // The year is passed through and the counter is fixed, so 2026 gives
                    // "IS-2026-0001" on every call, even when the list already has that number.
                    return QStringLiteral("IS-%1-0001").arg(year);
                },
            .list_parties =
                [this] {
                    calls.append("list_parties");
                    return parties;
                },
            .list_employees =
                [this] {
                    calls.append("list_employees");
                    return employees;
                },
            .list_services =
                [this] {
                    calls.append("list_services");
                    return services;
                },
            .create_job =
                [this](const jobs::CreateJobCommand& command) {
                    calls.append("create_job");
                    change();
                    created.push_back(command);
                    // An empty result is enough, because the page is expected to read the list and
                    // the overview again after a change. The other changing callables that return
                    // details do the same.
                    return jobs::JobDetails {};
                },
            .get_job = [this](const QUuid& id) { return details_for(id); },
            .update_job =
                [this](const jobs::UpdateJobCommand& command) {
                    calls.append("update_job");
                    change();
                    updated.push_back(command);
                    return jobs::JobDetails {};
                },
            .change_status =
                [this](const jobs::ChangeJobStatusCommand& command) {
                    calls.append("change_status");
                    change();
                    status_changes.push_back(command);
                    return jobs::JobDetails {};
                },
            .list_cash_accounts =
                [this] {
                    calls.append("list_cash_accounts");
                    return cash;
                },
            .list_bank_accounts =
                [this] {
                    calls.append("list_bank_accounts");
                    return bank;
                },
            .record_settlement =
                [this](const jobs::RecordJobSettlementCommand& command) {
                    calls.append("record_settlement");
                    change();
                    settlements.push_back(command);
                    return jobs::JobDetails {};
                },
            .void_settlement =
                [this](const jobs::VoidJobSettlementCommand& command) {
                    calls.append("void_settlement");
                    change();
                    voids.push_back(command);
                    return jobs::JobDetails {};
                },
            .delete_job =
                [this](const QUuid& id, const QString& reason) {
                    calls.append("delete_job");
                    change();
                    deletions.emplace_back(id, reason);
                },
            .restore_job =
                [this](const QUuid& id) {
                    calls.append("restore_job");
                    change();
                    restores.push_back(id);
                    return jobs::JobDetails {};
                },
        };
    }
};

// The fixture puts the page over a FakeJobs. Tests fill `fake` before open(), script `answers` for
// the page's dialogs and `boxes` for its message boxes, press buttons by their text, and then
// compare the recorded calls and the texts on screen.
class JobPageTest : public erp::testing::PageTest<JobPage, FakeJobs> {
protected:
    JobPageTest()
        : PageTest({ 1440, 900 })
    {
    }

    // Clears the calls made while opening, so a test's call list begins with its own first action.
    // The other records stay, which is how a test can still see the flag of the first list_jobs
    // call.
    std::unique_ptr<JobPage> open(bool finance = true)
    {
        auto page = PageTest::open(finance);
        fake.calls.clear();
        return page;
    }

    // Finds the box by one of its entries, which keeps it apart from other combo boxes on the
    // page.
    static QComboBox& status_filter(JobPage& page)
    {
        return *erp::testing::filter_box(page, QStringLiteral("Tüm Kayıtlı İşler"));
    }
    static QLineEdit& search(JobPage& page) { return *page.findChild<QLineEdit*>(); }

    static QStringList card_values(JobPage& page)
    {
        QStringList values;
        for (auto* card : page.findChildren<QFrame*>("metricCard")) {
            // isHidden() asks whether the card itself was hidden. isVisible() would be false for
            // every card as long as the page has not been shown, which is how most tests leave it.
            if (!card->isHidden()) {
                values.append(card->findChild<QLabel*>("metricTitle")->text() + "="
                    + card->findChild<QLabel*>("metricValue")->text());
            }
        }
        return values;
    }

    // Per lane: its heading, its count and the titles of its cards (or its empty text).
    static std::vector<QStringList> lanes(JobPage& page)
    {
        std::vector<QStringList> result;
        for (auto* lane : page.findChildren<QFrame*>("kanbanColumn")) {
            QStringList texts { lane->findChild<QLabel*>("kanbanHeading")->text(),
                lane->findChild<QLabel*>("kanbanCount")->text() };
            for (auto* card : lane->findChildren<QFrame*>("kanbanCard")) {
                texts.append(card->findChild<QLabel*>("kanbanCardTitle")->text());
            }
            // The same label carries two texts: that the lane is empty, or, in an overfull lane,
            // how many jobs are left out. It is appended last, so a full lane ends with it.
            if (auto* empty = lane->findChild<QLabel*>("kanbanEmpty")) {
                texts.append(empty->text());
            }
            result.push_back(texts);
        }
        return result;
    }

    // "kind|title|text" of the boxes shown since the last look.
    QStringList shown() { return boxes.take_summaries(); }

    // Searches the rows the table shows at that moment, so a job kept out by the filter or the
    // search counts as not found and fails the test. Nothing is selected then.
    void select(JobPage& page, const QString& job_no)
    {
        auto& rows = table(page);
        for (int row = 0; row < erp::testing::row_count(rows); ++row) {
            if (erp::testing::cell(rows, row, 0) == job_no) {
                select_row(rows, row);
                return;
            }
        }
        ADD_FAILURE() << "no visible row " << job_no.toStdString();
    }

    // "Today" for the tests is 10 March 2026; overdue dates and the year of a new number are
    // measured from it.
    FixedClock clock { QDateTime(QDate(2026, 3, 10), QTime(10, 0)) };
    DialogAnswers answers;
};

// A widget made without a parent becomes a window of its own once it is shown. Both forms of the
// page are built, as the one without the finance right leaves out controls that could be left
// parentless.
TEST_F(JobPageTest, BuildingThePageOpensNoWindowOfItsOwn)
{
    for (const bool finance : { true, false }) {
        SCOPED_TRACE(finance ? "with the money buttons" : "without them");
        // Has to exist before the page is built, so that windows appearing during construction are
        // noticed.
        const erp::testing::ShownWindows windows;
        auto page = open(finance);
        EXPECT_EQ(windows.seen(), QStringList());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
        }
        // A button counts as visible only when its parents are shown too, so the page is shown
        // before the next checks.
        page->show();
        EXPECT_EQ(find_button(*page, QStringLiteral("Tahsilat Gir"))->isVisible(), finance);
        EXPECT_TRUE(find_button(*page, QStringLiteral("+ Yeni İş"))->isVisible());
        EXPECT_EQ(windows.seen().size(), 1) << "the page alone";
    }
}

// Pins the fixed texts, the order of the controls and what stands in for data when there is none,
// then tries to open a job without any customer.
TEST_F(JobPageTest, AnEmptyCompany)
{
    auto page = open();
    EXPECT_EQ(page->findChild<QLabel*>("pageTitle")->text(), "İş Takibi");
    EXPECT_EQ(page->findChild<QLabel*>("pageSubtitle")->text(),
        "Teklif olsun veya olmasın müşteri işlerini doğrudan açın; teslim ve tahsilatı tek "
        "ekrandan yönetin.");
    QStringList order;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // The buttons on the board's cards are passed over; they belong to jobs, not to the
        // toolbar.
        if (button->objectName() != "kanbanDetail") {
            order.append(button->text() + "/" + button->objectName());
        }
    }
    EXPECT_EQ(order,
        (QStringList { "↻ Yenile/secondary", "Detay / Geçmiş/secondary", "Düzenle/secondary",
            "Durum Değiştir/secondary", "Pano görünümü/secondary", "Tahsilat Gir/secondary",
            "Düzeltme ▾/secondary", "+ Yeni İş/primary" }));
    QStringList corrections;
    for (const QAction* entry : find_button(*page, "Düzeltme ▾")->menu()->actions()) {
        corrections.append(entry->text());
    }
    EXPECT_EQ(
        corrections, (QStringList { "Tahsilatı Düzelt", "Yanlış Kaydı İptal Et", "Geri Yükle" }));
    EXPECT_EQ(card_values(*page),
        (QStringList { "Aktif İşler=0", "7 Gün İçinde Teslim=0", "Geciken İşler=0",
            "Tahsilat Bekleyen=0", "Toplam Kalan Tahsilat=₺0,00" }));
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "İş No", "Müşteri", "İş Başlığı", "Hizmet", "Sorumlu", "Teslim", "Öncelik",
            "Durum", "Satış", "Tahsilat", "Kalan", "Masraf", "Net Kazanç" }));
    EXPECT_EQ(
        search(*page).placeholderText(), "İş no, müşteri, hizmet, başlık veya personel ara...");
    QStringList filters;
    for (int index = 0; index < 4; ++index) {
        filters.append(status_filter(*page).itemText(index));
    }
    EXPECT_EQ(filters,
        (QStringList { "Tüm Kayıtlı İşler", "Silinmiş İşler", "Yeni Talep", "Fiyatlandırılıyor" }));
    // Two entries for all and for removed jobs, plus the 13 statuses.
    EXPECT_EQ(status_filter(*page).count(), 15);
    EXPECT_EQ(footer(*page), "0 iş");
    // One read with the flag set brings the removed jobs along, so changing the filter needs no
    // further read.
    EXPECT_EQ(fake.list_flags, std::vector<bool> { true });

    press(*page, "Pano görünümü");
    EXPECT_TRUE(find_button(*page, "Tablo görünümü"));
    EXPECT_EQ(lanes(*page),
        (std::vector<QStringList> { { "Talep / Teklif", "0", "Bu aşamada iş yok" },
            { "Planlandı", "0", "Bu aşamada iş yok" }, { "Üretimde", "0", "Bu aşamada iş yok" },
            { "Teslim", "0", "Bu aşamada iş yok" } }));

    // Emptied after opening, so the page has to notice it when the button is pressed. The press
    // stops after the three lists are read: no number is requested and no dialog opens.
    fake.parties.clear();
    press(*page, "+ Yeni İş");
    EXPECT_EQ(shown(),
        QStringList { "warning|İş Takibi|Önce Cari Hesaplar bölümünden bir müşteri oluşturun." });
    EXPECT_EQ(fake.calls, (QStringList { "list_parties", "list_employees", "list_services" }));
    EXPECT_TRUE(answers.seen().isEmpty());
}

// Checks how amounts, dates and gaps are written. The row's figures follow from each other: 1500 -
// 250.5 leaves 1249.5 to collect, and 1500 - 1800 gives a net of -300, written "$-300,00".
TEST_F(JobPageTest, RowsCardsAndFooter)
{
    auto a = job("IS-2026-0001", "production", "1500", "250.5", QDate(2026, 3, 12), "USD");
    a.responsible_employee_name = "Ayşe Kaya";
    a.expense_amount = dec("1800");
    a.priority = "urgent";
    fake.list = { a, job("IS-2026-0002", "approved", "100", "0", std::nullopt) };
    // The half kuruş in 12345.675 is rounded up to 12.345,68. The total is shown in lira even
    // though one of the jobs is in dollars.
    fake.overview = { 7, 2, 1, 3, dec("12345.675") };
    auto page = open();
    EXPECT_EQ(card_values(*page),
        (QStringList { "Aktif İşler=7", "7 Gün İçinde Teslim=2", "Geciken İşler=1",
            "Tahsilat Bekleyen=3", "Toplam Kalan Tahsilat=₺12.345,68" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0],
        (QStringList { "IS-2026-0001", "M-001 · Kuzey Işıkları Reklam ve Organizasyon Ltd. Şti.",
            "Mağaza cephe tabelası", "Tabela", "Ayşe Kaya", "12.03.2026", "Acil",
            "Baskı / Uygulama Aşamasında", "$1.500,00", "$250,50", "$1.249,50", "$1.800,00",
            "$-300,00" }));
    // No responsible employee and no due date each become a dash.
    EXPECT_EQ(rows[1][4], "-");
    EXPECT_EQ(rows[1][5], "-");
    // The ids have to come in the order of the list, since actions find their job through the row.
    EXPECT_EQ(visible_ids(table(*page)), (std::vector<QUuid> { a.id, fake.list[1].id }));
    EXPECT_EQ(footer(*page), "2 iş");
}

// Several rules can fit one job, and the cases fix which one wins. A delivered or cancelled job
// keeps its own colour although its date has passed, while an overdue job in production turns red
// instead of blue.
TEST_F(JobPageTest, RowColoursByTheFirstRuleThatMatches)
{
    struct Case {
        const char* status;
        std::optional<QDate> due;
        bool deleted;
        std::optional<QColor> background;
    };
    // One day before the fixed clock and therefore overdue. The cases dated 10 March are due
    // today, which does not count as late: production stays blue and "approved" gets no colour.
    const QDate yesterday(2026, 3, 9);
    const std::vector<Case> cases {
        { "ready", yesterday, false, QColor(0x4a1e24) },
        { "delivered", yesterday, false, QColor(0x163d2a) },
        { "cancelled", yesterday, false, QColor(0x3b3b3b) },
        { "production", yesterday, false, QColor(0x4a1e24) },
        { "production", QDate(2026, 3, 10), false, QColor(0x173b5c) },
        { "customer_review", std::nullopt, false, QColor(0x173b5c) },
        { "revision", std::nullopt, false, std::nullopt },
        { "approved", QDate(2026, 3, 10), false, std::nullopt },
        { "completed", std::nullopt, true, QColor(0x3b3b3b) },
    };
    for (const Case& c : cases) {
        auto summary = job("IS-2026-0001", c.status, "100", "0", c.due);
        summary.is_deleted = c.deleted;
        fake.list.push_back(summary);
    }
    auto page = open();
    status_filter(*page).setCurrentIndex(0);
    // The removed job is shown under its own filter only.
    const auto cell_background = [&](std::size_t row, int column) {
        return erp::testing::cell_data(table(*page), static_cast<int>(row), column, Qt::BackgroundRole)
            .value<QBrush>();
    };
    // Stops one short of the end, because the last case is the removed job, which is not in this
    // view. Up to there the row number equals the case number.
    for (std::size_t index = 0; index + 1 < cases.size(); ++index) {
        const auto background = [&](int column) { return cell_background(index, column); };
        if (cases[index].background) {
            EXPECT_EQ(background(0).color(), *cases[index].background) << index;
            // Columns 0 and 12 are the two ends of the row, which stands for the whole row being
            // coloured.
            EXPECT_EQ(background(12).color(), *cases[index].background) << index;
        } else {
            // Without a rule the model gives no brush, and a default QBrush has the style NoBrush.
            EXPECT_EQ(background(0).style(), Qt::NoBrush) << index;
        }
    }
    // Row 2 is the cancelled job, whose text is greyed as well.
    EXPECT_EQ(erp::testing::cell_data(table(*page), 2, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor(0xc7c7c7));
    status_filter(*page).setCurrentText("Silinmiş İşler");
    // Under this filter the removed job is alone, so it is now row 0.
    EXPECT_EQ(cell_background(0, 0).color(), *cases.back().background);
    EXPECT_EQ(cell_background(0, 12).color(), *cases.back().background);
}

// Follows one set of five jobs through the filter, the board and the search. Table, footer and
// board have to agree on what is shown, apart from the jobs that have no lane.
TEST_F(JobPageTest, FiltersSearchAndTheBoard)
{
    auto cancelled = job("IS-2026-0003", "cancelled");
    auto deleted = job("IS-2026-0004", "production");
    deleted.is_deleted = true;
    auto delivered = job("IS-2026-0005", "delivered");
    delivered.title = "Katalog baskısı";
    delivered.responsible_employee_name = "Mehmet Demir";
    fake.list = { job("IS-2026-0001", "pricing"), job("IS-2026-0002", "approved"), cancelled,
        deleted, delivered };
    auto page = open();
    // Five jobs less the removed one.
    EXPECT_EQ(footer(*page), "4 iş");
    press(*page, "Pano görünümü");
    // The lanes add up to 1 + 1 + 0 + 1 = 3 of the 4 jobs, because a cancelled job has no lane.
    const auto board = lanes(*page);
    EXPECT_EQ(board[0], (QStringList { "Talep / Teklif", "1", "Mağaza cephe tabelası" }));
    EXPECT_EQ(board[1], (QStringList { "Planlandı", "1", "Mağaza cephe tabelası" }));
    EXPECT_EQ(board[2], (QStringList { "Üretimde", "0", "Bu aşamada iş yok" }));
    EXPECT_EQ(board[3], (QStringList { "Teslim", "1", "Katalog baskısı" }));
    // The last card found is the delivered job, as the lanes are built from left to right.
    auto* card = page->findChildren<QFrame*>("kanbanCard").back();
    QStringList card_texts;
    for (auto* label : card->findChildren<QLabel*>()) {
        card_texts.append(label->objectName() + "=" + label->text());
    }
    EXPECT_EQ(card_texts,
        (QStringList { "kanbanCardTitle=Katalog baskısı",
            "kanbanCardMeta=M-001 · Kuzey Işıkları Reklam ve Organizasyon Ltd. Şti.",
            "kanbanStatus=Teslim Edildi", "kanbanCardMeta=Teslim: 20.03.2026" }));

    status_filter(*page).setCurrentText("İptal Edildi");
    EXPECT_EQ(footer(*page), "1 iş");
    EXPECT_EQ(visible_ids(table(*page)), std::vector<QUuid> { cancelled.id });
    // Filtering for cancelled jobs leaves the table one row and the board none.
    for (const auto& lane : lanes(*page)) {
        EXPECT_EQ(lane[1], "0");
    }

    status_filter(*page).setCurrentText("Silinmiş İşler");
    // Compares the rows with a list made of the first row alone, which holds when there is exactly
    // one.
    EXPECT_EQ(visible_rows(table(*page)),
        (std::vector<QStringList> { visible_rows(table(*page)).front() }));
    EXPECT_EQ(visible_rows(table(*page)).front()[7], "Silinmiş");
    // The board goes by the job's real status, so a removed job in production is placed under
    // "Üretimde" although the table calls it "Silinmiş".
    EXPECT_EQ(lanes(*page)[2], (QStringList { "Üretimde", "1", "Mağaza cephe tabelası" }));
    select(*page, "IS-2026-0004");
    // A removed job can be looked at and restored; everything that would change it has to wait for
    // the restore.
    for (const char* text : { "Düzenle", "Durum Değiştir", "Tahsilat Gir", "Tahsilatı Düzelt",
             "Yanlış Kaydı İptal Et" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    EXPECT_TRUE(enabled(*page, "Detay / Geçmiş"));
    EXPECT_TRUE(enabled(*page, "Geri Yükle"));

    status_filter(*page).setCurrentIndex(0);
    // Upper and lower case and outer blanks must not matter. "kuzey ışıkları" has to find "Kuzey
    // Işıkları", where the dotless ı pairs with a plain I, a pair that language-neutral case
    // folding does not join.
    for (const char* text : { "is-2026-0005", "  MEHMET ", "katalog", "kuzey ışıkları" }) {
        search(*page).setText(QString::fromUtf8(text));
        // "kuzey" is the one text starting with "ku"; it is in the customer's name, which the four
        // visible jobs share. The other texts, "katalog" included, fit the delivered job alone.
        EXPECT_EQ(footer(*page), text[0] == 'k' && text[1] == 'u' ? "4 iş" : "1 iş") << text;
    }
    // Blanks alone count as no search.
    search(*page).setText("   ");
    EXPECT_EQ(footer(*page), "4 iş");
    search(*page).setText("Tasarım");
    EXPECT_EQ(footer(*page), "0 iş");

    // The chosen view stays through refreshes.
    press(*page, "↻ Yenile");
    EXPECT_TRUE(find_button(*page, "Tablo görünümü"));
    press(*page, "Tablo görünümü");
    // Comparing the widget itself shows that the table is back, not just that the button's text
    // changed.
    EXPECT_EQ(page->findChild<QStackedWidget*>()->currentWidget(), &table(*page));
}

// The lane's count tells the full number while its cards stop at a limit, and the search reaches
// the table sooner than the board.
TEST_F(JobPageTest, AFullLaneShowsItsFirstCardsAndTheSearchFollowsOnThePause)
{
    for (int n = 0; n < 60; ++n) {
        // Pads the number to four digits with zeros, so n = 6 gives "IS-2026-0007".
        auto summary = job(
            qPrintable(QStringLiteral("IS-2026-%1").arg(n + 1, 4, 10, QChar('0'))), "approved");
        summary.title = QStringLiteral("Afiş %1").arg(n + 1);
        fake.list.push_back(summary);
    }
    auto page = open();
    press(*page, "Pano görünümü");
    const auto planned = lanes(*page)[1];
    EXPECT_EQ(planned[1], "60");
    // Heading and count, 50 cards, and the closing note for the other 60 - 50 = 10 jobs.
    EXPECT_EQ(planned.size(), 2 + 50 + 1);
    EXPECT_EQ(planned[2], "Afiş 1");
    EXPECT_EQ(planned.last(), "10 iş daha var; aramayla veya durum filtresiyle daraltın.");

    // Fits one title alone, because the titles stop at "Afiş 60" and none begins with "Afiş 7"
    // apart from the seventh.
    search(*page).setText("afiş 7");
    EXPECT_EQ(footer(*page), "1 iş");
    // The table has followed at once, as the footer shows. The board is redrawn after a short
    // pause in typing, so the test has to let that pause run out.
    QTest::qWait(300);
    EXPECT_EQ(lanes(*page)[1], (QStringList { "Planlandı", "1", "Afiş 7" }));
}

// Each case lists the full set of enabled commands for one job, so a command that is on by mistake
// fails the test just like one that is off.
TEST_F(JobPageTest, ButtonsFollowTheSelectedJob)
{
    struct Case {
        const char* job_no;
        const char* status;
        const char* sale;
        const char* collected;
        QStringList enabled;
    };
    // Collecting needs an amount still open on a job that is not cancelled, correcting needs
    // something collected, and hiding needs nothing collected. With 40 of 100 collected, IS-3 can
    // be collected and corrected but not hidden; IS-5 with a sale of 0 has nothing to collect.
    const std::vector<Case> cases {
        { "IS-1", "ready", "100", "0",
            { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Tahsilat Gir",
                "Yanlış Kaydı İptal Et" } },
        { "IS-2", "completed", "100", "100",
            { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Tahsilatı Düzelt" } },
        { "IS-3", "ready", "100", "40",
            { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Tahsilat Gir", "Tahsilatı Düzelt" } },
        { "IS-4", "cancelled", "100", "0",
            { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Yanlış Kaydı İptal Et" } },
        { "IS-5", "new_request", "0", "0",
            { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Yanlış Kaydı İptal Et" } },
    };
    for (const Case& c : cases) {
        fake.list.push_back(job(c.job_no, c.status, c.sale, c.collected));
    }
    auto page = open();
    // "Geri Yükle" is in the list although no case enables it: none of these jobs is removed.
    const QStringList selectable { "Detay / Geçmiş", "Düzenle", "Durum Değiştir", "Tahsilat Gir",
        "Tahsilatı Düzelt", "Yanlış Kaydı İptal Et", "Geri Yükle" };
    // Nothing is selected yet, so the commands that need a job are off.
    for (const QString& text : selectable) {
        EXPECT_FALSE(enabled(*page, qPrintable(text))) << text.toStdString();
    }
    for (const char* text : { "↻ Yenile", "Pano görünümü", "+ Yeni İş" }) {
        EXPECT_TRUE(enabled(*page, text)) << text;
    }
    for (const Case& c : cases) {
        select(*page, c.job_no);
        QStringList on;
        for (const QString& text : selectable) {
            if (enabled(*page, qPrintable(text))) {
                on.append(text);
            }
        }
        EXPECT_EQ(on, c.enabled) << c.job_no;
    }
}

// Selecting a job normally switches buttons on. The mode is applied first and the job selected
// after it, so the test fails if the selection brings a writing button back.
TEST_F(JobPageTest, AReadOnlyUserKeepsOnlyTheReadingButtons)
{
    fake.list = { job("IS-2026-0001", "ready", "100", "0") };
    auto page = open();
    apply_read_only_mode(page.get());
    select(*page, "IS-2026-0001");
    settle();
    QStringList usable;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->isEnabled() && button->objectName() != "kanbanDetail") {
            usable.append(button->text());
        }
    }
    EXPECT_EQ(usable, (QStringList { "↻ Yenile", "Detay / Geçmiş" }));
}

// Without the right, the page has to leave out money in the table, the cards, the menu and both
// dialogs.
TEST_F(JobPageTest, WithoutTheFinanceRightNoMoney)
{
    fake.list = { job("IS-2026-0001", "ready", "100", "0") };
    auto page = open(false);
    int shown_columns = 0;
    for (int column = 0; column < table(*page).model()->columnCount(); ++column) {
        shown_columns += table(*page).isColumnHidden(column) ? 0 : 1;
    }
    // 13 columns less the five for sale, collection, remainder, expense and net.
    EXPECT_EQ(shown_columns, 8);
    // Five cards less the two about collections.
    EXPECT_EQ(card_values(*page).size(), 3);
    // Asked through isHidden(), since the page is not shown in this test.
    EXPECT_TRUE(find_button(*page, "Tahsilat Gir")->isHidden());
    for (const char* text : { "Tahsilat Gir", "Tahsilatı Düzelt", "Yanlış Kaydı İptal Et" }) {
        EXPECT_FALSE(erp::testing::find_action(*page, text)->isVisible()) << text;
    }

    // The job dialog opens without its money rows; the detail too.
    answers.answer_as<JobDialog>([](JobDialog& dialog) {
        const auto amounts = dialog.findChildren<QDoubleSpinBox*>();
        // Guards the loop: with no amount boxes at all, it would pass without checking anything.
        EXPECT_FALSE(amounts.isEmpty());
        for (const QDoubleSpinBox* amount : amounts) {
            // The unused boxes still exist but stay out of sight. Having the dialog as parent
            // keeps them from being windows of their own.
            EXPECT_EQ(amount->parentWidget(), &dialog);
            EXPECT_FALSE(amount->isVisible());
        }
        dialog.reject();
    });
    press(*page, "+ Yeni İş");
    answers.answer_as<JobDetailDialog>([](JobDetailDialog& dialog) {
        EXPECT_EQ(dialog.settlements_table(), nullptr);
        dialog.reject();
    });
    select(*page, "IS-2026-0001");
    press(*page, "Detay / Geçmiş");
    // Checks that both dialogs really opened. A dialog that stayed closed would leave its answer
    // waiting, and the checks inside it would not have run.
    EXPECT_EQ(answers.pending(), 0U);
}

// Covers a saved job, a refused one and an edit. The call lists fix the order: read what the
// dialog offers, send the command, then read the list and the overview again.
TEST_F(JobPageTest, NewAndEditedJobs)
{
    fake.list = { job("IS-2026-0001", "approved") };
    auto page = open();
    answers.answer_as<JobDialog>([](JobDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni İş Kartı");
        EXPECT_EQ(form_field<QLineEdit>(dialog, "İş No:")->text(), "IS-2026-0001");
        form_field<QLineEdit>(dialog, "Hizmet / İş Türü:")->setText("Tabela");
        form_field<QLineEdit>(dialog, "İş Başlığı:")->setText("Yeni cephe");
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni İş");
    EXPECT_EQ(fake.calls,
        (QStringList { "list_parties", "list_employees", "list_services", "next_job_no",
            "create_job", "list_jobs", "get_overview" }));
    // The year comes from the fixed clock.
    EXPECT_EQ(fake.years, std::vector<int> { 2026 });
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0].title, "Yeni cephe");
    // No customer was chosen in the dialog, so the first one has to be preselected.
    EXPECT_EQ(fake.created[0].party_id, fake.parties[0].id);
    EXPECT_EQ(shown(), QStringList { "information|İş Takibi|Yeni iş kartı oluşturuldu." });

    // A refused save shows the refusal and brings the dialog back with what was typed.
    fake.refusal
        = [] { throw erp::core::BusinessRuleError("Bu iş numarası daha önce kullanılmış."); };
    // Two answers for one press: the first saves and is refused, the second meets the dialog that
    // comes back.
    answers.answer_as<JobDialog>([](JobDialog& dialog) {
        form_field<QLineEdit>(dialog, "Hizmet / İş Türü:")->setText("Tabela");
        form_field<QLineEdit>(dialog, "İş Başlığı:")->setText("İkinci cephe");
        press(dialog, "Kaydet");
    });
    answers.answer_as<JobDialog>([](JobDialog& dialog) {
        // The title was typed in the first round, so finding it here shows that the input was
        // carried over.
        EXPECT_EQ(form_field<QLineEdit>(dialog, "İş Başlığı:")->text(), "İkinci cephe");
        dialog.reject();
    });
    press(*page, "+ Yeni İş");
    EXPECT_EQ(shown(), QStringList { "warning|İş Takibi|Bu iş numarası daha önce kullanılmış." });
    EXPECT_EQ(answers.pending(), 0U);
    // The refusal applies to all changes and would stop the edit below too.
    fake.refusal = nullptr;

    fake.calls.clear();
    select(*page, "IS-2026-0001");
    answers.answer_as<JobDialog>([](JobDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "İş Kartını Düzenle");
        form_field<QLineEdit>(dialog, "İş Başlığı:")->setText("Düzeltilmiş başlık");
        press(dialog, "Kaydet");
    });
    press(*page, "Düzenle");
    // The job is read afresh before the dialog opens, and no new number is requested.
    EXPECT_EQ(fake.calls,
        (QStringList { "get_job", "list_parties", "list_employees", "list_services", "update_job",
            "list_jobs", "get_overview" }));
    ASSERT_EQ(fake.updated.size(), 1U);
    EXPECT_EQ(fake.updated[0].job_id, fake.list[0].id);
    EXPECT_EQ(fake.updated[0].title, "Düzeltilmiş başlık");
    EXPECT_EQ(shown(), QStringList { "information|İş Takibi|İş kartı güncellendi." });
}

// The status is chosen by its place in a list of 13, and a cancellation takes two further steps: a
// reason that is not blank and a confirmed question.
TEST_F(JobPageTest, StatusChangesAndCancellation)
{
    fake.list = { job("IS-2026-0001", "in_progress") };
    auto page = open();
    select(*page, "IS-2026-0001");
    // Index 9 stands for "ready", as the recorded command shows.
    boxes.choices = { 9 };
    boxes.texts = { QStringLiteral(" teslime hazır ") };
    press(*page, "Durum Değiştir");
    ASSERT_EQ(boxes.calls_of("choose_item").size(), 1U);
    const auto choice = boxes.calls_of("choose_item")[0];
    EXPECT_EQ(choice.title, "İş Durumunu Değiştir");
    EXPECT_EQ(choice.text, "Yeni durum:");
    EXPECT_EQ(choice.items.size(), 13);
    EXPECT_EQ(choice.detail, "5"); // the current status is preselected
    EXPECT_EQ(boxes.calls_of("get_text")[0].text, "Açıklama (isteğe bağlı):");
    ASSERT_EQ(fake.status_changes.size(), 1U);
    EXPECT_EQ(fake.status_changes[0].status, "ready");
    // The note is passed on as typed, blanks included; the page does not trim it.
    EXPECT_EQ(fake.status_changes[0].note, " teslime hazır ");
    // The later steps look for their own boxes, so the earlier ones are dropped.
    boxes.clear();

    // A cancellation needs a reason and a Yes.
    select(*page, "IS-2026-0001");
    // Index 12, the last entry, is the cancellation. The blank reason ends the attempt before the
    // question is asked.
    boxes.choices = { 12 };
    boxes.texts = { QStringLiteral("  ") };
    press(*page, "Durum Değiştir");
    EXPECT_EQ(shown().last(), "warning|İşi İptal Et|İptal nedeni boş bırakılamaz.");
    // Each attempt uses up its scripted answers, so they are set again before the next press.
    boxes.choices = { 12 };
    boxes.texts = { QStringLiteral("Müşteri vazgeçti") };
    boxes.answers = { false };
    press(*page, "Durum Değiştir");
    EXPECT_EQ(shown().last(),
        "question|İşi ve Cari Alacağı İptal Et|IS-2026-0001 numaralı iş iptal edilecek ve buna "
        "bağlı müşteri alacağı kapatılacak. İşlem geçmişi korunacaktır.\n\nDevam edilsin mi?");
    // Still the one change to "ready": neither the blank reason nor the No sent a command.
    EXPECT_EQ(fake.status_changes.size(), 1U);
    boxes.choices = { 12 };
    boxes.texts = { QStringLiteral("Müşteri vazgeçti") };
    boxes.answers = { true };
    press(*page, "Durum Değiştir");
    EXPECT_EQ(shown().last(),
        "information|İş İptal Edildi|İş iptal edildi ve bağlı cari alacak kapatıldı.");
    EXPECT_EQ(fake.status_changes.back().status, "cancelled");

    // The business area's refusal reaches the user; nothing is read again.
    fake.refusal = [] {
        throw erp::core::BusinessRuleError("Tahsilatı tamamlanmamış iş tamamlandı yapılamaz.");
    };
    fake.calls.clear();
    boxes.choices = { 11 };
    boxes.texts = { QString() };
    press(*page, "Durum Değiştir");
    EXPECT_EQ(shown().last(), "warning|İş Takibi|Tahsilatı tamamlanmamış iş tamamlandı yapılamaz.");
    // A refused change leaves the data as it was, so no list is read after it.
    EXPECT_EQ(fake.calls, QStringList { "change_status" });
}

// Takes a collection, meets a failing one, then reverses one of two earlier collections and
// finally finds none left to reverse.
TEST_F(JobPageTest, CollectionsAndTheirCorrection)
{
    // 1000 - 400 leaves 600, the amount the dialog has to propose. The 400 is made up of the two
    // collections below, 250 + 150.
    auto summary = job("IS-2026-0001", "ready", "1000", "400");
    fake.list = { summary };
    auto details = details_of(summary);
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    details.settlements = { { .id = QUuid::createUuid(),
                                .settlement_date = noon,
                                .amount = dec("250"),
                                .currency = "TRY",
                                .channel = "cash",
                                .notes = "Peşin" },
        { .id = QUuid::createUuid(),
            .settlement_date = noon.addDays(-2),
            .amount = dec("150"),
            .currency = "TRY",
            .channel = "other" } };
    // Stored here so that get_job answers with these two collections.
    fake.details[summary.id] = details;
    auto page = open();
    select(*page, "IS-2026-0001");
    answers.answer_as<JobSettlementDialog>([](JobSettlementDialog& dialog) {
        EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:")->value(), 600);
        form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:")->setValue(100);
        press(dialog, "Tahsilatı Kaydet");
    });
    press(*page, "Tahsilat Gir");
    ASSERT_EQ(fake.settlements.size(), 1U);
    EXPECT_EQ(fake.settlements[0].amount, dec("100"));
    // The account was not chosen in the dialog, so the first one offered is taken.
    EXPECT_EQ(fake.settlements[0].cash_account_id, fake.cash[0].id);
    EXPECT_EQ(shown(),
        QStringList { "information|İş Tahsilatı|Tahsilat; iş kartına, cari hesaba, gelir kaydına "
                      "ve seçilen kasa/bankaya birlikte işlendi." });

    // An error from outside the application's own kinds is shown as critical with a general
    // opening, while a business rule is shown as a warning in its own words.
    fake.refusal = [] { throw std::runtime_error("bağlantı koptu"); };
    select(*page, "IS-2026-0001");
    answers.answer_as<JobSettlementDialog>(
        [](JobSettlementDialog& dialog) { press(dialog, "Tahsilatı Kaydet"); });
    // The dialog comes back after the failure, and this answer closes it.
    answers.cancel();
    press(*page, "Tahsilat Gir");
    EXPECT_EQ(shown(), QStringList { "critical|İş Tahsilatı|İşlem tamamlanamadı: bağlantı koptu" });
    fake.refusal = nullptr;

    select(*page, "IS-2026-0001");
    // Picks the second collection. Taking the first one instead would show in the amount of 150
    // and in the settlement id below.
    boxes.choices = { 1 };
    boxes.texts = { QStringLiteral("Yanlış kanal") };
    boxes.answers = { true };
    press(*page, "Tahsilatı Düzelt");
    const auto choice = boxes.calls_of("choose_item").at(0);
    EXPECT_EQ(choice.title, "Tahsilatı Düzelt");
    EXPECT_EQ(choice.text, "Geri alınacak yanlış tahsilat:");
    EXPECT_EQ(choice.items.size(), 2);
    // The stored time is UTC and the list shows local time, so the expected text is converted too
    // and holds in any time zone.
    EXPECT_EQ(choice.items[0],
        noon.toLocalTime().toString("dd.MM.yyyy HH:mm") + " · Kasa · ₺250,00 · Peşin");
    // This collection has no note, which becomes a dash.
    EXPECT_TRUE(choice.items[1].endsWith(" · Diğer · ₺150,00 · -"));
    // The reason box comes filled in with this text; the script replaces it.
    EXPECT_EQ(boxes.calls_of("get_text").at(0).detail, "Yanlış tutar veya tahsilat şekli seçildi.");
    EXPECT_EQ(boxes.calls_of("question").at(0).text,
        "₺150,00 tutarındaki tahsilat geri alınacak.\n\nİş, cari, gelir ve kasa/banka kayıtları "
        "birlikte düzeltilecek. İşlem geçmişi korunacaktır. Devam edilsin mi?");
    ASSERT_EQ(fake.voids.size(), 1U);
    EXPECT_EQ(fake.voids[0].job_id, summary.id);
    // The command has to name the very collection that was picked, not just the job.
    EXPECT_EQ(fake.voids[0].settlement_id, details.settlements[1].id);
    EXPECT_EQ(fake.voids[0].reason, "Yanlış kanal");
    EXPECT_EQ(shown().last(),
        "information|Tahsilatı Düzelt|Yanlış tahsilat geri alındı. Şimdi doğru tahsilatları ayrı "
        "ayrı girebilirsiniz.");

    // Without a live collection there is nothing to correct.
    fake.details[summary.id].settlements.clear();
    // The summary still says 400 were collected, so the command can be pressed. The details read
    // at that moment hold no collection, and they decide.
    select(*page, "IS-2026-0001");
    press(*page, "Tahsilatı Düzelt");
    EXPECT_EQ(shown(),
        QStringList { "information|Tahsilatı Düzelt|Bu işe bağlı düzeltilebilir bir tahsilat "
                      "hareketi bulunamadı." });
}

// A wrong record is hidden with a reason and a Yes, and restored from the filter for removed jobs
// without a question.
TEST_F(JobPageTest, HidingAndRestoringAWrongRecord)
{
    auto deleted = job("IS-2026-0002", "approved");
    deleted.is_deleted = true;
    fake.list = { job("IS-2026-0001", "approved"), deleted };
    auto page = open();
    select(*page, "IS-2026-0001");
    boxes.texts = { QStringLiteral("  Yanlış müşteri  ") };
    boxes.answers = { true };
    press(*page, "Yanlış Kaydı İptal Et");
    // Kept in a variable because shown() empties the record, and three boxes are to be checked.
    const QStringList boxes_shown = shown();
    EXPECT_EQ(boxes_shown.at(0), "get_text|Yanlış Kaydı İptal Et|İptal nedeni:");
    EXPECT_EQ(boxes_shown.at(1),
        "question|Yanlış İş Kaydını İptal Et|IS-2026-0001 numaralı iş gizlenecek ve cari hareketi "
        "geri alınacak.\n\nKayıt kalıcı olarak yok edilmeyecek; Silinmiş İşler filtresinden geri "
        "yüklenebilir. Devam edilsin mi?");
    EXPECT_EQ(boxes_shown.at(2),
        "information|Yanlış Kayıt İptal Edildi|İş gizlendi ve bağlı cari alacak kapatıldı. "
        "Geçmiş kayıtları korundu.");
    ASSERT_EQ(fake.deletions.size(), 1U);
    // The reason arrives without its outer blanks, unlike the note of a status change.
    EXPECT_EQ(fake.deletions[0].second, "Yanlış müşteri");

    select(*page, "IS-2026-0001");
    boxes.texts = { QStringLiteral(" ") };
    press(*page, "Yanlış Kaydı İptal Et");
    EXPECT_EQ(shown().last(), "warning|Yanlış Kaydı İptal Et|İptal nedeni boş bırakılamaz.");
    // The blank reason stopped the second attempt, so the first deletion is still the only one.
    EXPECT_EQ(fake.deletions.size(), 1U);

    // The removed job has to be in view before select() can find it.
    status_filter(*page).setCurrentText("Silinmiş İşler");
    select(*page, "IS-2026-0002");
    press(*page, "Geri Yükle");
    EXPECT_EQ(fake.restores, std::vector<QUuid> { deleted.id });
    EXPECT_EQ(
        shown(), QStringList { "information|İş Takibi|IS-2026-0002 numaralı iş geri yüklendi." });
}

// A card's button has to open the detail of its own job and select that job in the table behind
// the board, so that the toolbar acts on the same one.
TEST_F(JobPageTest, DetailFromTheTableAndFromTheBoard)
{
    fake.list = { job("IS-2026-0001", "approved"), job("IS-2026-0002", "ready") };
    auto page = open();
    press(*page, "Pano görünümü");
    answers.answer_as<JobDetailDialog>([](JobDetailDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "IS-2026-0002 · İş Detayı");
        dialog.reject();
    });
    auto details = page->findChildren<QPushButton*>("kanbanDetail");
    ASSERT_EQ(details.size(), 2);
    // The second card belongs to IS-2026-0002, which the dialog's title confirms. No row was
    // selected before the click.
    details.back()->click();
    erp::testing::settle();
    EXPECT_EQ(answers.pending(), 0U);
    // Row 1 is that job's row in the table, although the board is the view on screen.
    EXPECT_EQ(table(*page).currentIndex().row(), 1);
    EXPECT_TRUE(enabled(*page, "Tahsilat Gir"));
}

// A refresh that fails has to report the error and leave the last good rows and footer in place.
TEST_F(JobPageTest, AFailedReadKeepsWhatWasShown)
{
    fake.list = { job("IS-2026-0001") };
    auto page = open();
    // Added after opening, so a refresh that took effect by mistake would show two rows instead of
    // one.
    fake.list.push_back(job("IS-2026-0002"));
    fake.read_failure = [] { throw std::runtime_error("sunucuya ulaşılamadı"); };
    press(*page, "↻ Yenile");
    EXPECT_EQ(
        shown(), QStringList { "critical|İş Takibi|İşlem tamamlanamadı: sunucuya ulaşılamadı" });
    EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
    // The application's own error comes as a warning with its text unchanged, where the one before
    // was critical.
    fake.read_failure = [] { throw erp::core::NotFoundError("Şirket bulunamadı."); };
    press(*page, "↻ Yenile");
    EXPECT_EQ(shown(), QStringList { "warning|İş Takibi|Şirket bulunamadı." });
    EXPECT_EQ(footer(*page), "1 iş");
}

// Data may have changed while another page was in front, so showing the page again reads it anew.
TEST_F(JobPageTest, ComingBackToThePageReadsAgain)
{
    auto page = open();
    page->show();
    settle();
    // Whatever opening and the first showing read is dropped here, so the calls below belong to
    // the return alone.
    fake.calls.clear();
    page->hide();
    page->show();
    settle();
    // One read of each: coming back must not read twice.
    EXPECT_EQ(fake.calls, (QStringList { "list_jobs", "get_overview" }));
}

} // namespace
