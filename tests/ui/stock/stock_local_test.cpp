// The stock page over the real local adapters and a test database: the defaults the factory
// writes, warehouses and a card made through the dialogs, an entry, a transfer, a refused exit,
// the closing of a warehouse, the refresh's one read of all levels, and the refusals the
// storage gives. Skipped without a test server.
#include "presentation/qt/adapters/stock_local.h"
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_movement_dialog.h"
#include "presentation/qt/stock/stock_page.h"
#include "presentation/qt/stock/stock_transfer_dialog.h"
#include "presentation/qt/stock/warehouse_dialog.h"
#include "presentation/qt/stock/warehouse_list_dialog.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Runs the real page and its dialogs on a company database; the user's side is scripted. Answers
// for dialogs and message boxes are queued before the button is pressed, because the dialog runs
// inside the press and takes its answer there. shown() hands back the boxes told since its
// previous call, so an expectation lists just the newest ones.
class StockLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Each case on a company database of its own: the cases use the same codes, and some read
    // every card and warehouse of the company.
    void SetUp() override
    {
        // The base goes first because it decides whether there is a fixture_ at all. When it
        // leaves none, no database is made here either.
        LocalRoundTrip::SetUp();
        if (fixture_) {
            // The new fixture is built before the assignment destroys the old one, so both exist
            // for a moment.
            fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        }
    }

    static int row_of(QTableView& table, const QString& code)
    {
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            if (erp::testing::cell(table, row, 0) == code) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << code.toStdString();
        return -1;
    }

    // Fills in the two required fields and saves; address and state keep the dialog's defaults.
    // Names go through fromUtf8 because they hold Turkish letters.
    void new_warehouse(StockPage& page, const char* code, const char* name)
    {
        // The lambda keeps the pointers and not the text, which is fine for string literals, as
        // they live as long as the program.
        answers.answer_as<WarehouseDialog>([code, name](WarehouseDialog& dialog) {
            form_field<QLineEdit>(dialog, "Depo Kodu *")->setText(QString::fromUtf8(code));
            form_field<QLineEdit>(dialog, "Depo Adı *")->setText(QString::fromUtf8(name));
            press(dialog, "Kaydet");
        });
        press(page, "+ Yeni Depo");
    }

    // Category and unit are left as the dialog offers them, so the defaults must have been written
    // before this is called. The price of 12.5 is what the table later shows as "₺12,50".
    void new_card(StockPage& page, const char* code, const char* name)
    {
        answers.answer_as<ProductDialog>([code, name](ProductDialog& dialog) {
            form_field<QLineEdit>(dialog, "Stok Kodu *")->setText(QString::fromUtf8(code));
            form_field<QLineEdit>(dialog, "Stok Adı *")->setText(QString::fromUtf8(name));
            form_field<QDoubleSpinBox>(dialog, "Alış Fiyatı")->setValue(12.5);
            press(dialog, "Kaydet");
        });
        press(page, "+ Yeni Stok");
    }
};

// The callables are made before the defaults exist and used again afterwards: the lists are read
// at the call, not when the callables are made.
TEST_F(StockLocalTest, TheFactoryWritesTheDefaultsOnceEvenForAViewer)
{
    // Set before local() is called, so that both the callables and the defaults are made for a
    // viewer.
    read_only_ = true;
    const auto callables = adapters::stock_local_callables(local());
    EXPECT_TRUE(callables.list_units().empty());
    const auto defaults = adapters::stock_local_defaults(local());
    defaults();
    // The second run must find the records of the first and add nothing, which is why both lists
    // below hold exactly one entry.
    defaults();
    const auto units = callables.list_units();
    ASSERT_EQ(units.size(), 1U);
    EXPECT_EQ(units[0].code, QStringLiteral("ADET"));
    EXPECT_EQ(units[0].name, QStringLiteral("Adet"));
    const auto categories = callables.list_categories();
    ASSERT_EQ(categories.size(), 1U);
    EXPECT_EQ(categories[0].code, QStringLiteral("GENEL"));
}

