/*
 * Checks the money calls of ErpApiClient, from cash and bank to parties and income or expense,
 * against prepared answers and without a server. A table pairs each call with the request it must
 * send, an answer it must accept and, except for plain deletions, one it must refuse with a given
 * text; a single parameterised test runs the table. The tests after it feed the same answer texts
 * again and compare the resulting records value by value. The texts are built from one another at
 * start-up, from top to bottom, so a part has to be defined before the text that includes it.
 */
#include "endpoint_cases.h"

#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// The ids are plain pointers for uuid() and for the paths. Expected request bodies spell the ids
// out instead, so a change here must be repeated there.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
// String copies of the ids, needed because a literal and a pointer cannot be joined with +. They
// must stay above the answers that include them.
const std::string sA = kA, sB = kB, sC = kC;

// A time without a stated offset: local() is sent as 2025-03-01T09:30:00 and local(14) as
// 2025-03-01T14:30:00, whatever zone the machine is in.
QDateTime local(int hour = 9)
{
    return QDateTime(QDate(2025, 3, 1), QTime(hour, 30), Qt::LocalTime);
}

// ---- Answers ----

const std::string kCashAccount = R"({"id": ")" + sA + R"(", "code": "K1", "name": "Merkez Kasa",
    "currency": "TRY", "opening_balance": "100.00", "total_inflow": 50.5, "total_outflow": "20",
    "balance": "130.50", "is_active": true})";
// The time ends in Z and so is UTC, while the bank row has no zone and the party row has +03:00;
// between them the three forms of date are read.
const std::string kCashRow = R"({"id": ")" + sB + R"(", "transaction_date": "2025-03-01T09:30:00Z",
    "transaction_type": "transfer_in", "document_no": null, "description": "Virman",
    "inflow": "50.50", "outflow": "0.00", "running_balance": "150.50", "currency": "TRY",
    "counter_cash_account_name": "Şube Kasa"})";
// The account comes first and the row after it, which the value faults below rely on when they
// search this text for the first match.
const std::string kCashStatement
    = R"({"account": )" + kCashAccount + R"(, "transactions": [)" + kCashRow + "]}";

// The figures add up: 0 + 10.00 - 1.00 - 0.50 = 8.50. This account is inactive, unlike the cash
// account and the card, so both values of the flag are read.
const std::string kBankAccount = R"({"id": ")" + sA + R"(", "bank_name": "Kuzey Bankası",
    "bank_branch": null, "account_number": "123", "iban": "TR000000000000000000001234",
    "currency": "TRY", "opening_balance": "0", "total_inflow": "10.00", "total_outflow": "1.00",
    "total_fees": "0.50", "balance": "8.50", "is_active": false})";
// Without a zone the time counts as local. Reference number and description have the opposite
// nulls to the cash row, which has a description but no document number.
const std::string kBankRow = R"({"id": ")" + sB + R"(", "transaction_date": "2025-03-01T09:30:00",
    "transaction_type": "outflow", "reference_no": "R-1", "description": null, "inflow": "0",
    "outflow": "1.00", "fee_amount": "0.50", "running_balance": "8.50", "currency": "TRY",
    "counter_bank_account_name": null})";
const std::string kBankStatement
    = R"({"account": )" + kBankAccount + R"(, "transactions": [)" + kBankRow + "]}";

// Charges of 250.00 less payments of 50.00 leave a debt of 200.00, and the limit of 10000.00 less
// that debt leaves 9800.00. Each figure is different except the last digits, so a mixed-up key
// shows in the comparison.
const std::string kCard = R"({"id": ")" + sA + R"(", "bank_name": "Kuzey Bankası",
    "card_name": "Şirket", "last_four": "1234", "card_holder": null, "currency": "TRY",
    "credit_limit": "10000.00", "opening_debt": "0.00", "total_charges": "250.00",
    "total_payments": "50.00", "outstanding_debt": "200.00", "available_limit": "9800.00",
    "is_active": true})";

// Keys without the outer braces, so that the short record and the full card can both be built on
// them and must give the same summary. The e-mail is a number on purpose.
const std::string kPartyKeys = R"("id": ")" + sA + R"(", "code": "C-1", "party_type": "customer",
    "name": "Ada Ltd", "legal_name": null, "authorized_person": "Ayşe", "phone": "555",
    "email": 42, "tax_number": "1234567890", "balance": "-12.00", "is_active": true,
    "is_deleted": false)";
const std::string kParty = "{" + kPartyKeys + "}";
// The card adds its own keys and the two arrays to the shared ones. The contact marks itself as
// primary with the number 1 instead of true, and that has to be read as true.
const std::string kPartyCard = "{" + kPartyKeys + R"(, "tax_office": "Merkez",
    "national_id": null, "iban": "TR01", "address": "Liman Cd. 1", "notes": null,
    "risk_limit": "5000.00", "default_currency": "TRY",
    "transactions": [{"transaction_date": "2025-03-01T09:30:00+03:00",
        "document_type": "collection", "document_no": "T-1", "description": null,
        "debit": "0.00", "credit": "12.00", "running_balance": "-12.00", "currency": "TRY"}],
    "contacts": [{"id": ")"
    + sB + R"(", "name": "Can", "title": null, "phone": "556",
        "email": "can@ada.example", "is_primary": 1}]})";

