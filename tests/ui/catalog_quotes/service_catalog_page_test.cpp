// The catalogue page and its item dialog over fake callables: cells, search and filters, the
// commands the dialog gives, and the refusals shown.
#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/service_catalog_dialog.h"
#include "presentation/qt/catalog_quotes/service_catalog_page.h"
#include "quote_samples.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
namespace samples = erp::testing::quotes;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// Stands in for the catalogue service. Commands are recorded but never change the items, so a test
// that wants other rows edits the list itself and refreshes the page.
struct FakeCatalogue {
    std::vector<cq::ServiceCatalogItemSummary> items = samples::catalogue();
    // When set, it is called before a new item is recorded. If it throws, the command is not
    // recorded and the exception reaches the page. Updates and activations do not consult it.
    std::function<void()> refuse;
    std::vector<cq::CreateServiceCatalogItemCommand> created;
    std::vector<cq::UpdateServiceCatalogItemCommand> updated;
    std::vector<std::pair<QUuid, bool>> activations;

    // The lambdas hold this object's address, so it must stay in place for as long as a page uses
    // them.
    ServiceCatalogPageCallables callables()
    {
        return {
            .list_items = [this] { return items; },
            .create_item =
                [this](const cq::CreateServiceCatalogItemCommand& command) {
                    if (refuse) {
                        refuse();
                    }
                    created.push_back(command);
                    // The answer is the first item whatever was sent, so tests check the recorded
                    // command and not the returned record.
                    return items.front();
                },
            .update_item =
                [this](const cq::UpdateServiceCatalogItemCommand& command) {
                    updated.push_back(command);
                    return items.front();
                },
            .set_active =
                [this](const QUuid& id, bool active) {
                    activations.emplace_back(id, active);
                    return items.front();
                },
        };
    }
};

class ServiceCatalogPageTest : public erp::testing::PageTest<ServiceCatalogPage, FakeCatalogue> {
protected:
    ServiceCatalogPageTest()
        : PageTest({ 1440, 900 })
    {
        // Added before any page is opened, so it is row 5 in every test. It is the only item of
        // its category and the last in the list, so removing the last item also removes that
        // category.
        fake.items.push_back(
            samples::item("HZM-0501", "Baskı", "Broşür Baskısı", "1000", "EUR", "0.175"));
    }

    // The category filter (0) or the status filter (1).
    static QComboBox* filter(ServiceCatalogPage& page, int index)
    {
        // Each box is recognised by the text of its "all" entry, so renaming that entry in the
        // page breaks the lookup.
        return erp::testing::filter_box(
            page, index == 0 ? QStringLiteral("Tüm Kategoriler") : QStringLiteral("Tümü"));
    }
    static QLineEdit* search(ServiceCatalogPage& page) { return page.findChild<QLineEdit*>(); }

    // An answer must be queued before the press that opens its dialog.
    DialogAnswers answers;
};

TEST_F(ServiceCatalogPageTest, ShowsPricesRatesAndStatusAndTheFooter)
{
    auto page = open();
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 6u);
    // Compares the first eight columns only. The upper price is twice the lower one because the
    // sample builder sets it so.
    EXPECT_EQ(rows[0].mid(0, 8),
        QStringList(
            { "HZM-0101", "Grafik Tasarım", "Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)",
                "₺18.500,00", "₺37.000,00", "İş", "%20", "Aktif" }));
    EXPECT_EQ(rows[2][3], "$1.200,00");
    // A manually priced item shows words in place of its stored 0, and a dash for the upper price.
    EXPECT_EQ(rows[3].mid(3, 2), QStringList({ "Elle Girilecek", "-" }));
    // The two halves are needed together: rounding up would turn 18.5 into 19, and cutting off
    // would turn 17.5 into 17. Only half to even gives 18 for both.
    EXPECT_EQ(rows[4][6], "%18"); // 18.5 half to even
    EXPECT_EQ(rows[4][7], "Pasif");
    EXPECT_EQ(rows[5][6], "%18"); // 17.5 half to even
    EXPECT_EQ(footer(*page), "6 hizmet · Toplam katalog: 6");
    EXPECT_FALSE(enabled(*page, "Düzenle"));
    select_row(table(*page), 0);
    EXPECT_TRUE(enabled(*page, "Düzenle"));
    EXPECT_TRUE(enabled(*page, "Aktif / Pasif"));
}

