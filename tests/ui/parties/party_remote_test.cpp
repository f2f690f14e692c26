// The party page's central rows over the real client and the recording transport: the one
// request each row sends, the write check that sends nothing for a read-only user, and the
// page itself over them.
#include "presentation/qt/parties/party_page.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/central/remote_rows.h"

#include <QDoubleSpinBox>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// The party's id in every path below, fixed so that paths and bodies can be written out as
// literals.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
// Serves twice: as the contact id in the DeleteContact path and as the id of the cash account that
// the collections name.
const char* const kB = "00000000-0000-0000-0000-00000000000b";
// A std::string copy of kA, because a raw literal and a const char* cannot be joined with +. It
// has to stay above kParty and kCard, which read it while they are initialised in file order.
const std::string sA = kA;

// The short form of a party, as the list and the plain party writes answer it. Its legal_name is
// filled, so a table cell can show whether that or the plain name is used.
const std::string kParty = R"({"id": ")" + sA + R"(", "code": "CR-000001",
    "party_type": "customer", "name": "Deniz", "legal_name": "Deniz Yapı A.Ş.",
    "authorized_person": null, "phone": null, "email": null, "tax_number": null,
    "balance": "-250.00", "is_active": true, "is_deleted": false})";
// The full card: the short form's fields plus tax office, limits, currency, transactions and
// contacts. Its currency is XAU, which the transaction dialog must take over as the suffix of its
// amount.
const std::string kCard = R"({"id": ")" + sA + R"(", "code": "CR-000001",
    "party_type": "customer", "name": "Deniz", "legal_name": null, "authorized_person": null,
    "phone": null, "email": null, "tax_number": null, "balance": "-250.00", "is_active": true,
    "is_deleted": false, "tax_office": null, "national_id": null, "iban": null, "address": null,
    "notes": null, "risk_limit": "0.00", "default_currency": "XAU", "transactions": [],
    "contacts": []})";
// The id is kB, so the account offered in the dialog can be recognised again in the body of the
// collection that was sent.
const std::string kCashAccount = R"({"id": ")"s + kB + R"(", "code": "K1", "name": "Merkez Kasa",
    "currency": "XAU", "opening_balance": "100.00", "total_inflow": "0.00",
    "total_outflow": "0.00", "balance": "100.00", "is_active": true})";

// The one form behind both Create and Update, so both rows share kCardBody. A field added here
// needs its value there too.
erp::presentation::PartyFormData card_form()
{
    // Fields not named here keep their defaults and are expected as explicit nulls in the body,
    // for example legal_name and phone, rather than being dropped from it.
    return { .code = "CR-000001",
        .party_type = "customer",
        .name = "Deniz",
        .iban = "TR330006100519786457841326",
        .risk_limit = dec("1500.00"),
        .default_currency = "XAU",
        .is_active = true };
}

// The body expected for card_form(). The risk limit travels as the string "1500.00", with its two
// decimals kept, not as a JSON number.
const char* const kCardBody
    = R"({"code":"CR-000001","party_type":"customer","name":"Deniz","legal_name":null,)"
      R"("authorized_person":null,"phone":null,"email":null,"tax_office":null,"tax_number":null,)"
      R"("national_id":null,"iban":"TR330006100519786457841326","address":null,"notes":null,)"
      R"("risk_limit":"1500.00","default_currency":"XAU","is_active":true})";

// Each row holds a name, the call, the HTTP method, the path, the expected body (nullptr where
// there is none), the server's answer and a flag. The flag is false for the three GET rows and
// true for the POST, PUT, PATCH and DELETE rows, so a new writing row must set it.
std::vector<RemoteRow> party_rows()
{
    const std::string party = "/v1/parties/"s + kA;
    // The offset is fixed at 3 * 3600 seconds, so the expected text "2026-03-02T14:35:00+03:00"
    // does not depend on the time zone of the machine. The rows capture this value by copy because
    // their calls run after this function has returned.
    const QDateTime at = QDateTime(QDate(2026, 3, 2), QTime(14, 35), Qt::OffsetFromUTC, 3 * 3600);
    return {
        { "List", [](const PageCallables& p) { p.parties->list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, R"({"items": [)" + kParty + "]}", false },
        { "Create", [](const PageCallables& p) { p.parties->create_party(card_form()); }, "POST",
            "/v1/parties", kCardBody, kParty, true },
        { "Details", [](const PageCallables& p) { p.parties->get_party_details(uuid(kA)); }, "GET",
            party, nullptr, kCard, false },
        { "Update", [](const PageCallables& p) { p.parties->update_party(uuid(kA), card_form()); },
            "PUT", party, kCardBody, kParty, true },
        { "SetActive", [](const PageCallables& p) { p.parties->set_party_active(uuid(kA), false); },
            "PATCH", party + "/active", R"({"is_active":false})", kParty, true },
        { "Delete", [](const PageCallables& p) { p.parties->delete_party(uuid(kA)); }, "DELETE",
            party, nullptr, "", true },
        { "Restore", [](const PageCallables& p) { p.parties->restore_party(uuid(kA)); }, "POST",
            party + "/restore", nullptr, kParty, true },
        { "AddContact",
            [](const PageCallables& p) {
                p.parties->add_party_contact(
                    uuid(kA), { .name = "Ayşe", .email = "Ayse@Firma.com", .is_primary = true });
            },
            "POST", party + "/contacts",
            R"({"name":"Ay\u015fe","title":null,"phone":null,"email":"Ayse@Firma.com",)"
            R"("is_primary":true})",
            kCard, true },
        { "DeleteContact",
            [](const PageCallables& p) { p.parties->delete_party_contact(uuid(kA), uuid(kB)); },
            "DELETE", party + "/contacts/" + kB, nullptr, kCard, true },
        // A collection is not routed on the desktop: both account ids go to the server.
        { "Collection",
            [at](const PageCallables& p) {
                // Only the cash account is given, so bank_account_id is expected as null beside
                // it. The due date is a plain date, while the transaction date carries time and
                // offset.
                p.parties->add_party_transaction(uuid(kA),
                    { .transaction_type = "collection",
                        .transaction_date = at,
                        .amount = dec("12.50"),
                        .due_date = QDate(2026, 4, 30),
                        .currency = "XAU",
                        .cash_account_id = uuid(kB) });
            },
            "POST", party + "/transactions",
            R"({"transaction_type":"collection","transaction_date":"2026-03-02T14:35:00+03:00",)"
            R"("amount":"12.50","document_no":null,"description":null,"due_date":"2026-04-30",)"
            R"("currency":"XAU","cash_account_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("bank_account_id":null})",
            kCard, true },
        { "PaymentWithNeither",
            [at](const PageCallables& p) {
                // With no account chosen, both ids are still in the body as null, and so is the
                // due date.
                p.parties->add_party_transaction(uuid(kA),
                    { .transaction_type = "payment",
                        .transaction_date = at,
                        .amount = dec("1.00"),
                        .currency = "TRY" });
            },
            "POST", party + "/transactions",
            R"({"transaction_type":"payment","transaction_date":"2026-03-02T14:35:00+03:00",)"
            R"("amount":"1.00","document_no":null,"description":null,"due_date":null,)"
            R"("currency":"TRY","cash_account_id":null,"bank_account_id":null})",
            kCard, true },
        { "CashAccounts", [](const PageCallables& p) { p.parties->list_cash_accounts(); }, "GET",
            "/v1/cash/accounts", nullptr, R"({"items": [)" + kCashAccount + "]}", false },
    };
}

