// Pictures of the stock page and its dialogs as a user sees them, in each design and at two
// window sizes, for looking at (nothing is asserted on them but that they were taken).
#include "presentation/qt/main_window.h"
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_detail_dialog.h"
#include "presentation/qt/stock/stock_movement_dialog.h"
#include "presentation/qt/stock/stock_transfer_dialog.h"
#include "presentation/qt/stock/warehouse_dialog.h"
#include "presentation/qt/stock/warehouse_list_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/stock/stock_samples.h"

#include <QComboBox>
#include <QTableView>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using namespace erp::testing;

// Three hundred cards over four warehouses, long Turkish names, negative and critical stock,
// passive cards and a closed warehouse.
std::shared_ptr<FakeStock> busy_stock()
{
    auto fake = std::make_shared<FakeStock>();
    // The order matters: index 0 gets an address and all the stock below, and index 2 is the
    // closed warehouse.
    fake->overview.warehouses = { depot("ANA", "Merkez Ana Depo"),
        depot("ATOLYE", "Baskı Atölyesi Hammadde Deposu"), depot("ESKI", "Eski Kadıköy Deposu", false),
        depot("SUBE-ANK", "Ankara Şube Deposu") };
    fake->overview.warehouses[0].address = QStringLiteral("Organize Sanayi Bölgesi 4. Cadde No: 12");
    const char* names[] = { "Kırmızı Parlak Vinil Folyo 1,37 m x 50 m", "Mürekkep Eco-Solvent Cyan 1 lt",
        "Dekota Levha Beyaz 5 mm 122 x 244 cm", "Işıklı Kutu Harf Alüminyum Profil",
        "Branda Baskı Malzemesi Mat 510 gr", "Kartvizit Kuşe 350 gr Selefonlu" };
    const char* totals[] = { "1234.5", "-2.5", "0", "4", "987654.25", "12" };
    for (int i = 0; i < 300; ++i) {
        // The remainders mix the cases. For i = 8 the code is URUN-0009, the total is 0 against a
        // minimum of 5, and the card is active in GENEL; i = 3 gives a passive card in SARF. Names
        // and totals both use i % 6, so a name always comes with the same total.
        auto card = stock_card(QStringLiteral("URUN-%1").arg(i + 1, 4, 10, QLatin1Char('0')).toUtf8(),
            names[i % 6], totals[i % 6], i % 4 == 0 ? "5" : "0", i % 7 != 3,
            i % 3 == 0 ? "SARF" : "GENEL");
        // Every fifth card has a barcode, padded to five digits after the prefix: i = 5 ends in
        // 00005. The others show the empty case.
        if (i % 5 == 0) {
            card.barcode = QStringLiteral("86900011%1").arg(i, 5, 10, QLatin1Char('0'));
        }
        card.purchase_price = dec("1234567.5");
        fake->overview.products.push_back(card);
        // The whole total goes into the first warehouse, so the balance agrees with the card and
        // the other three hold nothing. The copy already in the overview has the same id, which is
        // the key here.
        fake->hold(card, fake->overview.warehouses[0], totals[i % 6]);
    }
    return fake;
}

// Fills the detail dialog from the first card, so the fake needs at least one product. The figures
// are for show and do not add up: each warehouse gets 617.25 whatever the card's total, and the
// running quantity is the same on all sixty rows.
ProductDetails busy_card(const FakeStock& fake)
{
    ProductDetails details;
    details.product = fake.overview.products[0];
    for (const auto& w : fake.overview.warehouses) {
        details.warehouse_balances.push_back({ w.id, w.code, w.name, dec("617.25") });
    }
    const char* types[] = { "inflow", "transfer_out", "transfer_in", "sales_invoice",
        "purchase_invoice", "purchase_order_in", "outflow" };
    for (int i = 0; i < 60; ++i) {
        StockMovementRow row;
        // Whole-number division puts three rows on each day: i = 0 to 2 fall on 1 November and i =
        // 59 on 20 November.
        row.movement_date = QDateTime(QDate(2026, 11, 1).addDays(i / 3), QTime(7, 30), QTimeZone::utc());
        row.movement_type = QString::fromLatin1(types[i % 7]);
        row.warehouse_code = QStringLiteral("ATOLYE");
        row.warehouse_name = QStringLiteral("Baskı Atölyesi Hammadde Deposu");
        // Remainders 1 and 2 are transfer_out and transfer_in in the list above, the two types
        // that have a second warehouse. Reordering the list means changing these tests too.
        if (i % 7 == 1 || i % 7 == 2) {
            row.counter_warehouse_name = QStringLiteral("Merkez Ana Depo");
        }
        // Remainder 3 is sales_invoice, the one type given a party here.
        if (i % 7 == 3) {
            row.party_code = QStringLiteral("C-0042");
            row.party_name = QStringLiteral("Anadolu Reklam ve Organizasyon Hizmetleri A.Ş.");
        }
        // Even rows fill quantity_in and odd rows quantity_out, by row number and not by movement
        // type.
        row.document_no = QStringLiteral("İRS-2026-%1").arg(i);
        row.description = QStringLiteral("Kadıköy şubesi fuar standı için çıkış");
        row.actor_name = QStringLiteral("Ayşe Yılmaz");
        (i % 2 ? row.quantity_out : row.quantity_in) = dec("12.5");
        row.running_quantity = dec("1234567.125");
        row.unit_cost = dec("1234.5");
        details.movements.push_back(row);
    }
    return details;
}

