// The invoice page over the real local adapters and a test database: a sale entered in the
// dialog is stored with exactly the totals the dialog showed, refusals come back as the user
// reads them, a read-only user stores nothing. Skipped when no test server is given.
#include "application/inventory/inventory_service.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "presentation/qt/adapters/invoice_local.h"
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/invoices/invoice_page.h"
#include "support/area_fixtures.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"
#include "ui/invoices/invoice_dialog_driver.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace inventory = erp::application::inventory;

// The records are written once for the whole suite, while each test builds its own page over them.
// An invoice stored by one test is still there for the next, so a test may not assume that the
// list starts empty.
class InvoiceLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // The base runs first because everything below is written through its fixture. A warehouse, a
    // product and a customer are all needed, as the page opens no sale dialog while one of the
    // three lists is empty.
    static void SetUpTestSuite()
    {
        LocalRoundTrip::SetUpTestSuite();
        // Without a fixture there is no database to write to, and the lines below would
        // dereference a null pointer.
        if (!fixture_) {
            return;
        }
        auto& db = *fixture_->database;
        erp::testing::add_user(
            db, user_, QStringLiteral("satis"), QStringLiteral("Satış Sorumlusu"));
        const auto defaults = erp::testing::seeded_stock(db, fixture_->company, user_);
        // Each call gets its own session, repository and service, which end with the call. That is
        // why the first two actions hand back just the id, which outlives them.
        const auto stock = [&](auto&& action) {
            return db.run([&](erp::infrastructure::database::Session& session) {
                erp::infrastructure::repositories::SqlInventoryRepository repository(session);
                inventory::InventoryService service(repository, fixture_->company, user_);
                return action(service);
            });
        };
        const QUuid warehouse = stock([](inventory::InventoryService& s) {
            return s
                .create_warehouse({ .code = QStringLiteral("D1"),
                    .name = QStringLiteral("Merkez"),
                    .is_active = true })
                .id;
        });
        const QUuid product = stock([&](inventory::InventoryService& s) {
            return s
                .create_product({ .code = QStringLiteral("AFS-1"),
                    .name = QStringLiteral("Afiş Baskısı"),
                    .category_id = defaults.category,
                    .unit_id = defaults.unit,
                    .purchase_price = dec("4"),
                    .sales_price = dec("10.05"),
                    .vat_rate = dec("20"),
                    .minimum_stock = dec("0"),
                    .is_active = true })
                .id;
        });
        // A sale takes stock out, so there has to be some first. The 100 units easily cover the 3
        // + 1 units of the first sale.
        stock([&](inventory::InventoryService& s) {
            return s.add_movement({ .product_id = product,
                .warehouse_id = warehouse,
                .movement_type = QStringLiteral("inflow"),
                .movement_date = QDateTime(QDate(2026, 1, 2), QTime(9, 0)),
                .quantity = dec("100"),
                .unit_cost = dec("4") });
        });
        erp::testing::new_party_card(db, fixture_->company, user_, "customer");
    }

    // The page's first refresh waits for the event loop, so settle() has to run before a test
    // reads the table; otherwise it would count the rows of an unfilled list.
    std::unique_ptr<InvoicePage> page()
    {
        auto page = std::make_unique<InvoicePage>(adapters::invoice_local_callables(local(), true));
        page->resize(1400, 800);
        settle();
        return page;
    }
};

