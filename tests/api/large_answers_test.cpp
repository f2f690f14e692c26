// Answers whose large arrays are read element by element while the text is parsed, against the
// same answers read whole; and answers whose structure would cost more memory than their size.

#include "api_outcome.h"
#include "fake_transport.h"
#include "infrastructure/api/erp_api_client.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// One well-formed id serves the records, the nested accounts and the request arguments, so a case
// that fails does so for the fault it names and not for its id.
const std::string kId = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";

// The answer read as text through the raw transport and read whole through a JSON transport
// must end alike: the same records, or the same error.
template <typename Read> void expect_alike(const std::string& body, Read read)
{
    using Result = decltype(read(std::declval<ErpApiClient&>()));

    // The token answer must be set before login and the body only after it, because each request
    // takes the answer prepared for it.
    auto http = std::make_shared<FakeHttpTransport>();
    ErpApiClient as_text(QStringLiteral("https://erp.example"), 7.5, {}, http);
    http->answer(200, R"({"access_token": "t"})");
    as_text.login(QStringLiteral("a"), QStringLiteral("b"));
    http->answer(200, QByteArray::fromStdString(body));
    // Stays empty when the read throws, which keeps "no records" apart from an empty list.
    std::optional<Result> streamed;
    const std::string streamed_outcome = api_outcome([&] { streamed = read(as_text); });

    FakeJsonTransport json_transport;
    ErpApiClient whole(QStringLiteral("https://erp.example"), 7.5, json_transport.transport());
    json_transport.answer(200, json(R"({"access_token": "t"})"));
    whole.login(QStringLiteral("a"), QStringLiteral("b"));
    // The same body goes through decode_json first, so this client starts from a finished JSON
    // value and has no text to read piece by piece.
    json_transport.answer(200, decode_json(QByteArray::fromStdString(body)));
    std::optional<Result> parsed;
    const std::string parsed_outcome = api_outcome([&] { parsed = read(whole); });

    EXPECT_EQ(streamed_outcome, parsed_outcome);
    // Two empty optionals are equal, so for two failures the check rests on the outcome texts
    // above. When both succeed the outcomes match anyway, and only this line compares the records.
    EXPECT_TRUE(streamed == parsed) << "the records differ";
}

// The name is pasted in as raw JSON, so a text must bring its own quotes and party("null") yields
// "name": null. The extra part goes in after the last key and has to begin with a comma.
std::string party(const std::string& name, const std::string& extra = {})
{
    return R"({"id": ")" + kId + R"(", "code": "CR-1", "party_type": "customer", "name": )" + name
        + R"(, "balance": "12.50", "is_active": true, "is_deleted": false)" + extra + "}";
}

// Unlike the name of a party, the date is put between quotes here, so callers pass bare text such
// as 01.03.2025.
std::string quote(const std::string& quote_date)
{
    return R"({"id": ")" + kId + R"(", "party_id": ")" + kId
        + R"(", "document_no": "T-1", "revision_no": 1, "quote_date": ")" + quote_date
        + R"(", "valid_until": "2025-04-01", "party_code": "CR-1", "party_name": "Ada",
        "status": "draft", "currency": "TRY", "subtotal": "1", "discount_total": "0",
        "vat_total": "0", "grand_total": "1", "payment_plan": "tek", "price_display": "net"})";
}

// The time is quoted here too; "dün" therefore gives well-formed JSON whose date cannot be read.
std::string document(const std::string& created_at)
{
    return R"({"id": ")" + kId + R"(", "original_name": "a.pdf", "mime_type": "application/pdf",
        "size_bytes": 3, "storage_path": null, "created_at": ")"
        + created_at + R"("})";
}

// The description is raw JSON: null for none, or a text with its own quotes.
std::string cash_row(const std::string& description)
{
    return R"({"id": ")" + kId + R"(", "transaction_date": "2025-03-01T09:30:00+03:00",
        "transaction_type": "inflow", "description": )"
        + description + R"(, "inflow": "5", "outflow": "0", "running_balance": "5",
        "currency": "TRY"})";
}

