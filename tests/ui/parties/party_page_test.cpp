// The party page over fake callables: what it calls and with which records, what it shows,
// which buttons it offers, and the refusals it reports.
#include "core/exceptions.h"
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/parties/party_page.h"
#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::parties::PartyDetails;
using erp::application::parties::PartySummary;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Builds a list row with a random id and fixed contact data, which the row expectations below
// repeat. Active and deleted are independent flags: a card made with deleted alone is still marked
// active, and several tests use that combination. The legal name stays unset.
PartySummary party(const char* code, const char* name, const char* balance, bool active = true,
    bool deleted = false, const char* type = "customer")
{
    return { .id = QUuid::createUuid(),
        .code = code,
        .party_type = type,
        .name = name,
        .authorized_person = "Selin Aydın",
        .phone = "0216 444 12 12",
        .email = "muhasebe@ornek.com.tr",
        .tax_number = "1234567890",
        .balance = dec(balance),
        .is_active = active,
        .is_deleted = deleted };
}

// Expands a list row to the full card, so the two agree on id, names and balance. The risk limit
// and the currency are not in the row and are supplied here.
PartyDetails details_of(const PartySummary& summary, const char* currency = "TRY")
{
    return { .id = summary.id,
        .code = summary.code,
        .party_type = summary.party_type,
        .name = summary.name,
        .legal_name = summary.legal_name,
        .authorized_person = summary.authorized_person,
        .phone = summary.phone,
        .email = summary.email,
        .tax_number = summary.tax_number,
        .risk_limit = dec("5000"),
        .default_currency = currency,
        .is_active = summary.is_active,
        .is_deleted = summary.is_deleted,
        .balance = summary.balance };
}

// Fake callables: they record their calls and answer from the fields; every change first
// throws through `refuse` when it is set.
struct FakeParties {
    // The list the page reads. The changing callables that return a card answer with its first
    // entry, whatever id they were given, so a test that saves, changes the status, restores or
    // books a movement needs at least one party here.
    std::vector<PartySummary> parties;
    std::function<void()> refuse;
    // Makes the list read fail, apart from `refuse`, so a test can break reading without breaking
    // changes and the other way round.
    std::function<void()> refuse_read;
    // Counted before `refuse_read` is consulted, so failed reads are included.
    int list_calls = 0;
    std::vector<PartyFormData> created;
    std::vector<std::pair<QUuid, PartyFormData>> updated;
    std::vector<QUuid> detail_calls;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<QUuid> deleted;
    std::vector<QUuid> restored;
    std::vector<std::pair<QUuid, PartyTransactionFormData>> movements;
    // Counts reads of the cash boxes; reads of the bank accounts are not counted.
    int account_lists = 0;
    std::vector<erp::application::cash::CashAccountSummary> boxes;
    std::vector<erp::application::bank::BankAccountSummary> banks;
    // When set, it is the answer for whatever id is asked; otherwise the card is derived from the
    // matching list row.
    std::optional<PartyDetails> details;
    // The balance reported back by a movement. It is set by the test and not computed from the
    // amount, which shows where the page takes its figure from.
    erp::core::Decimal balance_after;