const std::string kCategory = R"({"id": ")" + sA
    + R"(", "code": "YEMEK", "name": "Yemek Giderleri", "category_type": "expense"})";
// Paid privately: the cash and bank accounts are null and only the credit card is given, so the
// three kinds of account cannot be confused when read.
const std::string kEntry = R"({"id": ")" + sA + R"(", "entry_date": "2025-03-01T09:30:00",
    "entry_type": "expense", "category_id": ")"
    + sB + R"(", "category_code": "YEMEK",
    "category_name": "Yemek Giderleri", "cash_account_id": null, "cash_account_code": null,
    "cash_account_name": null, "document_no": "F-1", "description": null, "amount": "80.00",
    "currency": "TRY", "payment_channel": "personal", "paid_by_name": "Ayşe",
    "reimbursed_amount": "30.00", "source_type": "manual", "bank_account_id": null,
    "bank_account_name": null, "credit_card_id": ")"
    + sC + R"(",
    "credit_card_name": "Kuzey · Şirket"})";
// The open amount fits the entry: 80.00 spent less 30.00 paid back leaves 50.00 owed to the same
// person.
const std::string kOverview = R"({"entries": [)" + kEntry + R"(],
    "totals": [{"currency": "TRY", "total_income": "0", "total_expense": "80.00"}],
    "personal_payables": [{"paid_by_name": "Ayşe", "currency": "TRY", "amount": "50.00"}]})";

// Puts the statement under both keys, which is the shape both kinds of transfer answer with.
std::string transfer(const std::string& statement)
{
    return R"({"source": )" + statement + R"(, "target": )" + statement + "}";
}
const std::string kCashTransfer = transfer(kCashStatement);
const std::string kBankTransfer = transfer(kBankStatement);
// From here on come answers with one required part left out: the rows of a statement, the target
// of a transfer, the contacts of a card, the totals of an overview. What is present is well
// formed, so the refusal is due to the gap alone.
const std::string kStatementWithoutRows = R"({"account": )" + kCashAccount + "}";
const std::string kCashSourceOnly = R"({"source": )" + kCashStatement + "}";
const std::string kBankSourceOnly = R"({"source": )" + kBankStatement + "}";
const std::string kPartyCardWithoutContacts = R"({"transactions": []})";
const std::string kOverviewWithoutTotals = R"({"entries": []})";

// ---- Commands ----

parties::CreatePartyCommand party_command()
{
    // The values are matched by position, so a new field in the command shifts those after it.
    // Each std::nullopt has to appear as null in kPartyBody, not as a missing key.
    return { "C-1", "customer", "Ada Ltd", std::nullopt, QStringLiteral("Ayşe"), std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("1"), std::nullopt, std::nullopt, std::nullopt,
        QStringLiteral("not"), dec("5000.00"), "TRY", true };
}

const char* const kPartyBody
    = R"({"code":"C-1","party_type":"customer","name":"Ada Ltd","legal_name":null,)"
      R"("authorized_person":"Ay\u015fe","phone":null,"email":null,"tax_office":null,)"
      R"("tax_number":"1","national_id":null,"iban":null,"address":null,"notes":"not",)"
      R"("risk_limit":"5000.00","default_currency":"TRY","is_active":true})";

// Also shared by creating and updating. All three account keys are present even though only the
// bank account is set, so the unused ones are sent as null.
const char* const kEntryBody
    = R"({"entry_type":"expense","category_id":"00000000-0000-0000-0000-00000000000b",)"
      R"("cash_account_id":null,"bank_account_id":"00000000-0000-0000-0000-00000000000c",)"
      R"("credit_card_id":null,"entry_date":"2025-03-01T09:30:00","amount":"80.00",)"
      R"("document_no":null,"description":"yemek","payment_channel":"bank","currency":"TRY",)"
      R"("paid_by_name":null})";

