// Every central row of "Gelir / Gider": the one request each sends (method, path, body bytes)
// with the server's refusal handed on, and the write check that sends nothing for a
// read-only user; then the page over the real client on the recording transport.
#include "income_expense_samples.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "support/screen_harness.h"
#include "ui/central/remote_rows.h"

#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// The ids are fixed, not random, so the paths and JSON bodies below can be written out as literal
// text and compared byte for byte.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
// A std::string copy, because the JSON texts below are joined with + and two plain character
// pointers cannot be added. It has to stay above them: globals of one source file are initialised
// from top to bottom.
const std::string sA = kA;

const std::string kCategory = R"({"id": ")" + sA
    + R"(", "code": "YEMEK", "name": "Yemek Giderleri", "category_type": "expense"})";
// The figures agree with each other: 80.00 spent less 30.00 paid back leaves 50.00, the amount
// kOverview lists as owed to the same person. Change one and the other has to follow, as does the
// row expected from the page at the end.
const std::string kEntry = R"({"id": ")" + sA + R"(", "entry_date": "2026-03-12T14:35:27+00:00",
    "entry_type": "expense", "category_id": ")"
    + std::string(kB) + R"(", "category_code": "YEMEK",
    "category_name": "Yemek Giderleri", "cash_account_id": null, "cash_account_code": null,
    "cash_account_name": null, "document_no": "F-1", "description": "Ekip yemeği",
    "amount": "80.00", "currency": "TRY", "payment_channel": "personal",
    "paid_by_name": "Ayşe", "reimbursed_amount": "30.00", "source_type": "manual",
    "bank_account_id": null, "bank_account_name": null, "credit_card_id": null,
    "credit_card_name": null})";
const std::string kOverview = R"({"entries": [)" + kEntry + R"(],
    "totals": [{"currency": "TRY", "total_income": "0", "total_expense": "80.00"}],
    "personal_payables": [{"paid_by_name": "Ayşe", "currency": "TRY", "amount": "50.00"}]})";

// A local time without an offset. It is expected in the bodies as "2026-12-27T09:30:00" with
// nothing after the seconds, so the expected text is the same in every time zone the tests run in.
QDateTime at_nine()
{
    return QDateTime(QDate(2026, 12, 27), QTime(9, 30), Qt::LocalTime);
}

// A complete form for an expense paid from a bank: the channel and the one account id that is set
// belong together. The fields left out here (cash box, card, document number, payer) are expected
// in the body as explicit nulls, not as missing keys.
erp::presentation::IncomeExpenseEntryFormData bank_expense(QDateTime when = at_nine())
{
    return { .entry_type = "expense",
        .category_id = uuid(kB),
        .bank_account_id = uuid(kC),
        .entry_date = when,
        .amount = dec("80.00"),
        .description = QStringLiteral("yemek"),
        .payment_channel = "bank",
        .currency = "TRY" };
}