    // The callables hold a pointer to this object, so the fake must outlive the page that uses
    // them. The fields are read when a callable runs, which lets a test change the list or set a
    // refusal after the page is open.
    PartyPageCallables callables()
    {
        const auto change = [this] {
            if (refuse) {
                refuse();
            }
        };
        return {
            .list_parties =
                [this] {
                    ++list_calls;
                    if (refuse_read) {
                        refuse_read();
                    }
                    return parties;
                },
            .create_party =
                [this, change](const PartyFormData& form) {
                    // Runs before the form is recorded, so a refused save leaves `created` empty.
                    // The same order holds in the other changing callables.
                    change();
                    created.push_back(form);
                    // The new card is not added to the list; tests look at `created` instead.
                    return parties.front();
                },
            .get_party_details =
                [this](const QUuid& id) {
                    detail_calls.push_back(id);
                    if (details) {
                        return *details;
                    }
                    for (const PartySummary& p : parties) {
                        if (p.id == id) {
                            return details_of(p);
                        }
                    }
                    throw erp::core::NotFoundError("Cari hesap bulunamadı.");
                },
            .update_party =
                [this, change](const QUuid& id, const PartyFormData& form) {
                    change();
                    updated.emplace_back(id, form);
                    return parties.front();
                },
            .set_party_active =
                [this, change](const QUuid& id, bool active) {
                    change();
                    activations.emplace_back(id, active);
                    return parties.front();
                },
            .delete_party =
                [this, change](const QUuid& id) {
                    change();
                    // The card stays in the list, because the deletion is only recorded.
                    deleted.push_back(id);
                },
            .restore_party =
                [this, change](const QUuid& id) {
                    change();
                    restored.push_back(id);
                    // Unlike the other changes, this one edits the list, so that the page's reload
                    // finds the card again. It comes back inactive even if it was active before.
                    for (PartySummary& p : parties) {
                        if (p.id == id) {
                            p.is_deleted = false;
                            p.is_active = false;
                        }
                    }
                    return parties.front();
                },
            .add_party_contact
            = [](const QUuid&, const PartyContactFormData&) { return PartyDetails {}; },
            .delete_party_contact = [](const QUuid&, const QUuid&) { return PartyDetails {}; },
            .add_party_transaction =
                [this, change](const QUuid& id, const PartyTransactionFormData& form) {
                    change();
                    movements.emplace_back(id, form);
                    // A copy gets the new balance; the row in the list keeps the old one.
                    PartySummary after = parties.front();
                    after.balance = balance_after;
                    return after;
                },
            .list_cash_accounts =
                [this] {
                    ++account_lists;
                    return boxes;
                },
            .list_bank_accounts = [this] { return banks; },
        };
    }
};

// Binds the shared page fixture to the party page and its fake, and adds lookups by the texts a
// user sees. Where a lookup can fail to find its row, it reports that as a test failure.
class PartyPageTest : public erp::testing::PageTest<PartyPage, FakeParties> {
protected:
    PartyPageTest()
        : PageTest({ 1200, 700 })
    {
    }

    // The type filter (0) or the status filter (1).
    static QComboBox* filter(PartyPage& page, int index)
    {
        // Each box is looked up by the text of its first entry, which stays in the box when
        // another entry is chosen, so the lookup works in the middle of a test as well.
        return erp::testing::filter_box(
            page, index == 0 ? QStringLiteral("Tüm Cari Türleri") : QStringLiteral("Silinmemiş (Aktif + Pasif)"));
    }
    // The first column of the visible rows, in the order shown, so comparisons cover the sorting
    // as well as the filtering.
    static QStringList codes(PartyPage& page)
    {
        QStringList shown;
        for (const QStringList& row : visible_rows(table(page))) {
            shown.append(row[0]);
        }
        return shown;
    }
    // Selects the row with `code`.
    static void choose(PartyPage& page, const QString& code)
    {
        // Goes over the rows as filtered at the moment. A card hidden by the status filter is not
        // found, so tests that need a deleted card change the filter first.
        QTableView& rows = table(page);
        for (int row = 0; row < erp::testing::row_count(rows); ++row) {
            if (erp::testing::cell(rows, row, 0) == code) {
                select_row(rows, row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    // Looked up by its current text on each call. This matters for the status button, which reads
    // "Pasife Al" or "Aktifleştir" depending on the selection: the other text may find nothing.
    static QPushButton* button(PartyPage& page, const char* text)
    {
        return erp::testing::find_button(page, QString::fromUtf8(text));
    }

    // Takes the messages away as it returns them, so the next call starts from an empty list.
    // Tests that use boxes.calls() clear the list themselves.
    QStringList shown() { return boxes.take_summaries(); }

    DialogAnswers answers;
};

// The entries of the context menu opened on `row`, submenus as "Sub > Entry"; "-" for a
// separator, "(off)" after a disabled entry.
QStringList menu_entries(QTableView& table, int row)
{
    QStringList entries;
    // Queued before the menu is asked for, because an open menu runs its own event loop and the
    // request does not return until it closes. The timer fires inside that loop, reads the entries
    // and closes the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                entries.append("-");
            } else if (action->menu()) {
                for (QAction* inner : action->menu()->actions()) {
                    // Records the names alone: "(off)" is not added for entries in a submenu, so
                    // expectations say nothing about whether those are enabled.
                    entries.append(action->text() + " > " + inner->text());
                }
            } else {
                entries.append(action->text() + (action->isEnabled() ? "" : " (off)"));
            }
        }
        // Ends the menu's event loop, which lets the signal below return and the function hand
        // back the entries.
        menu->close();
    });
    // The request carries a position and not a row, so the middle of the row's first cell is used
    // to point at it.
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    Q_EMIT table.customContextMenuRequested(cell.center());
    return entries;
}