std::vector<EndpointCase> money_cases()
{
    using namespace std::string_literals;
    // The cases keep bare pointers from c_str(), and the returned vector outlives this call. These
    // strings are static for that reason; as ordinary locals they would leave the pointers
    // dangling.
    static const std::string cash_path = "/v1/cash/accounts/"s + kA;
    static const std::string bank_path = "/v1/bank/accounts/"s + kA;
    static const std::string card_path = "/v1/credit-cards/"s + kA;
    static const std::string party_path = "/v1/parties/"s + kA;
    // Picked by index below in the order cash, bank, card, party.
    static const std::string active_paths[] = { cash_path + "/active", bank_path + "/active",
        card_path + "/active", party_path + "/active" };
    // Also picked by index, so a new path belongs at the end: one put in the middle would move the
    // later cases to a wrong address without a compile error. For example, paths[6] is the contact
    // under the party, and paths[8] serves both updating and deleting an entry.
    static const std::string paths[] = { cash_path + "/transactions", cash_path + "/transfers",
        bank_path + "/transactions", bank_path + "/transfers", party_path + "/restore",
        party_path + "/contacts", party_path + "/contacts/" + kB, party_path + "/transactions",
        "/v1/income-expense/entries/"s + kA,
        "/v1/income-expense/entries/"s + kA + "/reimbursements" };
    // In order, a case gives its name, the call, the method, the path, the request body, an
    // accepted answer, a refused answer and the error text. A null body means that none is sent,
    // and the deletions with two nulls at the end have no refused answer. Parties are listed twice
    // because the default call asks for deleted ones in the query, while false drops the query
    // altogether.
    return {
        // Cash boxes
        { "ListCashAccounts", [](ErpApiClient& c) { c.list_cash_accounts(); }, "GET",
            "/v1/cash/accounts", nullptr, "{\"items\": []}", R"({"items": [{}]})",
            "Merkezi ERP kasa listesi geçersiz." },
        { "CreateCashAccount",
            [](ErpApiClient& c) {
                // A very small amount is sent with an exponent, 0.0000001 as 1E-7, and as text so
                // that no digit is lost to a floating-point number.
                c.create_cash_account({ "K1", "Merkez Kasa", "XAU", dec("0.0000001"), false });
            },
            "POST", "/v1/cash/accounts",
            R"({"code":"K1","name":"Merkez Kasa","currency":"XAU","opening_balance":"1E-7",)"
            R"("is_active":false})",
            kCashAccount.c_str(), R"({"id": "x"})", "Merkezi ERP kasa yanıtı geçersiz." },
        { "CashAccountDetails", [](ErpApiClient& c) { c.cash_account_details(uuid(kA)); }, "GET",
            cash_path.c_str(), nullptr, kCashStatement.c_str(), kStatementWithoutRows.c_str(),
            "Merkezi ERP kasa ekstresi geçersiz." },
        { "SetCashAccountActive",
            [](ErpApiClient& c) { c.set_cash_account_active(uuid(kA), false); }, "PATCH",
            active_paths[0].c_str(), R"({"is_active":false})", kCashAccount.c_str(), "{}",
            "Merkezi ERP kasa yanıtı geçersiz." },
        { "DeleteCashAccount", [](ErpApiClient& c) { c.delete_cash_account(uuid(kA)); }, "DELETE",
            cash_path.c_str(), nullptr, "", nullptr, nullptr },
        { "AddCashTransaction",
            [](ErpApiClient& c) {
                // The last three values of the command, kB, the text x and kC, must not reach the
                // request: the expected body ends with the description. The account itself is
                // named by the path.
                c.add_cash_transaction({ uuid(kA), "inflow", local(), dec("1250.50"),
                    QStringLiteral("D-1"), std::nullopt, uuid(kB), QStringLiteral("x"), uuid(kC) });
            },
            "POST", paths[0].c_str(),
            R"({"transaction_type":"inflow","transaction_date":"2025-03-01T09:30:00",)"
            R"("amount":"1250.50","document_no":"D-1","description":null})",
            kCashStatement.c_str(), kStatementWithoutRows.c_str(),
            "Merkezi ERP kasa hareketi yanıtı geçersiz." },
        { "TransferCash",
            [](ErpApiClient& c) {
                // A UTC time is sent with its offset, as +00:00, whereas the local times of the
                // other cases carry none. The source account is in the path and only the target in
                // the body.
                c.transfer_cash(
                    { uuid(kA), uuid(kB), QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC),
                        dec("5"), std::nullopt, QStringLiteral("virman") });
            },
            "POST", paths[1].c_str(),
            R"({"target_cash_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("transaction_date":"2025-03-01T09:30:00+00:00","amount":"5","document_no":null,)"
            R"("description":"virman"})",
            kCashTransfer.c_str(), kCashSourceOnly.c_str(), "Merkezi ERP virman yanıtı geçersiz." },
        // Bank accounts
        { "ListBankAccounts", [](ErpApiClient& c) { c.list_bank_accounts(); }, "GET",
            "/v1/bank/accounts", nullptr, "{\"items\": []}", "{}",
            "Merkezi ERP banka listesi geçersiz." },
        { "CreateBankAccount",
            [](ErpApiClient& c) {
                // The refused answer is a sound cash account: it has an id, a currency and a
                // balance but no bank name or IBAN, so familiar keys are not enough.
                c.create_bank_account({ "Kuzey", std::nullopt, QStringLiteral("123"), "TR01", "USD",
                    dec("10.00"), true });
            },
            "POST", "/v1/bank/accounts",
            R"({"bank_name":"Kuzey","bank_branch":null,"account_number":"123","iban":"TR01",)"
            R"("currency":"USD","opening_balance":"10.00","is_active":true})",
            kBankAccount.c_str(), kCashAccount.c_str(), "Merkezi ERP banka yanıtı geçersiz." },
        { "BankAccountDetails", [](ErpApiClient& c) { c.bank_account_details(uuid(kA)); }, "GET",
            bank_path.c_str(), nullptr, kBankStatement.c_str(), R"({"transactions": []})",
            "Merkezi ERP banka ekstresi geçersiz." },
        { "SetBankAccountActive",
            [](ErpApiClient& c) { c.set_bank_account_active(uuid(kA), true); }, "PATCH",
            active_paths[1].c_str(), R"({"is_active":true})", kBankAccount.c_str(), "{}",
            "Merkezi ERP banka yanıtı geçersiz." },
        { "DeleteBankAccount", [](ErpApiClient& c) { c.delete_bank_account(uuid(kA)); }, "DELETE",
            bank_path.c_str(), nullptr, "{}", nullptr, nullptr },
        { "AddBankTransaction",
            [](ErpApiClient& c) {
                // The fee travels beside the amount and is not added to it: 1.00 and 0.50 stay two
                // values. The trailing kB is left out of the body, as with cash.
                c.add_bank_transaction({ uuid(kA), "outflow", local(), dec("1.00"), dec("0.50"),
                    std::nullopt, QStringLiteral("masraf"), uuid(kB) });
            },
            "POST", paths[2].c_str(),
            R"({"transaction_type":"outflow","transaction_date":"2025-03-01T09:30:00",)"
            R"("amount":"1.00","fee_amount":"0.50","reference_no":null,"description":"masraf"})",
            kBankStatement.c_str(), R"({"account": [], "transactions": []})",
            "Merkezi ERP banka hareketi yanıtı geçersiz." },
        { "TransferBank",
            [](ErpApiClient& c) {
                // Amounts keep the digits they were given: 5.00 is not shortened to 5, and a fee
                // of 0 is still sent, as "0".
                c.transfer_bank({ uuid(kA), uuid(kB), local(), dec("5.00"), dec("0"),
                    QStringLiteral("R-2"), std::nullopt });
            },
            "POST", paths[3].c_str(),
            R"({"target_bank_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("transaction_date":"2025-03-01T09:30:00","amount":"5.00","fee_amount":"0",)"
            R"("reference_no":"R-2","description":null})",
            kBankTransfer.c_str(), kBankSourceOnly.c_str(),
            "Merkezi ERP banka transferi yanıtı geçersiz." },
        // Company credit cards
        { "ListCreditCards", [](ErpApiClient& c) { c.list_credit_cards(); }, "GET",
            "/v1/credit-cards", nullptr, "{\"items\": []}", R"({"items": {}})",
            "Merkezi ERP kredi kartı listesi geçersiz." },
        { "CreateCreditCard",
            [](ErpApiClient& c) {
                c.create_credit_card({ "Kuzey", "Şirket", "1234", std::nullopt, "TRY",
                    dec("10000.00"), dec("0.00"), true });
            },
            "POST", "/v1/credit-cards",
            R"({"bank_name":"Kuzey","card_name":"\u015eirket","last_four":"1234",)"
            R"("card_holder":null,"currency":"TRY","credit_limit":"10000.00",)"
            R"("opening_debt":"0.00","is_active":true})",
            kCard.c_str(), R"({"id": null})", "Merkezi ERP kredi kartı yanıtı geçersiz." },
        { "SetCreditCardActive", [](ErpApiClient& c) { c.set_credit_card_active(uuid(kA), false); },
            "PATCH", active_paths[2].c_str(), R"({"is_active":false})", kCard.c_str(), "{}",
            "Merkezi ERP kredi kartı yanıtı geçersiz." },
        { "DeleteCreditCard", [](ErpApiClient& c) { c.delete_credit_card(uuid(kA)); }, "DELETE",
            card_path.c_str(), nullptr, "", nullptr, nullptr },
        // Customer and supplier accounts
        { "ListPartiesWithDeleted", [](ErpApiClient& c) { c.list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, "{\"items\": []}", "{}",
            "Merkezi ERP cari listesi geçersiz." },
        { "ListPartiesWithoutDeleted", [](ErpApiClient& c) { c.list_parties(false); }, "GET",
            "/v1/parties", nullptr, "{\"items\": []}", "{}", "Merkezi ERP cari listesi geçersiz." },
        { "CreateParty", [](ErpApiClient& c) { c.create_party(party_command()); }, "POST",
            "/v1/parties", kPartyBody, kParty.c_str(),
            R"({"id": ")"
            "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"
            R"("})",
            "Merkezi ERP cari yanıtı geçersiz." },
        { "PartyDetails", [](ErpApiClient& c) { c.party_details(uuid(kA)); }, "GET",
            party_path.c_str(), nullptr, kPartyCard.c_str(), kPartyCardWithoutContacts.c_str(),
            "Merkezi ERP cari detayı geçersiz." },
        { "UpdateParty",
            [](ErpApiClient& c) {
                // The update is built from the values of the create command, which is what lets
                // both cases expect kPartyBody.
                const auto p = party_command();
                // The id comes first and the other fields follow in the order of the create
                // command. Most are optional texts, so two swapped lines would still compile and
                // only the body would show it.
                c.update_party(
                    { uuid(kA), p.code, p.party_type, p.name, p.legal_name, p.authorized_person,
                        p.phone, p.email, p.tax_office, p.tax_number, p.national_id, p.iban,
                        p.address, p.notes, p.risk_limit, p.default_currency, p.is_active });
            },
            "PUT", party_path.c_str(), kPartyBody, kParty.c_str(), R"({"balance": null})",
            "Merkezi ERP cari yanıtı geçersiz." },
        { "SetPartyActive", [](ErpApiClient& c) { c.set_party_active(uuid(kA), true); }, "PATCH",
            active_paths[3].c_str(), R"({"is_active":true})", kParty.c_str(), "{}",
            "Merkezi ERP cari yanıtı geçersiz." },
        { "DeleteParty", [](ErpApiClient& c) { c.delete_party(uuid(kA)); }, "DELETE",
            party_path.c_str(), nullptr, "", nullptr, nullptr },
        { "RestoreParty", [](ErpApiClient& c) { c.restore_party(uuid(kA)); }, "POST",
            paths[4].c_str(), nullptr, kParty.c_str(), "[]", "Merkezi ERP cari yanıtı geçersiz." },
        { "AddPartyContact",
            [](ErpApiClient& c) {
                // The answer is the whole card, not just the contact. A plain party record is
                // therefore refused here, since it has no transactions or contacts.
                c.add_party_contact(
                    { uuid(kA), "Can", std::nullopt, QStringLiteral("556"), std::nullopt, true });
            },
            "POST", paths[5].c_str(),
            R"({"name":"Can","title":null,"phone":"556","email":null,"is_primary":true})",
            kPartyCard.c_str(), kParty.c_str(), "Merkezi ERP cari detayı geçersiz." },
        { "DeletePartyContact", [](ErpApiClient& c) { c.delete_party_contact(uuid(kA), uuid(kB)); },
            "DELETE", paths[6].c_str(), nullptr, kPartyCard.c_str(), "{}",
            "Merkezi ERP cari detayı geçersiz." },
        { "AddPartyTransactionWithoutAccount",
            [](ErpApiClient& c) {
                // Called without the two account arguments, which must then appear as null in the
                // body. The missing due date is sent as null as well.
                c.add_party_transaction({ uuid(kA), "debit", local(), dec("12.00"), std::nullopt,
                    std::nullopt, std::nullopt, "TRY" });
            },
            "POST", paths[7].c_str(),
            R"({"transaction_type":"debit","transaction_date":"2025-03-01T09:30:00",)"
            R"("amount":"12.00","document_no":null,"description":null,"due_date":null,)"
            R"("currency":"TRY","cash_account_id":null,"bank_account_id":null})",
            kPartyCard.c_str(), kPartyCardWithoutContacts.c_str(),
            "Merkezi ERP cari hareketi geçersiz." },
        { "AddPartyTransactionThroughAnAccount",
            [](ErpApiClient& c) {
                // Both accounts are passed on as given, without choosing between them. The due
                // date is a day without a time, so it is sent as 2025-04-01, unlike the
                // transaction date.
                c.add_party_transaction(
                    { uuid(kA), "collection", local(), dec("12.00"), QStringLiteral("T-1"),
                        QStringLiteral("tahsilat"), QDate(2025, 4, 1), "TRY" },
                    uuid(kB), uuid(kC));
            },
            "POST", paths[7].c_str(),
            R"({"transaction_type":"collection","transaction_date":"2025-03-01T09:30:00",)"
            R"("amount":"12.00","document_no":"T-1","description":"tahsilat",)"
            R"("due_date":"2025-04-01","currency":"TRY",)"
            R"("cash_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("bank_account_id":"00000000-0000-0000-0000-00000000000c"})",
            kPartyCard.c_str(), "{}", "Merkezi ERP cari hareketi geçersiz." },
        // Income and expense
        { "ListCategories", [](ErpApiClient& c) { c.list_income_expense_categories(); }, "GET",
            "/v1/income-expense/categories", nullptr, "{\"items\": []}", R"({"items": [1]})",
            "Merkezi ERP gelir/gider kategori listesi geçersiz." },
        { "CreateCategory",
            [](ErpApiClient& c) {
                // The refused answer is an empty object, so a category without its id and code is
                // an error and not a blank record.
                c.create_income_expense_category({ "YEMEK", "Yemek", "expense" });
            },
            "POST", "/v1/income-expense/categories",
            R"({"code":"YEMEK","name":"Yemek","category_type":"expense"})", kCategory.c_str(), "{}",
            "Merkezi ERP gelir/gider kategori yanıtı geçersiz." },
        { "Overview", [](ErpApiClient& c) { c.income_expense_overview(); }, "GET",
            "/v1/income-expense/overview", nullptr, kOverview.c_str(),
            kOverviewWithoutTotals.c_str(), "Merkezi ERP gelir/gider özeti geçersiz." },
        { "CreateEntry",
            [](ErpApiClient& c) {
                // The braces stop at the description, so the later fields keep their defaults. The
                // expected body shows the effect: the currency is TRY and paid_by_name is null
                // although neither is set here.
                income_expense::CreateIncomeExpenseEntryCommand command { "expense", uuid(kB),
                    std::nullopt, local(), dec("80.00"), std::nullopt, QStringLiteral("yemek") };
                // Set by name because these fields lie behind others that are left at their
                // defaults.
                command.payment_channel = "bank";
                command.bank_account_id = uuid(kC);
                c.create_income_expense_entry(command);
            },
            "POST", "/v1/income-expense/entries", kEntryBody, kOverview.c_str(),
            kOverviewWithoutTotals.c_str(), "Merkezi ERP gelir/gider kayıt yanıtı geçersiz." },
        { "UpdateEntry",
            [](ErpApiClient& c) {
                // Here the values are written out to the end, and the result must equal the body
                // that the create case reaches through defaults. The entry id goes into the path,
                // and a missing cash account is again sent as null.
                c.update_income_expense_entry({ uuid(kA), "expense", uuid(kB), std::nullopt,
                    local(), dec("80.00"), std::nullopt, QStringLiteral("yemek"), "bank", "TRY",
                    std::nullopt, uuid(kC), std::nullopt });
            },
            "PUT", paths[8].c_str(), kEntryBody, kOverview.c_str(), kOverviewWithoutTotals.c_str(),
            "Merkezi ERP gelir/gider düzenleme yanıtı geçersiz." },
        { "DeleteEntry", [](ErpApiClient& c) { c.delete_income_expense_entry(uuid(kA)); }, "DELETE",
            paths[8].c_str(), nullptr, kOverview.c_str(), "",
            "Merkezi ERP gelir/gider silme yanıtı geçersiz." },
        { "ReimbursePersonalExpense",
            [](ErpApiClient& c) {
                // Uses 14:30 instead of the usual 09:30, so the expected text proves that the hour
                // is taken from the command. The refused answer has both arrays, but its single
                // entry is empty.
                c.reimburse_personal_expense({ uuid(kA), uuid(kB), local(14), dec("30.00"),
                    std::nullopt, std::nullopt, std::nullopt });
            },
            "POST", paths[9].c_str(),
            R"({"cash_account_id":"00000000-0000-0000-0000-00000000000b","bank_account_id":null,)"
            R"("credit_card_id":null,"reimbursement_date":"2025-03-01T14:30:00",)"
            R"("amount":"30.00","notes":null})",
            kOverview.c_str(), R"({"entries": [{}], "totals": []})",
            "Merkezi ERP geri ödeme yanıtı geçersiz." },
    };
}

