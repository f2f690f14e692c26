// The cheques and notes page with fake callables: what it calls and with which form, what it
// shows, the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/instruments/instrument_dialog.h"
#include "presentation/qt/instruments/instrument_page.h"
#include "presentation/qt/instruments/instrument_status_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "ui/instruments/instrument_samples.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace samples = erp::testing::instrument_samples;
namespace in = erp::application::instruments;
namespace core = erp::core;

// The day shared by the sample records and the fixture's clock. It lies close to the year's end,
// so the seven-day window runs across it: kToday plus 7 is 3 January 2027, plus 8 is 4 January.
const QDate kToday(2026, 12, 27);

// An in-memory backend for the page. Each callable logs its call, then runs its refusal hook, and
// only then touches the data, so a refused call appears in calls but leaves instruments, created
// and changes as they were.
struct FakeInstruments {
    std::vector<in::InstrumentSummary> instruments;
    std::vector<in::InstrumentPartyOption> parties {
        samples::party("M-1", "Ayşe Tasarım", "customer"),
        samples::party("T-1", "Kâğıtçı", "supplier"),
    };
    // The details answered: the listed record of the id with the moves its status allows.
    std::function<void()> refuse_list;
    // A hook refuses by throwing. An empty one lets the call through, and one that is set stays in
    // force for later calls until the test replaces it.
    std::function<void()> refuse_parties;
    std::function<void()> refuse_create;
    std::function<void()> refuse_details;
    std::function<void()> refuse_change;
    // While unset, the moves follow from the record's status. Once set, this list replaces them,
    // and an empty list is a real answer: no move at all.
    std::optional<std::vector<QString>> allowed;

    // Entries carry the serial, id or new status after the name, so one comparison checks which
    // calls were made, how often and in what order. Tests clear it just before the step they
    // check, to drop the reads made while opening the page.
    QStringList calls;
    std::vector<InstrumentFormData> created;
    std::vector<std::pair<QUuid, InstrumentStatusFormData>> changes;

    // The lambdas keep the this pointer, so the fake must stay in place and outlive the pages
    // built from them. The helper run is captured by copy because it is a local that is gone when
    // this method returns.
    InstrumentPageCallables callables()
    {
        const auto run = [](const std::function<void()>& refuse) {
            if (refuse) {
                refuse();
            }
        };
        InstrumentPageCallables c;
        c.list_instruments = [this, run] {
            calls.append("list_instruments");
            run(refuse_list);
            return instruments;
        };
        c.list_parties = [this, run] {
            calls.append("list_parties");
            run(refuse_parties);
            return parties;
        };
        c.create_instrument = [this, run](const InstrumentFormData& form) {
            calls.append("create_instrument " + form.serial_no);
            run(refuse_create);
            created.push_back(form);
            // Only type, serial and due date come from the form. The status is portfolio even for
            // an issued type, and amount, currency and party are sample defaults, so what was
            // really entered has to be checked in created. The temporary byte arrays live until
            // the statement ends, long enough for summary() to copy them into strings.
            instruments.push_back(samples::summary(form.instrument_type.toLatin1().constData(),
                form.serial_no.toUtf8().constData(), "portfolio", form.due_date));
            return samples::details(instruments.back());
        };
        c.get_details = [this, run](const QUuid& id) {
            calls.append("get_details " + id.toString(QUuid::WithoutBraces));
            run(refuse_details);
            return details(id);
        };
        c.change_status = [this, run](const QUuid& id, const InstrumentStatusFormData& form) {
            calls.append(
                "change_status " + id.toString(QUuid::WithoutBraces) + " " + form.new_status);
            run(refuse_change);
            // Recorded before the id is looked up, so an unknown id is still in changes when
            // details() throws. The new status is written into the list itself, which is why the
            // page's next list read shows the move.
            changes.emplace_back(id, form);
            for (in::InstrumentSummary& instrument : instruments) {
                if (instrument.id == id) {
                    instrument.status = form.new_status;
                }
            }
            return details(id);
        };
        return c;
    }

    // Searches by id and builds the answer from the record as it is now, so after a change the
    // moves are those of the new status unless allowed overrides them. An id that is not listed
    // ends in NotFoundError.
    in::InstrumentDetails details(const QUuid& id) const
    {
        for (const in::InstrumentSummary& instrument : instruments) {
            if (instrument.id == id) {
                in::InstrumentDetails found = samples::details(instrument);
                if (allowed) {
                    found.allowed_statuses = *allowed;
                }
                return found;
            }
        }
        throw core::NotFoundError("Çek / senet kaydı bulunamadı.");
    }
};