TEST_F(PartyPageTest, TheLayoutAndAnEmptyList)
{
    // Keeps the page in its unread state. The footer then has the short form without a shown
    // count; after the successful refresh at the end it has the long form, even though the list is
    // still empty.
    fake.refuse_read = [] { throw erp::core::BusinessRuleError("henüz okunmadı"); };
    PartyPage page(fake.callables());
    EXPECT_EQ(footer(page), "0 cari hesap");
    EXPECT_EQ(erp::testing::header_texts(table(page)),
        (QStringList { "Kod", "Tür", "Firma / Ünvan", "Yetkili", "Telefon", "E-posta", "Vergi No",
            "Net Durum\n(+ Bize Borcu / - Bizim Borcumuz)", "Durum" }));
    QStringList types;
    for (int i = 0; i < filter(page, 0)->count(); ++i) {
        types.append(filter(page, 0)->itemText(i));
    }
    EXPECT_EQ(
        types, (QStringList { "Tüm Cari Türleri", "Müşteri", "Tedarikçi", "Müşteri + Tedarikçi" }));
    // The other tests choose filters by index, so this order matters to them: 0 not deleted, 1
    // active, 2 inactive, 3 deleted, 4 everything.
    QStringList statuses;
    for (int i = 0; i < filter(page, 1)->count(); ++i) {
        statuses.append(filter(page, 1)->itemText(i));
    }
    EXPECT_EQ(statuses,
        (QStringList {
            "Silinmemiş (Aktif + Pasif)", "Yalnız Aktif", "Yalnız Pasif", "Silinmiş", "Tümü" }));
    EXPECT_TRUE(button(page, "+ Yeni Cari")->isEnabled());
    // With nothing selected, the buttons that need a card are disabled and the status button reads
    // "Aktifleştir". Restoring is hidden instead of disabled.
    for (const char* text : { "Müşteri Hesabı", "Düzenle", "Aktifleştir", "Sil", "Borçlandır",
             "Alacaklandır", "Tahsilat", "Ödeme" }) {
        EXPECT_FALSE(button(page, text)->isEnabled()) << text;
    }
    EXPECT_TRUE(button(page, "Geri Yükle")->isHidden());

    fake.refuse_read = {};
    page.refresh();
    EXPECT_EQ(footer(page), "0 gösteriliyor • Toplam 0 cari hesap");
}

TEST_F(PartyPageTest, RowsShowTheCardsAndTheLiraBalance)
{
    // Covers the less usual cells: the legal name is shown in place of the short name, a missing
    // contact person gives an empty cell, and the minus sign of a negative balance stands after
    // the currency symbol.
    PartySummary named = party("CR-000002", "Deniz", "-1234.5");
    named.legal_name = "Deniz Yapı Malzemeleri Sanayi ve Ticaret A.Ş.";
    named.authorized_person = std::nullopt;
    PartySummary gold = party("CR-000001", "Kuyumcu", "12.5", false, false, "both");
    // The third card is deleted, so the default filter hides it while the total still counts it: 2
    // shown out of 3.
    fake.parties = { named, gold, party("CR-000003", "Eski Cari", "0", false, true, "partner") };
    auto page = open();
    EXPECT_EQ(fake.list_calls, 1);
    EXPECT_EQ(footer(*page), "2 gösteriliyor • Toplam 3 cari hesap");
    // Sorted by the header's default indicator: the first column, descending.
    EXPECT_EQ(visible_rows(table(*page)),
        (std::vector<QStringList> {
            { "CR-000002", "Müşteri", "Deniz Yapı Malzemeleri Sanayi ve Ticaret A.Ş.", "",
                "0216 444 12 12", "muhasebe@ornek.com.tr", "1234567890", "₺-1.234,50", "Aktif" },
            { "CR-000001", "Müşteri + Tedarikçi", "Kuyumcu", "Selin Aydın", "0216 444 12 12",
                "muhasebe@ornek.com.tr", "1234567890", "₺12,50", "Pasif" } }));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 7, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Grouping and rounding together: 1234567.891 becomes 1.234.567,89 with two decimals.
    EXPECT_EQ(erp::presentation::party_money(dec("1234567.891")), "₺1.234.567,89");
}