TEST_F(ServiceCatalogPageTest, SearchLooksIntoTheScopeAndFiltersNarrow)
{
    auto page = open();
    struct Case {
        const char* search;
        int category;
        int status;
        std::size_t rows;
    };
    QComboBox* category = filter(*page, 0);
    ASSERT_EQ(category->itemText(0), "Tüm Kategoriler");
    // Looked up by text, so the cases do not depend on the order of the categories. Index 0 is the
    // entry for all of them.
    const int graphic = category->findText("Grafik Tasarım");
    // The first search finds both items through their category, in another case than it is stored.
    // The last case joins all three conditions: two items are in the category, but only one has
    // the word in its name.
    const Case cases[] = {
        { "grafik", 0, 0, 2 },
        { "Revizyon Hakkı", 0, 0, 1 }, // the scope text
        { "", graphic, 0, 2 },
        { "", 0, 2, 1 }, // passive
        { "", 0, 1, 5 }, // active
        { "sosyal", graphic, 1, 1 },
    };
    // Each case sets all three controls, so nothing is left over from the case before.
    for (const Case& c : cases) {
        search(*page)->setText(QString::fromUtf8(c.search));
        category->setCurrentIndex(c.category);
        filter(*page, 1)->setCurrentIndex(c.status);
        EXPECT_EQ(visible_rows(table(*page)).size(), c.rows) << c.search;
    }
    // A category that is gone after a refresh falls back to "Tüm Kategoriler".
    search(*page)->clear();
    filter(*page, 1)->setCurrentIndex(0);
    category->setCurrentIndex(category->findText("Baskı"));
    fake.items.pop_back();
    page->refresh();
    erp::testing::settle();
    EXPECT_EQ(category->currentText(), "Tüm Kategoriler");
    // All five remaining items are back, so the filter itself was released and not just its label.
    EXPECT_EQ(visible_rows(table(*page)).size(), 5u);
}