// One long story in which every step needs the stock left by the one before. ANA gets 5, passes 2
// to SUBE and keeps 3; the exit of 10 is refused and changes nothing; the closing takes the 3 to
// SUBE, which ends with 5.
TEST_F(StockLocalTest, WarehousesACardAndItsMovementsThroughThePage)
{
    // The second pair of parentheses runs the callable just returned. Without a category and a
    // unit the page would warn instead of opening the card dialog.
    adapters::stock_local_defaults(local())();
    StockPage page(adapters::stock_local_callables(local()));
    // Lets the page's first read finish before anything is pressed.
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));

    new_warehouse(page, "ana", "Ana Depo");
    new_warehouse(page, "sube", "Şube Deposu");
    // The blanks and small letters are deliberate: the dialog passes the code on as typed, and the
    // card comes back as "URUN-001".
    new_card(page, " urun-001 ", "Kırmızı Vinil Folyo");
    EXPECT_EQ(shown(), (QStringList { "information|Stok|Depo başarıyla oluşturuldu.",
                           "information|Stok|Depo başarıyla oluşturuldu.",
                           "information|Stok|Stok kartı başarıyla oluşturuldu." }));
    ASSERT_EQ(erp::testing::row_count(table), 1);
    // Fields not filled in come back as an empty barcode, a sales price of zero and a minimum of
    // 0.
    EXPECT_EQ(visible_rows(table)[0], (QStringList { "URUN-001", "Kırmızı Vinil Folyo", "",
                                          "GENEL · Genel", "ADET", "₺12,50", "₺0,00", "0", "0",
                                          "Aktif" }));

    // The warehouse lists of both dialogs are left alone: the entry goes to ANA, and the transfer
    // runs from ANA to SUBE.
    answers.answer_as<StockMovementDialog>([](StockMovementDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->setValue(5);
        press(dialog, "Kaydet");
    });
    select_row(table, 0);
    press(page, "+ Stok Girişi");
    answers.answer_as<StockTransferDialog>([](StockTransferDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->setValue(2);
        press(dialog, "Kaydet");
    });
    select_row(table, 0);
    press(page, "Depolar Arası Transfer");
    EXPECT_EQ(shown(), (QStringList { "information|Stok|Stok hareketi başarıyla kaydedildi.",
                           "information|Stok|Depolar arası transfer kaydedildi." }));
    // A transfer moves stock without changing the total: 3 in ANA and 2 in SUBE are still 5.
    EXPECT_EQ(erp::testing::cell(table, 0, 7), QStringLiteral("5"));

    // An exit above the warehouse's balance: refused, and the dialog comes back as typed.
    double typed_again = 0;
    answers.answer_as<StockMovementDialog>([](StockMovementDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->setValue(10);
        press(dialog, "Kaydet");
    });
    // Answers the dialog that opens again after the refusal. Rejecting it ends the attempt, since
    // saving 10 once more would be refused again.
    answers.answer_as<StockMovementDialog>([&typed_again](StockMovementDialog& dialog) {
        typed_again = form_field<QDoubleSpinBox>(dialog, "Miktar (ADET) *")->value();
        dialog.reject();
    });
    select_row(table, 0);
    press(page, "− Stok Çıkışı");
    // The variable starts at 0, so this also fails when no second dialog came.
    EXPECT_EQ(typed_again, 10);
    // The balance named is that of ANA alone, 5 - 2 = 3, not the card's total of 5.
    EXPECT_EQ(shown(), QStringList { "warning|Stok|Ana Depo deposundaki kullanılabilir stok "
                                     "yetersiz. Mevcut: 3 ADET" });

    // Closing "ANA" moves its 3 to "SUBE".
    boxes.choices.push_back(0);
    answers.answer_as<WarehouseListDialog>([](WarehouseListDialog& dialog) {
        auto& list = erp::testing::data_table(dialog);
        const int row = erp::testing::row_of(list, 0, QStringLiteral("ANA"));
        ASSERT_GE(row, 0);
        select_row(list, row);
        // Nothing is pressed after this: the case relies on a successful closing to end the
        // window.
        press(dialog, "Depoyu Kapat ve Stokları Aktar");
    });
    press(page, "Depolar");
    QStringList told = shown();
    // The first box is the choice of the target, already answered with its entry 0; the second is
    // the result.
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1],
        QStringLiteral("information|Depo Kapatıldı|1 stok kartının bakiyesi Şube Deposu deposuna "
                       "aktarıldı."));
    auto& warehouses = *[&]() -> QComboBox* {
        for (QComboBox* box : page.findChildren<QComboBox*>()) {
            if (box->itemText(0) == QStringLiteral("Tüm Depolar")) {
                return box;
            }
        }
        return nullptr;
    }();
    // A closed warehouse stays in the filter with its state in the label, so SUBE remains entry 2.
    EXPECT_EQ(warehouses.itemText(1), QStringLiteral("ANA · Ana Depo (Kapalı)"));
    warehouses.setCurrentIndex(2);
    // The 2 transferred and the 3 brought by the closing.
    EXPECT_EQ(erp::testing::cell(table, 0, 7), QStringLiteral("5"));

    // A card with movements is not deleted.
    select_row(table, 0);
    // The question is answered with yes, so the refusal comes from the storage and not from a
    // cancelled deletion.
    boxes.answers.push_back(true);
    erp::testing::find_button(page, QStringLiteral("Diğer İşlemler"))->menu()->actions().at(1)->trigger();
    told = shown();
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told[1],
        QStringLiteral("warning|Stok Kartı Silinemedi|Bu stok kartında hareket bulunduğu için "
                       "silinemez. Geçmiş kayıtların korunması için kartı pasife alabilirsiniz."));
}

