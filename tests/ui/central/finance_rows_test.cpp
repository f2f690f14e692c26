// Every central row of the "Finans" page and the shared central callables: the request each
// one sends (method, path, body bytes), the answer handed on, the write check that sends
// nothing for a read-only user, and the session ended by the server.
#include "presentation/qt/adapters/shared_remote.h"
#include "presentation/qt/cash/cash_page.h"
#include "remote_rows.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "support/scripted_dialog_service.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;
using erp::presentation::adapters::RemoteAdapter;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
// The same id as a std::string, because two character pointers or literals cannot be joined with
// +. It must stand above the JSON texts below: they are built from it, and initialisation in a
// file runs from top to bottom.
const std::string sA = kA;

// The figures agree with each other: 100.00 + 50.50 - 20.00 = 130.50. The answer test further down
// expects this balance.
const std::string kCashAccount = R"({"id": ")" + sA + R"(", "code": "K1", "name": "Merkez Kasa",
    "currency": "TRY", "opening_balance": "100.00", "total_inflow": "50.50",
    "total_outflow": "20.00", "balance": "130.50", "is_active": true})";
const std::string kCashStatement = R"({"account": )" + kCashAccount + R"(, "transactions": []})";
// Fees lower the balance separately from the outflow: 0.00 + 10.00 - 1.00 - 0.50 = 8.50.
const std::string kBankAccount = R"({"id": ")" + sA + R"(", "bank_name": "Kuzey Bankası",
    "bank_branch": null, "account_number": "123", "iban": "TR330006100519786457841326",
    "currency": "TRY", "opening_balance": "0.00", "total_inflow": "10.00",
    "total_outflow": "1.00", "total_fees": "0.50", "balance": "8.50", "is_active": true})";
const std::string kBankStatement = R"({"account": )" + kBankAccount + R"(, "transactions": []})";
// The debt is 0.00 + 250.00 - 50.00 = 200.00, and the limit left is 10000.00 - 200.00 = 9800.00.
const std::string kCard = R"({"id": ")" + sA + R"(", "bank_name": "Kuzey Bankası",
    "card_name": "Şirket", "last_four": "1234", "card_holder": null, "currency": "TRY",
    "credit_limit": "10000.00", "opening_debt": "0.00", "total_charges": "250.00",
    "total_payments": "50.00", "outstanding_debt": "200.00", "available_limit": "9800.00",
    "is_active": true})";

// A local time, which the expected bodies carry as 2026-12-27T09:30:00 with no offset. A UTC time
// would be written with one, so changing the time spec here changes the bytes.
QDateTime at_nine()
{
    return QDateTime(QDate(2026, 12, 27), QTime(9, 30), Qt::LocalTime);
}