TEST_F(ServiceCatalogPageTest, ANewItemGivesItsCommand)
{
    auto page = open();
    // Only queued here; it runs when the press below opens the dialog, and its expectations are
    // checked then.
    answers.answer_as<ServiceCatalogDialog>([](ServiceCatalogDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Hizmet / Paket");
        form_field<QLineEdit>(dialog, "Hizmet Kodu:")->setText("hzm-0900");
        form_field<QLineEdit>(dialog, "Kategori:")->setText("Video");
        form_field<QLineEdit>(dialog, "Hizmet / Paket Adı:")->setText("Tanıtım Filmi");
        form_field<QDoubleSpinBox>(dialog, "Liste Fiyatı (Min):")->setValue(25000.5);
        form_field<QDoubleSpinBox>(dialog, "Üst Fiyat (Max):")->setValue(40000);
        // The field takes a percentage and the command carries a fraction, so 18.5 has to arrive
        // as 0.185.
        form_field<QDoubleSpinBox>(dialog, "KDV Oranı:")->setValue(18.5);
        form_field<QComboBox>(dialog, "Fiyat Periyodu:")->setCurrentIndex(2);
        // The lowest position of the box shows a word in place of a number. Left there, the limit
        // reaches the command as unset, which is not the same as 0.
        EXPECT_EQ(form_field<QSpinBox>(dialog, "Dahil Revize:")->text(), "Belirtilmedi");
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Hizmet");
    ASSERT_EQ(fake.created.size(), 1u);
    const cq::CreateServiceCatalogItemCommand& c = fake.created[0];
    // The code arrives as typed, in lower case; neither the dialog nor the page changes it.
    EXPECT_EQ(c.code, "hzm-0900");
    EXPECT_EQ(c.min_price, dec("25000.5"));
    EXPECT_EQ(c.vat_rate, dec("0.185"));
    EXPECT_EQ(c.billing_period, "yearly");
    // Unit and currency were not touched, so these are the dialog's own starting values.
    EXPECT_EQ(c.unit, "İş");
    EXPECT_EQ(c.currency, "TRY");
    EXPECT_FALSE(c.revision_limit);
    EXPECT_FALSE(c.extra_revision_price);
    EXPECT_FALSE(c.description);
    EXPECT_EQ(boxes.calls_of("information").back().text, "Hizmet kataloğa eklendi.");
}

TEST_F(ServiceCatalogPageTest, TheDialogRefusesBeforeItClosesAndARefusedSaveComesBack)
{
    auto page = open();
    fake.refuse
        = [] { throw erp::core::BusinessRuleError("Bu hizmet kodu daha önce kullanılmış."); };
    answers.answer_as<ServiceCatalogDialog>([&](ServiceCatalogDialog& dialog) {
        // Saving with empty fields warns and leaves the dialog open, so the same answer can go on
        // to fill it in.
        press(dialog, "Kaydet");
        EXPECT_EQ(boxes.calls_of("warning").back().text, "Kod, kategori ve hizmet adı zorunludur.");
        form_field<QLineEdit>(dialog, "Hizmet Kodu:")->setText("HZM-0101");
        form_field<QLineEdit>(dialog, "Kategori:")->setText("Video");
        form_field<QLineEdit>(dialog, "Hizmet / Paket Adı:")->setText("Kurgu");
        // The upper price stays at its starting value, which is below 500, so the next save fails
        // on the range.
        form_field<QDoubleSpinBox>(dialog, "Liste Fiyatı (Min):")->setValue(500);
        press(dialog, "Kaydet");
        EXPECT_EQ(
            boxes.calls_of("warning").back().text, "Üst fiyat liste fiyatından küçük olamaz.");
        // A manual price clears and locks both prices, so the range no longer applies.
        form_field<QCheckBox>(dialog, "Özel Fiyat:")->setChecked(true);
        EXPECT_FALSE(form_field<QDoubleSpinBox>(dialog, "Liste Fiyatı (Min):")->isEnabled());
        // This save passes the dialog's own checks and reaches the fake, which throws.
        press(dialog, "Kaydet");
    });
    // The refused save opens the dialog again with what was typed.
    answers.answer_as<ServiceCatalogDialog>([](ServiceCatalogDialog& dialog) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Hizmet Kodu:")->text(), "HZM-0101");
        // Cancelling ends the round; another save would be refused again, as the fake still
        // throws.
        dialog.reject();
    });
    press(*page, "+ Yeni Hizmet");
    EXPECT_EQ(boxes.calls_of("warning").back().text, "Bu hizmet kodu daha önce kullanılmış.");
    EXPECT_EQ(boxes.calls_of("warning").back().title, "Hizmet / Paket");
    // No answer is left over, so the dialog did open a second time.
    EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(ServiceCatalogPageTest, EditingKeepsTheCodeAndTheToggleSendsTheOppositeFlag)
{
    auto page = open();
    select_row(table(*page), 4); // the passive one
    answers.answer_as<ServiceCatalogDialog>([](ServiceCatalogDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Hizmet / Paket Düzenle");
        EXPECT_FALSE(form_field<QLineEdit>(dialog, "Hizmet Kodu:")->isEnabled());
        // The stored 0.185 comes back as a percentage. 18.5 has an exact binary form, so comparing
        // doubles for equality holds here.
        EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "KDV Oranı:")->value(), 18.5);
        form_field<QSpinBox>(dialog, "Dahil Revize:")->setValue(0);
        form_field<QDoubleSpinBox>(dialog, "Ek Revize Bedeli:")->setValue(750);
        press(dialog, "Kaydet");
    });
    press(*page, "Düzenle");
    ASSERT_EQ(fake.updated.size(), 1u);
    EXPECT_EQ(fake.updated[0].item_id, fake.items[4].id);
    // An unset limit would not equal 0, so this also shows that an entered 0 is kept as a value.
    EXPECT_EQ(fake.updated[0].revision_limit, 0);
    EXPECT_EQ(fake.updated[0].extra_revision_price, dec("750"));
    EXPECT_EQ(boxes.calls_of("information").back().text, "Hizmet bilgileri güncellendi.");

    // Selected again so that the toggle does not depend on the selection outlasting the save.
    select_row(table(*page), 4);
    // Drops the message of the save, so the check at the end sees only what the toggle shows.
    boxes.clear();
    press(*page, "Aktif / Pasif");
    ASSERT_EQ(fake.activations.size(), 1u);
    // The item is passive, so the flag sent is true. The toggle works without a question or a
    // message.
    EXPECT_EQ(fake.activations[0], std::pair(fake.items[4].id, true));
    EXPECT_TRUE(boxes.calls().empty());
}

} // namespace