// Compares two ways of filling the quantity column, all levels in one call or the details of each
// card, and requires the same text from both.
TEST_F(StockLocalTest, ARefreshReadsAllLevelsInOneCallAndShowsWhatTheCardsHold)
{
    using erp::testing::dec;
    adapters::stock_local_defaults(local())();
    const auto stock = adapters::stock_local_callables(local());
    // front() needs a non-empty list, so the defaults are written first.
    const auto category = stock.list_categories().front().id;
    const auto unit = stock.list_units().front().id;
    const auto card = [&](const char* code) {
        return stock.create_product({ .code = code,
            .name = "Kart",
            .category_id = category,
            .unit_id = unit,
            .purchase_price = {},
            .sales_price = {},
            .vat_rate = dec("20"),
            .minimum_stock = {} });
    };
    const auto ana = stock.create_warehouse({ .code = "ana", .name = "Ana Depo" });
    const auto sube = stock.create_warehouse({ .code = "sube", .name = "Şube Deposu" });
    const auto eski = stock.create_warehouse({ .code = "eski", .name = "Eski Depo" });
    const auto first = card("k-1");
    const auto second = card("k-2");
    card("k-3");
    const QDateTime at(QDate(2026, 3, 2), QTime(10, 0));
    const auto inflow = [&](const QUuid& product, const QUuid& warehouse, const char* quantity) {
        stock.add_movement(product,
            { .movement_type = "inflow",
                .warehouse_id = warehouse,
                .movement_date = at,
                .quantity = dec(quantity),
                .unit_cost = {} });
    };
    inflow(first.id, ana.id, "7");
    stock.transfer(first.id,
        { .source_warehouse_id = ana.id,
            .target_warehouse_id = sube.id,
            .movement_date = at,
            .quantity = dec("2"),
            .unit_cost = {} });
    inflow(second.id, eski.id, "1.5");
    // Takes the 1.5 of k-2 from ESKI to SUBE and leaves ESKI closed and empty.
    stock.close_warehouse(eski.id, sube.id);

    int level_reads = 0;
    int detail_reads = 0;
    StockPageCallables counted = stock;
    // The wrapper holds its own copy of the real callable but refers to the counter, which
    // therefore has to outlive the pages built from it.
    counted.stock_levels = [&level_reads, read = stock.stock_levels] {
        ++level_reads;
        return read();
    };
    counted.get_product_details
        = [&detail_reads, read = stock.get_product_details](const QUuid& id) {
              ++detail_reads;
              return read(id);
          };
    StockPageCallables per_card = counted;
    // Without this callable the page falls back to the details of each card. The counting wrappers
    // were copied along.
    per_card.stock_levels = {}; // as in central mode

    // The quantity column under each entry of the warehouse list.
    const auto columns = [](const StockPageCallables& callables) {
        // A page of its own for each call, so that its first read is part of what is counted.
        StockPage page(callables);
        settle();
        auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
        QComboBox* warehouses = nullptr;
        for (QComboBox* box : page.findChildren<QComboBox*>()) {
            if (box->itemText(0) == QStringLiteral("Tüm Depolar")) {
                warehouses = box;
            }
        }
        QStringList seen;
        for (int entry = 0; entry < warehouses->count(); ++entry) {
            warehouses->setCurrentIndex(entry);
            QStringList cells;
            for (const QStringList& row : visible_rows(table)) {
                cells << row[0] + QLatin1Char(' ') + row[7];
            }
            // The heading is taken along because it names the chosen warehouse, giving lines such
            // as "Ana Depo Stoku: K-1 5, K-2 0, K-3 0".
            seen << erp::testing::header_texts(table)[7] + QStringLiteral(": ")
                    + cells.join(QStringLiteral(", "));
        }
        return seen;
    };
    const QStringList by_levels = columns(counted);
    // Four entries were chosen in turn, yet there was one read: changing the warehouse works on
    // what is already loaded.
    EXPECT_EQ(level_reads, 1);
    EXPECT_EQ(detail_reads, 0);
    // K-1 has 7 - 2 = 5 in ANA and 2 in SUBE; K-2 has its 1,5 in SUBE since the closing. The
    // warehouses come in alphabetical order, not in the order they were made, and the closed one
    // is listed too.
    EXPECT_EQ(by_levels,
        (QStringList { "Toplam Stok: K-1 7, K-2 1,5, K-3 0", "Ana Depo Stoku: K-1 5, K-2 0, K-3 0",
            "Eski Depo Stoku: K-1 0, K-2 0, K-3 0", "Şube Deposu Stoku: K-1 2, K-2 1,5, K-3 0" }));
    EXPECT_EQ(columns(per_card), by_levels);
    // Unchanged from the first page, so the second one did not use the levels.
    EXPECT_EQ(level_reads, 1);
    EXPECT_EQ(detail_reads, 3) << "one per card without the levels";
}

