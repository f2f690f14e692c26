// The stock page over fake callables: what it lists, counts and filters, what it calls with
// which record, and the refusals it shows; the warehouse list window.
#include "core/exceptions.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_detail_dialog.h"
#include "presentation/qt/stock/stock_movement_dialog.h"
#include "presentation/qt/stock/stock_transfer_dialog.h"
#include "presentation/qt/stock/warehouse_dialog.h"
#include "presentation/qt/stock/warehouse_list_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "ui/stock/stock_samples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using namespace erp::testing;

// Puts the page over FakeStock, which is both the data the page reads and the record of what it
// calls. A case fills fake, calls open(), which returns a page that has done its first read, works
// the widgets by their visible Turkish texts and then compares the recorded calls and message
// boxes. A later change to fake reaches the page at its next read.
class StockPageTest : public PageTest<StockPage, FakeStock> {
protected:
    StockPageTest()
        : PageTest({ 1280, 800 })
    {
    }

    // Finds a filter by its first entry, which stays the same whatever is chosen at the moment, so
    // it also works after a choice was made.
    static QComboBox& combo(StockPage& page, const char* first_entry)
    {
        for (QComboBox* box : page.findChildren<QComboBox*>()) {
            if (box->count() > 0 && box->itemText(0) == QString::fromUtf8(first_entry)) {
                return *box;
            }
        }
        ADD_FAILURE() << "no list starting with " << first_entry;
        // Gives the caller a valid reference after the failure is reported. It is static because a
        // reference to an ordinary local would dangle, and it is built only if a search fails.
        static QComboBox none;
        return none;
    }
    // Chooses by text and not by position, so a case says what the user would pick.
    static void choose(StockPage& page, const char* list, const QString& entry)
    {
        QComboBox& box = combo(page, list);
        const int index = box.findText(entry);
        // findText gives -1 for an unknown entry, and setting that index would empty the choice
        // and hide the mistake. The assertion leaves this helper, not the calling case.
        ASSERT_GE(index, 0) << entry.toStdString();
        box.setCurrentIndex(index);
    }
    // The title and the value are separate labels under one parent, so the value is reached from
    // the title through that parent.
    static QString card(StockPage& page, const char* title)
    {
        for (QLabel* caption : page.findChildren<QLabel*>(QStringLiteral("metricTitle"))) {
            if (caption->text() == QString::fromUtf8(title)) {
                return caption->parentWidget()
                    ->findChild<QLabel*>(QStringLiteral("metricValue"))
                    ->text();
            }
        }
        // Can't equal a number, so a wrong title fails the comparison with a readable text.
        return QStringLiteral("(no card)");
    }
    // Taken by position because the text of entry 0 changes with the selected card: 0 switches it
    // between active and passive, 1 deletes it.
    static QAction* entry(StockPage& page, int index)
    {
        return find_button(page, QStringLiteral("Diğer İşlemler"))->menu()->actions().at(index);
    }
    // Several labels may carry this object name, so the right one is recognised by the two ways
    // its text can begin. Empty when there is none.
    static QString selection_text(StockPage& page)
    {
        for (QLabel* label : page.findChildren<QLabel*>(QStringLiteral("pageSubtitle"))) {
            if (label->text().startsWith(QStringLiteral("Seçili"))
                || label->text().startsWith(QStringLiteral("İşlem yapmak"))) {
                return label->text();
            }
        }
        return {};
    }
    // Reads the rows the filters let through, in the order shown.
    QStringList column(StockPage& page, int index)
    {
        QStringList texts;
        for (const QStringList& row : visible_rows(table(page))) {
            texts << row[index];
        }
        return texts;
    }

    // Queued answers for the dialogs the page opens. seen() holds the titles of those that did
    // open, so an empty list means that none came.
    DialogAnswers answers;
};