// Starts from the empty factories and replaces just the stock one. The lambda shares ownership of
// the fake because the page's callables hold only a bare pointer to it.
PageFactories factories(const std::shared_ptr<FakeStock>& fake)
{
    PageFactories f = erp::testing::empty_page_factories();
    f.stock_page_factory = [fake] { return new StockPage(fake->callables()); };
    return f;
}

// One fake serves all designs, so their pictures show the same cards. Window and dialogs are built
// anew in each round, after the theme is set, and destroyed at its end.
TEST(StockScreenshotsTest, EachDesignAtTwoSizes)
{
    // Comes first because Qt needs its application object before any widget is made.
    ui_app();
    ScriptedDialogService boxes;
    FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
    ThemeManager themes;
    const auto fake = busy_stock();
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(fake), false, { "ADMIN" });
        window.show();
        window.open_category(QStringLiteral("Operasyon"));
        window.open_module(QStringLiteral("Stok"));
        // The page exists only once the module is open. A missing page ends the whole test here,
        // before the pointer is used.
        auto* page = window.findChild<StockPage*>();
        ASSERT_NE(page, nullptr);
        shoot_at_sizes(window, QStringLiteral("stock-") + design,
            [page] { select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 2); });
        // The warehouse filter is recognised by the text of its first entry, so a change to that
        // wording would leave the filter unset and the picture unfiltered. An empty box gives an
        // empty text and is passed over.
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            if (box->itemText(0) == QStringLiteral("Tüm Depolar")) {
                box->setCurrentIndex(2);
            }
        }
        settle();
        // The design comes before the suffix here but after the name for dialogs, so this picture
        // and the warehouse dialog's, stock-warehouse-<design>, do not overwrite each other.
        shoot(window, QStringLiteral("stock-%1-warehouse").arg(design));

        const auto& product = fake->overview.products[0];
        // Three of the four warehouses remain for the movement and transfer dialogs; the list
        // dialog below gets all four, the closed one included.
        std::vector<WarehouseSummary> active;
        for (const auto& w : fake->overview.warehouses) {
            if (w.is_active) {
                active.push_back(w);
            }
        }
        ProductDialog product_dialog(fake->categories, fake->units);
        WarehouseDialog warehouse_dialog;
        StockMovementDialog movement(QStringLiteral("outflow"), product, active);
        StockTransferDialog transfer(product, active);
        StockDetailDialog detail(busy_card(*fake));
        WarehouseListDialog list(fake->overview.warehouses, fake->callables());
        const std::pair<QDialog*, const char*> dialogs[] = { { &product_dialog, "product" },
            { &warehouse_dialog, "warehouse" }, { &movement, "movement" },
            { &transfer, "transfer" }, { &detail, "detail" }, { &list, "warehouses" } };
        for (const auto& [dialog, name] : dialogs) {
            dialog->show();
            settle();
            shoot(*dialog, QStringLiteral("stock-%1-%2").arg(name, design));
            // The detail dialog has already been taken on its opening tab; tabs 2 and 1 follow as
            // the ledger and the balances. The indexes depend on the dialog's tab order.
            if (dialog == &detail) {
                detail.tabs()->setCurrentIndex(2);
                settle();
                shoot(*dialog, QStringLiteral("stock-ledger-%1").arg(design));
                detail.tabs()->setCurrentIndex(1);
                settle();
                shoot(*dialog, QStringLiteral("stock-balances-%1").arg(design));
            }
            // Hidden before the next one is shown, so the dialogs do not pile up on the screen.
            dialog->hide();
        }
    }
}

} // namespace