// Ties the page to the fake and adds short ways to reach its widgets. The names fake, boxes,
// open(), table(), footer() and enabled() used in the tests come from the base class.
class InstrumentPageTest : public erp::testing::PageTest<InstrumentPage, FakeInstruments> {
protected:
    InstrumentPageTest()
        : PageTest({ 1400, 800 })
    {
    }

    static QStringList cards(QWidget& page) { return erp::testing::metric_values(page); }
    // Both filter boxes are found through the caption of their "all" entry, so a new wording on
    // the page has to be repeated here.
    static QComboBox& type(InstrumentPage& page) { return *erp::testing::filter_box(page, QStringLiteral("Tüm Türler")); }
    static QComboBox& status(InstrumentPage& page) { return *erp::testing::filter_box(page, QStringLiteral("Tüm Durumlar")); }
    // Takes the first line edit found in the page. Another one placed ahead of it would become the
    // search box of these tests.
    static QLineEdit& search(InstrumentPage& page) { return *page.findChild<QLineEdit*>(); }
    // Reads visible rows only, so the result follows the filters. The index counts from 0: 2 is
    // "Belge No" and 8 is "Durum".
    static QStringList column(InstrumentPage& page, int index)
    {
        QStringList texts;
        for (const QStringList& row : visible_rows(table(page))) {
            texts.append(row[index]);
        }
        return texts;
    }
    // Taking the messages also empties the store, so each check sees just those since the last
    // one. An entry reads kind|title|text, as in "warning|Çek / Senet|Oturum sona erdi."
    QStringList shown() { return boxes.take_summaries(); }
    static QString id_text(const in::InstrumentSummary& instrument)
    {
        return instrument.id.toString(QUuid::WithoutBraces);
    }

    // Keeps the seven-day card independent of the day the suite runs. As a member it is in place
    // before a test body opens a page.
    erp::testing::FixedClock clock { QDateTime(kToday, QTime(9, 30)) };
    DialogAnswers answers;
};

TEST_F(InstrumentPageTest, BeforeAndAfterTheFirstRefresh)
{
    // Built by hand and not through open(), because the checks before settle() need the page while
    // its first refresh is still waiting.
    auto page = std::make_unique<InstrumentPage>(fake.callables());
    EXPECT_EQ(cards(*page), (QStringList { "0", "0", "0", "₺0,00" }));
    EXPECT_EQ(footer(*page), QStringLiteral("0 kayıt"));
    EXPECT_TRUE(fake.calls.isEmpty()) << "the first refresh waits for the event loop";
    settle();
    EXPECT_EQ(fake.calls, QStringList { "list_instruments" });
    // Both states are empty, and only the wording tells them apart: "0 kayıt" before a load, the
    // shown and total counts after one.
    EXPECT_EQ(footer(*page), QStringLiteral("0 gösteriliyor · Toplam 0 kayıt"));

    EXPECT_EQ(
        page->findChild<QLabel*>("pageTitle")->text(), QStringLiteral("Çek / Senet Yönetimi"));
    EXPECT_EQ(page->findChild<QLabel*>("pageSubtitle")->text(),
        QStringLiteral("Alınan ve verilen çek/senetleri, vadeleri, cari bağlantıları ve "
                       "durumlarını yönetin."));
    QStringList captions;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("metricTitle"))) {
        captions.append(label->text());
    }
    EXPECT_EQ(captions,
        (QStringList { "Toplam Belge", "Açık / Portföy", "7 Gün İçinde Vade", "Açık TRY Tutarı" }));
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Vade", "Tür", "Belge No", "Cari Kodu", "Cari Ünvanı", "Banka", "Tutar",
            "Para Birimi", "Durum" }));
    // With sorting off, row n of an unfiltered table is record n of the fake's list. Other tests
    // rely on this when they select by row number.
    EXPECT_FALSE(table(*page).isSortingEnabled());
    QStringList buttons;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // Caption and object name are checked as a pair, since the object name marks a button as
        // primary or secondary. The order of the buttons counts too.
        buttons.append(button->text() + "/" + button->objectName());
    }
    EXPECT_EQ(buttons,
        (QStringList { "Detay / İncele/secondary", "Durum Değiştir/secondary",
            "+ Alınan Çek/primary", "+ Verilen Çek/primary", "+ Alınan Senet/primary",
            "+ Verilen Senet/primary", "Yenile/secondary" }));
    EXPECT_FALSE(enabled(*page, "Detay / İncele"));
    EXPECT_FALSE(enabled(*page, "Durum Değiştir"));
    EXPECT_EQ(search(*page).placeholderText(),
        QStringLiteral("Belge no, cari, banka veya açıklama ara..."));
    EXPECT_TRUE(search(*page).isClearButtonEnabled());
    QStringList types;
    for (int i = 0; i < type(*page).count(); ++i) {
        types.append(type(*page).itemText(i));
    }
    EXPECT_EQ(types,
        (QStringList {
            "Tüm Türler", "Alınan Çek", "Verilen Çek", "Alınan Senet", "Verilen Senet" }));
    QStringList statuses;
    // These positions matter beyond this test, because others pick a filter by index: 3 is "Tahsil
    // Edildi" and 6 is "Karşılıksız / Protestolu".
    for (int i = 0; i < status(*page).count(); ++i) {
        statuses.append(status(*page).itemText(i));
    }
    EXPECT_EQ(statuses,
        (QStringList { "Tüm Durumlar", "Portföyde", "Verildi", "Tahsil Edildi", "Ciro Edildi",
            "İade Edildi", "Karşılıksız / Protestolu", "Ödendi", "İptal Edildi" }));
}