TEST_F(PartyPageTest, TheFiltersAndTheSearchTogether)
{
    // A-5 is deleted but still marked active, and A-6 has a type that is not among the filter's
    // entries. The remaining cards cover the three filter types and both states.
    fake.parties = { party("A-1", "Ahmet Usta", "10"),
        party("A-2", "Bora Tedarik", "0", true, false, "supplier"),
        party("A-3", "Cem İkili", "-5", false, false, "both"),
        party("A-4", "Dilek Pasif", "0", false), party("A-5", "Ersin Silik", "0", false, true),
        party("A-6", "Fikri Kod", "0", true, false, "partner") };
    auto page = open();
    auto* search = page->findChild<QLineEdit*>();
    // Each case sets both filters and the search, so nothing carries over from the one before.
    const struct {
        int type;
        int status;
        const char* search;
        // The rows expected, in descending order of code. A-5 is absent from the active filter
        // although it is marked active, because deletion takes precedence. The type filter matches
        // exactly: A-3, which is both, appears under neither customer nor supplier. The search
        // trims and ignores case, and it looks at shown texts too: "pasif" finds A-3 by its state
        // and A-4 by its name as well, "₺-5" finds A-3 by its formatted balance, and "tedarikçi"
        // finds A-2 and A-3 by the type label.
        QStringList codes;
    } cases[] = {
        { 0, 0, "", { "A-6", "A-4", "A-3", "A-2", "A-1" } },
        { 0, 1, "", { "A-6", "A-2", "A-1" } },
        { 0, 2, "", { "A-4", "A-3" } },
        { 0, 3, "", { "A-5" } },
        { 0, 4, "", { "A-6", "A-5", "A-4", "A-3", "A-2", "A-1" } },
        { 1, 4, "", { "A-5", "A-4", "A-1" } },
        { 2, 0, "", { "A-2" } },
        { 3, 0, "", { "A-3" } },
        { 0, 0, "  PASIF ", { "A-4", "A-3" } },
        { 0, 0, "pasif", { "A-4", "A-3" } },
        { 0, 4, "₺-5", { "A-3" } },
        { 0, 0, "partner", { "A-6" } },
        { 0, 0, "tedarikçi", { "A-3", "A-2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        filter(*page, 0)->setCurrentIndex(c.type);
        filter(*page, 1)->setCurrentIndex(c.status);
        search->setText(QString::fromUtf8(c.search));
        // The trace carries the search text alone, and it is empty for eight of the cases, so the
        // two indexes are printed to tell them apart.
        EXPECT_EQ(codes(*page), c.codes) << c.type << " " << c.status;
        // The total stays at 6 under every filter, deleted card included.
        EXPECT_EQ(footer(*page),
            QStringLiteral("%1 gösteriliyor • Toplam 6 cari hesap").arg(c.codes.size()));
    }
}

TEST_F(PartyPageTest, TheSelectionDecidesTheButtonsAndTheMenu)
{
    fake.parties = { party("C-3", "Aktif", "0"), party("C-2", "Pasif", "0", false),
        party("C-1", "Silik", "0", false, true) };
    auto page = open();
    // Shows cards of every state, so that the deleted C-1 can be selected too.
    filter(*page, 1)->setCurrentIndex(4);
    const QStringList movements { "Borçlandır", "Alacaklandır", "Tahsilat", "Ödeme" };

    // An active card offers everything but restoring, and its status button reads "Pasife Al".
    choose(*page, "C-3");
    EXPECT_EQ(button(*page, "Pasife Al") != nullptr, true);
    for (const char* text : { "Müşteri Hesabı", "Düzenle", "Pasife Al", "Sil", "Borçlandır",
             "Alacaklandır", "Tahsilat", "Ödeme" }) {
        EXPECT_TRUE(button(*page, text)->isEnabled()) << text;
    }
    EXPECT_TRUE(button(*page, "Geri Yükle")->isHidden());
    EXPECT_EQ(menu_entries(table(*page), table(*page).currentIndex().row()),
        (QStringList { "Detay / Ekstre", "Düzenle", "Cari Hareketi > Borçlandır",
            "Cari Hareketi > Alacaklandır", "Cari Hareketi > Tahsilat", "Cari Hareketi > Ödeme",
            "Pasife Al", "-", "Sil" }));

    // An inactive card can still be edited, deleted and activated, but takes no movements. The
    // buttons for those are disabled, while the menu leaves the submenu out altogether.
    choose(*page, "C-2");
    ASSERT_NE(button(*page, "Aktifleştir"), nullptr);
    EXPECT_TRUE(button(*page, "Aktifleştir")->isEnabled());
    for (const QString& text : movements) {
        EXPECT_FALSE(erp::testing::find_button(*page, text)->isEnabled()) << text.toStdString();
    }
    EXPECT_EQ(menu_entries(table(*page), table(*page).currentIndex().row()),
        (QStringList { "Detay / Ekstre", "Düzenle", "Aktifleştir", "-", "Sil" }));

    // A deleted card can be viewed and restored and nothing else. The status button offers no
    // change, although the card is still marked active.
    choose(*page, "C-1");
    EXPECT_TRUE(button(*page, "Müşteri Hesabı")->isEnabled());
    EXPECT_TRUE(button(*page, "Geri Yükle")->isEnabled());
    EXPECT_FALSE(button(*page, "Geri Yükle")->isHidden());
    EXPECT_FALSE(button(*page, "Düzenle")->isEnabled());
    EXPECT_TRUE(button(*page, "Aktifleştir")->isHidden());
    EXPECT_TRUE(button(*page, "Sil")->isHidden());
    EXPECT_EQ(menu_entries(table(*page), table(*page).currentIndex().row()),
        (QStringList { "Detay / Ekstre", "Geri Yükle" }));

    page->refresh();
    EXPECT_TRUE(button(*page, "Geri Yükle")->isEnabled()) << "the selection survives a refresh";
    // Without a selection the page returns to its first state: restoring no longer replaces the
    // status button, which is visible again.
    table(*page).clearSelection();
    EXPECT_FALSE(button(*page, "Müşteri Hesabı")->isEnabled());
    EXPECT_EQ(button(*page, "Aktifleştir")->isHidden(), false);
}

TEST_F(PartyPageTest, ANewCardGetsTheNextCodeAndIsSaved)
{
    // The highest CR number is 9, so 10 is suggested with the same zero padding. The deleted card
    // with another prefix does not affect the numbering.
    fake.parties
        = { party("CR-000009", "Dokuz", "0"), party("MUS-004", "Müşteri", "0", true, true) };
    auto page = open();
    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Cari Kartı");
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Cari Kodu *")->text(), "CR-000010");
        form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("Yeni Müşteri");
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Cari");
    ASSERT_EQ(fake.created.size(), 1U);
    // The test fills in the name alone, so the saved code is the suggested one, passed on
    // unchanged.
    EXPECT_EQ(fake.created[0].code, "CR-000010");
    EXPECT_EQ(fake.created[0].name, "Yeni Müşteri");
    EXPECT_EQ(fake.list_calls, 3); // the first read, the code suggestion, the reload
    EXPECT_EQ(
        shown(), QStringList { "information|Cari Kartı|Cari kartı kalıcı olarak kaydedildi." });
}

TEST_F(PartyPageTest, ARefusedSaveBringsTheDialogBackAsTyped)
{
    fake.parties = { party("CR-000001", "Bir", "0") };
    auto page = open();
    // Set after the page is open and applies to the save. The list reads, including the one behind
    // the code suggestion, are not affected.
    fake.refuse = [] {
        throw erp::core::BusinessRuleError("'CR-000002' cari kodu daha önce kullanılmış.");
    };
    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("İkinci");
        press(dialog, "Kaydet");
    });
    // The second answer is for the dialog as it comes back after the refusal. It must still hold
    // the typed name; cancelling then ends the attempt, since another save would be refused again.
    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->text(), "İkinci");
        press(dialog, "Vazgeç");
    });
    press(*page, "+ Yeni Cari");
    EXPECT_EQ(
        shown(), QStringList { "warning|Cari Kartı|'CR-000002' cari kodu daha önce kullanılmış." });
    // Both answers were used, so the dialog did open a second time.
    EXPECT_EQ(answers.pending(), 0U);
}