// Each row gives a name, the call, the expected method, path and body, the answer to play back,
// and whether the call is a write. A null body means the request carries none. The flag is true
// for the POST, PATCH and DELETE rows and false for the GET rows; a new write marked false would
// miss the check for read-only users.
std::vector<RemoteRow> finance_rows()
{
    using namespace erp::presentation;
    const std::string cash = "/v1/cash/accounts/"s + kA;
    const std::string bank = "/v1/bank/accounts/"s + kA;
    const std::string card = "/v1/credit-cards/"s + kA;
    return {
        // "Kasa"
        { "CashList", [](const PageCallables& p) { p.cash->list_accounts(); }, "GET",
            "/v1/cash/accounts", nullptr, R"({"items": [)" + kCashAccount + "]}", false },
        { "CashCreate",
            [](const PageCallables& p) {
                // The blanks around "k1", its lower case and the single decimal of "100.5" all
                // appear unchanged in the expected body. The client passes on what was typed and
                // does not tidy it.
                p.cash->create_account({ " k1 ", "Merkez Kasa", "TRY", dec("100.5"), false });
            },
            "POST", "/v1/cash/accounts",
            R"({"code":" k1 ","name":"Merkez Kasa","currency":"TRY","opening_balance":"100.5",)"
            R"("is_active":false})",
            kCashAccount, true },
        { "CashDetails", [](const PageCallables& p) { p.cash->get_details(uuid(kA)); }, "GET", cash,
            nullptr, kCashStatement, false },
        { "CashSetActive", [](const PageCallables& p) { p.cash->set_active(uuid(kA), false); },
            "PATCH", cash + "/active", R"({"is_active":false})", kCashAccount, true },
        { "CashDelete", [](const PageCallables& p) { p.cash->delete_account(uuid(kA)); }, "DELETE",
            cash, nullptr, "", true },
        { "CashTransaction",
            [](const PageCallables& p) {
                // The missing description is expected as an explicit null; leaving the key out
                // would not match the body.
                p.cash->add_transaction(uuid(kA),
                    { "outflow", at_nine(), dec("25.00"), QStringLiteral("M-7"), std::nullopt });
            },
            "POST", cash + "/transactions",
            R"({"transaction_type":"outflow","transaction_date":"2026-12-27T09:30:00",)"
            R"("amount":"25.00","document_no":"M-7","description":null})",
            kCashStatement, true },
        { "CashTransfer",
            [](const PageCallables& p) {
                // The source account is named in the path and only the target in the body. The
                // answer holds a statement for each of the two.
                p.cash->transfer(uuid(kA),
                    { uuid(kB), at_nine(), dec("5.00"), std::nullopt, QStringLiteral("virman") });
            },
            "POST", cash + "/transfers",
            R"({"target_cash_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("transaction_date":"2026-12-27T09:30:00","amount":"5.00","document_no":null,)"
            R"("description":"virman"})",
            R"({"source": )" + kCashStatement + R"(, "target": )" + kCashStatement + "}", true },
        // "Banka"
        { "BankList", [](const PageCallables& p) { p.bank->list_accounts(); }, "GET",
            "/v1/bank/accounts", nullptr, R"({"items": [)" + kBankAccount + "]}", false },
        { "BankCreate",
            [](const PageCallables& p) {
                p.bank->create_account({ "Kuzey Bankası", std::nullopt, QStringLiteral("123"),
                    "TR33 0006", "USD", dec("10.00"), true });
            },
            "POST", "/v1/bank/accounts",
            R"({"bank_name":"Kuzey Bankas\u0131","bank_branch":null,"account_number":"123",)"
            R"("iban":"TR33 0006","currency":"USD","opening_balance":"10.00","is_active":true})",
            kBankAccount, true },
        { "BankDetails", [](const PageCallables& p) { p.bank->get_details(uuid(kA)); }, "GET", bank,
            nullptr, kBankStatement, false },
        { "BankSetActive", [](const PageCallables& p) { p.bank->set_active(uuid(kA), true); },
            "PATCH", bank + "/active", R"({"is_active":true})", kBankAccount, true },
        { "BankDelete", [](const PageCallables& p) { p.bank->delete_account(uuid(kA)); }, "DELETE",
            bank, nullptr, "", true },
        { "BankTransaction",
            [](const PageCallables& p) {
                // Bank movements have a fee between the amount and the reference, so the positions
                // differ from those of a cash movement.
                p.bank->add_transaction(uuid(kA),
                    { "outflow", at_nine(), dec("1.00"), dec("0.50"), std::nullopt,
                        QStringLiteral("masraf") });
            },
            "POST", bank + "/transactions",
            R"({"transaction_type":"outflow","transaction_date":"2026-12-27T09:30:00",)"
            R"("amount":"1.00","fee_amount":"0.50","reference_no":null,"description":"masraf"})",
            kBankStatement, true },
        { "BankTransfer",
            [](const PageCallables& p) {
                // A fee of zero is still sent as "0.00", unlike the empty description, which goes
                // as null.
                p.bank->transfer(uuid(kA),
                    { uuid(kB), at_nine(), dec("7.00"), dec("0.00"), QStringLiteral("R-1"),
                        std::nullopt });
            },
            "POST", bank + "/transfers",
            R"({"target_bank_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("transaction_date":"2026-12-27T09:30:00","amount":"7.00","fee_amount":"0.00",)"
            R"("reference_no":"R-1","description":null})",
            R"({"source": )" + kBankStatement + R"(, "target": )" + kBankStatement + "}", true },
        // "Kredi Kartları" of "Banka"
        { "CardList", [](const PageCallables& p) { p.bank->list_credit_cards(); }, "GET",
            "/v1/credit-cards", nullptr, R"({"items": [)" + kCard + "]}", false },
        { "CardCreate",
            [](const PageCallables& p) {
                // Cards are reached through the bank callables, but their path is /v1/credit-cards
                // and not one below /v1/bank.
                p.bank->create_credit_card({ "Kuzey Bankası", "Şirket", "1234", std::nullopt, "TRY",
                    dec("10000.00"), dec("0.00"), true });
            },
            "POST", "/v1/credit-cards",
            R"({"bank_name":"Kuzey Bankas\u0131","card_name":"\u015eirket","last_four":"1234",)"
            R"("card_holder":null,"currency":"TRY","credit_limit":"10000.00",)"
            R"("opening_debt":"0.00","is_active":true})",
            kCard, true },
        { "CardSetActive",
            [](const PageCallables& p) { p.bank->set_credit_card_active(uuid(kA), false); },
            "PATCH", card + "/active", R"({"is_active":false})", kCard, true },
        { "CardDelete", [](const PageCallables& p) { p.bank->delete_credit_card(uuid(kA)); },
            "DELETE", card, nullptr, "", true },
    };
}