TEST_F(InstrumentPageTest, CardsCountOpenRecordsAndSumOnlyOpenLira)
{
    // The expected cards are, in order, the open count, the count due within seven days and the
    // open lira sum.
    struct Case {
        const char* name;
        in::InstrumentSummary instrument;
        QStringList cards; // besides "Toplam Belge" (1)
    };
    // Both edges of the window count: today and day seven are in, yesterday and day eight are out.
    // An overdue record is still open and still adds to the sum. The GBP note counts as open and
    // as due but adds nothing, so its sum stays at ₺0,00.
    const Case cases[] = {
        { "open, due yesterday",
            samples::summary("received_cheque", "A", "portfolio", kToday.addDays(-1), "10"),
            { "1", "0", "₺10,00" } },
        { "open, due today", samples::summary("issued_cheque", "B", "issued", kToday, "20"),
            { "1", "1", "₺20,00" } },
        { "open, due in seven days",
            samples::summary("received_cheque", "C", "portfolio", kToday.addDays(7), "30"),
            { "1", "1", "₺30,00" } },
        { "open, due in eight days",
            samples::summary("issued_promissory_note", "D", "issued", kToday.addDays(8), "40"),
            { "1", "0", "₺40,00" } },
        { "open note in GBP",
            samples::summary("received_promissory_note", "E", "portfolio", kToday, "50", "GBP"),
            { "1", "1", "₺0,00" } },
        { "collected, due today",
            samples::summary("received_cheque", "F", "collected", kToday, "60"),
            { "0", "0", "₺0,00" } },
        { "bounced", samples::summary("issued_cheque", "G", "bounced", kToday, "70"),
            { "0", "0", "₺0,00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One record on a fresh page, so every expected number comes from this record alone.
        fake.instruments = { c.instrument };
        auto page = open();
        EXPECT_EQ(cards(*page), QStringList { "1" } + c.cards);
    }

    fake.instruments.clear();
    for (const Case& c : cases) {
        fake.instruments.push_back(c.instrument);
    }
    // Raising A from 10 to 1234.5 makes the sum need a thousands separator. A to E are open, which
    // gives 5; B, C and E are due, which gives 3. The sum is 1234.5 + 20 + 30 + 40 = 1324.5,
    // without E's 50 GBP and without the closed F and G.
    fake.instruments[0].amount = erp::testing::dec("1234.5");
    auto page = open();
    EXPECT_EQ(cards(*page), (QStringList { "7", "5", "3", "₺1.324,50" }));
    status(*page).setCurrentIndex(3); // "Tahsil Edildi"
    EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
    EXPECT_EQ(cards(*page)[0], QStringLiteral("7")) << "the cards do not follow the filter";
}

TEST_F(InstrumentPageTest, TheCellsOfEachRecord)
{
    // The due dates are not in order, so the row checks also show that the page keeps the order of
    // the list. The third record has a type and a status without a label, and these must appear as
    // their raw codes.
    fake.instruments = {
        samples::summary("received_cheque", "CK-1", "portfolio", QDate(2026, 1, 5), "1234.5"),
        samples::summary(
            "issued_promissory_note", "SN-1", "cancelled", QDate(2027, 2, 1), "7", "XAU"),
        samples::summary("exchange_bill", "X-1", "archived", QDate(2026, 3, 1), "-1"),
    };
    // Party code and name are optional, and a record without them must give empty cells. The bank
    // cell is empty as well, since the sample sets a bank only for cheques.
    fake.instruments[1].party_code.reset();
    fake.instruments[1].party_name.reset();
    auto page = open();
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0],
        (QStringList { "05.01.2026", "Alınan Çek", "CK-1", "C-CK-1", "Ayşe Tasarım",
            "Örnek Bankası", "₺1.234,50", "TRY", "Portföyde" }));
    // TRY is shown by its symbol, while XAU has none and its code goes straight in front of the
    // amount: XAU7,00.
    EXPECT_EQ(rows[1],
        (QStringList {
            "01.02.2027", "Verilen Senet", "SN-1", "", "", "", "XAU7,00", "XAU", "İptal Edildi" }));
    EXPECT_EQ(rows[2][1], QStringLiteral("exchange_bill")) << "a code without a label";
    EXPECT_EQ(rows[2][8], QStringLiteral("archived"));
    EXPECT_EQ(rows[2][6], QStringLiteral("₺-1,00"));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 6, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The first cell of a row carries the record's id under the user role, which ties the visible
    // row to its record.
    EXPECT_EQ(erp::testing::cell_data(table(*page), 1, 0, Qt::UserRole).toUuid(), fake.instruments[1].id);
    EXPECT_EQ(footer(*page), QStringLiteral("3 gösteriliyor · Toplam 3 kayıt"));
}