TEST_F(PartyPageTest, EditingOpensTheCardAsReadAndSavesIt)
{
    fake.parties = { party("CR-000005", "Beş", "0") };
    // A currency other than the default shows whether the card's own value survives the edit; a
    // form filled from defaults would come back with TRY.
    PartyDetails gold = details_of(fake.parties[0], "XAU");
    gold.iban = "TR330006100519786457841326";
    fake.details = gold;
    auto page = open();
    choose(*page, "CR-000005");
    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Cari Kartını Düzenle");
        form_field<QLineEdit>(dialog, "Telefon")->setText("0532 000 00 00");
        press(dialog, "Kaydet");
    });
    press(*page, "Düzenle");
    // The card is read once, by the id of the selected row, instead of being pieced together from
    // the list row.
    EXPECT_EQ(fake.detail_calls, std::vector<QUuid> { fake.parties[0].id });
    ASSERT_EQ(fake.updated.size(), 1U);
    EXPECT_EQ(fake.updated[0].first, fake.parties[0].id);
    // The expectation is the form of the card as read, with the phone replaced. Comparing whole
    // forms means that a field lost or altered in the dialog fails the test, not just the ones
    // named here.
    PartyFormData expected = party_form(gold);
    expected.phone = "0532 000 00 00";
    EXPECT_EQ(fake.updated[0].second, expected);
    EXPECT_EQ(fake.updated[0].second.default_currency, "XAU");
    EXPECT_EQ(shown(), QStringList { "information|Cari Kartı|Cari kartı başarıyla güncellendi." });
}