// Has no state of its own; it only ties the case type to the test below.
class MoneyEndpoints : public ::testing::TestWithParam<EndpointCase> { };

TEST_P(MoneyEndpoints, SendAndRead)
{
    // A case that differs only in its data needs no test of its own: adding a row to the table is
    // enough.
    check_endpoint(GetParam());
}

// The case name becomes the end of the test name, as in
// Cases/MoneyEndpoints.SendAndRead/TransferCash. GoogleTest wants these names unique and made of
// letters, digits and underscores, so a space or a repeated name in the table stops the run.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyEndpoints, ::testing::ValuesIn(money_cases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Answers read into the records ----

template <typename Call> auto answered(const std::string& answer, Call&& call)
{
    // A new client for each answer, so nothing left from an earlier call can be read by mistake.
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(answer));
    // The result is returned by value, since the client and its transport are gone once this
    // function ends.
    return call(fake.client);
}

// The moment written as 2025-03-01T09:30:00Z in the cash row.
const QDateTime kUtcMorning(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);

TEST(MoneyEndpointAnswers, CashStatementAndTransfer)
{
    // The inflow of 50.5 stands in the answer as a number and the other amounts as texts; both
    // forms have to give exact decimals.
    const cash::CashAccountSummary account { uuid(kA), "K1", "Merkez Kasa", "TRY", dec("100.00"),
        dec("50.5"), dec("20"), dec("130.50"), true };
    const cash::CashTransactionRow row { uuid(kB), kUtcMorning, "transfer_in", std::nullopt,
        QStringLiteral("Virman"), dec("50.50"), dec("0.00"), dec("150.50"), "TRY",
        QStringLiteral("Şube Kasa") };
    const cash::CashAccountDetails statement { account, { row } };
    EXPECT_EQ(answered(kCashStatement, [](auto& c) { return c.cash_account_details(uuid(kA)); }),
        statement);
    // The command only triggers the request. Its amount and date have no bearing on the records,
    // which come from the prepared answer alone.
    const auto pair = answered(kCashTransfer, [](auto& c) {
        return c.transfer_cash({ uuid(kA), uuid(kB), local(), dec("5"), {}, {} });
    });
    EXPECT_EQ(pair.first, statement);
    EXPECT_EQ(pair.second, statement);
    // The same account twice: a list keeps its length and does not merge records with equal ids.
    EXPECT_EQ(answered("{\"items\": [" + kCashAccount + "," + kCashAccount + "]}",
                  [](auto& c) { return c.list_cash_accounts(); }),
        (std::vector { account, account }));
}