// The checks themselves are in CentralRowTest, which takes the rows of other pages too; the prefix
// "Finance" keeps these test names apart from theirs.
INSTANTIATE_TEST_SUITE_P(Finance, CentralRowTest, ::testing::ValuesIn(finance_rows()), row_name);

TEST(FinanceRowAnswerTest, MovementsAnswerTheTotalsOfTheServersStatements)
{
    RemoteRows remote;
    remote.fake.http->answer(200, QByteArray::fromStdString(kCashStatement));
    // The balance expected below is the 130.50 of the answer, although an inflow of 1.00 has just
    // been sent. The totals are therefore read from the server's statement and not worked out on
    // the client.
    const auto totals = remote.callables.cash->add_transaction(
        uuid(kA), { "inflow", at_nine(), dec("1.00"), std::nullopt, std::nullopt });
    EXPECT_EQ(totals.code, "K1");
    EXPECT_EQ(totals.balance, dec("130.50"));

    remote.fake.http->answer(200,
        QByteArray::fromStdString(
            R"({"source": )" + kBankStatement + R"(, "target": )" + kBankStatement + "}"));
    // Both sides of the answer hold the same statement, so one is checked by its balance and the
    // other by its IBAN.
    const auto [source, target] = remote.callables.bank->transfer(
        uuid(kA), { uuid(kB), at_nine(), dec("1.00"), dec("0.00"), std::nullopt, std::nullopt });
    EXPECT_EQ(source.balance, dec("8.50"));
    EXPECT_EQ(target.iban, "TR330006100519786457841326");

    // The settings page of central mode is not among them yet.
    EXPECT_FALSE(remote.callables.settings.has_value());
}

TEST(SharedRemoteTest, PartyChoicesHoldEveryLiveActivePartyOfEveryType)
{
    RemoteRows remote;
    // Each party stands for one case: a legal name, an empty legal name, an inactive party, a
    // deleted one, and one of type "both". Two of the five must drop out, which leaves three.
    remote.fake.http->answer(200, R"({"items": [
        {"id": "11111111-1111-4111-8111-111111111111", "code": "C-1", "party_type": "customer",
         "name": "Ada", "legal_name": "Ada Ltd. Şti.", "balance": "0", "is_active": true,
         "is_deleted": false},
        {"id": "22222222-2222-4222-8222-222222222222", "code": "S-1", "party_type": "supplier",
         "name": "Baskı Evi", "legal_name": "", "balance": "0", "is_active": true,
         "is_deleted": false},
        {"id": "33333333-3333-4333-8333-333333333333", "code": "C-2", "party_type": "customer",
         "name": "Pasif", "legal_name": null, "balance": "0", "is_active": false,
         "is_deleted": false},
        {"id": "44444444-4444-4444-8444-444444444444", "code": "C-3", "party_type": "both",
         "name": "Silinmiş", "legal_name": null, "balance": "0", "is_active": true,
         "is_deleted": true},
        {"id": "55555555-5555-4555-8555-555555555555", "code": "B-1", "party_type": "both",
         "name": "Ortak", "legal_name": null, "balance": "0", "is_active": true,
         "is_deleted": false}]})");
    // remote_job_party_options returns a callable and the last pair of parentheses runs it. The
    // request goes out only then.
    const auto options
        = erp::presentation::adapters::remote_job_party_options(remote.adapter(true))();
    // The server is asked for deleted parties as well, so leaving them out of the choices is the
    // client's task.
    EXPECT_EQ(remote.fake.last().url, "https://erp.example/api/v1/parties?include_deleted=true");
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].display_name(), "C-1 · Ada Ltd. Şti.");
    EXPECT_EQ(options[0].extra, "customer");
    EXPECT_EQ(options[1].display_name(), "S-1 · Baskı Evi"); // no legal name: the name
    EXPECT_EQ(options[1].extra, "supplier");
    // The third choice is the fifth party of the answer: the server's order is kept once the
    // inactive and deleted ones are gone.
    EXPECT_EQ(options[2].id, uuid("55555555-5555-4555-8555-555555555555"));
}