TEST_F(PartyPageTest, MovementsOpenTheirDialogAndReportTheNewBalance)
{
    fake.parties = { party("CR-000001", "Bir", "100") };
    // The single box is what the dialog offers for a settlement. The test does not choose one, so
    // the id expected below also shows that it is preselected.
    fake.boxes = { { .id = QUuid::createUuid(),
        .code = "K-1",
        .name = "Merkez",
        .currency = "TRY",
        .opening_balance = dec("500"),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .balance = dec("500"),
        .is_active = true } };
    // Neither 100 + 75 nor 100 - 75, so the figure in the message must come from the answer of the
    // callable and not from the page's own arithmetic.
    fake.balance_after = dec("-1250.5");
    auto page = open();
    const struct {
        const char* button;
        const char* type;
        // Whether the movement goes through a cash box or bank account, which decides if the boxes
        // are read, if an id is sent and if the message has its second line.
        bool settles;
    } cases[] = {
        { "Borçlandır", "debit", false },
        { "Tahsilat", "collection", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The fake lives through both cases, so its records are reset to count each movement
        // separately.
        fake.movements.clear();
        fake.account_lists = 0;
        choose(*page, "CR-000001");
        answers.answer_as<PartyTransactionDialog>([&](PartyTransactionDialog& dialog) {
            EXPECT_TRUE(dialog.windowTitle().endsWith("— CR-000001"));
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(75);
            press(dialog, "Kaydet");
        });
        press(*page, c.button);
        // A debit opens its dialog without reading the boxes; a collection reads them once.
        EXPECT_EQ(fake.account_lists, c.settles ? 1 : 0);
        ASSERT_EQ(fake.movements.size(), 1U);
        EXPECT_EQ(fake.movements[0].second.transaction_type, c.type);
        EXPECT_EQ(fake.movements[0].second.amount, dec("75"));
        EXPECT_EQ(fake.movements[0].second.cash_account_id,
            c.settles ? std::optional(fake.boxes[0].id) : std::nullopt);
        QString text = "information|Cari Hareketi|Cari hareketi başarıyla kaydedildi.\nGüncel "
                       "bakiye: ₺-1.250,50";
        if (c.settles) {
            text += "\nSeçilen kasa veya banka hesabı da güncellendi.";
        }
        EXPECT_EQ(shown(), QStringList { text });
    }
}

TEST_F(PartyPageTest, StatusDeleteAndRestoreAskFirst)
{
    fake.parties = { party("CR-000002", "Aktif Kart", "0"),
        party("CR-000001", "Silinmiş Kart", "0", false, true) };
    auto page = open();

    choose(*page, "CR-000002");
    // Declining must leave the callable uncalled. The same press is then repeated with consent,
    // and both questions are in the list because the messages are taken just once, after the
    // second press.
    boxes.answers = { false };
    press(*page, "Pasife Al");
    EXPECT_TRUE(fake.activations.empty());
    boxes.answers = { true };
    press(*page, "Pasife Al");
    EXPECT_EQ(
        fake.activations, (std::vector<std::pair<QUuid, bool>> { { fake.parties[0].id, false } }));
    EXPECT_EQ(shown(),
        (QStringList {
            "question|Cari Durumu|'Aktif Kart' cari kartını pasife almak istiyor musunuz?",
            "question|Cari Durumu|'Aktif Kart' cari kartını pasife almak istiyor musunuz?",
            "information|Cari Durumu|Cari kartı pasife alındı." }));

    // The fake recorded the status change without applying it, so the card is still listed as
    // active here.
    choose(*page, "CR-000002");
    // The user agrees and the refusal comes from the delete itself. The warning shows its text
    // unchanged, under the title of the action.
    fake.refuse = [] {
        throw erp::core::BusinessRuleError("Hesap hareketi bulunan cari kartı silinemez. Finansal "
                                           "geçmişi korumak için cari kartını pasife alın.");
    };
    boxes.answers = { true };
    press(*page, "Sil");
    const auto calls = boxes.calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].kind, "confirm");
    EXPECT_TRUE(
        calls[0].text.startsWith("'Aktif Kart' cari kartı geri alınabilir biçimde silinecek."));
    EXPECT_EQ(calls[1].kind + "|" + calls[1].title + "|" + calls[1].text,
        "warning|Cari Kartını Sil|Hesap hareketi bulunan cari kartı silinemez. Finansal geçmişi "
        "korumak için cari kartını pasife alın.");
    // boxes.calls() leaves the messages in place, so they are cleared here to keep them out of the
    // restore check. The refusal has to be lifted as well, because restoring goes through it too.
    boxes.clear();
    fake.refuse = {};

    // The deleted card is not listed under the default filter, so it has to be brought into view
    // before it can be selected.
    filter(*page, 1)->setCurrentIndex(3);
    choose(*page, "CR-000001");
    boxes.answers = { true };
    press(*page, "Geri Yükle");
    EXPECT_EQ(fake.restored, std::vector<QUuid> { fake.parties[1].id });
    // The page changes the filter itself: the restored card is inactive and would not be listed
    // under "Silinmiş", where the user was.
    EXPECT_EQ(filter(*page, 1)->currentText(), "Yalnız Pasif");
    EXPECT_EQ(codes(*page), QStringList { "CR-000001" });
    EXPECT_EQ(visible_rows(table(*page))[0][8], "Pasif");
    EXPECT_EQ(shown(),
        (QStringList { "question|Cari Kartını Geri Yükle|'Silinmiş Kart' cari kartı geri yüklensin "
                       "mi?\n\nGüvenlik amacıyla kayıt pasif durumda geri yüklenecektir.",
            "information|Cari Kartını Geri Yükle|Cari kartı pasif durumda geri yüklendi." }));
}