// The last flag of a row is false for the reads and true for the calls that change something,
// which are the ones a read-only user must not get through. A new row needs it set to match its
// method. Rows that send no body, the reads and the deletion, carry nullptr in its place.
std::vector<RemoteRow> income_expense_rows()
{
    const std::string entry = "/v1/income-expense/entries/"s + kA;
    // Creating and updating share this text because the same form is sent both times; the entry's
    // id appears only in the path of the update. The amount is a quoted string, so its two
    // decimals survive as typed.
    const char* const body
        = R"({"entry_type":"expense","category_id":"00000000-0000-0000-0000-00000000000b",)"
          R"("cash_account_id":null,"bank_account_id":"00000000-0000-0000-0000-00000000000c",)"
          R"("credit_card_id":null,"entry_date":"2026-12-27T09:30:00","amount":"80.00",)"
          R"("document_no":null,"description":"yemek","payment_channel":"bank","currency":"TRY",)"
          R"("paid_by_name":null})";
    return {
        { "Overview", [](const PageCallables& p) { p.income_expense->get_overview(); }, "GET",
            "/v1/income-expense/overview", nullptr, kOverview, false },
        { "Categories", [](const PageCallables& p) { p.income_expense->list_categories(); }, "GET",
            "/v1/income-expense/categories", nullptr, R"({"items": [)" + kCategory + "]}", false },
        { "CashBoxes", [](const PageCallables& p) { p.income_expense->list_cash_accounts(); },
            "GET", "/v1/cash/accounts", nullptr, R"({"items": []})", false },
        { "BankAccounts", [](const PageCallables& p) { p.income_expense->list_bank_accounts(); },
            "GET", "/v1/bank/accounts", nullptr, R"({"items": []})", false },
        { "Cards", [](const PageCallables& p) { p.income_expense->list_credit_cards(); }, "GET",
            "/v1/credit-cards", nullptr, R"({"items": []})", false },
        { "CreateCategory",
            [](const PageCallables& p) {
                // The blanks around the code are deliberate: the expected body still has them,
                // which pins that the client sends the code untrimmed.
                p.income_expense->create_category({ " yemek ", "Yemek Giderleri", "expense" });
            },
            "POST", "/v1/income-expense/categories",
            R"({"code":" yemek ","name":"Yemek Giderleri","category_type":"expense"})", kCategory,
            true },
        { "CreateEntry",
            [](const PageCallables& p) { p.income_expense->create_entry(bank_expense()); }, "POST",
            "/v1/income-expense/entries", body, kOverview, true },
        { "UpdateEntry",
            [](const PageCallables& p) {
                p.income_expense->update_entry(uuid(kA), bank_expense());
            },
            "PUT", entry, body, kOverview, true },
        { "UpdateEntryKeepingItsTime",
            [](const PageCallables& p) {
                // The same moment as in kEntry. A UTC time must leave with its seconds and its
                // "+00:00", unlike the local time of the other rows, so saving an edited entry
                // does not shift or round when it happened.
                auto form = bank_expense(QDateTime(QDate(2026, 3, 12), QTime(14, 35, 27), Qt::UTC));
                form.payment_channel = "personal";
                // With the channel switched to personal the bank id is cleared as well, and the
                // body shows null for all three accounts.
                form.bank_account_id.reset();
                form.paid_by_name = QStringLiteral("Ayşe");
                p.income_expense->update_entry(uuid(kA), form);
            },
            "PUT", entry,
            R"({"entry_type":"expense","category_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("cash_account_id":null,"bank_account_id":null,"credit_card_id":null,)"
            R"("entry_date":"2026-03-12T14:35:27+00:00","amount":"80.00","document_no":null,)"
            R"("description":"yemek","payment_channel":"personal","currency":"TRY",)"
            R"("paid_by_name":"Ay\u015fe"})",
            kOverview, true },
        { "DeleteEntry", [](const PageCallables& p) { p.income_expense->delete_entry(uuid(kA)); },
            "DELETE", entry, nullptr, kOverview, true },
        { "Reimburse",
            [](const PageCallables& p) {
                // Only the card is chosen as the source of the money, so the other two accounts go
                // out as null. The entry paid back is named by the path alone.
                p.income_expense->reimburse_personal_expense(uuid(kA),
                    { .credit_card_id = uuid(kC),
                        .reimbursement_date = at_nine(),
                        .amount = dec("30.00"),
                        .notes = QStringLiteral("Mart") });
            },
            "POST", entry + "/reimbursements",
            R"({"cash_account_id":null,"bank_account_id":null,)"
            R"("credit_card_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("reimbursement_date":"2026-12-27T09:30:00","amount":"30.00","notes":"Mart"})",
            kOverview, true },
    };
}

INSTANTIATE_TEST_SUITE_P(
    IncomeExpense, CentralRowTest, ::testing::ValuesIn(income_expense_rows()), row_name);

TEST(IncomeExpenseRemoteTest, ThePageOverTheCentralClient)
{
    // Qt needs its application object before the first widget is constructed.
    ui_app();
    RemoteRows remote;
    // The replies are lined up in the order the page asks: categories first, then the overview.
    // Swapped, each read would be handed the other's JSON.
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + kCategory + "]}"));
    remote.fake.http->answer(200, QByteArray::fromStdString(kOverview));
    // Created before the page, because the page already reads in its constructor and a failure
    // there would have to be caught here.
    ScriptedDialogService boxes;
    erp::presentation::IncomeExpensePage page(*remote.callables.income_expense);
    settle();
    // Two requests exactly: opening the page does not fetch cash boxes, bank accounts or cards.
    ASSERT_EQ(remote.fake.http->requests.size(), 2u);
    EXPECT_TRUE(boxes.calls().empty());
    const auto rows = visible_rows(*page.findChild<QTableView*>(QStringLiteral("dataTable")));
    ASSERT_EQ(rows.size(), 1u);
    // The stored 14:35:27 is shown to the minute, and the two money columns are the full 80.00 and
    // the 50.00 still owed after the 30.00 paid back.
    EXPECT_EQ(rows[0],
        (QStringList { "12.03.2026 14:35", "Gider", "YEMEK · Yemek Giderleri", "Şahıs cebinden",
            "Ayşe", "F-1", "Ekip yemeği", "₺80,00", "₺50,00", "TRY" }));
}

} // namespace