// The rows are pasted in as they come, so "{}" puts an object where the array belongs while the
// account stays whole.
std::string cash_statement(const std::string& rows)
{
    return R"({"account": {"id": ")" + kId + R"(", "code": "K", "name": "Kasa", "currency": "TRY",
        "opening_balance": "0", "total_inflow": "5", "total_outflow": "0", "balance": "5",
        "is_active": true}, "transactions": )"
        + rows + "}";
}

TEST(ApiClientLargeAnswers, StrictListsReadAsTheyAreParsedEndAsAWholeRead)
{
    // The first body puts brackets, commas and escaped quotes inside texts, and nests an array in
    // an element; a reader that counted brackets without following strings would cut the elements
    // in the wrong place. The body named "no JSON" breaks off after its first element, with array
    // and object still open.
    const struct {
        const char* name;
        std::string body;
    } rows[] = {
        { "two parties, brackets and escapes in the texts",
            R"({"note": "a]\"[,{", "items": [ )" + party(R"("Ada [1], \"Kuzey\" \\ {x}")")
                + " ,\n\t" + party(R"("B\u00fc\u015fra")", R"(, "tags": [1, [2, {"x": "]"}]])")
                + R"( ], "total": [3]})" },
        { "empty", R"({"items": []})" },
        { "a later key of the same name wins",
            R"({"items": [)" + party(R"("Eski")") + R"(], "items": [)" + party(R"("Yeni")")
                + "]}" },
        { "an element that is no object", R"({"items": [)" + party(R"("Ada")") + ", 7]}" },
        { "an element that fails", R"({"items": [)" + party("null") + "]}" },
        { "items no array", R"({"items": {"a": 1}})" },
        { "items absent", R"({"other": [1]})" },
        { "no JSON", R"({"items": [)" + party(R"("Ada")") + "" },
        { "no object", "[" + party(R"("Ada")") + "]" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expect_alike(row.body, [](ErpApiClient& client) { return client.list_parties(); });
    }
    // A reader's own text of an element is told only when every element is an object.
    for (const std::string& body : { R"({"items": [)" + quote("01.03.2025") + ", 7]}",
             R"({"items": [)" + quote("01.03.2025") + "]}" }) {
        // The last eight characters tell the two bodies apart: one ends in t"}, 7]} and the other
        // in "net"}]}.
        SCOPED_TRACE(body.substr(body.size() - 8));
        expect_alike(body, [](ErpApiClient& client) { return client.list_sales_quotes(); });
    }
}

TEST(ApiClientLargeAnswers, LenientListsAndCardsReadAsTheyAreParsedEndAsAWholeRead)
{
    const std::string good = document("2025-03-01T09:30:00Z");
    // The plain literals are wrapped in std::string because a braced list in a range-for must have
    // elements of one type.
    for (const std::string& body :
        { R"({"items": [1, )" + good + R"(, "x", [], null, )" + good + "]}",
            R"({"items": [)" + good + ", " + document("dün") + "]}", std::string(R"({"items": 3})"),
            std::string("{}") }) {
        SCOPED_TRACE(body);
        expect_alike(body, [](ErpApiClient& client) { return client.list_documents(); });
    }

    // One row has no description and the other has a closing bracket inside its text, which must
    // not end the array early.
    const std::string two_rows = "[" + cash_row("null") + ", " + cash_row(R"("Tahsilat ]")") + "]";
    for (const std::string& body : { cash_statement(two_rows), cash_statement("[]"),
             cash_statement("[" + cash_row("null") + ", 1]"), cash_statement("{}") }) {
        // The fixed account part alone is longer than 40 characters, so the subtraction cannot
        // wrap below zero.
        SCOPED_TRACE(body.substr(body.size() - 40));
        expect_alike(body, [](ErpApiClient& client) {
            return client.cash_account_details(QUuid::fromString(QString::fromStdString(kId)));
        });
    }
    // The statements of a transfer lie one level further in.
    const std::string transfer = R"({"source": )" + cash_statement(two_rows) + R"(, "target": )"
        + cash_statement("[]") + "}";
    // Only the source holds a row that is no object; the target is sound, so the failure has to
    // come from the first statement.
    const std::string broken
        = R"({"source": )" + cash_statement("[2]") + R"(, "target": )" + cash_statement("[]") + "}";
    for (const std::string& body : { transfer, broken }) {
        expect_alike(body, [](ErpApiClient& client) {
            // Date, document number and description stay empty because only the reading of the
            // answer is compared, not the request.
            return client.transfer_cash({ QUuid::fromString(QString::fromStdString(kId)),
                QUuid::fromString(QString::fromStdString(kId)), {}, core::Decimal::parse("5"), {},
                {} });
        });
    }
}

