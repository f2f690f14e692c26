// Reminders: creation with its normalising and refusals, the list's order, completion, deletion.
#include "application/backoffice/backoffice_service.h"
#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <QDateTime>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

namespace bo = erp::application::backoffice;
namespace models = erp::infrastructure::database::models;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::validation;

// The company and its parties are set up once for the suite, and reminders stay from one test to
// the next. A test that expects an exact list has to clear them first.
class ReminderTest : public ::testing::Test {
protected:
    // Makes four accounts for the cases below: one with a legal name, one without, one of another
    // company and one marked deleted.
    static void SetUpTestSuite()
    {
        fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        fixture_->database->run([](Session& session) {
            using Party = erp::infrastructure::database::Base<models::PartyModel>;
            legal_ = Party::insert(session,
                { { "company_id", fixture_->company }, { "code", "C1" },
                    { "party_type", "customer" }, { "name", "Alfa" },
                    { "legal_name", "Alfa Ltd Şti" } });
            plain_ = Party::insert(session,
                { { "company_id", fixture_->company }, { "code", "C2" },
                    { "party_type", "supplier" }, { "name", "Beta" } });
            foreign_ = Party::insert(session,
                { { "company_id", fixture_->other_company }, { "code", "X1" },
                    { "party_type", "customer" }, { "name", "Yabancı" } });
            removed_ = Party::insert(session,
                { { "company_id", fixture_->company }, { "code", "C3" },
                    { "party_type", "customer" }, { "name", "Silinen" } });
            // The account is inserted as a normal one and then marked, so its row still exists. A
            // refusal of this id therefore has to come from the flags and not from a missing row.
            session.exec("UPDATE parties SET is_deleted = true, is_active = false WHERE id = $1",
                { removed_ });
        });
    }
    // Releases the fixture at the end of the suite instead of leaving it to the destruction of
    // statics at program exit.
    static void TearDownTestSuite() { fixture_.reset(); }

    // Each call gets a fresh session and service, so a later call works from what was stored and
    // not from objects an earlier call left in memory.
    template <typename Action> static auto act(Action&& action)
    {
        return fixture_->database->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            bo::BackofficeService service(repository, fixture_->company, QUuid());
            return action(service);
        });
    }

    // A command that is valid as it stands, with no amount, account or notes. Tests change only
    // the fields they are about, so a refusal can be traced to that change.
    static bo::CreateReminderCommand command(const char* title, QDateTime due)
    {
        return { .reminder_type = QStringLiteral("task"),
            .title = QString::fromUtf8(title),
            .due_at = due,
            .amount = std::nullopt,
            .currency = QStringLiteral("TRY"),
            .party_id = std::nullopt,
            .notes = std::nullopt };
    }

    static bo::ReminderSummary create(const bo::CreateReminderCommand& command)
    {
        return act(
            [&](bo::BackofficeService& service) { return service.create_reminder(command); });
    }

    static std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline QUuid legal_ {};
    static inline QUuid plain_ {};
    static inline QUuid foreign_ {};
    static inline QUuid removed_ {};
};

std::unique_ptr<erp::testing::CompanyFixture> ReminderTest::fixture_;

// Given in UTC, so the comparisons do not depend on the zone of the computer running the tests.
const QDateTime kDue(QDate(2026, 3, 15), QTime(9, 0), Qt::UTC);

TEST_F(ReminderTest, CreationNormalisesTheCommand)
{
    bo::CreateReminderCommand meeting = command("  Müşteri ziyareti ", kDue);
    meeting.reminder_type = QStringLiteral(" Meeting ");
    // A tie at the third decimal: it is expected to become 0.12, where rounding half up would give
    // 0.13.
    meeting.amount = dec("0.125");
    meeting.currency = QStringLiteral(" usd ");
    meeting.party_id = legal_;
    // Notes of nothing but spaces count as no notes: the summary has no value, not an empty text.
    meeting.notes = QStringLiteral("   ");
    const bo::ReminderSummary created = create(meeting);
    EXPECT_EQ(created.reminder_type, "meeting");
    EXPECT_EQ(created.title, "Müşteri ziyareti");
    EXPECT_EQ(created.amount, dec("0.12"));
    EXPECT_EQ(created.currency, "USD");
    // The legal name goes before the short name "Alfa" when the account has one.
    EXPECT_EQ(created.party_name, QStringLiteral("Alfa Ltd Şti"));
    EXPECT_EQ(created.notes, std::nullopt);
    EXPECT_EQ(created.due_at, kDue);
    EXPECT_EQ(created.completed_at, std::nullopt);

    bo::CreateReminderCommand untyped = command("Ara", kDue);
    // A blank type is not refused but falls back to "task". A currency has no such fallback: an
    // empty one is refused in the test of the refusals.
    untyped.reminder_type = QStringLiteral("  ");
    untyped.currency = QStringLiteral("USD");
    untyped.party_id = plain_;
    const bo::ReminderSummary task = create(untyped);
    EXPECT_EQ(task.reminder_type, "task");
    EXPECT_EQ(task.amount, std::nullopt);
    // This account has no legal name, so its plain name is shown.
    EXPECT_EQ(task.party_name, QStringLiteral("Beta"));

    // A null id names no account.
    bo::CreateReminderCommand unlinked = command("Not", kDue);
    unlinked.party_id = QUuid();
    // The null id is taken as no link at all, whereas a random id that matches no account is
    // refused.
    EXPECT_EQ(create(unlinked).party_name, std::nullopt);
}