TEST_F(InstrumentPageTest, SearchTypeAndStatusFilters)
{
    fake.instruments = {
        samples::summary("received_cheque", "CK-10", "bounced", kToday, "999"),
        samples::summary(
            "issued_cheque", "CK-20", "bounced", kToday, "5", "TRY", "İSTANBUL Matbaa"),
        samples::summary(
            "received_promissory_note", "SN-30", "portfolio", kToday, "7", "TRY", "Kâğıtçı Ayşe"),
        samples::summary("issued_promissory_note", "SN-40", "paid", kToday),
    };
    // The brackets also show that the search is literal. As a regular expression, [returned] would
    // stand for a single letter, but the character before " müşteri" here is a closing bracket, so
    // nothing would match.
    fake.instruments[2].notes = QStringLiteral("Ocak kirası\n[returned] müşteri istedi");
    fake.instruments[0].bank_name = QStringLiteral("Ziraat Bankası");
    fake.instruments[0].notes = QStringLiteral("Teminat");
    auto page = open();
    struct Case {
        const char* search;
        int type; // 0 all, then the four types
        int status; // 0 all, then the eight statuses
        QStringList serials;
    };
    // Serial, party code, party name, bank and notes are joined in this order with single spaces.
    // A search may therefore run across neighbouring fields, but only forwards: "CK-10 C-CK-10
    // Ayşe" matches and "Ayşe Tasarım CK-10" does not. Text, type and status must all agree:
    // "ayşe" alone finds three records, and with status 6 just CK-10 is left.
    const Case cases[] = {
        { "  ck-1 ", 0, 0, { "CK-10" } }, // trimmed, case-folded
        { "ayşe", 0, 0, { "CK-10", "SN-30", "SN-40" } }, // party names
        { "İstanbul", 0, 0, { "CK-20" } }, // "İ" folds alike on both sides
        { "ZIRAAT", 0, 0, { "CK-10" } }, // the bank
        { "[returned] müşteri", 0, 0, { "SN-30" } }, // the notes, which no column shows
        { "c-sn-40", 0, 0, { "SN-40" } }, // the party code
        { "ayşe", 0, 6, { "CK-10" } }, // with "Karşılıksız / Protestolu"
        { "", 0, 6, { "CK-10", "CK-20" } },
        { "", 2, 6, { "CK-20" } }, // "Verilen Çek" and bounced
        { "", 3, 0, { "SN-30" } },
        { "999", 0, 0, {} }, // only in an amount
        { "portföyde", 0, 0, {} }, // only in "Durum"
        { "alınan", 0, 0, {} }, // only in "Tür"
        { "Ayşe Tasarım CK-10", 0, 0, {} }, // the join is serial first
        { "CK-10 C-CK-10 Ayşe", 0, 0, { "CK-10" } },
        { "bankası teminat", 0, 0, { "CK-10" } }, // the bank, then the notes
        { "teminat ck-10", 0, 0, {} }, // the notes come last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        // All three controls are set every time because the cases share one page, and a filter
        // left over from the case before would narrow the next result.
        search(*page).setText(QString::fromUtf8(c.search));
        type(*page).setCurrentIndex(c.type);
        status(*page).setCurrentIndex(c.status);
        EXPECT_EQ(column(*page, 2), c.serials);
        // Only the first number follows the filters. The total stays at the four loaded records.
        EXPECT_EQ(footer(*page),
            QStringLiteral("%1 gösteriliyor · Toplam 4 kayıt").arg(c.serials.size()));
    }
}