TEST(MoneyEndpointAnswers, BankStatementAndCard)
{
    const bank::BankAccountSummary account { uuid(kA), "Kuzey Bankası", std::nullopt,
        QStringLiteral("123"), "TR000000000000000000001234", "TRY", dec("0"), dec("10.00"),
        dec("1.00"), dec("0.50"), dec("8.50"), false };
    // The text names no zone, so it is expected as local time. Both sides use the zone of the
    // machine, which makes the test independent of where it runs.
    const bank::BankTransactionRow row { uuid(kB),
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::LocalTime), "outflow", QStringLiteral("R-1"),
        std::nullopt, dec("0"), dec("1.00"), dec("0.50"), dec("8.50"), "TRY", std::nullopt };
    const bank::BankAccountDetails statement { account, { row } };
    EXPECT_EQ(answered(kBankStatement, [](auto& c) { return c.bank_account_details(uuid(kA)); }),
        statement);
    const auto pair = answered(kBankTransfer, [](auto& c) {
        return c.transfer_bank({ uuid(kA), uuid(kB), local(), dec("5"), dec("0"), {}, {} });
    });
    // The second statement is the one under "target", so this shows that reading goes on past the
    // source.
    EXPECT_EQ(pair.second, statement);
    const credit_cards::CreditCardSummary card { uuid(kA), "Kuzey Bankası", "Şirket", "1234",
        std::nullopt, "TRY", dec("10000.00"), dec("0.00"), dec("250.00"), dec("50.00"),
        dec("200.00"), dec("9800.00"), true };
    // Any call that answers with a single card would do; the flag sent here does not alter the
    // prepared answer.
    EXPECT_EQ(
        answered(kCard, [](auto& c) { return c.set_credit_card_active(uuid(kA), true); }), card);
}