// `count` values `value` in a JSON array.
std::string many(const std::string& value, int count)
{
    // The first value is written before the loop, so a count below one still gives one element.
    // For "0" and 300'000 the text has 300,000 digits, 299,999 commas and two brackets: 600,001
    // bytes.
    std::string text = "[" + value;
    for (int n = 1; n < count; ++n)
        text += "," + value;
    return text + "]";
}

TEST(ApiClientLargeAnswers, StructureBeyondWhatTheAnswerSizeAllowsIsRefused)
{
    const std::string zeros = many("0", 300'000);
    const char* const too_large = "unavailable: Merkezi ERP yanıtı izin verilen boyutu aşıyor.";
    // The first four rows put the long array where it would have to be held as a whole, and expect
    // the size error although the text itself is short. The last three put it in the list that is
    // read element by element, and expect the ordinary result of such a list.
    const struct {
        const char* name;
        int status;
        std::string body;
        std::function<void(ErpApiClient&)> call;
        const char* outcome;
    } rows[] = {
        { "beside the list", 200, R"({"extra": )" + zeros + R"(, "items": []})",
            [](ErpApiClient& c) { c.list_parties(); }, too_large },
        { "inside an element", 200, R"({"items": [{"extra": )" + zeros + "}]}",
            [](ErpApiClient& c) { c.list_documents(); }, too_large },
        { "a refusal", 404, R"({"detail": )" + zeros + "}",
            [](ErpApiClient& c) { c.list_parties(); }, too_large },
        { "an answer read whole", 200, R"({"recent_activity": )" + zeros + "}",
            [](ErpApiClient& c) { c.dashboard_snapshot(); }, too_large },
        // Elements of a list are never held all at once: skipped or refused one by one.
        { "a lenient list of numbers", 200, R"({"items": )" + zeros + "}",
            [](ErpApiClient& c) { EXPECT_TRUE(c.list_documents().empty()); }, "ok" },
        { "a strict list of numbers", 200, R"({"items": )" + zeros + "}",
            [](ErpApiClient& c) { c.list_parties(); },
            "unavailable: Merkezi ERP cari listesi geçersiz." },
        { "a strict list of empty objects", 200, R"({"items": )" + many("{}", 300'000) + "}",
            [](ErpApiClient& c) { c.list_parties(); },
            "unavailable: Merkezi ERP cari listesi geçersiz." },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto http = std::make_shared<FakeHttpTransport>();
        ErpApiClient client(QStringLiteral("https://erp.example"), 7.5, {}, http);
        // Login gets status 200 in each row; the status of the row, such as 404, applies only to
        // the answer under test.
        http->answer(200, R"({"access_token": "t"})");
        client.login(QStringLiteral("a"), QStringLiteral("b"));
        http->answer(row.status, QByteArray::fromStdString(row.body));
        EXPECT_EQ(api_outcome([&] { row.call(client); }), row.outcome);
        // Refusing an answer for its structure must not end the session, so the user stays logged
        // in after the error.
        EXPECT_TRUE(client.has_session());
    }
}

} // namespace
} // namespace erp::testing