TEST_F(InstrumentPageTest, TheSelectionDecidesTheButtons)
{
    fake.instruments = {
        samples::summary("received_cheque", "A", "portfolio", kToday),
        samples::summary("issued_cheque", "B", "issued", kToday),
        samples::summary("received_cheque", "C", "collected", kToday),
        samples::summary("issued_promissory_note", "D", "cancelled", kToday),
    };
    auto page = open();
    struct Case {
        int row;
        bool change;
    };
    // The portfolio and issued records can still move, the collected and cancelled ones cannot.
    // The detail is open to all four.
    for (const Case c :
        { Case { 0, true }, Case { 1, true }, Case { 2, false }, Case { 3, false } }) {
        SCOPED_TRACE(c.row);
        select_row(table(*page), c.row);
        EXPECT_TRUE(enabled(*page, "Detay / İncele"));
        EXPECT_EQ(enabled(*page, "Durum Değiştir"), c.change);
    }
    search(*page).setText(QStringLiteral("nothing like it")); // the selected row hidden
    EXPECT_FALSE(enabled(*page, "Detay / İncele"));
    search(*page).clear();
    press(*page, QStringLiteral("Yenile"));
    EXPECT_FALSE(enabled(*page, "Detay / İncele")) << "a refresh loses the selection";
}

TEST_F(InstrumentPageTest, EachNewButtonOpensItsTypeAndSavesWhatWasEntered)
{
    struct Case {
        const char* button;
        const char* type;
        const char* title;
    };
    const Case cases[] = {
        { "+ Alınan Çek", "received_cheque", "Yeni Alınan Çek" },
        { "+ Verilen Çek", "issued_cheque", "Yeni Verilen Çek" },
        { "+ Alınan Senet", "received_promissory_note", "Yeni Alınan Senet" },
        { "+ Verilen Senet", "issued_promissory_note", "Yeni Verilen Senet" },
    };
    // With B-1 each type has two eligible parties: one of the two defaults, then this one, which
    // fits both directions. It is also the only party in USD, so the currency check below shows
    // that the currency follows the chosen party.
    fake.parties.push_back(samples::party("B-1", "Her İki Taraf", "both", "USD"));
    auto page = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The answer is queued before the press, because the dialog opens and closes within that
        // call. Index 1 is B-1 in all four dialogs, since the default party of the other kind is
        // left out.
        answers.answer_as<InstrumentDialog>([](InstrumentDialog& dialog) {
            form_field<QComboBox>(dialog, "Cari Hesap *")->setCurrentIndex(1);
            form_field<QLineEdit>(dialog, "Belge / Seri No *")->setText(QStringLiteral(" ck 7 "));
            press(dialog, QStringLiteral("Kaydet"));
        });
        fake.calls.clear();
        fake.created.clear();
        press(*page, QString::fromUtf8(c.button));
        EXPECT_EQ(answers.seen().back(), QString::fromUtf8(c.title));
        // The serial is passed on exactly as typed, hence the double space: one belongs to the log
        // text, one to " ck 7 ". The parties are read before the dialog opens, and the list is
        // read again after the save.
        EXPECT_EQ(fake.calls,
            (QStringList { "list_parties", "create_instrument  ck 7 ", "list_instruments" }));
        ASSERT_EQ(fake.created.size(), 1U);
        EXPECT_EQ(fake.created[0].instrument_type, QString::fromLatin1(c.type));
        EXPECT_EQ(fake.created[0].party_id, fake.parties.back().id) << "the second eligible one";
        EXPECT_EQ(fake.created[0].currency, QStringLiteral("USD"));
        EXPECT_EQ(shown(),
            QStringList { "information|Çek / Senet|Çek / senet kaydı cari hareketiyle birlikte "
                          "oluşturuldu." });
    }
    // The fake added one record per save, and the re-read after each save brings all four into the
    // table without a press on "Yenile".
    EXPECT_EQ(visible_rows(table(*page)).size(), 4U);
}