// Three cards that differ in what the totals must make of them: one well stocked, one below zero,
// one passive.
TEST_F(StockPageTest, RowsCardsAndFooterOfTheOverview)
{
    // The arguments are code, name, quantity, minimum, active and category code; the later ones
    // may be left out.
    auto a = stock_card("URUN-001", "Kırmızı Vinil Folyo 1,37 m", "1234.5", "10");
    a.barcode = QStringLiteral("8690001112223");
    auto b = stock_card("URUN-002", "Mürekkep", "-2.5", "5", true, "SARF");
    // With 3 of a minimum of 5 this card would count as critical if it were active.
    auto c = stock_card("URUN-003", "Eski Afiş Kağıdı", "3", "5", false);
    fake.overview = { { a, b, c }, { depot("ANA", "Ana Depo"), depot("SUBE", "Şube", false) } };
    auto page = open();
    EXPECT_EQ(header_texts(table(*page)),
        (QStringList { "Kod", "Stok Adı", "Barkod", "Kategori", "Birim", "Alış Fiyatı",
            "Satış Fiyatı", "Toplam Stok", "Minimum", "Durum" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 3U);
    // Quantities are written with a point for thousands and a comma for decimals and drop needless
    // zeros, while prices keep two decimals: 1234.5 gives "1.234,5" and "₺1.234,50".
    EXPECT_EQ(rows[0], (QStringList { "URUN-001", "Kırmızı Vinil Folyo 1,37 m", "8690001112223",
                           "GENEL · Genel", "ADET", "₺12,50", "₺1.234,50", "1.234,5", "10", "Aktif" }));
    EXPECT_EQ(rows[1][2], QString());
    EXPECT_EQ(rows[1][7], QStringLiteral("-2,5"));
    EXPECT_EQ(rows[2][9], QStringLiteral("Pasif"));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 7, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The order of the ids must match the rows, since the actions find their card through the
    // selected row.
    EXPECT_EQ(visible_ids(table(*page))[1], b.id);
    EXPECT_EQ(card(*page, "Stok Kartı"), QStringLiteral("3"));
    // 1234.5 - 2.5 = 1232; with the passive card it would be 1.235.
    EXPECT_EQ(card(*page, "Genel Toplam Miktar"), QStringLiteral("1.232")) << "active cards only";
    EXPECT_EQ(card(*page, "Kritik Stok"), QStringLiteral("1")) << "the passive one is not counted";
    // Closed warehouses are counted too.
    EXPECT_EQ(card(*page, "Depo"), QStringLiteral("2"));
    EXPECT_EQ(footer(*page), QStringLiteral("3 stok kartı gösteriliyor · 2 depo"));
    EXPECT_EQ(fake.overview_calls, 1);
    EXPECT_THAT(fake.detail_calls, ::testing::UnorderedElementsAre(a.id, b.id, c.id))
        << "one detail read per card, several at a time";
}

TEST_F(StockPageTest, AnEmptyOverviewAndThePageBeforeItsFirstRead)
{
    // Built directly and not through open(), which would have finished the first read before the
    // footer could be looked at.
    StockPage page(fake.callables());
    EXPECT_EQ(footer(page), QStringLiteral("0 stok kartı"));
    EXPECT_EQ(card(page, "Stok Kartı"), QStringLiteral("0"));
    settle();
    EXPECT_EQ(erp::testing::row_count(table(page)), 0);
    // After a read the footer also says how many warehouses there are, even for none, which tells
    // an empty result from a page not yet read.
    EXPECT_EQ(footer(page), QStringLiteral("0 stok kartı gösteriliyor · 0 depo"));
    for (const char* title : { "Stok Kartı", "Genel Toplam Miktar", "Kritik Stok", "Depo" }) {
        EXPECT_EQ(card(page, title), QStringLiteral("0")) << title;
    }
    EXPECT_EQ(erp::testing::header_texts(table(page))[7], QStringLiteral("Toplam Stok"));
}

// The level goes by two limits: a quantity of zero or less is "Tükendi", one above zero up to and
// including the minimum is "Kritik Stok", and more than that is "Stokta Var". The metric card asks
// something else, whether the quantity is at or below a minimum above zero. So 0 of 5 is listed as
// "Tükendi" but still counted in the card, and 0 of 0 is not counted.
TEST_F(StockPageTest, StockLevelsOfACardWithAMinimum)
{
    struct Case {
        const char* quantity;
        const char* minimum;
        const char* level; // the one level list entry that shows it
        bool in_card;
    };
    const Case cases[] = {
        { "6", "5", "Stokta Var", false },
        { "5", "5", "Kritik Stok", true },
        { "0.5", "5", "Kritik Stok", true },
        { "0", "5", "Tükendi", true },
        { "-2", "5", "Tükendi", true },
        { "0", "0", "Tükendi", false },
        { "3", "0", "Stokta Var", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " of minimum " + c.minimum);
        // A whole new fake, so that no record or call of the row before is left.
        fake = FakeStock {};
        fake.overview.products = { stock_card("A", "Kart", c.quantity, c.minimum) };
        auto page = open();
        EXPECT_EQ(card(*page, "Kritik Stok"), c.in_card ? "1" : "0");
        for (const char* level : { "Stokta Var", "Kritik Stok", "Tükendi" }) {
            // All three levels are tried, because the card has to appear under its own and be
            // absent from the other two.
            choose(*page, "Tüm Stok Seviyeleri", QString::fromUtf8(level));
            EXPECT_EQ(visible_rows(table(*page)).size(), std::string(level) == c.level ? 1U : 0U)
                << level;
        }
    }
}

// The totals are 8 and 4, split as 2 + 6 for A and 0 + 4 for B. With ANA chosen, both the quantity
// column and the level filter go by the share in ANA.
TEST_F(StockPageTest, AChosenWarehouseShowsItsQuantitiesAndTheLevelFollowsThem)
{
    auto a = stock_card("A", "Folyo", "8", "5");
    auto b = stock_card("B", "Mürekkep", "4", "0");
    const auto main = depot("ANA", "Ana Depo");
    const auto branch = depot("SUBE", "Şube Deposu", false);
    fake.overview = { { a, b }, { main, branch } };
    fake.hold(a, main, "2");
    fake.hold(a, branch, "6");
    fake.hold(b, branch, "4");
    auto page = open();
    QComboBox& warehouses = combo(*page, "Tüm Depolar");
    ASSERT_EQ(warehouses.count(), 3);
    EXPECT_EQ(warehouses.itemText(1), QStringLiteral("ANA · Ana Depo (Aktif)"));
    // A closed warehouse can still be chosen as a filter.
    EXPECT_EQ(warehouses.itemText(2), QStringLiteral("SUBE · Şube Deposu (Kapalı)"));

    choose(*page, "Tüm Depolar", QStringLiteral("ANA · Ana Depo (Aktif)"));
    EXPECT_EQ(erp::testing::header_texts(table(*page))[7], QStringLiteral("Ana Depo Stoku"));
    EXPECT_EQ(column(*page, 7), (QStringList { "2", "0" })) << "0 where the card has none";
    // B has 4 in all but none in ANA.
    choose(*page, "Tüm Stok Seviyeleri", QStringLiteral("Tükendi"));
    EXPECT_EQ(column(*page, 0), QStringList { "B" }) << "whatever it holds elsewhere";
    // A has 2 in ANA against its minimum of 5, while its total of 8 would be "Stokta Var".
    choose(*page, "Tüm Stok Seviyeleri", QStringLiteral("Kritik Stok"));
    EXPECT_EQ(column(*page, 0), QStringList { "A" });
    // Counted from the totals, 8 against 5, so choosing a warehouse does not change it.
    EXPECT_EQ(card(*page, "Kritik Stok"), QStringLiteral("0")) << "the cards keep the totals";
    EXPECT_EQ(card(*page, "Genel Toplam Miktar"), QStringLiteral("12"));

    choose(*page, "Tüm Stok Seviyeleri", QStringLiteral("Tüm Stok Seviyeleri"));
    choose(*page, "Tüm Depolar", QStringLiteral("Tüm Depolar"));
    EXPECT_EQ(erp::testing::header_texts(table(*page))[7], QStringLiteral("Toplam Stok"));
    EXPECT_EQ(column(*page, 7), (QStringList { "8", "4" }));
}

// A refresh fills the filter lists again. A choice that is still listed has to be kept, and one
// that is gone has to fall back to the first entry instead of leaving an empty table.
TEST_F(StockPageTest, ChoicesStayAcrossRefreshesWhileTheyAreListed)
{
    auto a = stock_card("A", "Folyo", "8", "0", true, "SARF");
    auto b = stock_card("B", "Afiş", "4");
    const auto main = depot("ANA", "Ana Depo");
    const auto branch = depot("SUBE", "Şube Deposu");
    fake.overview = { { a, b }, { main, branch } };
    // The 8 of A lie in the branch, so the chosen warehouse still shows 8 after the refresh.
    fake.hold(a, branch, "8");
    auto page = open();
    EXPECT_EQ(combo(*page, "Tüm Kategoriler").itemText(1), QStringLiteral("SARF · Sarf Malzemesi"))
        << "in the order the codes first occur";
    choose(*page, "Tüm Kategoriler", QStringLiteral("SARF · Sarf Malzemesi"));
    choose(*page, "Tüm Depolar", QStringLiteral("SUBE · Şube Deposu (Aktif)"));
    page->refresh();
    settle();
    EXPECT_EQ(combo(*page, "Tüm Kategoriler").currentText(), QStringLiteral("SARF · Sarf Malzemesi"));
    EXPECT_EQ(combo(*page, "Tüm Depolar").currentText(), QStringLiteral("SUBE · Şube Deposu (Aktif)"));
    EXPECT_EQ(visible_rows(table(*page)), (std::vector<QStringList> { { "A", "Folyo", "",
        "SARF · Sarf Malzemesi", "ADET", "₺12,50", "₺1.234,50", "8", "0", "Aktif" } }));
    EXPECT_EQ(erp::testing::header_texts(table(*page))[7], QStringLiteral("Şube Deposu Stoku"));

    // Removes both the chosen category and the chosen warehouse. GENEL now stands at entry 1,
    // where SARF was, so keeping the bare position would silently choose another category.
    fake.overview = { { b }, { main } };
    page->refresh();
    settle();
    EXPECT_EQ(combo(*page, "Tüm Kategoriler").currentIndex(), 0);
    EXPECT_EQ(combo(*page, "Tüm Depolar").currentIndex(), 0);
    // B is visible again although the old choices would have filtered it out.
    EXPECT_EQ(column(*page, 0), QStringList { "B" });
    EXPECT_EQ(erp::testing::header_texts(table(*page))[7], QStringLiteral("Toplam Stok"));
}

// The search trims the text, ignores case and looks across the fields of a card together, so one
// search may join the barcode with the category or the category with the unit.
TEST_F(StockPageTest, TheSearchLooksIntoTheJoinedFields)
{
    // Its barcode stands next to the category GENEL, which is what "869123 genel" needs.
    auto a = stock_card("URUN-001", "Vinil Folyo", "1");
    a.barcode = QStringLiteral("869123");
    auto b = stock_card("MRK-9", "Mürekkep", "1", "0", true, "SARF");
    auto c = stock_card("ISIK", "IŞIK KUTUSU", "1");
    fake.overview.products = { a, b, c };
    auto page = open();
    // Asked for without a name, so this relies on the search box being the first line edit found
    // in the page.
    auto* search = page->findChild<QLineEdit*>();
    const std::pair<const char*, QStringList> cases[] = {
        { "  genel ", { "URUN-001", "ISIK" } },
        { "869123 genel", { "URUN-001" } },
        { "sarf malzemesi adet", { "MRK-9" } },
        { "MÜREKKEP", { "MRK-9" } },
        { "ışık", { "ISIK" } },
        { "yok böyle", {} },
        { "", { "URUN-001", "MRK-9", "ISIK" } },
    };
    for (const auto& [text, codes] : cases) {
        search->setText(QString::fromUtf8(text));
        EXPECT_EQ(column(*page, 0), codes) << text;
    }
    search->setText(QStringLiteral("genel"));
    // The footer counts the rows left by the search, 2 of the 3 cards.
    EXPECT_EQ(footer(*page), QStringLiteral("2 stok kartı gösteriliyor · 0 depo"));
}

// Walks through the states that decide the buttons: no selection, an active card, a passive card,
// and an active card with too few active warehouses.
TEST_F(StockPageTest, ButtonsAndTheMenuFollowTheSelectedCard)
{
    auto active = stock_card("A", "Folyo", "8");
    auto passive = stock_card("P", "Eski Kağıt", "0", "0", false);
    fake.overview = { { active, passive }, { depot("ANA", "Ana Depo"), depot("SUBE", "Şube") } };
    auto page = open();
    // These act on a card and stay off until one is selected; the group below works without.
    for (const char* text : { "Hareket Geçmişi", "+ Stok Girişi", "− Stok Çıkışı",
             "Depolar Arası Transfer", "Diğer İşlemler" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    for (const char* text : { "Depolar", "+ Yeni Depo", "+ Yeni Stok", "Yenile" }) {
        EXPECT_TRUE(enabled(*page, text)) << text;
    }
    EXPECT_EQ(selection_text(*page), QStringLiteral("İşlem yapmak için listeden bir stok kartı seçin."));

    select_row(table(*page), 0);
    for (const char* text : { "Hareket Geçmişi", "+ Stok Girişi", "− Stok Çıkışı",
             "Depolar Arası Transfer", "Diğer İşlemler" }) {
        EXPECT_TRUE(enabled(*page, text)) << text;
    }
    EXPECT_EQ(selection_text(*page), QStringLiteral("Seçili stok: A · Folyo"));
    EXPECT_EQ(entry(*page, 0)->text(), QStringLiteral("Pasife Al"));
    EXPECT_EQ(entry(*page, 1)->text(), QStringLiteral("Stok Kartını Sil"));
    EXPECT_TRUE(entry(*page, 1)->isEnabled());

    // A passive card can be looked at, activated or deleted, but its stock can't be moved.
    select_row(table(*page), 1);
    EXPECT_TRUE(enabled(*page, "Hareket Geçmişi"));
    EXPECT_TRUE(enabled(*page, "Diğer İşlemler"));
    EXPECT_FALSE(enabled(*page, "+ Stok Girişi"));
    EXPECT_FALSE(enabled(*page, "− Stok Çıkışı"));
    EXPECT_FALSE(enabled(*page, "Depolar Arası Transfer"));
    EXPECT_EQ(entry(*page, 0)->text(), QStringLiteral("Aktifleştir"));

    // Closes the second warehouse, since a transfer needs two active ones.
    fake.overview.warehouses[1].is_active = false;
    page->refresh();
    EXPECT_TRUE(enabled(*page, "Hareket Geçmişi")) << "the selection survives a refresh";
    // Back to the active card, so that the number of warehouses is the one reason left for the
    // transfer to be off.
    select_row(table(*page), 0);
    EXPECT_FALSE(enabled(*page, "Depolar Arası Transfer")) << "one active warehouse";
    EXPECT_TRUE(enabled(*page, "+ Stok Girişi"));
}

// The dialog hands over what was typed with little change: blanks around the code stay, while a
// barcode of nothing but blanks becomes no barcode.
TEST_F(StockPageTest, ANewCardReadsTheListsThenSendsTheDialogsRecord)
{
    // Gives the dialog a second category, so that choosing entry 1 proves the chosen id is sent
    // and not simply the first.
    fake.categories.push_back({ QUuid::createUuid(), QStringLiteral("SARF"), QStringLiteral("Sarf") });
    answers.answer_as<ProductDialog>([this](ProductDialog& dialog) {
        form_field<QLineEdit>(dialog, "Stok Kodu *")->setText(QStringLiteral(" urun-001 "));
        form_field<QLineEdit>(dialog, "Stok Adı *")->setText(QStringLiteral("Vinil Folyo"));
        form_field<QLineEdit>(dialog, "Barkod")->setText(QStringLiteral("   "));
        form_field<QComboBox>(dialog, "Kategori *")->setCurrentIndex(1);
        form_field<QDoubleSpinBox>(dialog, "Alış Fiyatı")->setValue(1234.5);
        form_field<QDoubleSpinBox>(dialog, "Minimum Stok")->setValue(2.5);
        press(dialog, "Kaydet");
    });
    auto page = open();
    press(*page, "+ Yeni Stok");
    // Both lists are read in this order when the button is pressed; opening the page does not ask
    // for them.
    EXPECT_EQ(fake.lookups, (std::vector<QString> { "categories", "units" }));
    ASSERT_EQ(fake.products_created.size(), 1U);
    // What the answer leaves alone shows the dialog's defaults: the first unit, a sales price of
    // 0, a VAT rate of 20 and an active card.
    EXPECT_EQ(fake.products_created[0],
        (ProductFormData { .code = " urun-001 ",
            .name = "Vinil Folyo",
            .barcode = std::nullopt,
            .category_id = fake.categories[1].id,
            .unit_id = fake.units[0].id,
            .purchase_price = dec("1234.5"),
            .sales_price = dec("0"),
            .vat_rate = dec("20"),
            .minimum_stock = dec("2.5"),
            .is_active = true }));
    // One read for the opening and one after the save.
    EXPECT_EQ(fake.overview_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("information"));
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Stok"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Stok kartı başarıyla oluşturuldu."));
}

// A card needs both a category and a unit, so the page checks the lists before it opens the dialog
// and warns if either is empty.
TEST_F(StockPageTest, NoCardWithoutACategoryOrAUnit)
{
    for (const bool without_units : { false, true }) {
        // Brings both lists back, so that each round lacks just one of them.
        fake = FakeStock {};
        boxes.clear();
        (without_units ? fake.units.clear() : fake.categories.clear());
        auto page = open();
        press(*page, "+ Yeni Stok");
        // The warning replaces the dialog; it doesn't come on top of it.
        EXPECT_TRUE(answers.seen().isEmpty());
        ASSERT_EQ(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Kategori veya birim kaydı bulunamadı."));
    }
}

// The code goes out in small letters as typed. An address of blanks and line breaks counts as
// none, and the unchecked "Durum" makes the warehouse inactive.
TEST_F(StockPageTest, ANewWarehouseAsTyped)
{
    answers.answer_as<WarehouseDialog>([](WarehouseDialog& dialog) {
        form_field<QLineEdit>(dialog, "Depo Kodu *")->setText(QStringLiteral("sube-depo"));
        form_field<QLineEdit>(dialog, "Depo Adı *")->setText(QStringLiteral("Şube Deposu"));
        form_field<QPlainTextEdit>(dialog, "Adres")->setPlainText(QStringLiteral(" \n  "));
        form_field<QCheckBox>(dialog, "Durum")->setChecked(false);
        press(dialog, "Kaydet");
    });
    auto page = open();
    press(*page, "+ Yeni Depo");
    ASSERT_EQ(fake.warehouses_created.size(), 1U);
    EXPECT_EQ(fake.warehouses_created[0],
        (WarehouseFormData { "sube-depo", "Şube Deposu", std::nullopt, false }));
    EXPECT_EQ(fake.overview_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Depo başarıyla oluşturuldu."));
}

// The closed warehouse lies between the two active ones, so entry 1 of the dialog is SUBE while
// entry 1 of the overview is ESKI. Mixing up the two positions would send the wrong id.
TEST_F(StockPageTest, MovementsAndTransfersGoOutWithTheCardAndTheActiveWarehouses)
{
    auto a = stock_card("A", "Folyo", "8");
    const auto first = depot("ANA", "Ana Depo");
    const auto closed = depot("ESKI", "Eski Depo", false);
    const auto second = depot("SUBE", "Şube Deposu");
    fake.overview = { { a }, { first, closed, second } };
    const QDateTime now(QDate(2026, 12, 24), QTime(10, 0));
    // Kept for the whole case, because both dialogs take their date from the clock and the
    // expected records compare it exactly.
    FixedClock clock(now);
    QStringList offered;
    // Runs later, inside the press, and fills offered by reference.
    answers.answer_as<StockMovementDialog>([&offered](StockMovementDialog& dialog) {
        auto* choice = form_field<QComboBox>(dialog, "Depo *");
        for (int i = 0; i < choice->count(); ++i) {
            offered << choice->itemText(i);
        }
        choice->setCurrentIndex(1);
        form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->setValue(5);
        form_field<QLineEdit>(dialog, "Belge No")->setText(QStringLiteral(" İRS-7 "));
        press(dialog, "Kaydet");
    });
    answers.answer_as<StockTransferDialog>([](StockTransferDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->setValue(2);
        form_field<QPlainTextEdit>(dialog, "Açıklama")->setPlainText(QStringLiteral("Sayım farkı"));
        press(dialog, "Kaydet");
    });
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "− Stok Çıkışı");
    EXPECT_EQ(answers.seen().last(), QStringLiteral("Stok Çıkışı"));
    EXPECT_EQ(offered, (QStringList { "ANA · Ana Depo", "SUBE · Şube Deposu" }));
    ASSERT_EQ(fake.movements_added.size(), 1U);
    EXPECT_EQ(fake.movements_added[0].first, a.id);
    // The cost of 12.5 was not typed: the dialog takes it from the card's purchase price. The
    // blanks around the document number are cut off, and the empty note becomes none.
    EXPECT_EQ(fake.movements_added[0].second,
        (StockMovementFormData { "outflow", second.id, now, dec("5"), dec("12.5"),
            QStringLiteral("İRS-7"), std::nullopt }));

    select_row(table(*page), 0);
    press(*page, "Depolar Arası Transfer");
    ASSERT_EQ(fake.transfers.size(), 1U);
    // Source and target were not chosen either; the dialog starts with the first two active
    // warehouses, one for each side.
    EXPECT_EQ(fake.transfers[0].second,
        (StockTransferFormData { first.id, second.id, now, dec("2"), dec("12.5"), std::nullopt,
            QStringLiteral("Sayım farkı") }));
    // The opening and one read after each of the two saves.
    EXPECT_EQ(fake.overview_calls, 3);
    EXPECT_EQ(boxes.summaries(),
        (QStringList { "information|Stok|Stok hareketi başarıyla kaydedildi.",
            "information|Stok|Depolar arası transfer kaydedildi." }));
}

// An active card keeps its entry button even when there is no active warehouse, so the page looks
// for one at the press and tells the user instead of opening an empty dialog.
TEST_F(StockPageTest, WithoutActiveWarehousesNoDialogOpens)
{
    auto a = stock_card("A", "Folyo", "8");
    fake.overview = { { a }, { depot("ESKI", "Eski Depo", false) } };
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "+ Stok Girişi");
    EXPECT_TRUE(answers.seen().isEmpty());
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("information"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Aktif depo bulunamadı."));
}

// Switching a card goes through at once, while deleting asks first.
TEST_F(StockPageTest, TheMenuTogglesAndDeletesTheSelectedCard)
{
    auto a = stock_card("URUN-001", "Folyo", "8");
    auto p = stock_card("URUN-002", "Kağıt", "0", "0", false);
    fake.overview.products = { a, p };
    auto page = open();
    // The passive card, so the value sent is true.
    select_row(table(*page), 1);
    entry(*page, 0)->trigger();
    settle();
    EXPECT_EQ(fake.activations, (std::vector<std::pair<QUuid, bool>> { { p.id, true } }));
    EXPECT_EQ(fake.overview_calls, 2);
    EXPECT_TRUE(boxes.calls().empty()) << "no question, no message";

    select_row(table(*page), 0);
    // A no leaves the card alone: the question was asked, but no delete follows.
    boxes.answers.push_back(false);
    entry(*page, 1)->trigger();
    EXPECT_TRUE(fake.products_deleted.empty());
    boxes.answers.push_back(true);
    entry(*page, 1)->trigger();
    settle();
    EXPECT_EQ(fake.products_deleted, std::vector<QUuid> { a.id });
    const auto questions = boxes.calls_of("question");
    // One question for the refused attempt and one for the confirmed one.
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_EQ(questions[0].title, QStringLiteral("Stok Kartını Sil"));
    EXPECT_EQ(questions[0].text,
        QStringLiteral("'URUN-001 - Folyo' stok kartı silinsin mi?\n\nHareket görmüş kartlar "
                       "geçmiş kayıtları korumak için silinemez."));
    EXPECT_EQ(boxes.calls().back().text, QStringLiteral("Stok kartı silindi."));
    // The opening, the switch and the deletion; the attempt answered with no reads nothing.
    EXPECT_EQ(fake.overview_calls, 3);
}

// The history dialog gets details read at the press and not those the page loaded earlier, so it
// also shows movements made since.
TEST_F(StockPageTest, TheHistoryShowsTheCardReadAgain)
{
    auto a = stock_card("A", "Folyo", "8");
    fake.overview.products = { a };
    QString title;
    answers.answer_as<StockDetailDialog>([&title](StockDetailDialog& dialog) {
        // The title is copied here because the dialog is at hand only while its answer runs.
        title = dialog.windowTitle();
        dialog.reject();
    });
    auto page = open();
    select_row(table(*page), 0);
    press(*page, "Hareket Geçmişi");
    EXPECT_EQ(title, QStringLiteral("Stok Kartı — A"));
    // The first id is from loading the page, the second from opening the history.
    EXPECT_EQ(fake.detail_calls, (std::vector<QUuid> { a.id, a.id }));
}

// One row of the tables of failures used below. raise is called by the fake in place of the normal
// answer, so the exception reaches the page the way a real one would.
struct Refused {
    const char* what;
    std::function<void()> raise;
    const char* kind; // the box, none for a failure outside the error family
    const char* text;
};

// A refused action changes nothing, so the page shows the reason and does not read again. Errors
// of the application's family become a warning with their own text; anything else gets no box from
// the page in these actions.
TEST_F(StockPageTest, RefusedActionsAreShownUnderTheirTitlesAndNothingIsReadAgain)
{
    const Refused cases[] = {
        { "rule", [] { throw erp::core::BusinessRuleError("Pasif stok kartına hareket girilemez."); },
            "warning", "Pasif stok kartına hareket girilemez." },
        { "read-only",
            [] { throw erp::core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "warning", "Görüntüleyici rolünde bu işlem kullanılamaz." },
        { "other", [] { throw std::runtime_error("bağlantı koptu"); }, nullptr, nullptr },
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        fake = FakeStock {};
        fake.overview = { { stock_card("A", "Folyo", "8") }, { depot("ANA", "Ana Depo") } };
        boxes.clear();
        auto page = open();
        fake.refuse = c.raise;
        select_row(table(*page), 0);
        entry(*page, 0)->trigger();
        select_row(table(*page), 0);
        // The question needs a yes, or the delete that is to be refused would not be called.
        boxes.answers.push_back(true);
        entry(*page, 1)->trigger();
        // Still the read of the opening.
        EXPECT_EQ(fake.overview_calls, 1);
        std::vector<QString> titles;
        for (const auto& call : boxes.calls()) {
            // The question before the deletion is expected in all the rows and left out of the
            // comparison.
            if (call.kind != QLatin1String("question")) {
                titles.push_back(call.title);
                EXPECT_EQ(call.kind, QString::fromUtf8(c.kind));
                EXPECT_EQ(call.text, QString::fromUtf8(c.text));
            }
        }
        if (c.kind) {
            // Switching is refused under the page's general title, deleting under one of its own.
            EXPECT_EQ(titles, (std::vector<QString> { "Stok", "Stok Kartı Silinemedi" }));
        } else {
            EXPECT_TRUE(titles.empty()) << "no box of the page";
        }
    }
}

// After a refusal the dialog opens a second time with the same values, so nothing has to be typed
// again. It takes two queued answers: one that saves and one that looks and gives up.
TEST_F(StockPageTest, ARefusedSaveComesBackWithWhatWasTyped)
{
    QString typed_again;
    answers.answer_as<WarehouseDialog>([](WarehouseDialog& dialog) {
        form_field<QLineEdit>(dialog, "Depo Kodu *")->setText(QStringLiteral("ANA"));
        form_field<QLineEdit>(dialog, "Depo Adı *")->setText(QStringLiteral("Ana Depo"));
        press(dialog, "Kaydet");
    });
    answers.answer_as<WarehouseDialog>([&typed_again](WarehouseDialog& dialog) {
        // Both fields are joined into one text, so a single comparison shows which of them was
        // lost.
        typed_again = form_field<QLineEdit>(dialog, "Depo Kodu *")->text() + QLatin1Char('|')
            + form_field<QLineEdit>(dialog, "Depo Adı *")->text();
        dialog.reject();
    });
    // This fails the writes and not the reads, so the page still opens normally with it set.
    fake.refuse = [] { throw erp::core::BusinessRuleError("Bu depo kodu daha önce kullanılmış."); };
    auto page = open();
    press(*page, "+ Yeni Depo");
    EXPECT_EQ(typed_again, QStringLiteral("ANA|Ana Depo"));
    // The warning is the one message; giving up in the second dialog adds none.
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Stok"));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Bu depo kodu daha önce kullanılmış."));
    EXPECT_EQ(fake.overview_calls, 1);
}

// A failed read must not leave the page half renewed. Unlike an action, a refresh also reports
// errors from outside the family, in a critical box with a leading sentence of its own.
TEST_F(StockPageTest, AFailedRefreshKeepsWhatThePageShowed)
{
    const Refused cases[] = {
        { "error", [] { throw erp::core::NotFoundError("Stok kartı bulunamadı."); }, "warning",
            "Stok kartı bulunamadı." },
        { "other", [] { throw std::runtime_error("sunucu yanıt vermedi"); }, "critical",
            "Stok kayıtları yüklenemedi:\nsunucu yanıt vermedi" },
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        fake = FakeStock {};
        fake.overview = { { stock_card("A", "Folyo", "8") }, { depot("ANA", "Ana Depo") } };
        boxes.clear();
        auto page = open();
        // A card the page would show if any of the failed read were taken over.
        fake.overview.products.push_back(stock_card("B", "Kağıt", "1"));
        // Set after open(), so that the first read succeeds and there is something to keep.
        fake.fail_read = c.raise;
        page->refresh();
        ASSERT_EQ(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Stok"));
        EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));
        // Both the table and the metric cards keep the old state.
        EXPECT_EQ(column(*page, 0), QStringList { "A" });
        EXPECT_EQ(card(*page, "Stok Kartı"), QStringLiteral("1"));
    }
}

// Looks at a painted pixel, because a style that is set but not applied to the button would not
// show in its properties.
TEST_F(StockPageTest, RenderedInTheModernDesign)
{
    // Made before the page, so that the design is in force when the widgets are built.
    ThemeManager themes(nullptr, QStringLiteral("modern"));
    fake.overview = { { stock_card("A", "Folyo", "8") }, { depot("ANA", "Ana Depo") } };
    auto page = open();
    // The layout gives the button its final place once the page is shown, and the point below
    // depends on it.
    page->show();
    settle();
    QPushButton* create = find_button(*page, QStringLiteral("+ Yeni Stok"));
    // Four pixels in from the left edge at half height: inside the button but left of its caption,
    // so the colour is that of the background. The point is converted because the pixel is read
    // from the page.
    const QPoint centre = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(pixel_at(*page, centre), QColor(THEMES.at("modern").accent));
}

// In every design, at the width the page has beside the menu on a 1366 × 768 screen, each
// filter shows its whole entry ("Tüm Stok Seviyeleri").
TEST_F(StockPageTest, TheFiltersShowTheirWholeEntriesInEveryDesign)
{
    ThemeManager themes;
    fake.overview = { { stock_card("A", "Folyo", "8") }, { depot("ANA", "Ana Depo") } };
    for (const auto& [design, record] : THEMES) {
        SCOPED_TRACE(design.toStdString());
        // Set before the page of this round is opened, so widths are worked out with the fonts and
        // margins of that design.
        themes.set_theme(design);
        auto page = open();
        page->resize(1130, 700);
        page->show();
        settle();
        // Covers every list of the page, each with its first entry showing.
        for (const QComboBox* filter : page->findChildren<QComboBox*>()) {
            EXPECT_TRUE(erp::testing::shows_whole_choice(*filter))
                << filter->currentText().toStdString();
        }
    }
}

// Besides the writing buttons, "Hareket Geçmişi" and "Depolar" are off too; "Yenile" stays usable.
TEST_F(StockPageTest, ReadOnlyModeLeavesTheReadingButtons)
{
    fake.overview = { { stock_card("A", "Folyo", "8") }, { depot("ANA", "Ana Depo") } };
    auto page = open();
    apply_read_only_mode(page.get());
    // Selecting a card would normally turn its buttons on. Doing it after the mode is applied
    // shows that they stay off.
    select_row(table(*page), 0);
    settle();
    EXPECT_TRUE(enabled(*page, "Yenile"));
    for (const char* text : { "Hareket Geçmişi", "+ Stok Girişi", "Diğer İşlemler", "+ Yeni Stok",
             "Depolar" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
}

// ---- The warehouse list window ----

class WarehouseListTest : public StockPageTest {
protected:
    // Gives the window its three rows: 0 is the active main warehouse, 1 the closed one, 2 the
    // active branch. One case calls this again to restore the list between its rounds.
    void SetUp() override
    {
        StockPageTest::SetUp();
        fake.overview = { { stock_card("A", "Folyo", "8") },
            { main, closed, branch } };
    }

    // Opens "Depolar" on the page, selects `row` (none for -1) and presses `button`; the window
    // is closed afterwards when it is still open.
    void act(StockPage& page, int row, const char* button, bool* stayed_open = nullptr)
    {
        // The answer is queued first and runs inside the press at the end. stayed_open is copied
        // as a pointer, and the caller's variable is still there because the press returns after
        // the window has closed.
        answers.answer_as<WarehouseListDialog>([row, button, stayed_open](WarehouseListDialog& dialog) {
            if (row >= 0) {
                select_row(erp::testing::data_table(dialog), row);
            }
            press(dialog, QString::fromUtf8(button));
            if (stayed_open) {
                *stayed_open = dialog.isVisible();
            }
            // Some buttons end the window themselves and others leave it open. Without this the
            // press on "Depolar" would not come back for the latter.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        press(page, "Depolar");
    }

    // Made once for the case, so the ids in the fake's list are the same ones the expectations
    // compare.
    const WarehouseSummary main = depot("ANA", "Ana Depo");
    const WarehouseSummary closed = depot("ESKI", "Eski Depo", false);
    const WarehouseSummary branch = depot("SUBE", "Şube Deposu");
};

// The state reads "Pasif" here, while the page's filter calls the same warehouse "Kapalı". A
// missing address gives an empty cell.
TEST_F(WarehouseListTest, TheWindowListsTheKeptWarehouses)
{
    fake.overview.warehouses[0].address = QStringLiteral("Organize Sanayi Bölgesi 4. Cadde No: 12");
    auto page = open();
    std::vector<QStringList> rows;
    QString title;
    QSize size;
    answers.answer_as<WarehouseListDialog>([&](WarehouseListDialog& dialog) {
        title = dialog.windowTitle();
        size = dialog.size();
        rows = visible_rows(erp::testing::data_table(dialog));
        // Closed with the window's own button, which is part of what is tested.
        press(dialog, "Pencereyi Kapat");
    });
    press(*page, "Depolar");
    EXPECT_EQ(title, QStringLiteral("Depolar"));
    EXPECT_EQ(size, QSize(680, 360));
    EXPECT_EQ(rows, (std::vector<QStringList> {
                        { "ANA", "Ana Depo", "Organize Sanayi Bölgesi 4. Cadde No: 12", "Aktif" },
                        { "ESKI", "Eski Depo", "", "Pasif" },
                        { "SUBE", "Şube Deposu", "", "Aktif" } }));
    EXPECT_EQ(fake.overview_calls, 1) << "closing the window reads nothing";
}

// Closing needs a target for the stock. The page asks for one, passes on both ids and reports the
// number that the call returns.
TEST_F(WarehouseListTest, ClosingAWarehouseAsksForTheTargetAndReportsTheCount)
{
    // The answer of the fake's closing call, found again in the message as "3 stok kartının".
    fake.close_answer = 3;
    auto page = open();
    // Picks the first of the offered targets, which is the branch.
    boxes.choices.push_back(0);
    act(*page, 0, "Depoyu Kapat ve Stokları Aktar");
    ASSERT_EQ(boxes.calls_of("choose_item").size(), 1U);
    const auto choice = boxes.calls_of("choose_item")[0];
    EXPECT_EQ(choice.title, QStringLiteral("Hedef Depo"));
    EXPECT_EQ(choice.text, QStringLiteral("Tüm stokların aktarılacağı aktif depo:"));
    EXPECT_EQ(choice.items, QStringList { "SUBE · Şube Deposu" }) << "other active ones only";
    // The closed warehouse comes first and the target second; swapped, the stock would go the
    // wrong way.
    EXPECT_EQ(fake.closed, (std::vector<std::pair<QUuid, QUuid>> { { main.id, branch.id } }));
    const auto told = boxes.calls_of("information");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].title, QStringLiteral("Depo Kapatıldı"));
    EXPECT_EQ(told[0].text, QStringLiteral("3 stok kartının bakiyesi Şube Deposu deposuna aktarıldı."));
    EXPECT_EQ(fake.overview_calls, 2);
}

// Each row meets one obstacle on the way to the call. Exactly one box must appear, so the checks
// stop at the first that applies, and the warehouse stays as it was.
TEST_F(WarehouseListTest, ClosingStopsBeforeTheCall)
{
    struct Case {
        const char* what;
        int row;
        bool only_active_closed; // the other active warehouse closed too
        bool cancel;
        const char* kind;
        const char* text;
    };
    // In the last row the expected box is the choice itself, since cancelling it brings no further
    // message.
    const Case cases[] = {
        { "no selection", -1, false, false, "information", "Önce kapatılacak depoyu seçin." },
        { "already closed", 1, false, false, "information", "Bu depo zaten kapalı." },
        { "no other active", 0, true, false, "warning", "Stok aktarımı için başka aktif depo yok." },
        { "cancelled", 0, false, true, "choose_item", "Tüm stokların aktarılacağı aktif depo:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand to restore the three warehouses, as the row before may have made the
        // branch inactive. The recorded calls are cleared separately.
        SetUp();
        fake.closed.clear();
        fake.overview_calls = 0;
        fake.overview.warehouses[2].is_active = !c.only_active_closed;
        boxes.clear();
        auto page = open();
        if (c.cancel) {
            // An empty choice stands for the cancelled list.
            boxes.choices.push_back(std::nullopt);
        }
        act(*page, c.row, "Depoyu Kapat ve Stokları Aktar");
        EXPECT_TRUE(fake.closed.empty());
        ASSERT_EQ(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(boxes.calls()[0].title, c.cancel ? "Hedef Depo" : "Depolar");
        EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));
        // The read of the opening; a closing that was stopped does not refresh the page.
        EXPECT_EQ(fake.overview_calls, 1);
    }
}

// Activating goes through without a question, removing asks first, and neither reports its
// success.
TEST_F(WarehouseListTest, ActivatingAndRemovingTheSelectedWarehouse)
{
    auto page = open();
    act(*page, 1, "Depoyu Aktifleştir");
    EXPECT_EQ(fake.activated, std::vector<QUuid> { closed.id });
    EXPECT_TRUE(boxes.calls().empty()) << "no question, no message";
    EXPECT_EQ(fake.overview_calls, 2);

    // The no comes first, to show that the question really guards the call.
    boxes.answers.push_back(false);
    act(*page, 1, "Kapalı Depoyu Listeden Kaldır");
    EXPECT_TRUE(fake.warehouses_deleted.empty());
    boxes.answers.push_back(true);
    act(*page, 1, "Kapalı Depoyu Listeden Kaldır");
    EXPECT_EQ(fake.warehouses_deleted, std::vector<QUuid> { closed.id });
    const auto questions = boxes.calls_of("question");
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_EQ(questions[0].title, QStringLiteral("Depoyu Listeden Kaldır"));
    EXPECT_EQ(questions[0].text, QStringLiteral("'Eski Depo' kapalı deposu normal listelerden "
                                                "kaldırılsın mı?\nGeçmiş stok hareketleri korunacaktır."));
    // The opening, the activation and the confirmed removal; the attempt answered with no adds
    // none.
    EXPECT_EQ(fake.overview_calls, 3);

    // Without a selected row both buttons do nothing and show no box, whereas closing asks the
    // user to select one.
    act(*page, -1, "Depoyu Aktifleştir");
    act(*page, -1, "Kapalı Depoyu Listeden Kaldır");
    EXPECT_EQ(fake.activated.size(), 1U) << "nothing without a selection";
    // Still the two questions from above, which also shows that the removal ended without a
    // message.
    EXPECT_EQ(boxes.calls().size(), 2U);
}

// A refusal leaves the window open, so another warehouse can be tried at once. All three actions
// get the same error, which makes the title the thing that differs.
TEST_F(WarehouseListTest, RefusalsKeepTheWindowOpenUnderTheirTitles)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Depoyu Kapat ve Stokları Aktar", "Depo Kapatılamadı" },
        { "Depoyu Aktifleştir", "Depo" },
        { "Kapalı Depoyu Listeden Kaldır", "Depo Kaldırılamadı" },
    };
    for (const auto& [button, title] : cases) {
        SCOPED_TRACE(button);
        boxes.clear();
        auto page = open();
        // Set to zero after the opening, so the 0 expected below means no read after the refusal.
        fake.overview_calls = 0;
        fake.refuse = [] {
            throw erp::core::BusinessRuleError("Aktif depo silinemez. Önce depoyu kapatın.");
        };
        // Closing takes the choice and removing takes the yes; activating needs neither. Queuing
        // both lets one loop serve the three buttons.
        boxes.choices.push_back(0);
        boxes.answers.push_back(true);
        bool stayed_open = false;
        act(*page, 0, button, &stayed_open);
        // The variable starts as false, so this also fails when the window did not open.
        EXPECT_TRUE(stayed_open);
        const auto warnings = boxes.calls_of("warning");
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_EQ(warnings[0].title, QString::fromUtf8(title));
        EXPECT_EQ(warnings[0].text, QStringLiteral("Aktif depo silinemez. Önce depoyu kapatın."));
        EXPECT_EQ(fake.overview_calls, 0);
        fake.refuse = {};
    }
}

} // namespace
