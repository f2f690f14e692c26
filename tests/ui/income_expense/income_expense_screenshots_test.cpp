// Pictures of "Gelir / Gider", its dialogs and "Ödemeler" as a user sees them, in each design
// and at two window sizes, for looking at; nothing is asserted on them but that they were
// taken.
#include "income_expense_samples.h"
#include "presentation/qt/income_expense/income_expense_category_dialog.h"
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"
#include "presentation/qt/payments/payments_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/screen_harness.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using namespace erp::testing::income_expense;

// Several hundred entries: the book repeated over a year.
IncomeExpenseOverview long_book(const Book& book)
{
    // Starts from the ordinary overview, so the personal debts stay those of a single book while
    // only the entries are multiplied: 8 entries times 40 days make 320.
    IncomeExpenseOverview overview = book.overview();
    // A copy, because the list it comes from is emptied and refilled while this one is read.
    const auto base = overview.entries;
    overview.entries.clear();
    for (int day = 0; day < 40; ++day) {
        for (auto e : base) {
            // A new id for every repetition, so that no two rows claim to be the same entry.
            e.id = QUuid::createUuid();
            // Day 0 keeps 12 March 2026 and the last round, 39 days back, lands on 1 February, so
            // the newest entries come first.
            e.entry_date = e.entry_date.addDays(-day);
            overview.entries.push_back(e);
        }
    }
    return overview;
}

// Four hand-written parties with long names and each kind of balance, then 200 generated ones to
// fill the tables well past one screen.
std::vector<PartySummary> parties()
{
    std::vector<PartySummary> list {
        party("C000001", "Anadolu Yapı Malzemeleri ve İnşaat Taahhüt Sanayi Ticaret A.Ş.",
            "184250.75"),
        party("S000014", "Karadeniz Matbaacılık Ambalaj ve Kağıt Ürünleri Ltd. Şti.", "-2500",
            "supplier"),
        party("C000002", "Çiğdem Özkan Mimarlık", "0"),
        party("B000003", "Ege Dijital Medya Hizmetleri", "-14875.4", "both"),
    };
    for (int n = 0; n < 200; ++n) {
        // The number is padded to six digits, giving C000100 up to C000299, clear of the codes
        // above. The temporary byte arrays live until the end of the whole statement, by which
        // time party() has made its own copies.
        list.push_back(party(QStringLiteral("C%1").arg(100 + n, 6, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("Müşteri Firması %1 Reklam ve Organizasyon Hizmetleri").arg(n).toUtf8(),
            n % 3 == 0 ? "-1250.5" : "3425.9", n % 5 == 0 ? "both" : "customer"));
    }
    return list;
}

TEST(IncomeExpenseScreenshotsTest, PagesInEachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    ThemeManager themes;
    const Book book;
    // Built once, outside the loop, so every design shows the same data. The callables below
    // capture these objects by reference, so they must be declared before the pages and outlive
    // them.
    const IncomeExpenseOverview overview = long_book(book);
    const std::vector<PartySummary> party_list = parties();
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        // Only the two reads are filled in, since nothing here opens a dialog or saves.
        IncomeExpensePage::Callables callables;
        callables.list_categories = [&] { return book.categories(); };
        callables.get_overview = [&] { return overview; };
        IncomeExpensePage page(callables);
        PaymentsPage::Callables payment_callables;
        payment_callables.list_parties = [&] { return party_list; };
        payment_callables.get_overview = [&] { return book.overview(); };
        PaymentsPage payments(payment_callables);
        for (const QSize size : erp::testing::kScreenSizes) {
            const QString suffix
                = QStringLiteral("%1-%2x%3").arg(design).arg(size.width()).arg(size.height());
            // Resized before it is shown, and events are settled before the picture, so that the
            // layout has caught up with the new size.
            page.resize(size);
            page.show();
            erp::testing::settle();
            erp::testing::save_screenshot(page, QStringLiteral("income-expense-") + suffix);
            payments.resize(size);
            payments.show();
            auto* tabs = payments.findChild<QTabWidget*>();
            // Each of the three tabs gets its own picture, with the tab's number in the file name.
            for (int tab = 0; tab < 3; ++tab) {
                tabs->setCurrentIndex(tab);
                // A selected row, to see its buttons in the design's highlight.
                erp::testing::select_row(
                    *qobject_cast<QAbstractItemView*>(tabs->currentWidget()), 0);
                erp::testing::settle();
                erp::testing::save_screenshot(
                    payments, QStringLiteral("payments-%1-").arg(tab) + suffix);
            }
            // Both pages are hidden again so that the next size starts with a fresh show.
            payments.hide();
            page.hide();
        }
        // One picture per design stands for the rest. The name has to match the suffix pattern
        // above, and 1440x900 has to remain one of the screen sizes.
        const QString name = QStringLiteral("income-expense-") + design + "-1440x900";
        EXPECT_TRUE(
            QFileInfo::exists(QDir(erp::testing::screenshot_dir()).filePath(name + ".png")));
    }
}

TEST(IncomeExpenseScreenshotsTest, Dialogs)
{
    erp::testing::ui_app();
    ThemeManager themes;
    const Book book;
    // Taken once, so that the edit and the reimbursement dialog below work on the very same entry.
    const auto entries = book.entries();
    for (const char* design : { "corporate", "modern" }) {
        themes.set_theme(QString::fromLatin1(design));
        // Uses show() and not exec(), which would wait for a user to close the dialog.
        const auto shoot = [&](QDialog& dialog, const QString& name) {
            dialog.show();
            erp::testing::settle();
            erp::testing::save_screenshot(dialog, name + QLatin1Char('-') + design);
            dialog.hide();
        };
        // Only the expense categories are passed, to fit the type the dialog is opened for.
        IncomeExpenseEntryDialog expense(QStringLiteral("expense"),
            { book.office, book.travel, book.ads }, book.boxes(), book.banks(), book.cards());
        shoot(expense, QStringLiteral("income-expense-entry"));
        // The edited entry belongs to the office category, so that one is enough for its own
        // choice to be in the list.
        IncomeExpenseEntryDialog edit(QStringLiteral("expense"), { book.office }, { book.main_box },
            book.banks(), book.cards(), nullptr, entries[1]);
        shoot(edit, QStringLiteral("income-expense-entry-edit"));
        IncomeExpenseCategoryDialog category;
        shoot(category, QStringLiteral("income-expense-category"));
        // Of this entry's 1000 TRY, 600 are still to be paid back.
        PersonalExpenseReimbursementDialog reimburse(
            entries[1], book.boxes(), book.banks(), book.cards());
        shoot(reimburse, QStringLiteral("income-expense-reimbursement"));
    }
}

} // namespace