TEST_F(StockLocalTest, CodesAlreadyUsedAndAViewersWrites)
{
    adapters::stock_local_defaults(local())();
    const auto stock = adapters::stock_local_callables(local());
    const auto category = stock.list_categories().front().id;
    const auto unit = stock.list_units().front().id;
    const ProductFormData card { .code = "urun-9", .name = "Afiş", .category_id = category,
        .unit_id = unit, .purchase_price = {}, .sales_price = {}, .vat_rate = erp::testing::dec("20"),
        .minimum_stock = {} };
    const auto made = stock.create_product(card);
    // The message names the code as stored, "URUN-9", although "urun-9" was sent.
    EXPECT_EQ(erp::testing::refusal_of([&] { stock.create_product(card); }),
        erp::testing::rule("'URUN-9' stok kodu daha önce kullanılmış."));
    // The card has no movements and can be deleted, yet its code stays taken.
    stock.delete_product(made.id);
    EXPECT_EQ(erp::testing::refusal_of([&] { stock.create_product(card); }),
        erp::testing::rule("Bu stok kodu veya barkod daha önce kullanılmış."))
        << "the code of a deleted card, refused by the unique key";

    const WarehouseFormData depot { .code = "ana", .name = "Ana Depo" };
    const auto ana = stock.create_warehouse(depot);
    const auto other = stock.create_warehouse({ .code = "b", .name = "B" });
    // The count is of cards whose balance was moved, so an empty warehouse gives 0.
    EXPECT_EQ(stock.close_warehouse(ana.id, other.id), 0);
    stock.delete_warehouse(ana.id);
    EXPECT_EQ(erp::testing::refusal_of([&] { stock.create_warehouse(depot); }),
        erp::testing::rule("Bu depo kodu daha önce kullanılmış."));

    read_only_ = true;
    // New callables for the viewer; those in stock were made before the flag was set.
    const auto viewer = adapters::stock_local_callables(local());
    const auto before = viewer.get_overview();
    EXPECT_THROW(viewer.create_warehouse({ .code = "c", .name = "C" }), erp::core::AuthorizationError);
    // The card is already deleted, so this also shows that the role is refused before the card's
    // own state matters.
    EXPECT_THROW(viewer.set_product_active(made.id, true),
        erp::core::AuthorizationError);
    // Neither refused write left a trace in what the overview returns.
    EXPECT_EQ(viewer.get_overview(), before);
}

} // namespace