TEST_F(ReminderTest, AZonelessDueTimeIsTheComputersLocalTime)
{
    // The computer's zone is set to one three hours east of UTC for this test.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Istanbul");
    // Changing the variable is not enough: tzset() makes the C library read TZ again.
    tzset();
    const QDateTime wall(QDate(2026, 3, 15), QTime(9, 0)); // Qt::LocalTime
    // Shows that the new zone is in force. Without it the conversion checked below could not be
    // told from a time taken over unchanged.
    ASSERT_EQ(wall.offsetFromUtc(), 3 * 3600);
    const bo::ReminderSummary created = create(command("Yerel", wall));
    // 09:00 on a clock three hours ahead of UTC is 06:00 UTC.
    EXPECT_EQ(created.due_at, QDateTime(QDate(2026, 3, 15), QTime(6, 0), Qt::UTC));
    // qgetenv() gives a null array for a variable that was not set, which differs from one set to
    // an empty text. The two are restored differently.
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    // The C library has to read the restored zone too, or later tests in this process would still
    // run on the Istanbul one.
    tzset();
}

TEST_F(ReminderTest, RefusalsHaveTheirTexts)
{
    // Starts from a valid command and applies one change, so each case below breaks a single rule.
    auto with = [](auto change) {
        bo::CreateReminderCommand changed = command("Görev", kDue);
        change(changed);
        return changed;
    };
    // The overlong texts are one character past their limits: 256 against 255 for the title, 31
    // against 30 for the type. XAU has the form of a currency code and is refused all the same.
    // The three account cases share one text, so the answer does not reveal whether the id exists
    // elsewhere.
    const std::vector<std::pair<bo::CreateReminderCommand, Refusal>> cases {
        { command("   ", kDue), validation("Görev başlığı zorunludur.") },
        { with([](auto& c) { c.currency = QStringLiteral("XAU"); }),
            validation("Geçersiz para birimi.") },
        { with([](auto& c) { c.currency = QString(); }), validation("Geçersiz para birimi.") },
        { with([](auto& c) { c.title = QString(256, QLatin1Char('a')); }),
            validation("Görev başlığı en fazla 255 karakter olabilir.") },
        { with([](auto& c) { c.reminder_type = QString(31, QLatin1Char('a')); }),
            validation("Görev türü en fazla 30 karakter olabilir.") },
        { with([](auto& c) { c.amount = dec("1e20"); }),
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { with([](auto& c) { c.due_at = QDateTime(); }),
            validation("Görev zamanı geçerli bir tarih olmalıdır.") },
        { with([](auto& c) { c.notes = QStringLiteral("a") + QChar(0); }),
            Refusal {
                erp::testing::Kind::Validation, erp::application::common::kNulCharacterText } },
        // An account of another company, a removed one, or none at all, is no account of this
        // one.
        { with([](auto& c) { c.party_id = foreign_; }), missing("Cari hesap bulunamadı.") },
        { with([](auto& c) { c.party_id = removed_; }), missing("Cari hesap bulunamadı.") },
        { with([](auto& c) { c.party_id = QUuid::createUuid(); }),
            missing("Cari hesap bulunamadı.") },
    };
    for (const auto& [refused, expected] : cases) {
        EXPECT_EQ(refusal_of([&] { create(refused); }), expected) << refused.title.toStdString();
    }
}

TEST_F(ReminderTest, OpenOnesComeFirstThenCompletionDeletionAndTheAccountsState)
{
    // A suite of its own rows: clear what the other tests created.
    fixture_->database->run([](Session& session) {
        session.exec(
            "DELETE FROM financial_reminders WHERE company_id = $1", { fixture_->company });
    });
    // Rows are created out of due order on purpose. The open ones fall due on 15 March (Erken), 16
    // March (Bağlı) and 25 March (Geç), so a list in order of creation would not pass.
    const bo::ReminderSummary late = create(command("Geç", kDue.addDays(10)));
    const bo::ReminderSummary early = create(command("Erken", kDue));
    // The two to be completed have due dates that run against their order of completion: 4 April
    // for the first, 10 March for the second.
    const bo::ReminderSummary done_first = create(command("Biten 1", kDue.addDays(20)));
    const bo::ReminderSummary done_second = create(command("Biten 2", kDue.addDays(-5)));
    bo::CreateReminderCommand linked = command("Bağlı", kDue.addDays(1));
    linked.party_id = plain_;
    const bo::ReminderSummary with_party = create(linked);

    const bo::ReminderSummary first_done
        = act([&](bo::BackofficeService& s) { return s.complete_reminder(done_first.id); });
    // An ASSERT, because the value is dereferenced below.
    ASSERT_TRUE(first_done.completed_at.has_value());
    // Completion times have millisecond steps: each later completion waits for the next one,
    // so that the order under test is not a tie.
    const auto after = [](const QDateTime& moment) {
        // Waits while the clock is equal as well as earlier: a completion within the same
        // millisecond would still be a tie.
        while (QDateTime::currentDateTimeUtc() <= moment) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    after(*first_done.completed_at);
    const bo::ReminderSummary second_done
        = act([&](bo::BackofficeService& s) { return s.complete_reminder(done_second.id); });
    EXPECT_GT(*second_done.completed_at, *first_done.completed_at);

    // Reads the list anew on each call, so one helper shows the order after each change.
    auto titles = [] {
        QStringList list;
        for (const bo::ReminderSummary& r :
            act([](bo::BackofficeService& s) { return s.list_reminders(); })) {
            list << r.title;
        }
        return list;
    };
    // Open reminders come by due time, then the completed ones by completion time, oldest first.
    // By due time "Biten 2" would stand before "Biten 1".
    EXPECT_EQ(titles(), QStringList({ "Erken", "Bağlı", "Geç", "Biten 1", "Biten 2" }));

    // Completing again moves the completion time to now.
    after(*second_done.completed_at);
    const bo::ReminderSummary again
        = act([&](bo::BackofficeService& s) { return s.complete_reminder(done_first.id); });
    EXPECT_GT(*again.completed_at, *second_done.completed_at);
    // Only the completion time of "Biten 1" has changed, and that alone moves it to the end.
    EXPECT_EQ(titles(), QStringList({ "Erken", "Bağlı", "Geç", "Biten 2", "Biten 1" }));

    // A deleted account is still named in the list, but not in a fresh summary.
    fixture_->database->run([](Session& session) {
        session.exec("UPDATE parties SET is_deleted = true WHERE id = $1", { plain_ });
    });
    const auto listed = act([](bo::BackofficeService& s) { return s.list_reminders(); });
    // Index 1 is "Bağlı", second in the order checked just above.
    EXPECT_EQ(listed[1].party_name, QStringLiteral("Beta"));
    // Completing is used here to get a fresh summary of the linked reminder. It also moves "Bağlı"
    // to the completed ones, so the open part of the list is different from here on.
    EXPECT_EQ(act([&](bo::BackofficeService& s) {
        return s.complete_reminder(with_party.id);
    }).party_name,
        std::nullopt);
    // The account is shared by the suite, so its flag is put back for the tests that link to it.
    fixture_->database->run([](Session& session) {
        session.exec("UPDATE parties SET is_deleted = false WHERE id = $1", { plain_ });
    });

    act([&](bo::BackofficeService& s) {
        s.delete_reminder(late.id);
        return 0;
    });
    EXPECT_FALSE(titles().contains("Geç"));
    // Deleting twice, completing a deleted reminder and completing an id that never existed all
    // give the same refusal. The void signature drops the summary that complete_reminder returns,
    // so both kinds of call fit in one vector.
    for (const auto& action : std::vector<std::function<void(bo::BackofficeService&)>> {
             [&](bo::BackofficeService& s) { s.delete_reminder(late.id); },
             [&](bo::BackofficeService& s) { s.complete_reminder(late.id); },
             [&](bo::BackofficeService& s) { s.complete_reminder(QUuid::createUuid()); },
         }) {
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& s) {
                action(s);
                return 0;
            });
        }),
            missing("Görev bulunamadı."));
    }
    (void)early;
}

} // namespace