TEST_F(InstrumentPageTest, ACancelledDialogSavesNothing)
{
    auto page = open();
    answers.cancel();
    fake.calls.clear();
    press(*page, QStringLiteral("+ Alınan Çek"));
    // The dialog needs the parties before it can open, so this read happens even when nothing is
    // saved.
    EXPECT_EQ(fake.calls, QStringList { "list_parties" });
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(InstrumentPageTest, ARefusedRecordShowsWhyAndOpensTheDialogAgainFilledIn)
{
    auto page = open();
    struct Case {
        std::function<void()> refuse;
        const char* shown;
    };
    // The three application errors appear as warnings with their own text. The plain runtime_error
    // becomes a critical message with "İşlem tamamlanamadı: " in front of its text.
    const Case cases[] = {
        { [] { throw core::BusinessRuleError("Pasif cari hesaba çek / senet kaydı girilemez."); },
            "warning|Çek / Senet|Pasif cari hesaba çek / senet kaydı girilemez." },
        { [] { throw core::ValidationError("Çek kaydında banka adı zorunludur."); },
            "warning|Çek / Senet|Çek kaydında banka adı zorunludur." },
        { [] { throw core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "warning|Çek / Senet|Görüntüleyici rolünde bu işlem kullanılamaz." },
        { [] { throw std::runtime_error("bağlantı koptu"); },
            "critical|Çek / Senet|İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fake.refuse_create = c.refuse;
        // Two answers serve one press. The first fills in the form and saves, the refusal brings
        // the dialog back, and the second reads the fields and rejects. It has to reject, because
        // refuse_create is still set and another save would be refused again.
        answers.answer_as<InstrumentDialog>([](InstrumentDialog& dialog) {
            form_field<QLineEdit>(dialog, "Belge / Seri No *")->setText(QStringLiteral("CK-9"));
            form_field<QLineEdit>(dialog, "Şube")->setText(QStringLiteral("Kadıköy"));
            press(dialog, QStringLiteral("Kaydet"));
        });
        QStringList again;
        answers.answer_as<InstrumentDialog>([&](InstrumentDialog& dialog) {
            again = { form_field<QLineEdit>(dialog, "Belge / Seri No *")->text(),
                form_field<QLineEdit>(dialog, "Şube")->text() };
            dialog.reject();
        });
        fake.calls.clear();
        press(*page, QStringLiteral("+ Alınan Çek"));
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.shown) });
        EXPECT_EQ(again, (QStringList { "CK-9", "Kadıköy" }));
        // One list_parties for two dialogs: the reopened one works with the parties already read.
        EXPECT_EQ(fake.calls, (QStringList { "list_parties", "create_instrument CK-9" }))
            << "nothing re-read";
    }
    // The fake refuses before it stores, so nothing is here although create_instrument was called
    // four times.
    EXPECT_TRUE(fake.created.empty());

    // This refusal comes from the read that precedes the dialog, so no answer is queued and only
    // the message appears.
    fake.refuse_parties = [] { throw core::AuthorizationError("Oturum sona erdi."); };
    press(*page, QStringLiteral("+ Verilen Senet"));
    EXPECT_EQ(shown(), QStringList { "warning|Çek / Senet|Oturum sona erdi." });
    EXPECT_EQ(answers.pending(), 0U) << "no dialog opened";
}

TEST_F(InstrumentPageTest, TheDetailOfTheSelectedRecord)
{
    fake.instruments = { samples::summary("received_cheque", "CK-1", "portfolio", kToday),
        samples::summary("issued_promissory_note", "SN-1", "paid", kToday) };
    auto page = open();
    answers.answer_as<InstrumentDetailDialog>(
        [](InstrumentDetailDialog& dialog) { dialog.reject(); });
    // Starting with row 1 makes the test fail for a page that opens the first record whatever is
    // selected.
    select_row(table(*page), 1);
    fake.calls.clear();
    press(*page, QStringLiteral("Detay / İncele"));
    EXPECT_EQ(fake.calls, QStringList { "get_details " + id_text(fake.instruments[1]) });
    EXPECT_EQ(answers.seen(), QStringList { "Çek / Senet Detayı - SN-1" });

    answers.answer_as<InstrumentDetailDialog>(
        [](InstrumentDetailDialog& dialog) { dialog.reject(); });
    select_row(table(*page), 0);
    // A double click leads to the same detail as the button.
    erp::testing::double_click_row(table(*page), 0);
    EXPECT_EQ(answers.seen().back(), QStringLiteral("Çek / Senet Detayı - CK-1"));

    // Row 0 is still selected, so the press asks for CK-1 again. The refusal leaves nothing to
    // show, and the number of dialogs seen stays at two.
    fake.refuse_details = [] { throw core::NotFoundError("Çek / senet kaydı bulunamadı."); };
    fake.calls.clear();
    press(*page, QStringLiteral("Detay / İncele"));
    EXPECT_EQ(shown(), QStringList { "warning|Çek / Senet|Çek / senet kaydı bulunamadı." });
    EXPECT_EQ(fake.calls, QStringList { "get_details " + id_text(fake.instruments[0]) })
        << "nothing re-read";
    EXPECT_EQ(answers.seen().size(), 2);
}

