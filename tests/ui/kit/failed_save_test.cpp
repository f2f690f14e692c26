// A save through an input dialog that fails outside the error family: the page says so once and
// offers the dialog again with what was typed; cancelling it ends the save. A save whose outcome
// the central server left unknown is said once, never offered again, and the page reads itself
// again.
#include "infrastructure/api/api_errors.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/stock/stock_page.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace erp::presentation;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::settle;

// One row per screen, so both tests below can run the same steps over the four screens. The
// captions are UTF-8 literals and are turned into QString with fromUtf8 where they are used; a
// caption that differs from the screen's own text leaves the test without its button or field.
struct SaveCase {
    const char* page;
    // The page over callables whose save runs `save` and whose list read runs `read`; both
    // answer nothing.
    std::function<std::unique_ptr<QWidget>(std::function<void()> save, std::function<void()> read)>
        open;
    const char* button; // opens the input dialog
    const char* field; // the label of the field typed into
    const char* save_text; // the dialog's save button
    const char* title; // the title of the failure's box
};

// Each opener captures save and read by copy, because the parameters are gone once the opener
// returns while the page goes on calling them. Just the list read and the one save are assigned;
// the other callables stay as constructed, so a test step has to keep to opening the page and
// creating a record.
const SaveCase kCases[] = {
    { "cash",
        [](std::function<void()> save, std::function<void()> read) -> std::unique_ptr<QWidget> {
            CashPage::Callables callables;
            callables.list_accounts = [read] {
                read();
                return std::vector<CashPage::Callables::CashAccountSummary> {};
            };
            // The empty summary is there for the return type. In both tests save throws, so
            // control leaves through the exception and the page never gets a created record.
            callables.create_account = [save](const CashAccountFormData&) {
                save();
                return CashPage::Callables::CashAccountSummary {};
            };
            return std::make_unique<CashPage>(callables);
        },
        "+ Yeni Kasa", "Kasa Adı *", "Kaydet", "Kasa" },
    { "bank",
        [](std::function<void()> save, std::function<void()> read) -> std::unique_ptr<QWidget> {
            BankPage::Callables callables;
            callables.list_accounts = [read] {
                read();
                return std::vector<BankPage::Callables::BankAccountSummary> {};
            };
            callables.create_account = [save](const BankAccountFormData&) {
                save();
                return BankPage::Callables::BankAccountSummary {};
            };
            return std::make_unique<BankPage>(callables);
        },
        "+ Yeni Banka Hesabı", "Banka Adı *", "Kaydet", "Banka" },
    { "credit cards",
        [](std::function<void()> save, std::function<void()> read) -> std::unique_ptr<QWidget> {
            // This screen is itself a dialog, held here as a plain QWidget like the pages. The
            // input dialog is the second one it opens, whose save button reads "Kartı Ekle" rather
            // than "Kaydet".
            CreditCardManagementDialog::Callables callables;
            callables.list_cards = [read] {
                read();
                return std::vector<CreditCardManagementDialog::Callables::CreditCardSummary> {};
            };
            callables.create_card = [save](const CreditCardFormData&) {
                save();
                return CreditCardManagementDialog::Callables::CreditCardSummary {};
            };
            return std::make_unique<CreditCardManagementDialog>(callables);
        },
        "+ Yeni Kredi Kartı", "Banka Adı *", "Kartı Ekle", "Kredi Kartları" },
    { "stock",
        [](std::function<void()> save, std::function<void()> read) -> std::unique_ptr<QWidget> {
            StockPage::Callables callables;
            // The stock page reads one overview instead of a list, so the read is counted here,
            // while the save under test is the creation of a warehouse.
            callables.get_overview = [read] {
                read();
                return StockPage::Callables::InventoryOverview {};
            };
            callables.create_warehouse = [save](const WarehouseFormData&) {
                save();
                return StockPage::Callables::WarehouseSummary {};
            };
            return std::make_unique<StockPage>(callables);
        },
        "+ Yeni Depo", "Depo Adı *", "Kaydet", "Stok" },
};