TEST(MoneyEndpointAnswers, PartyAndPartyCard)
{
    // An e-mail that is a number reads as none.
    const parties::PartySummary party { uuid(kA), "C-1", "customer", "Ada Ltd", std::nullopt,
        QStringLiteral("Ayşe"), QStringLiteral("555"), std::nullopt, QStringLiteral("1234567890"),
        dec("-12.00"), true, false };
    // Restoring answers with the short record, which makes it a direct way to read kParty.
    EXPECT_EQ(answered(kParty, [](auto& c) { return c.restore_party(uuid(kA)); }), party);

    const parties::PartyDetails card
        = answered(kPartyCard, [](auto& c) { return c.party_details(uuid(kA)); });
    // The card has to contain the same summary as the short record, including the e-mail that
    // reads as none.
    EXPECT_EQ(card.summary(), party);
    EXPECT_EQ(card.tax_office, QStringLiteral("Merkez"));
    EXPECT_EQ(card.national_id, std::nullopt);
    EXPECT_EQ(card.iban, QStringLiteral("TR01"));
    EXPECT_EQ(card.address, QStringLiteral("Liman Cd. 1"));
    EXPECT_EQ(card.risk_limit, dec("5000.00"));
    EXPECT_EQ(card.default_currency, QStringLiteral("TRY"));
    // The offset is given in seconds: 3 * 3600 = 10800 is +03:00. QDateTime compares moments, so
    // the row would also equal 06:30 UTC of that day.
    const parties::PartyTransactionRow row {
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 3 * 3600), "collection",
        QStringLiteral("T-1"), std::nullopt, dec("0.00"), dec("12.00"), dec("-12.00"), "TRY"
    };
    EXPECT_EQ(card.transactions, std::vector { row });
    // The last value is true although the answer says 1.
    const parties::PartyContactSummary contact { uuid(kB), "Can", std::nullopt,
        QStringLiteral("556"), QStringLiteral("can@ada.example"), true };
    EXPECT_EQ(card.contacts, std::vector { contact });
}