TEST_F(PartyPageTest, FailuresAreShownByKindAndTheListStays)
{
    fake.parties = { party("CR-000001", "Bir", "0") };
    auto page = open();
    // Two kinds of failure: a refusal known to the application is a warning under the action's
    // title with its own text, while an unexpected exception is a critical message with a general
    // sentence and the technical detail after it.
    const struct {
        std::function<void()> thrown;
        QString shown;
    } cases[] = {
        { [] {
             throw erp::core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz.");
         },
            "warning|Cari Durumu|Görüntüleyici rolünde bu işlem kullanılamaz." },
        { [] { throw std::runtime_error("bağlantı koptu"); },
            "critical|Güncelleme Hatası|Cari durumu değiştirilemedi.\n\nTeknik bilgi: bağlantı "
            "koptu" },
    };
    // The same card and button serve both cases, because a refused change leaves the card active.
    for (const auto& c : cases) {
        fake.refuse = c.thrown;
        choose(*page, "CR-000001");
        boxes.answers = { true };
        press(*page, "Pasife Al");
        const auto calls = boxes.calls();
        // The question comes first and the failure second; the size is asserted so that the second
        // entry can be read.
        ASSERT_EQ(calls.size(), 2U);
        EXPECT_EQ(calls[1].kind + "|" + calls[1].title + "|" + calls[1].text, c.shown);
        boxes.clear();
    }

    // A failed reload must report the error and keep the rows already shown, not empty the table.
    fake.refuse_read = [] { throw std::runtime_error("sunucu yok"); };
    page->refresh();
    EXPECT_EQ(shown(),
        QStringList {
            "critical|Veritabanı Hatası|Cari hesaplar yüklenemedi.\n\nTeknik bilgi: sunucu yok" });
    EXPECT_EQ(codes(*page), QStringList { "CR-000001" });
}