// The save throws a std::runtime_error, which is none of the program's own error types. For each
// screen the test scripts two dialogs, presses the screen's button once and then compares the
// number of saves, the dialogs seen, the text found in the second one and the boxes shown.
TEST(FailedSaveTest, AFailureOutsideTheErrorFamilyIsShownOnceAndTheDialogComesBackFilledIn)
{
    erp::testing::ui_app();
    for (const SaveCase& c : kCases) {
        SCOPED_TRACE(c.page);
        // Declared before the page, so it is in place while the page is built and is destroyed
        // after it.
        ScriptedDialogService boxes;
        int saves = 0;
        auto page = c.open(
            [&saves] {
                ++saves;
                throw std::runtime_error("bağlantı koptu");
            },
            [] {});
        // Opening the page may do work of its own; once that has settled, whatever boxes it gave
        // are dropped, so the comparison at the end sees the failed save and nothing else.
        settle();
        boxes.clear();
        const QString field = QString::fromUtf8(c.field);
        // Both answers have to be queued before the button is pressed, because the dialogs come
        // and go within that press: the expectations follow it directly.
        DialogAnswers answers;
        answers.answer([&](QDialog& dialog) {
            form_field<QLineEdit>(dialog, field)->setText(QStringLiteral("Deneme"));
            press(dialog, QString::fromUtf8(c.save_text));
        });
        // Starts empty, so if the dialog never came back, or came back blank, the comparison with
        // "Deneme" fails.
        QString typed_again;
        answers.answer([&](QDialog& dialog) {
            typed_again = form_field<QLineEdit>(dialog, field)->text();
            // Rejecting is what ends the loop of offering again. A second press on save would
            // throw once more and raise the count of saves to 2.
            dialog.reject();
        });
        press(*page, QString::fromUtf8(c.button));
        EXPECT_EQ(saves, 1);
        // Two dialogs seen and no answer pending together mean that the dialog came back exactly
        // once: a third would make the count 3, and a missing second would leave its answer
        // unused.
        EXPECT_EQ(answers.seen().size(), 2) << "offered again once, then cancelled";
        EXPECT_EQ(answers.pending(), 0U);
        EXPECT_EQ(typed_again, QStringLiteral("Deneme"));
        // Comparing the whole list checks the number of boxes as well as the wording. For the cash
        // row it must hold the one entry "critical|Kasa|İşlem tamamlanamadı: bağlantı koptu"; the
        // same failure told twice would make two entries.
        EXPECT_EQ(boxes.summaries(),
            QStringList { QStringLiteral("critical|%1|İşlem tamamlanamadı: bağlantı koptu")
                              .arg(QString::fromUtf8(c.title)) });
    }
}

// Each of the four screens meets each of the three server failures with a fresh page, twelve runs
// in all. What differs between the failures is whether the dialog returns and whether the page
// reads again.
TEST(FailedSaveTest, AnUnknownOutcomeIsSaidOnceTheDialogClosesAndThePageReadsAgain)
{
    namespace api = erp::infrastructure::api;
    // The two counts go together: a failure that certainly changed nothing gives a second dialog
    // and no read, while an unknown outcome gives one dialog and one read.
    struct FailureCase {
        const char* name;
        std::function<void()> fail;
        int dialogs; // offered again (and then cancelled) after a failure that changed nothing
        int reads_after; // the page's reads after the failed save
        QString shown;
    };
    // When the answer is lost the record may already exist, so offering the dialog again could
    // save it twice; reading the list again shows what really happened. An unreachable server or a
    // refusal stored nothing, so the typed text is worth offering again. The expected messages are
    // written out in full here although two of the throws use shared text constants, so a changed
    // wording shows up as a failure.
    const FailureCase failures[] = {
        { "answer lost", [] { throw api::ErpApiOutcomeUnknownError(api::texts::kOutcomeUnknown); },
            1, 1,
            QStringLiteral("Merkezi ERP sunucusunun yanıtı alınamadı; işlemin kaydedilip "
                           "kaydedilmediği bilinmiyor. Liste yeniden okunuyor.") },
        { "server unreachable",
            [] { throw api::ErpApiUnavailableError(api::texts::kUnreachable); }, 2, 0,
            QStringLiteral("Merkezi ERP sunucusuna ulaşılamıyor.") },
        { "refused", [] { throw api::ErpApiError(QStringLiteral("Kasa kodu kullanılıyor.")); }, 2,
            0, QStringLiteral("Kasa kodu kullanılıyor.") },
    };
    erp::testing::ui_app();
    for (const SaveCase& c : kCases) {
        for (const FailureCase& failure : failures) {
            // Names both the screen and the failure, for example "cash, answer lost", since the
            // expectations below are shared by the twelve runs.
            SCOPED_TRACE(std::string(c.page) + ", " + failure.name);
            ScriptedDialogService boxes;
            int saves = 0;
            int reads = 0;
            auto page = c.open(
                [&] {
                    // Counted before the throw, so the attempt is recorded although the call never
                    // returns normally.
                    ++saves;
                    failure.fail();
                },
                [&reads] { ++reads; });
            settle();
            boxes.clear();
            // The page may read while it opens, so the reads are measured as a difference. If
            // opening read once, reads_before is 1 and a lost answer must bring the count to 2,
            // while a refusal must leave it at 1.
            const int reads_before = reads;
            const QString field = QString::fromUtf8(c.field);
            DialogAnswers answers;
            answers.answer([&](QDialog& dialog) {
                form_field<QLineEdit>(dialog, field)->setText(QStringLiteral("Deneme"));
                press(dialog, QString::fromUtf8(c.save_text));
            });
            // A second answer is queued just for the failures that bring the dialog back. Queued
            // for the lost answer as well, it would never be used and the check for pending
            // answers would fail.
            if (failure.dialogs > 1) {
                answers.cancel();
            }
            press(*page, QString::fromUtf8(c.button));
            // Gives a read that starts after the dialog has closed the chance to run before the
            // reads are counted.
            settle();
            EXPECT_EQ(saves, 1);
            EXPECT_EQ(static_cast<int>(answers.seen().size()), failure.dialogs);
            EXPECT_EQ(answers.pending(), 0U);
            EXPECT_EQ(reads - reads_before, failure.reads_after);
            // These failures come as a warning carrying the error's own text, without the "İşlem
            // tamamlanamadı:" lead that the critical box of the first test has.
            EXPECT_EQ(boxes.summaries(),
                QStringList { QStringLiteral("warning|%1|%2")
                                  .arg(QString::fromUtf8(c.title), failure.shown) });
        }
    }
}

} // namespace