TEST(MoneyEndpointAnswers, PartyCardArraysAreCheckedBeforeAnyField)
{
    // The faulty date of a row would give the date text; the missing contacts come first.
    const std::string answer
        = "{" + kPartyKeys + R"(, "transactions": [{"transaction_date": "01.03.2025"}]})";
    // Both answers go through one client, so the second also shows that a failed read leaves the
    // client usable.
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(answer));
    EXPECT_EQ(api_outcome([&] { fake.client.party_details(uuid(kA)); }),
        "unavailable: Merkezi ERP cari detayı geçersiz.");
    // Now both arrays are present but empty, so the check of the arrays passes and the unreadable
    // id is what fails. The text is the same as for a missing array.
    fake.http->answer(
        200, QByteArray::fromStdString(R"({"transactions": [], "contacts": [], "id": "x"})"));
    EXPECT_EQ(api_outcome([&] { fake.client.party_details(uuid(kA)); }),
        "unavailable: Merkezi ERP cari detayı geçersiz.");
}

TEST(MoneyEndpointAnswers, OverviewWithAndWithoutPersonalPayables)
{
    // The three std::nullopt after the category are the cash account, and kC near the end is the
    // credit card; the empty pair before it is the bank account.
    const income_expense::IncomeExpenseEntrySummary entry { uuid(kA),
        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::LocalTime), "expense", uuid(kB), "YEMEK",
        "Yemek Giderleri", std::nullopt, std::nullopt, std::nullopt, QStringLiteral("F-1"),
        std::nullopt, dec("80.00"), "TRY", "personal", QStringLiteral("Ayşe"), dec("30.00"),
        QStringLiteral("manual"), std::nullopt, std::nullopt, uuid(kC),
        QStringLiteral("Kuzey · Şirket") };
    // One element in each of the three lists, written in the order entries, totals, personal
    // payables.
    const income_expense::IncomeExpenseOverview overview { { entry },
        { { "TRY", dec("0"), dec("80.00") } }, { { "Ayşe", "TRY", dec("50.00") } } };
    EXPECT_EQ(answered(kOverview, [](auto& c) { return c.income_expense_overview(); }), overview);
    // Personal payables may be missing and then count as an empty list, whereas missing totals are
    // refused in the table above. Deleting an entry serves as the call because it answers with an
    // overview too.
    EXPECT_EQ(answered(R"({"entries": [], "totals": []})",
                  [](auto& c) { return c.delete_income_expense_entry(uuid(kA)); }),
        income_expense::IncomeExpenseOverview {});
    // The element type is spelled out because it cannot be deduced from the nested braces.
    EXPECT_EQ(answered("{\"items\": [" + kCategory + "]}",
                  [](auto& c) { return c.list_income_expense_categories(); }),
        (std::vector<income_expense::IncomeExpenseCategorySummary> {
            { uuid(kA), "YEMEK", "Yemek Giderleri", "expense" } }));
}