TEST(SharedRemoteTest, CompletingAReminderIsAWrite)
{
    RemoteRows remote;
    // adapter(false) is the adapter of a user who may not write. The refusal has to be raised on
    // the client, which the empty request list below confirms.
    EXPECT_THROW(
        erp::presentation::adapters::remote_complete_reminder(remote.adapter(false))(uuid(kA)),
        erp::core::AuthorizationError);
    EXPECT_TRUE(remote.fake.http->requests.empty());
}

// After the server ends the session, every later call fails at once with the client's text
// through the page's own display, and nothing is sent with the old token.
TEST(CentralSessionEndTest, EveryLaterCallFailsWithTheClientsText)
{
    // Qt needs the application object before the first widget is made.
    ui_app();
    RemoteRows remote;
    ScriptedDialogService boxes;
    // The only answer queued in this test. The page's first list uses it up, and later calls must
    // fail without needing another.
    remote.fake.http->answer(401, R"({"detail": "Oturum süresi doldu."})");
    erp::presentation::CashPage page(*remote.callables.cash);
    settle(); // the first list
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    // The first failure shows the detail text of the server's answer. After it the client has no
    // session, and its own text takes over.
    EXPECT_EQ(boxes.calls()[0].text, "Oturum süresi doldu.");
    EXPECT_FALSE(remote.fake.client.has_session());
    // Drops the first warning so that the count after refresh() covers the second one alone.
    boxes.clear();

    page.refresh();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Geçerli bir sunucu oturumu bulunamadı.");
    // Runs the reads and the writes of the whole table on the same ended session. The row's name
    // is added to the message, as one loop covers them all.
    for (const RemoteRow& row : finance_rows()) {
        EXPECT_EQ(api_outcome([&] { row.call(remote.callables); }),
            "auth: Geçerli bir sunucu oturumu bulunamadı.")
            << row.name;
    }
    // The single request is the list that was answered with 401; refresh() and the whole table
    // added none.
    EXPECT_EQ(remote.fake.http->requests.size(), 1u);
}

// A cash box created over the client whose answer never came: said once, the dialog is not
// offered again, and the page reads the boxes from the server again.
TEST(CentralUnknownOutcomeTest, AWriteWhoseAnswerWasLostIsNotOfferedAgain)
{
    ui_app();
    RemoteRows remote;
    ScriptedDialogService boxes;
    // Answers are used in the order they are queued: an empty list for the page, a lost answer for
    // the create, then a list with one box for the reread.
    remote.fake.http->answer(200, R"({"items": []})");
    erp::presentation::CashPage page(*remote.callables.cash);
    settle(); // the first list
    remote.fake.http->lose_answer();
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + kCashAccount + "]}"));
    DialogAnswers answers;
    // The handler is registered before the button is pressed, so that it is ready when the dialog
    // opens. It fills in only the name and leaves the other fields as the dialog sets them.
    answers.answer([](QDialog& dialog) {
        form_field<QLineEdit>(dialog, QStringLiteral("Kasa Adı *"))
            ->setText(QStringLiteral("Merkez Kasa"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    press(page, QStringLiteral("+ Yeni Kasa"));
    settle();
    std::vector<std::string> sent;
    for (const auto& request : remote.fake.http->requests) {
        sent.push_back(request.method.toStdString());
    }
    // There must be a single POST. The box may already exist on the server, so sending the create
    // again could make a second one.
    EXPECT_EQ(sent, (std::vector<std::string> { "GET", "POST", "GET" }));
    EXPECT_EQ(answers.seen().size(), 1);
    // Each summary is the kind, title and text of a box joined by "|". A list with one entry also
    // proves that nothing else was shown.
    EXPECT_EQ(boxes.summaries(),
        QStringList { QStringLiteral("warning|Kasa|Merkezi ERP sunucusunun yanıtı alınamadı; "
                                     "işlemin kaydedilip kaydedilmediği bilinmiyor. Liste "
                                     "yeniden okunuyor.") });
    // The first list was empty, so this row can only come from the list read after the lost
    // answer.
    EXPECT_EQ(visible_rows(data_table(page)).size(), 1u);
    // A lost answer leaves the session in place, unlike the 401 in the test above.
    EXPECT_TRUE(remote.fake.client.has_session());
}

} // namespace