TEST_F(InvoiceLocalTest, ASaleIsStoredWithTheTotalsTheDialogShowed)
{
    auto invoices = page();
    QStringList previewed;
    // Queued before the button is pressed, because the press opens the dialog and this code runs
    // inside it. The totals are read before saving, while the dialog still holds the lines.
    answers.answer_as<InvoiceDialog>([&](InvoiceDialog& dialog) {
        erp::testing::captioned<QLineEdit>(dialog, "Fatura No *")
            ->setText(QStringLiteral("SF-L-1"));
        // The figures are chosen to hit rounding. Line one: 3 x 10.05 = 30.15, half of it is
        // 15.075 and rounds to 15.08, net 15.07, VAT 3.01. Line two: 0.125 counts as 0.13, VAT
        // 0.03. Together 30.28, 15.08, 3.04 and 18.24.
        erp::testing::enter_line(dialog, 0, 0, 3, 10.05, 50, 20);
        erp::testing::enter_line(dialog, 0, 0, 1, 0.125, 0, 20);
        previewed = erp::testing::totals(dialog);
        press(dialog, QStringLiteral("Faturayı Kaydet"));
    });
    press(*invoices, QStringLiteral("+ Satış Faturası"));
    EXPECT_EQ(shown(),
        QStringList {
            "information|Fatura|Satış faturası cari ve stok hareketleriyle birlikte kaydedildi." });
    EXPECT_EQ(previewed, (QStringList { "₺30,28", "₺15,08", "₺3,04", "₺18,24" }));

    const auto rows = visible_rows(*invoices->findChild<QTableView*>(QStringLiteral("dataTable")));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].mid(1, 2), (QStringList { "Satış", "SF-L-1" }));
    // Columns 5 to 10 hold the line count, the four totals and the status. The page has read them
    // back from the database, so equal figures mean that the stored amounts match the preview to
    // the kuruş.
    EXPECT_EQ(
        rows[0].mid(5, 6), (QStringList { "2", "₺30,28", "₺15,08", "₺3,04", "₺18,24", "İşlendi" }))
        << "stored as previewed";

    answers.answer_as<InvoiceDetailDialog>([](InvoiceDetailDialog& dialog) { dialog.reject(); });
    select_row(*invoices->findChild<QTableView*>(QStringLiteral("dataTable")), 0);
    press(*invoices, QStringLiteral("Detay / İncele"));
    EXPECT_EQ(answers.seen().back(), QStringLiteral("Satış Faturası - SF-L-1"));

    // The same number again: the area's refusal, and the dialog comes back with the entries.
    QString again;
    // One press needs two answers here: the first saves under the number already taken, the second
    // meets the dialog that opens after the refusal. Rejecting that one ends the loop of asking
    // again.
    answers.answer_as<InvoiceDialog>([](InvoiceDialog& dialog) {
        erp::testing::fill_and_save(dialog, QStringLiteral("SF-L-1"), 1);
    });
    answers.answer_as<InvoiceDialog>([&](InvoiceDialog& dialog) {
        again = erp::testing::captioned<QLineEdit>(dialog, "Fatura No *")->text();
        dialog.reject();
    });
    press(*invoices, QStringLiteral("+ Satış Faturası"));
    EXPECT_EQ(shown(),
        QStringList { "warning|Fatura|'SF-L-1' numaralı satış faturası daha önce kaydedilmiş." });
    EXPECT_EQ(again, QStringLiteral("SF-L-1"));
    EXPECT_EQ(visible_rows(*invoices->findChild<QTableView*>(QStringLiteral("dataTable"))).size(), 1U);
}

TEST_F(InvoiceLocalTest, AReadOnlyUserStoresNothing)
{
    auto invoices = page();
    // Taken as a starting count instead of expecting zero, since the other test may already have
    // stored its invoice in the shared database.
    const auto before = visible_rows(*invoices->findChild<QTableView*>(QStringLiteral("dataTable"))).size();
    read_only_ = true;
    answers.answer_as<InvoiceDialog>([](InvoiceDialog& dialog) {
        erp::testing::fill_and_save(dialog, QStringLiteral("SF-RO-1"));
    });
    // Closes the dialog that comes back after the refused save.
    answers.cancel();
    press(*invoices, QStringLiteral("+ Satış Faturası"));
    EXPECT_EQ(
        shown(), QStringList { "warning|Fatura|Görüntüleyici rolünde bu işlem kullanılamaz." });
    // Reads the list from the database again, so that the count below speaks for what is stored
    // and not for what the page still showed.
    press(*invoices, QStringLiteral("Yenile"));
    EXPECT_EQ(visible_rows(*invoices->findChild<QTableView*>(QStringLiteral("dataTable"))).size(), before);
}

} // namespace