TEST(MoneyEndpointAnswers, ValueFaults)
{
    // The outcome is a bare pointer, so the two shared texts below have to be named strings that
    // live as long as the rows.
    struct Row {
        std::string answer;
        const char* outcome;
    };
    const std::string date_text = "unavailable: Merkezi ERP tarih bilgisi geçersiz.";
    const std::string cash_text = "unavailable: Merkezi ERP kasa ekstresi geçersiz.";
    // Each fault is cut into a copy of the sound statement, so nothing else differs. The lengths
    // must match the text replaced, here 20 characters; if the text were no longer found, replace
    // would throw and end the test.
    std::string bad_date = kCashStatement;
    bad_date.replace(bad_date.find("2025-03-01T09:30:00Z"), 20, "01.03.2025");
    // Renaming the key, 18 characters with its quotes, makes the date absent and not unreadable.
    std::string no_date = kCashStatement;
    no_date.replace(no_date.find("\"transaction_date\""), 18, "\"date\"");
    // The quotes are part of the search. They pass over the inflow of the account, which is the
    // number 50.5, and do not match inside "150.50", so the inflow of the row is hit.
    std::string null_amount = kCashStatement;
    null_amount.replace(null_amount.find("\"50.50\""), 7, "null");
    // This one lies in the account and not in the row, so a fault in either half of the statement
    // is tried.
    std::string word_balance = kCashStatement;
    word_balance.replace(word_balance.find("\"130.50\""), 8, "\"yüz\"");
    // A date that is present but unreadable gives the date text, while a missing date, a null
    // amount and a word for an amount give the text of the statement. The last row has a sound
    // account followed by a number, and the whole list is refused for it.
    const Row rows[] = {
        { bad_date, date_text.c_str() },
        { no_date, cash_text.c_str() },
        { null_amount, cash_text.c_str() },
        { word_balance, cash_text.c_str() },
        { R"({"items": [)" + kCashAccount + ", 3]}",
            "unavailable: Merkezi ERP kasa listesi geçersiz." },
    };
    // A fresh client for each row, so one failure cannot affect the next.
    for (const Row& row : rows) {
        EndpointClient fake;
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        // The answer itself decides which call reads it: the list row begins with "items", the
        // statements with "account".
        const bool list = row.answer.starts_with(R"({"items")");
        EXPECT_EQ(api_outcome([&] {
            if (list)
                fake.client.list_cash_accounts();
            else
                fake.client.cash_account_details(uuid(kA));
        }),
            row.outcome)
            << row.answer;
    }
}

} // namespace
} // namespace erp::testing