// ValuesIn copies the rows, so the temporary vector may go once the suite is set up. row_name
// makes the test's name from the row, so row names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Parties, CentralRowTest, ::testing::ValuesIn(party_rows()), row_name);

// The page over the central rows: the list the server sends, and a collection whose answer
// (the server's card) gives the balance the page reports. No job callables: no jobs tab.
TEST(PartyRemoteRoundTripTest, ThePageOverTheServer)
{
    // Comes first, because Qt cannot build a widget before the application object exists.
    ui_app();
    // Declared before the page, so it is destroyed after it: the page works on callables that
    // belong to this object.
    RemoteRows remote;
    ScriptedDialogService boxes;
    DialogAnswers answers;
    EXPECT_FALSE(remote.callables.parties->list_jobs);
    EXPECT_FALSE(remote.callables.parties->record_job_settlement);

    // Laid down before the page is built, because the page loads its list without any press from
    // the test.
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + kParty + "]}"));
    erp::presentation::PartyPage page(*remote.callables.parties);
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // An ASSERT, since the cell checks below need row 0 to exist.
    ASSERT_EQ(erp::testing::row_count(table), 1);
    // The legal name is shown, not the shorter "Deniz" that the same answer carries.
    EXPECT_EQ(erp::testing::cell(table, 0, 2), "Deniz Yapı A.Ş.");
    EXPECT_EQ(erp::testing::cell(table, 0, 7), "₺-250,00");

    select_row(table, 0);
    // These five answers stand in the order in which the page asks: card, cash accounts, bank
    // accounts, the collection itself, then the list again. A request added to that flow needs its
    // answer at the same place here, or the later ones go to the wrong request.
    remote.fake.http->answer(200, QByteArray::fromStdString(kCard)); // the card
    remote.fake.http->answer(
        200, QByteArray::fromStdString(R"({"items": [)" + kCashAccount + "]}"));
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"items": []})")); // bank accounts
    remote.fake.http->answer(200, QByteArray::fromStdString(kCard)); // the collection
    remote.fake.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + kParty + "]}"));
    // Registered before the press, because the dialog opens and is answered while the press is
    // still running.
    answers.answer_as<erp::presentation::PartyTransactionDialog>(
        [](erp::presentation::PartyTransactionDialog& dialog) {
            // The card's gold currency and its gold box.
            EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "Tutar *")->suffix(), " XAU");
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(12.5);
            // No account is picked here. The id checked in the body below therefore comes from the
            // dialog's own choice, the single cash account it was offered.
            press(dialog, "Kaydet");
        });
    press(page, "Tahsilat");
    // The last request is the reload of the list, which shows that the page refreshes after
    // saving.
    const auto& sent = remote.fake.last();
    EXPECT_EQ(sent.url.toStdString(), "https://erp.example/api/v1/parties?include_deleted=true");
    // The collection is the last but one, just before that reload. The answers above serve six
    // requests, so this reads index 4: list, card, cash accounts, bank accounts, collection, list.
    const auto& collection = remote.fake.http->requests.at(remote.fake.http->requests.size() - 2);
    EXPECT_TRUE(
        collection.body->contains(R"("cash_account_id":"00000000-0000-0000-0000-00000000000b")"));
    ASSERT_EQ(boxes.calls().size(), 1u);
    // The balance is the "-250.00" of the answered card. The page does not work it out from the
    // 12.5 entered, which would have given another figure.
    EXPECT_EQ(boxes.calls()[0].text,
        "Cari hareketi başarıyla kaydedildi.\nGüncel bakiye: ₺-250,00\nSeçilen kasa veya banka "
        "hesabı da güncellendi.");
}

} // namespace
