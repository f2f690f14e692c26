// The optional texts that their dialogs give as typed (an empty field as an empty text) reach
// the server as null when left empty, and as typed otherwise: one table over the five bodies.
#include "remote_rows.h"
#include "support/refusals.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
namespace backoffice = erp::application::backoffice;
namespace jobs = erp::application::jobs;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";

// Each row pairs a call that puts the text into exactly one field of a command with the JSON key
// that field must appear under. The rows in cases() fill these members by position, so their order
// here matters.
struct EmptyTextCase {
    const char* name;
    std::function<void(const PageCallables&, const QString&)> call;
    const char* key; // the body's key of the text
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name when a test
// fails, instead of the raw bytes of the struct. It has to stay in the namespace of EmptyTextCase
// to be found.
void PrintTo(const EmptyTextCase& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<EmptyTextCase> cases()
{
    return {
        { "NewJobNotes",
            [](const PageCallables& p, const QString& text) {
                // Designated initialisers must follow the order in which the command declares its
                // members. Members left out keep their defaults, so notes is the one optional text
                // this row sets.
                p.jobs->create_job({ .party_id = uuid(kB),
                    .job_no = "IS-2026-0002",
                    .title = "Cephe",
                    .service_name = "Tabela",
                    .priority = "normal",
                    .status = "new_request",
                    .start_date = QDate(2026, 3, 1),
                    .due_date = QDate(2026, 3, 8),
                    .currency = "TRY",
                    .sale_amount = dec("1000"),
                    .collected_amount = dec("0"),
                    .expense_amount = dec("0"),
                    .notes = text });
            },
            "notes" },
        { "CollectionReference",
            [](const PageCallables& p, const QString& text) {
                // The last two positions are the reference and the notes. Here the text goes into
                // the reference while the notes stay filled, so a null can only come from the
                // field under test.
                p.jobs->record_settlement({ uuid(kA),
                    QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC), dec("400.00"), "cash",
                    uuid(kB), std::nullopt, text, QStringLiteral("Peşin") });
            },
            "reference_no" },
        { "CollectionNotes",
            [](const PageCallables& p, const QString& text) {
                // The mirror of the row above: the reference is fixed and the notes vary.
                p.jobs->record_settlement({ uuid(kA),
                    QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC), dec("400.00"), "cash",
                    uuid(kB), std::nullopt, QStringLiteral("DK-1"), text });
            },
            "notes" },
        { "CalendarReminderNotes",
            [](const PageCallables& p, const QString& text) {
                p.calendar->create_reminder({ "meeting", "Sunum",
                    QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::LocalTime), std::nullopt,
                    "TRY", std::nullopt, text });
            },
            "notes" },
        { "DashboardReminderNotes",
            [](const PageCallables& p, const QString& text) {
                p.dashboard->create_reminder({ "call", "Ara",
                    QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::LocalTime), std::nullopt,
                    "TRY", std::nullopt, text });
            },
            "notes" },
        { "ReceiptNotes",
            [](const PageCallables& p, const QString& text) {
                p.purchase->process_stock(backoffice::ReceiveOrderCommand { uuid(kA), uuid(kB),
                    "irs-1", QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime), text });
            },
            "notes" },
        { "UserEmail",
            [](const PageCallables& p, const QString& text) {
                // The one row whose text is not a note or a reference; the other fields are filled
                // with fixed values.
                p.central_settings->create_user({ .username = QStringLiteral("mehmet"),
                    .display_name = QStringLiteral("Mehmet Öz"),
                    .email = text,
                    .password = QStringLiteral("Guclu-Parola1"),
                    .role_id = uuid(kA) });
            },
            "email" },
    };
}

class EmptyTextTest : public ::testing::TestWithParam<EmptyTextCase> { };

// The body sent for `text`; the answer is not what is looked at.
std::string body_for(const EmptyTextCase& row, const QString& text)
{
    // A fresh set of callables and a fresh recorder for each text, so the count of one request
    // below covers this call alone.
    RemoteRows remote;
    remote.fake.http->answer(200, "{}");
    // The request is recorded before its answer is read, so an exception from reading "{}" does
    // not lose the body. A call that threw before sending would leave no request and fail the
    // count.
    try {
        row.call(remote.callables, text);
    } catch (const std::exception&) {
        // the empty answer does not read as a record
    }
    EXPECT_EQ(remote.fake.http->requests.size(), 1u);
    // The body is optional. A request without one gives an empty string, in which none of the
    // searches of the test can succeed.
    const auto& body = remote.fake.http->requests.front().body;
    return body ? body->toStdString() : std::string();
}

TEST_P(EmptyTextTest, LeftEmptyGoesAsNullTypedGoesAsTyped)
{
    const EmptyTextCase& row = GetParam();
    // For "notes" this builds "notes": with its quotes and colon, and the opening quote keeps a
    // longer key with the same ending from matching. The search relies on the body having no space
    // after the colon.
    const std::string key = std::string("\"") + row.key + "\":";
    // The null searched for has no quotes, so the text "null" would not pass for it.
    EXPECT_NE(body_for(row, QString()).find(key + "null"), std::string::npos);
    EXPECT_NE(body_for(row, QStringLiteral("Not")).find(key + "\"Not\""), std::string::npos);
    EXPECT_NE(body_for(row, QStringLiteral(" ")).find(key + "\" \""), std::string::npos)
        << "blanks are what was typed; the server trims";
}

// The row's name becomes the end of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Central, EmptyTextTest, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<EmptyTextCase>& info) { return info.param.name; });

} // namespace