TEST_F(PartyPageTest, TheAccountCardOpensWithoutAJobsTabInCentralMode)
{
    fake.parties = { party("CR-000001", "Bir", "0") };
    auto page = open();
    choose(*page, "CR-000001");
    // The fake supplies no job callables, and the card then leaves out the jobs tab. The three
    // remaining tabs are compared by name and order.
    answers.answer_as<PartyDetailDialog>([](PartyDetailDialog& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i) {
            titles.append(tabs->tabText(i));
        }
        EXPECT_EQ(titles, (QStringList { "Hesap Ekstresi", "Genel Bilgiler", "İlgili Kişiler" }));
        press(dialog, "Kapat");
    });
    // Noted after the page's first read, so that what is counted below belongs to opening the
    // card: one read of the card and one more of the list.
    const int reads = fake.list_calls;
    press(*page, "Müşteri Hesabı");
    EXPECT_EQ(fake.detail_calls.size(), 1U);
    EXPECT_EQ(fake.list_calls, reads + 1);
}

TEST_F(PartyPageTest, ReadOnlyModeLeavesOnlyRefresh)
{
    fake.parties = { party("CR-000001", "Bir", "0") };
    auto page = open();
    // Applied before the card is chosen, so the test also shows that a selection does not enable
    // the buttons again.
    apply_read_only_mode(page.get());
    choose(*page, "CR-000001");
    settle();
    EXPECT_TRUE(button(*page, "Yenile")->isEnabled());
    for (const char* text : { "Müşteri Hesabı", "Düzenle", "Pasife Al", "Sil", "+ Yeni Cari",
             "Borçlandır", "Tahsilat" }) {
        EXPECT_FALSE(button(*page, text)->isEnabled()) << text;
    }
    // The account card stays reachable through the menu although its button is disabled. The
    // movement entries appear without a mark because menu_entries records no state for submenus.
    EXPECT_EQ(menu_entries(table(*page), 0),
        (QStringList { "Detay / Ekstre", "Düzenle (off)", "Cari Hareketi > Borçlandır",
            "Cari Hareketi > Alacaklandır", "Cari Hareketi > Tahsilat", "Cari Hareketi > Ödeme",
            "Pasife Al (off)", "-", "Sil (off)" }));
}

TEST_F(PartyPageTest, RenderedInTheCorporateDesign)
{
    // The theme is set up before the page is created and stays alive until the pixel is read.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    fake.parties = { party("CR-000001", "Bir", "0") };
    auto page = open();
    page->resize(1200, 700);
    // The page has to be shown and laid out before the button has a final position to sample.
    page->show();
    settle();
    QPushButton* create = button(*page, "+ Yeni Cari");
    // Four pixels in from the left edge at half height, so that the sample falls on the button's
    // background and not on its label; mapped to page coordinates because the pixel is read from
    // the whole page.
    const QPoint centre = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, centre), QColor(THEMES.at("corporate").accent));
}

} // namespace