TEST_F(InstrumentPageTest, TheStatusDialogOffersTheMovesTheDetailsAllow)
{
    struct Case {
        const char* type;
        const char* status;
        QStringList offered;
    };
    // The entries come from the application's allowed_statuses, reached through the fake's
    // details(), so these lists also fix their order. "Karşılıksız / Protestolu" closes each of
    // them, and the steps below depend on that.
    const Case cases[] = {
        { "received_cheque", "portfolio",
            { "Tahsil Edildi", "Ciro Edildi", "İade Edildi", "Karşılıksız / Protestolu" } },
        { "received_promissory_note", "portfolio",
            { "Tahsil Edildi", "Ciro Edildi", "İade Edildi", "Karşılıksız / Protestolu" } },
        { "issued_cheque", "issued", { "Ödendi", "İptal Edildi", "Karşılıksız / Protestolu" } },
        { "issued_promissory_note", "issued",
            { "Ödendi", "İptal Edildi", "Karşılıksız / Protestolu" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        fake.instruments = { samples::summary(c.type, "CK-5", c.status, kToday) };
        auto page = open();
        QStringList offered;
        QString heading;
        answers.answer_as<InstrumentStatusDialog>([&](InstrumentStatusDialog& dialog) {
            auto* next = form_field<QComboBox>(dialog, "Yeni Durum *");
            for (int i = 0; i < next->count(); ++i) {
                offered.append(next->itemText(i));
            }
            EXPECT_EQ(next->currentIndex(), 0);
            heading = dialog.findChild<QLabel*>()->text();
            // The last entry means bounced in all four cases, index 3 for a portfolio record and
            // index 2 for an issued one, so one expected call fits every type.
            next->setCurrentIndex(next->count() - 1);
            form_field<QPlainTextEdit>(dialog, "Not")
                ->setPlainText(QStringLiteral("  banka bildirdi "));
            press(dialog, QStringLiteral("Kaydet"));
        });
        select_row(table(*page), 0);
        fake.calls.clear();
        fake.changes.clear();
        press(*page, QStringLiteral("Durum Değiştir"));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(heading, QStringLiteral("Durum Değiştir · CK-5"));
        EXPECT_EQ(answers.seen().back(), QStringLiteral("Çek / Senet Durum Değişikliği"));
        const QString id = id_text(fake.instruments[0]);
        // The details come first because they decide the offer, then the change is sent, and the
        // list read at the end brings the new status into the row and the cards.
        EXPECT_EQ(fake.calls,
            (QStringList {
                "get_details " + id, "change_status " + id + " bounced", "list_instruments" }));
        ASSERT_EQ(fake.changes.size(), 1U);
        // The blanks around the note are gone, unlike those around the serial in the new-record
        // dialog, which are passed on as typed.
        EXPECT_EQ(fake.changes[0].second,
            (InstrumentStatusFormData {
                QStringLiteral("bounced"), QStringLiteral("banka bildirdi") }));
        EXPECT_EQ(shown(), QStringList { "information|Çek / Senet|Durum başarıyla güncellendi." });
        EXPECT_EQ(visible_rows(table(*page))[0][8], QStringLiteral("Karşılıksız / Protestolu"));
        EXPECT_EQ(cards(*page)[1], QStringLiteral("0")) << "no longer open";
    }
}

TEST_F(InstrumentPageTest, TheOfferComesFromTheDetailsNotFromTheRow)
{
    fake.instruments = { samples::summary("received_cheque", "CK-5", "portfolio", kToday) };
    auto page = open();
    select_row(table(*page), 0);

    // Another desktop moved it meanwhile: its details allow nothing more.
    fake.allowed = std::vector<QString> {};
    // The row still says portfolio, so the button is enabled. Only the details tell that no move
    // is left, and the page answers with a message in place of an empty dialog.
    press(*page, QStringLiteral("Durum Değiştir"));
    EXPECT_EQ(shown(),
        QStringList { "information|Çek / Senet|Bu kayıt için başka durum işlemi bulunmuyor." });
    EXPECT_TRUE(answers.seen().isEmpty());

    // Neither the row nor its status explains this pair, so the dialog must have taken it from the
    // details. A status without a label is offered under its raw code, here written_off.
    fake.allowed
        = std::vector<QString> { QStringLiteral("endorsed"), QStringLiteral("written_off") };
    QStringList offered;
    answers.answer_as<InstrumentStatusDialog>([&](InstrumentStatusDialog& dialog) {
        auto* next = form_field<QComboBox>(dialog, "Yeni Durum *");
        for (int i = 0; i < next->count(); ++i) {
            offered.append(next->itemText(i));
        }
        dialog.reject();
    });
    fake.calls.clear();
    press(*page, QStringLiteral("Durum Değiştir"));
    EXPECT_EQ(offered, (QStringList { "Ciro Edildi", "written_off" }));
    EXPECT_EQ(fake.calls, QStringList { "get_details " + id_text(fake.instruments[0]) })
        << "a cancelled dialog changes nothing";
}

TEST_F(InstrumentPageTest, ARefusedMoveShowsWhyAndKeepsTheNote)
{
    fake.instruments = { samples::summary("issued_cheque", "CK-5", "issued", kToday) };
    auto page = open();
    select_row(table(*page), 0);
    // The text speaks of 'paid' while the row says issued, as if the record had moved on since the
    // list was read. The page must pass it on unchanged.
    fake.refuse_change = [] {
        throw core::BusinessRuleError("'paid' durumundan 'cancelled' durumuna geçilemez.");
    };
    // Index 1 is "İptal Edildi" for an issued record. The second answer, queued below, reads the
    // reopened dialog and rejects it, since refuse_change would refuse another save.
    answers.answer_as<InstrumentStatusDialog>([](InstrumentStatusDialog& dialog) {
        form_field<QComboBox>(dialog, "Yeni Durum *")->setCurrentIndex(1);
        form_field<QPlainTextEdit>(dialog, "Not")
            ->setPlainText(QStringLiteral("tedarikçi iade etti"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    QStringList again;
    answers.answer_as<InstrumentStatusDialog>([&](InstrumentStatusDialog& dialog) {
        again = { form_field<QComboBox>(dialog, "Yeni Durum *")->currentText(),
            form_field<QPlainTextEdit>(dialog, "Not")->toPlainText() };
        dialog.reject();
    });
    fake.calls.clear();
    press(*page, QStringLiteral("Durum Değiştir"));
    EXPECT_EQ(shown(),
        QStringList { "warning|Çek / Senet|'paid' durumundan 'cancelled' durumuna geçilemez." });
    EXPECT_EQ(again, (QStringList { "İptal Edildi", "tedarikçi iade etti" }));
    EXPECT_FALSE(fake.calls.contains("list_instruments")) << "nothing re-read";

    // The change hook is still set but is not reached: the details are asked for first, and their
    // refusal stops the move before a third dialog opens.
    fake.refuse_details = [] { throw core::NotFoundError("Çek / senet kaydı bulunamadı."); };
    press(*page, QStringLiteral("Durum Değiştir"));
    EXPECT_EQ(shown(), QStringList { "warning|Çek / Senet|Çek / senet kaydı bulunamadı." });
    EXPECT_EQ(answers.seen().size(), 2);
}

TEST_F(InstrumentPageTest, AFailedRefreshKeepsWhatWasShown)
{
    fake.instruments = { samples::summary("received_cheque", "CK-1", "portfolio", kToday, "7") };
    auto page = open();
    struct Case {
        std::function<void()> refuse;
        const char* shown;
    };
    // An unexpected error while loading has its own prefix, "Kayıtlar yüklenemedi: ", different
    // from the one used when saving fails.
    const Case cases[] = {
        { [] { throw core::AuthorizationError("Oturum sona erdi."); },
            "warning|Çek / Senet|Oturum sona erdi." },
        { [] { throw std::runtime_error("zaman aşımı"); },
            "critical|Çek / Senet|Kayıtlar yüklenemedi: zaman aşımı" },
    };
    for (const Case& c : cases) {
        // With the list emptied, a refresh that got through would leave no row and ₺0,00. One row
        // and ₺7,00 therefore show that the old records were kept, in the second case even after
        // an earlier failure.
        fake.instruments.clear();
        fake.refuse_list = c.refuse;
        press(*page, QStringLiteral("Yenile"));
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.shown) });
        EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
        EXPECT_EQ(cards(*page)[3], QStringLiteral("₺7,00"));
    }
}

TEST_F(InstrumentPageTest, RenderedInTheCorporateDesign)
{
    // Declared before the page, so the theme is set up when the page is built and is destroyed
    // after it.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    auto page = open();
    page->show();
    settle();
    QPushButton* create = erp::testing::find_button(*page, "+ Alınan Çek");
    // Four pixels in from the left edge at half height hits the button's fill, clear of border and
    // caption. The point is mapped to page coordinates because the pixel is read from the page.
    const QPoint left = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, left), QColor(THEMES.at("corporate").accent));
}

} // namespace
