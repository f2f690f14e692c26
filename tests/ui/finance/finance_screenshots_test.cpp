// Pictures of the finance module as a user sees it, in each design and at two window sizes,
// for looking at (written to the screenshot folder; nothing is asserted on them but that
// they were taken).
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/bank/bank_transfer_dialog.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::bank::BankAccountSummary;
using erp::application::cash::CashAccountSummary;
using erp::testing::dec;

// Feeds made-up accounts to the finance pages and dialogs and saves pictures of them, with no
// database behind them. The helpers turn short text figures into summaries and work out the
// balances; the page factories serve these lists through the pages' callables. One test walks the
// main window through the designs, sizes and tabs, the other shows the statement and transfer
// dialogs by themselves. In both, the design is set before a widget is built, and settle() runs
// between showing it and taking the picture.
CashAccountSummary box(const char* code, const char* name, const char* currency,
    const char* opening, const char* in, const char* out, bool active = true)
{
    // The balance is derived so that the columns of a row agree: 15000 + 248750.4 - 197320.15 =
    // 66430.25 for KASA-TL-01.
    const auto balance = dec(opening) + dec(in) - dec(out);
    return { QUuid::createUuid(), QString::fromUtf8(code), QString::fromUtf8(name),
        QString::fromLatin1(currency), dec(opening), dec(in), dec(out), balance, active };
}

// A null branch or number becomes an empty optional, which gives the page a row with those details
// absent.
BankAccountSummary account(const char* bank, const char* branch, const char* number,
    const char* iban, const char* currency, const char* opening, const char* in, const char* out,
    const char* fees, bool active = true)
{
    // Fees come off as well: 50000 + 1325400.75 - 1189250.4 - 1245.5 = 184904.85 for the second
    // account.
    const auto balance = dec(opening) + dec(in) - dec(out) - dec(fees);
    return { QUuid::createUuid(), QString::fromUtf8(bank),
        branch ? std::optional(QString::fromUtf8(branch)) : std::nullopt,
        number ? std::optional(QString::fromUtf8(number)) : std::nullopt, QString::fromLatin1(iban),
        QString::fromLatin1(currency), dec(opening), dec(in), dec(out), dec(fees), balance,
        active };
}

// The order matters, as the statement test takes the box at index 2. Ids are created anew at each
// call, so two calls do not give matching ids.
std::vector<CashAccountSummary> cash_boxes()
{
    return { box("ALTIN-01", "Altın Kasası", "XAU", "120.5", "35.25", "10"),
        box("KASA-EUR", "Avro Kasası", "EUR", "2500", "1200", "800"),
        box("KASA-TL-01", "Merkez TL Kasası", "TRY", "15000", "248750.4", "197320.15"),
        box("KASA-TL-02", "Şube TL Kasası", "TRY", "0", "18400", "17650"),
        box("KASA-USD", "Döviz Kasası (USD)", "USD", "1000", "4250", "3900"),
        box("KASA-ESKI", "Eski Şube Kasası", "TRY", "0", "0", "0", false) };
}

// The transfer test takes the accounts at index 1 and 3, the two held in TRY; keep them in place
// when adding rows.
std::vector<BankAccountSummary> bank_accounts()
{
    return { account("Poyraz Bankası", "Kadıköy", "6299871", "TR120006200000000006299871", "USD",
                 "0", "12500", "4200", "35"),
        account("Lale Ticaret Bankası", "Merkez Şube", "1234567", "TR640006400000011234567890",
            "TRY", "50000", "1325400.75", "1189250.4", "1245.5"),
        account("Çınar Bankası", nullptr, nullptr, "TR330001500158007300000001", "EUR", "0", "8000",
            "2000", "12.5"),
        account("Yıldız Kalkınma Bankası", "Ankara Kızılay", "998877", "TR330001000000000000998877",
            "TRY", "0", "0", "0", "0", false) };
}

// Starts from the empty factories and replaces just the two finance pages. Only list_accounts is
// filled in, so a test using these pages can look at them but should not press their action
// buttons.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.cash_page_factory = [] {
        CashPage::Callables callables;
        callables.list_accounts = [] { return cash_boxes(); };
        return new CashPage(callables);
    };
    f.bank_page_factory = [] {
        BankPage::Callables callables;
        callables.list_accounts = [] { return bank_accounts(); };
        return new BankPage(callables);
    };
    return f;
}

TEST(FinanceScreenshotsTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        // A new window for each design, built once the theme is set.
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Finans"));
        window.open_module(QStringLiteral("Finans"));
        auto* tabs = window.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (const QSize size : erp::testing::kScreenSizes) {
            window.resize(size);
            window.show();
            // Tab 0 is cash and tab 1 is bank; the file name below relies on that order.
            for (int tab = 0; tab < 2; ++tab) {
                tabs->setCurrentIndex(tab);
                erp::testing::settle();
                // Design, tab and size all go into the name, so that no picture overwrites
                // another.
                erp::testing::shoot(window,
                    erp::testing::sized_name(
                        QStringLiteral("finance-%1-%2").arg(tab == 0 ? "cash" : "bank", design),
                        size));
            }
        }
    }
}

TEST(FinanceScreenshotsTest, StatementAndTransferDialogs)
{
    erp::testing::ui_app();
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    const auto source = cash_boxes()[2];
    erp::application::cash::CashAccountDetails details { source, {} };
    const char* types[] = { "inflow", "outflow", "transfer_out", "transfer_in", "inflow" };
    erp::core::Decimal running = source.opening_balance;
    for (int i = 0; i < 5; ++i) {
        // "inflow" and "transfer_in" contain "in", while "outflow" and "transfer_out" do not, so
        // the direction can be read off the type. A new type has to keep to this.
        const bool in = QString::fromLatin1(types[i]).contains("in");
        const auto amount = dec(i % 2 ? "1250.75" : "18400");
        // From the opening 15000 the balance runs 33400, 32149.25, 13749.25, 15000 and 33400, each
        // row carrying the figure after its own movement.
        running = in ? running + amount : running - amount;
        // The amount goes into either the in or the out column and the other gets zero. Only the
        // second row has a description and only the two transfers name another box, so filled and
        // empty cells both appear.
        details.transactions.push_back(
            { QUuid::createUuid(), QDateTime(QDate(2026, 3, 1 + i), QTime(9 + i, 15), Qt::UTC),
                QString::fromLatin1(types[i]), QStringLiteral("FİŞ-%1").arg(100 + i),
                i == 1 ? std::optional<QString>("Kırtasiye ve ofis giderleri") : std::nullopt,
                in ? amount : dec("0"), in ? dec("0") : amount, running, QStringLiteral("TRY"),
                i >= 2 && i <= 3 ? std::optional<QString>("Şube TL Kasası") : std::nullopt });
    }
    CashDetailDialog statement(details);
    statement.show();
    erp::testing::settle();
    erp::testing::save_screenshot(statement, "finance-cash-statement-corporate");

    // The input dialogs with every kind of field (drop-downs, number and date fields), in each
    // design.
    const auto accounts = bank_accounts();
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        // Built inside the loop, so each design gets a fresh dialog.
        BankTransferDialog transfer(accounts[1], { accounts[3] });
        transfer.show();
        erp::testing::settle();
        erp::testing::save_screenshot(transfer, QStringLiteral("finance-bank-transfer-") + design);
    }
}

} // namespace
