// Job cards: normalisation and refusals in their order, link checks, status rules, settlement
// limits and channels, deletion, voiding and restore, delivered_at, the stored collected
// amount, numbering, concurrent creation, and the overview's figures.
#include "db/job_fixture.h"
#include "infrastructure/database/database_errors.h"
#include "support/concurrency.h"

#include <QThread>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using erp::testing::dec;
using erp::testing::missing;
using erp::testing::noon;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::Session;
using erp::testing::SqlRow;
using erp::testing::validation;
namespace jobs = erp::application::jobs;

// Expected both for an unknown id and for a deleted job reached by an operation on current jobs.
const Refusal kJobNotFound = missing("İş kaydı bulunamadı.");

// An update command carries the full set of editable fields, so a test starts from the loaded
// values and alters just the ones it is about. The job number has no field here, and the collected
// amount is copied as loaded, which may be out of date by the time the command is sent.
jobs::UpdateJobCommand update_of(const jobs::JobDetails& details)
{
    const jobs::JobSummary& job = details.job;
    return jobs::UpdateJobCommand { .job_id = job.id,
        .party_id = job.party_id,
        .responsible_employee_id = job.responsible_employee_id,
        .service_item_id = job.service_item_id,
        .title = job.title,
        .service_name = job.service_name,
        .description = details.description,
        .priority = job.priority,
        .status = job.status,
        .start_date = job.start_date,
        .due_date = job.due_date,
        .currency = job.currency,
        .sale_amount = job.sale_amount,
        .collected_amount = job.collected_amount,
        .expense_amount = job.expense_amount,
        .notes = details.notes,
        .billing_cycle = job.billing_cycle,
        .regular_amount = job.regular_amount };
}

// Adds company-scoped shortcuts to the shared helpers, for tests whose lists, counts or numbers
// must not mix with the fixture company's jobs.
class JobTest : public erp::testing::JobTestBase {
protected:
    // A new company starts without jobs, so exact list sizes, overview figures and a first number
    // of 0001 can be expected in it.
    static QUuid new_company()
    {
        return with_session([](Session& session) {
            return erp::infrastructure::database::Base<
                erp::infrastructure::database::models::CompanyModel>::insert(session,
                { { "code", QStringLiteral("S%1").arg(++serial_) }, { "legal_name", "Şube" },
                    { "default_currency", "TRY" }, { "is_active", true } });
        });
    }

    // The company must be the one the command's customer belongs to; otherwise the customer is
    // refused as not found.
    static jobs::JobDetails create(const jobs::CreateJobCommand& command, const QUuid& company = {})
    {
        return act([&](jobs::JobService& service) { return service.create_job(command); }, company);
    }

    // Asking only proposes a number and reserves nothing: the same answer comes back until a job
    // with that number is stored.
    static QString next_no(int year, const QUuid& company = {})
    {
        return act([&](jobs::JobService& service) { return service.next_job_no(year); }, company);
    }

    // Goes through change_status, not update_job; the two differ in how they treat delivered_at.
    // The text is read as UTF-8 because notes contain Turkish letters.
    static jobs::JobDetails change(const QUuid& job, const char* status, const char* note = "")
    {
        return act([&](jobs::JobService& service) {
            return service.change_status({ .job_id = job,
                .status = QString::fromUtf8(status),
                .note = QString::fromUtf8(note) });
        });
    }
};

// --- creating and updating -------------------------------------------------------------------

TEST_F(JobTest, CreateNormalisesTheJobAndRecordsItsCreation)
{
    // The linked rows must exist before the job, since create looks up the customer, the employee
    // and the service item.
    const QUuid party = new_party();
    const QUuid employee = new_employee();
    const QUuid service_item = new_service_item();
    // Amounts round to two decimals, with an exact half going to the even cent: 1500.005 becomes
    // 1500.00, while 200.015 further down becomes 200.02. Rounding halves upwards would give
    // 1500.01 for the first.
    jobs::CreateJobCommand command = job_command(party, "1500.005");
    command.job_no = QStringLiteral("  is-2026-0100 ");
    command.responsible_employee_id = employee;
    command.service_item_id = service_item;
    command.title = QStringLiteral("  Vitrin giydirme ");
    command.service_name = QStringLiteral(" Uygulama ");
    // Text that is blank after trimming is stored as no value at all, unlike notes below, which
    // merely loses its outer blanks.
    command.description = QStringLiteral("   ");
    command.notes = QStringLiteral(" acil ");
    // Priority, status and billing cycle end up trimmed and in lower case, whereas the job number
    // and the currency go to upper case.
    command.priority = QStringLiteral(" High");
    command.status = QStringLiteral(" In_Progress ");
    command.currency = QStringLiteral(" usd ");
    command.billing_cycle = QStringLiteral(" MONTHLY ");
    command.regular_amount = dec("0");
    command.expense_amount = dec("200.015");

    const jobs::JobDetails created = create(command);
    const jobs::JobSummary& job = created.job;
    EXPECT_EQ(job.job_no, QStringLiteral("IS-2026-0100"));
    EXPECT_EQ(job.title, QStringLiteral("Vitrin giydirme"));
    EXPECT_EQ(job.service_name, QStringLiteral("Uygulama"));
    EXPECT_EQ(created.description, std::nullopt);
    EXPECT_EQ(created.notes, QStringLiteral("acil"));
    EXPECT_EQ(job.priority, QStringLiteral("high"));
    EXPECT_EQ(job.status, QStringLiteral("in_progress"));
    EXPECT_EQ(job.currency, QStringLiteral("USD"));
    EXPECT_EQ(job.billing_cycle, QStringLiteral("monthly"));
    EXPECT_EQ(job.sale_amount.to_std_string(), "1500.00");
    EXPECT_EQ(job.regular_amount.to_std_string(), "1500.00"); // zero takes the sale amount
    EXPECT_EQ(job.expense_amount.to_std_string(), "200.02");
    EXPECT_EQ(job.remaining_amount().to_std_string(), "1500.00");
    // The profit comes from the rounded amounts: 1500.00 - 200.02 = 1299.98. Subtracting the
    // amounts as typed would give 1299.99.
    EXPECT_EQ(job.estimated_profit().to_std_string(), "1299.98");
    // Only the prefix is compared, because the rest of the code depends on how often the shared
    // counter was raised before.
    EXPECT_EQ(job.party_code.left(2), QStringLiteral("M-"));
    EXPECT_EQ(job.responsible_employee_id, employee);
    EXPECT_EQ(job.responsible_employee_name, QStringLiteral("Mehmet Demir"));
    EXPECT_EQ(job.service_item_id, service_item);
    EXPECT_EQ(job.delivered_at, std::nullopt);
    EXPECT_FALSE(job.is_deleted);
    EXPECT_TRUE(created.settlements.empty());
    // Creation writes exactly one event, with no old status because there was none before.
    ASSERT_EQ(created.events.size(), 1U);
    EXPECT_EQ(created.events[0].event_type, QStringLiteral("created"));
    EXPECT_EQ(created.events[0].old_status, std::nullopt);
    EXPECT_EQ(created.events[0].new_status, QStringLiteral("in_progress"));
    EXPECT_EQ(
        created.events[0].description, QStringLiteral("İş kartı oluşturuldu: Vitrin giydirme"));
    EXPECT_EQ(created.events[0].actor_user_id, user_);
    EXPECT_EQ(created.events[0].actor_name, QStringLiteral("Ayşe Kaya"));
    // A separate read must give the same details as create returned, so the returned value cannot
    // differ from what was stored.
    EXPECT_EQ(details(job.id, false), created);
}

// Every case spoils an otherwise valid command and names the one refusal expected, and afterwards
// no job may have been added.
TEST_F(JobTest, CreateRefusesBadInputInOrder)
{
    const QUuid party = new_party();
    const QUuid deleted_party = new_party();
    // Sets the flag with plain SQL, so the party service's own rules on deletion play no part in
    // this test.
    with_session([&](Session& session) {
        return session.exec("UPDATE parties SET is_deleted = true WHERE id = $1", { deleted_party })
            .affected_rows();
    });
    // A live customer, but of the other company: the lookup must treat it like one that does not
    // exist.
    const QUuid foreign_party = new_party(fixture_->other_company);
    struct Case {
        const char* name;
        std::function<void(jobs::CreateJobCommand&)> change;
        Refusal refusal;
    };
    // One character more than the 255 that title and service name allow.
    const QString long_text(256, QLatin1Char('x'));
    // Limits are tried one step past the edge: 51 characters for a number of 50, a due date of 1
    // March against a start on 2 March, 1000.01 collected on a sale of 1000. Field errors are
    // validation refusals, while links that cannot be resolved are rule refusals. Unknown, deleted
    // and foreign customers share one message.
    const Case cases[] = {
        { "no number", [](auto& c) { c.job_no = "  "; }, validation("İş numarası zorunludur.") },
        { "long number", [](auto& c) { c.job_no = QString(51, QLatin1Char('9')); },
            validation("İş numarası en fazla 50 karakter olabilir.") },
        { "nul", [](auto& c) { c.job_no = QStringLiteral("IS-") + QChar(0); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { "no title", [](auto& c) { c.title = " "; }, validation("İş başlığı zorunludur.") },
        { "long title", [&](auto& c) { c.title = long_text; },
            validation("İş başlığı en fazla 255 karakter olabilir.") },
        { "no service", [](auto& c) { c.service_name = ""; },
            validation("Hizmet / iş türü zorunludur.") },
        { "long service", [&](auto& c) { c.service_name = long_text; },
            validation("Hizmet / iş türü en fazla 255 karakter olabilir.") },
        { "priority before status",
            [](auto& c) {
                // Both fields are wrong on purpose; getting the priority message proves that
                // priority is checked before status.
                c.priority = "asap";
                c.status = "done";
            },
            validation("Geçersiz öncelik.") },
        { "status", [](auto& c) { c.status = "done"; }, validation("Geçersiz iş durumu.") },
        { "currency", [](auto& c) { c.currency = "XAU"; }, validation("Geçersiz para birimi.") },
        { "billing", [](auto& c) { c.billing_cycle = "weekly"; },
            validation("Geçersiz fiyatlandırma dönemi.") },
        { "bad start date", [](auto& c) { c.start_date = QDate(); },
            validation("Başlangıç tarihi geçerli bir tarih olmalıdır.") },
        { "due before start", [](auto& c) { c.due_date = QDate(2026, 3, 1); },
            validation("Teslim tarihi başlangıç tarihinden önce olamaz.") },
        { "negative sale", [](auto& c) { c.sale_amount = dec("-0.01"); },
            validation("Tutarlar negatif olamaz.") },
        { "negative expense", [](auto& c) { c.expense_amount = dec("-1"); },
            validation("Tutarlar negatif olamaz.") },
        { "negative collected", [](auto& c) { c.collected_amount = dec("-1"); },
            validation("Tutarlar negatif olamaz.") },
        { "sale too large", [](auto& c) { c.sale_amount = dec("1e18"); },
            validation("Satış bedeli izin verilen en büyük değeri aşıyor.") },
        { "collected above sale", [](auto& c) { c.collected_amount = dec("1000.01"); },
            validation("Tahsil edilen tutar satış bedelini aşamaz.") },
        { "unknown customer", [](auto& c) { c.party_id = QUuid::createUuid(); },
            rule("Müşteri bulunamadı.") },
        { "deleted customer", [&](auto& c) { c.party_id = deleted_party; },
            rule("Müşteri bulunamadı.") },
        { "customer of another company", [&](auto& c) { c.party_id = foreign_party; },
            rule("Müşteri bulunamadı.") },
        { "unknown employee", [](auto& c) { c.responsible_employee_id = QUuid::createUuid(); },
            rule("Sorumlu personel bulunamadı.") },
        { "unknown service", [](auto& c) { c.service_item_id = QUuid::createUuid(); },
            rule("Hizmet kaydı bulunamadı.") },
    };
    // Counts without a company filter, so a row stored under any company would be noticed.
    const auto count = [] {
        return with_session([](Session& session) {
            return session.exec_scalar<long long>("SELECT count(*) FROM job_cards");
        });
    };
    const long long before = count();
    for (const Case& c : cases) {
        // A fresh command for each case keeps one case's change out of the next, and its new T-
        // number rules out a clash with an existing job.
        jobs::CreateJobCommand command = job_command(party);
        c.change(command);
        EXPECT_EQ(refusal_of([&] { create(command); }), c.refusal) << c.name;
    }
    EXPECT_EQ(count(), before);
}

TEST_F(JobTest, UpdateKeepsTheStoredCollectedAmount)
{
    // loaded shows 300 collected. The next collection raises the stored total to 500 but leaves
    // this copy as it was, which makes it the outdated dialog state.
    const jobs::JobDetails loaded = settle(new_job("1000"), "300");
    // The dialog was opened before a second collection was recorded on another desktop.
    settle(loaded, "200");
    // Built from the outdated copy on purpose, so every field not set below carries what the
    // dialog would send.
    jobs::UpdateJobCommand command = update_of(loaded);
    command.title = QStringLiteral("Afiş (revize)");
    command.sale_amount = dec("900");
    command.collected_amount = dec("300"); // what the dialog loaded
    const jobs::JobDetails updated
        = act([&](jobs::JobService& service) { return service.update_job(command); });
    // 300 + 200 = 500 survives although the command said 300; writing the command's value would
    // lose the second collection.
    EXPECT_EQ(updated.job.collected_amount.to_std_string(), "500.00");
    EXPECT_EQ(updated.job.sale_amount.to_std_string(), "900.00");
    // Events come newest first, so index 0 is the one this update wrote. Its text quotes the
    // stored 500.00, not the 300 from the command.
    EXPECT_EQ(updated.events[0].event_type, QStringLiteral("finance"));
    EXPECT_EQ(updated.events[0].description,
        QStringLiteral("Finans güncellendi: satış 900.00, tahsilat 500.00, masraf 0.00 TRY"));

    // The check uses the stored total too: 450 is below what was collected, whatever the
    // command says.
    command.sale_amount = dec("450");
    // Zero would pass against a sale of 450 if the command's figure counted, so the refusal can
    // only come from the stored 500.
    command.collected_amount = dec("0");
    EXPECT_EQ(refusal_of([&] {
        act([&](jobs::JobService& service) { return service.update_job(command); });
    }),
        validation("Tahsil edilen tutar satış bedelini aşamaz."));

    // Only the title changed: no event.
    command = update_of(updated);
    command.title = QStringLiteral("Afiş 2");
    // The job is already in TRY, so setting it again is no change and must not produce a finance
    // event.
    command.currency = QStringLiteral("TRY");
    EXPECT_EQ(
        act([&](jobs::JobService& service) { return service.update_job(command); }).events.size(),
        updated.events.size());
    // The command is valid apart from its id, so the only thing left to refuse is the missing job.
    command.job_id = QUuid::createUuid();
    EXPECT_EQ(refusal_of([&] {
        act([&](jobs::JobService& service) { return service.update_job(command); });
    }),
        kJobNotFound);
}

TEST_F(JobTest, ListNamesTheCustomerByItsLegalNameAndKeepsRemovedCustomers)
{
    // A company of its own lets the test expect exactly two listed jobs.
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    const jobs::JobDetails older = create(job_command(party), company);
    const jobs::JobDetails newer = create(job_command(party), company);
    // Gives the customer a legal name and removes it in one statement, so the list below has to
    // cope with both at once.
    with_session([&](Session& session) {
        return session
            .exec("UPDATE parties SET legal_name = 'Örnek Reklam A.Ş.', is_deleted = true"
                  " WHERE id = $1",
                { party })
            .affected_rows();
    });
    const std::vector<jobs::JobSummary> listed
        = act([](jobs::JobService& service) { return service.list_jobs(); }, company);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].id, newer.job.id); // newest created first
    EXPECT_EQ(listed[1].id, older.job.id);
    for (const jobs::JobSummary& job : listed) {
        // The legal name wins over the name given at creation, and a removed customer still lends
        // its name to its jobs.
        EXPECT_EQ(job.party_name, QStringLiteral("Örnek Reklam A.Ş."));
        // job_command names no employee; the job must still be listed, with an empty name.
        EXPECT_EQ(job.responsible_employee_name, std::nullopt);
    }
}

// One customer's jobs: that party's live jobs alone, in the list's order (a tie on created_at
// by id) and with the list's fields; nothing for a party of another company.
TEST_F(JobTest, APartysJobsAreItsLiveJobsAsTheListGivesThem)
{
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    const QUuid neighbour = new_party(company);
    const QUuid elsewhere = new_party(); // of the fixture's company
    std::vector<QUuid> own;
    // Jobs of the two customers are created alternately, so a missing customer filter would show
    // up as foreign rows in between.
    for (int i = 0; i < 4; ++i) {
        own.push_back(create(job_command(party, "1000"), company).job.id);
        create(job_command(neighbour, "500"), company);
    }
    own.push_back(create(job_command(party, "700", "in_progress"), company).job.id);
    // After this, own[1] and own[3] tie on created_at and own[2] is deleted, which leaves four of
    // the customer's five jobs.
    with_session([&](Session& session) {
        // Two jobs created in the same instant, and one removed.
        session.exec("UPDATE job_cards SET created_at = '2026-03-02 09:00:00+00'"
                     " WHERE id = $1 OR id = $2",
            { own[1], own[3] });
        return session.exec("UPDATE job_cards SET is_deleted = true WHERE id = $1", { own[2] })
            .affected_rows();
    });

    // All three reads run in one unit of work, so the lists are compared over the same stored
    // jobs.
    const auto [listed, party_jobs, foreign] = act(
        [&](jobs::JobService& service) {
            return std::tuple { service.list_jobs(), service.list_party_jobs(party),
                service.list_party_jobs(elsewhere) };
        },
        company);
    std::vector<jobs::JobSummary> expected;
    // The expectation is taken from the full list itself. Comparing the vectors then checks fields
    // and order together, the tied pair included, without repeating the sort rule here.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(expected),
        [&](const jobs::JobSummary& job) { return job.party_id == party; });
    ASSERT_EQ(expected.size(), 4U);
    EXPECT_EQ(party_jobs, expected);
    // own[4] was created last and kept its own created_at, so it comes first.
    EXPECT_EQ(party_jobs.front().id, own[4]);
    // Naming a customer of another company gives an empty list instead of a refusal.
    EXPECT_TRUE(foreign.empty());
}

// --- statuses ----------------------------------------------------------------------------------

TEST_F(JobTest, StatusRules)
{
    // open has nothing collected, and partly_paid has a single cent, the smallest amount that can
    // block a cancellation.
    const jobs::JobDetails open = new_job("1000");
    const jobs::JobDetails partly_paid = settle(new_job("1000"), "0.01");
    struct Case {
        const char* name;
        QUuid job;
        const char* status;
        const char* note;
        std::optional<Refusal> refusal;
    };
    // The order of the cases matters, because the last two succeed and change the open job. The
    // cancellation without a note uses an unknown job id, which shows that the note is checked
    // before the job is looked up. " Completed" shows that blanks and capitals are removed before
    // the rule on remaining money applies.
    const Case cases[] = {
        { "unknown status", open.job.id, "done", "", validation("Geçersiz iş durumu.") },
        { "cancel without note, unknown job", QUuid::createUuid(), "cancelled", "  ",
            validation("İş iptal nedeni zorunludur.") },
        { "unknown job", QUuid::createUuid(), "ready", "", kJobNotFound },
        { "completed with money left", open.job.id, " Completed", "",
            validation("Bu işin kalan tahsilatı vardır. Önce tahsilat girin veya iş durumunu "
                       "'Teslim Edildi' olarak seçin.") },
        { "cancelled with a collection", partly_paid.job.id, "cancelled", "müşteri vazgeçti",
            validation("Tahsilatı bulunan iş doğrudan iptal edilemez. Önce iade veya ters finans "
                       "kaydı oluşturulmalıdır.") },
        { "same status again", open.job.id, "new_request", "", std::nullopt },
        { "cancelled with a note", open.job.id, "cancelled", " vazgeçti ", std::nullopt },
    };
    // An empty expected refusal means that the change must go through.
    for (const Case& c : cases) {
        EXPECT_EQ(refusal_of([&] { change(c.job, c.status, c.note); }), c.refusal) << c.name;
    }
    const jobs::JobDetails cancelled = details(open.job.id);
    EXPECT_EQ(cancelled.job.status, QStringLiteral("cancelled"));
    // Creation, the repeated new_request and the cancellation make three; the refused attempts on
    // this job left no event.
    ASSERT_EQ(cancelled.events.size(), 3U);
    // The note, trimmed, becomes the event's description; a change without a note gets the
    // standard text checked below.
    EXPECT_EQ(cancelled.events[0].description, QStringLiteral("vazgeçti"));
    EXPECT_EQ(cancelled.events[0].old_status, QStringLiteral("new_request"));
    EXPECT_EQ(cancelled.events[1].description, QStringLiteral("İş durumu güncellendi."));
    // Setting the status a job already has is accepted and still recorded, with equal old and new
    // values.
    EXPECT_EQ(cancelled.events[1].old_status, cancelled.events[1].new_status);

    // An edit cannot cancel a collected job either: its cash row would stay while its account
    // rows went.
    jobs::UpdateJobCommand cancel = update_of(details(partly_paid.job.id));
    // The same rule must hold on the update path, which does not go through change_status.
    cancel.status = QStringLiteral("cancelled");
    EXPECT_EQ(refusal_of([&] {
        act([&](jobs::JobService& service) { return service.update_job(cancel); });
    }),
        validation("Tahsilatı bulunan iş doğrudan iptal edilemez. Önce iade veya ters finans "
                   "kaydı oluşturulmalıdır."));
    EXPECT_EQ(details(partly_paid.job.id).job.status, QStringLiteral("new_request"));
    // Both account rows of the job, the sale and its collection, must still be live after the
    // refused edit.
    EXPECT_EQ(live_party_rows(partly_paid.job.id).size(), 2U);

    // A fully paid job may be completed with a capitalised status, by an edit too.
    const jobs::JobDetails paid = settle(new_job("100"), "100");
    // 100 collected on a sale of 100 leaves nothing open, which is the condition change_status
    // sets for completed.
    EXPECT_EQ(change(paid.job.id, "Completed").job.status, QStringLiteral("completed"));
    jobs::UpdateJobCommand command = update_of(new_job("100"));
    command.status = QStringLiteral("Completed");
    EXPECT_EQ(
        act([&](jobs::JobService& service) { return service.update_job(command); }).job.status,
        QStringLiteral("completed"));
}

TEST_F(JobTest, DeliveredAtFollowsTheStatus)
{
    // With a sale of 0 nothing remains to be collected, so completed is allowed straight away, and
    // creating a job in that status already sets the time.
    const jobs::JobDetails completed = new_job("0", "completed");
    EXPECT_TRUE(completed.job.delivered_at.has_value());

    const jobs::JobDetails delivered = change(new_job("0").job.id, "delivered");
    ASSERT_TRUE(delivered.job.delivered_at.has_value());
    const QDateTime first = *delivered.job.delivered_at;
    // The comparison further down is strict, so the clock must have moved on before the time is
    // taken again.
    QThread::msleep(5);
    // update_job keeps a set time, change_status always takes the current one.
    jobs::UpdateJobCommand command = update_of(delivered);
    // Moving from delivered to completed by an edit keeps the first time, since both statuses
    // count as handed over.
    command.status = QStringLiteral("completed");
    EXPECT_EQ(act([&](jobs::JobService& service) {
        return service.update_job(command);
    }).job.delivered_at,
        first);
    const jobs::JobDetails again = change(delivered.job.id, "completed");
    ASSERT_TRUE(again.job.delivered_at.has_value());
    EXPECT_GT(*again.job.delivered_at, first);
    // A status that means work is going on again clears the time.
    EXPECT_EQ(change(delivered.job.id, "revision").job.delivered_at, std::nullopt);
    // An edit to ready must not bring a time back either, although this command was built when one
    // was set.
    command.status = QStringLiteral("ready");
    EXPECT_EQ(act([&](jobs::JobService& service) {
        return service.update_job(command);
    }).job.delivered_at,
        std::nullopt);
}

// --- collections: limits and channels ---------------------------------------------------------

TEST_F(JobTest, SettlementLimitsAndChannels)
{
    // The cases below all work on this one job, which is possible because refused collections
    // leave its remaining amount at 100.
    const jobs::JobDetails job = new_job("100");
    // For each channel there is one usable account, one in another currency and one passive
    // account, so every account rule can be broken separately.
    const QUuid box = new_box();
    const QUuid usd_box = new_box("USD");
    const QUuid passive_box = new_box("TRY", false);
    const QUuid bank = new_bank();
    const QUuid usd_bank = new_bank("USD");
    const QUuid passive_bank = new_bank("TRY", false);
    struct Case {
        const char* name;
        std::function<void(jobs::RecordJobSettlementCommand&)> change;
        Refusal refusal;
    };
    // Each case alters a valid barter collection of 10. 0.005 rounds to the even cent 0.00 and is
    // refused as not positive. 100.01 is one cent over the remaining 100. 1e30 exceeds that as
    // well, yet reports the size limit, so the size is checked first. A passive and an unknown box
    // give the same refusal.
    const Case cases[] = {
        { "unknown job", [](auto& c) { c.job_id = QUuid::createUuid(); }, kJobNotFound },
        { "rounds to zero", [](auto& c) { c.amount = dec("0.005"); },
            validation("Tahsilat tutarı sıfırdan büyük olmalıdır.") },
        { "negative", [](auto& c) { c.amount = dec("-5"); },
            validation("Tahsilat tutarı sıfırdan büyük olmalıdır.") },
        { "one cent above the remaining amount", [](auto& c) { c.amount = dec("100.01"); },
            validation("Tahsilat tutarı kalan tutarı aşamaz.") },
        { "too large", [](auto& c) { c.amount = dec("1e30"); },
            validation("Tahsilat tutarı izin verilen en büyük değeri aşıyor.") },
        { "legacy", [](auto& c) { c.channel = "legacy"; },
            validation("Geçersiz tahsilat kanalı.") },
        { "unknown channel", [](auto& c) { c.channel = "card"; },
            validation("Geçersiz tahsilat kanalı.") },
        { "cash without box",
            [&](auto& c) {
                // Only a bank account is supplied: an account of the other channel must not stand
                // in for the missing box.
                c.channel = "cash";
                c.bank_account_id = bank;
            },
            validation("Kasa tahsilatında kasa hesabı seçilmelidir.") },
        { "bank without account",
            [&](auto& c) {
                // The mirror case, a bank collection that is given nothing but a box.
                c.channel = "bank";
                c.cash_account_id = box;
            },
            validation("Banka tahsilatında banka hesabı seçilmelidir.") },
        { "long reference", [](auto& c) { c.reference_no = QString(81, QLatin1Char('r')); },
            validation("Referans numarası en fazla 80 karakter olabilir.") },
        { "bad date", [](auto& c) { c.settlement_date = QDateTime(); },
            validation("Tahsilat tarihi geçerli bir tarih olmalıdır.") },
        { "passive box",
            [&](auto& c) {
                c.channel = "cash";
                c.cash_account_id = passive_box;
            },
            rule("Aktif kasa hesabı bulunamadı.") },
        { "unknown box",
            [&](auto& c) {
                c.channel = "cash";
                c.cash_account_id = QUuid::createUuid();
            },
            rule("Aktif kasa hesabı bulunamadı.") },
        { "box of another currency",
            [&](auto& c) {
                // The box is active and belongs to the company, so its USD against the job's TRY
                // is the only reason to refuse.
                c.channel = "cash";
                c.cash_account_id = usd_box;
            },
            rule("Kasa ve iş para birimleri aynı olmalıdır.") },
        { "passive bank",
            [&](auto& c) {
                c.channel = "bank";
                c.bank_account_id = passive_bank;
            },
            rule("Aktif banka hesabı bulunamadı.") },
        { "bank of another currency",
            [&](auto& c) {
                c.channel = "bank";
                c.bank_account_id = usd_bank;
            },
            rule("Banka ve iş para birimleri aynı olmalıdır.") },
    };
    for (const Case& c : cases) {
        // Starts again from a valid command, so that exactly one thing is wrong in each round.
        jobs::RecordJobSettlementCommand command = settlement(job, "10");
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](jobs::JobService& service) { return service.record_settlement(command); });
        }),
            c.refusal)
            << c.name;
    }
    // Nothing of a refused collection stays.
    EXPECT_EQ(details(job.job.id), job);
    // Queries the table directly without filtering on the deleted flag, so even a row that was
    // written and then flagged would be found.
    EXPECT_TRUE(rows("SELECT id FROM job_settlements WHERE job_id = $1", job.job.id).empty());

    // 0.015 becomes 0.02; a channel in capitals with blanks is cash; the account of the other
    // channel is dropped.
    jobs::RecordJobSettlementCommand command = settlement(job, "0.015", " CASH ");
    // settlement does not recognise the channel in this spelling and filled in no account, so both
    // are set by hand, the second one to be dropped.
    command.cash_account_id = box;
    command.bank_account_id = bank;
    const jobs::JobDetails paid
        = act([&](jobs::JobService& service) { return service.record_settlement(command); });
    // The 0.02 stored here leaves 99.98 of the 100, the exact amount that the closing check
    // collects.
    ASSERT_EQ(paid.settlements.size(), 1U);
    EXPECT_EQ(paid.settlements[0].amount.to_std_string(), "0.02");
    EXPECT_EQ(paid.settlements[0].channel, QStringLiteral("cash"));
    const std::vector<SqlRow> stored
        = rows("SELECT * FROM job_settlements WHERE job_id = $1", job.job.id);
    ASSERT_EQ(stored.size(), 1U);
    // Looks at the stored row to see which account ids were kept: the box stays, and the bank
    // column is null.
    EXPECT_EQ(stored[0].get<std::optional<QUuid>>("cash_account_id"), box);
    EXPECT_TRUE(stored[0].is_null("bank_account_id"));
    // Exactly the remaining amount is accepted.
    EXPECT_EQ(settle(paid, "99.98").job.remaining_amount().to_std_string(), "0.00");
}

// --- deletion, voiding, restore ----------------------------------------------------------------

TEST_F(JobTest, DeleteVoidAndRestoreRules)
{
    // One job without money and one with a single cent collected; the second cannot be deleted
    // until that cent is voided.
    const jobs::JobDetails unpaid = new_job("100");
    const jobs::JobDetails paid = settle(new_job("100"), "0.01");
    // The 0 only gives act a value to pass back; the outcome that matters is whether the call is
    // refused.
    const auto remove = [](const QUuid& job, const char* reason) {
        act([&](jobs::JobService& service) {
            service.delete_job(job, QString::fromUtf8(reason));
            return 0;
        });
    };
    // Takes both ids because a collection is looked up within its job: the right collection under
    // the wrong job counts as not found.
    const auto void_it = [](const QUuid& job, const QUuid& settlement, const char* reason) {
        return act([&](jobs::JobService& service) {
            return service.void_settlement({ .job_id = job,
                .settlement_id = settlement,
                .reason = QString::fromUtf8(reason) });
        });
    };
    const auto restore = [](const QUuid& job) {
        return act([&](jobs::JobService& service) { return service.restore_job(job); });
    };
    // at() throws when there is no collection, which stops the test here instead of reading past
    // the end.
    const QUuid settlement = paid.settlements.at(0).id;
    struct Case {
        const char* name;
        std::function<void()> action;
        Refusal refusal;
    };
    // All of these are refused and change nothing, so the two jobs are still in their first state
    // when the loop ends.
    const Case cases[] = {
        { "delete without reason", [&] { remove(unpaid.job.id, " "); },
            validation("Yanlış kayıt iptal nedeni zorunludur.") },
        { "delete an unknown job", [&] { remove(QUuid::createUuid(), "yanlış"); }, kJobNotFound },
        { "delete with a collection", [&] { remove(paid.job.id, "yanlış"); },
            validation("Tahsilatı bulunan iş silinemez. İşlemi 'İptal Edildi' durumuna alın ve "
                       "finans kayıtlarını koruyun.") },
        { "void without reason", [&] { void_it(paid.job.id, settlement, ""); },
            validation("Tahsilat düzeltme nedeni zorunludur.") },
        { "void a collection of another job", [&] { void_it(unpaid.job.id, settlement, "x"); },
            missing("Tahsilat kaydı bulunamadı.") },
        { "void an unknown collection", [&] { void_it(paid.job.id, QUuid::createUuid(), "x"); },
            missing("Tahsilat kaydı bulunamadı.") },
        { "restore a job that is not deleted", [&] { restore(unpaid.job.id); },
            missing("Silinmiş iş kaydı bulunamadı.") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal_of(c.action), c.refusal) << c.name;
    }

    // Voiding twice: the second finds nothing.
    void_it(paid.job.id, settlement, "yanlış tutar");
    // A voided collection no longer counts as one that can be voided, so a repeated click cannot
    // take the amount off twice.
    EXPECT_EQ(refusal_of([&] { void_it(paid.job.id, settlement, "yine"); }),
        missing("Tahsilat kaydı bulunamadı."));
    // Voided, the job holds 0.00 and may go.
    remove(paid.job.id, "yanlış kayıt");

    // The blanks around the reason must not reach the event text checked below.
    remove(unpaid.job.id, " mükerrer ");
    EXPECT_EQ(refusal_of([&] { details(unpaid.job.id, false); }), kJobNotFound);
    // details includes deleted jobs by default, which is how the removed job can still be read
    // here.
    const jobs::JobDetails deleted = details(unpaid.job.id);
    EXPECT_TRUE(deleted.job.is_deleted);
    // The deletion event keeps the status the job had and leaves the new one empty, because
    // deleting is not a status.
    EXPECT_EQ(deleted.events[0].event_type, QStringLiteral("record_voided"));
    EXPECT_EQ(deleted.events[0].old_status, QStringLiteral("new_request"));
    EXPECT_EQ(deleted.events[0].new_status, std::nullopt);
    EXPECT_EQ(deleted.events[0].description,
        QStringLiteral("Yanlış iş kaydı iptal edildi. Neden: mükerrer"));
    // A deleted job refuses every operation that reads the current job.
    EXPECT_EQ(refusal_of([&] { change(unpaid.job.id, "ready"); }), kJobNotFound);
    // unpaid still shows the job as it was before deletion, but only its id is used, so the
    // refusal comes from the stored state.
    EXPECT_EQ(refusal_of([&] { settle(unpaid, "1"); }), kJobNotFound);
    // Looks for the one id instead of counting, because the fixture company may hold jobs of other
    // tests.
    const auto listed = [](bool include_deleted, const QUuid& job) {
        const std::vector<jobs::JobSummary> all
            = act([&](jobs::JobService& service) { return service.list_jobs(include_deleted); });
        return std::any_of(
            all.begin(), all.end(), [&](const jobs::JobSummary& s) { return s.id == job; });
    };
    EXPECT_FALSE(listed(false, unpaid.job.id));
    EXPECT_TRUE(listed(true, unpaid.job.id));

    // Restoring lifts the deletion flag and returns the job with its history as it was.
    const jobs::JobDetails restored = restore(unpaid.job.id);
    EXPECT_FALSE(restored.job.is_deleted);
    EXPECT_EQ(restored.events.size(), deleted.events.size()); // no event
    // An unknown id gets the same answer as a job that exists but is not deleted.
    EXPECT_EQ(refusal_of([&] { restore(QUuid::createUuid()); }),
        missing("Silinmiş iş kaydı bulunamadı."));
}

// A cancelled or deleted job of a card removed since would bring its sale debit back onto the
// removed card, where no list or report shows it.
TEST_F(JobTest, AJobOfARemovedCardIsNeitherReopenedNorRestored)
{
    // Both jobs hang on this one customer, so removing it once covers reopening as well as
    // restoring.
    const QUuid party = new_party();
    const jobs::JobDetails cancelled = create(job_command(party, "100"));
    const jobs::JobDetails deleted = create(job_command(party, "200"));
    // Both jobs are taken out of use while the customer still exists; only then is the customer
    // removed.
    change(cancelled.job.id, "cancelled", "vazgeçti");
    act([&](jobs::JobService& service) {
        service.delete_job(deleted.job.id, QStringLiteral("mükerrer"));
        return 0;
    });
    // Uses the party service, so the customer is removed the way the application does it and not
    // by setting a flag.
    with_session([&](Session& session) {
        erp::infrastructure::repositories::SqlPartyRepository repository(session);
        erp::application::parties::PartyService(repository, fixture_->company, user_)
            .delete_party(party);
        return 0;
    });
    // The jobs themselves exist, so the refusal must name the customer and not the job.
    const Refusal no_customer = rule("Müşteri bulunamadı.");
    EXPECT_EQ(refusal_of([&] { change(cancelled.job.id, "ready"); }), no_customer);
    EXPECT_EQ(refusal_of([&] {
        act([&](jobs::JobService& service) { return service.restore_job(deleted.job.id); });
    }),
        no_customer);
    // A refused attempt must be undone completely: no live account row on the removed customer,
    // and the jobs still cancelled and deleted.
    EXPECT_TRUE(live_party_rows(cancelled.job.id).empty());
    EXPECT_TRUE(live_party_rows(deleted.job.id).empty());
    EXPECT_EQ(details(cancelled.job.id).job.status, QStringLiteral("cancelled"));
    EXPECT_TRUE(details(deleted.job.id).job.is_deleted);
}

// --- numbering ---------------------------------------------------------------------------------

TEST_F(JobTest, NumbersRunPerYearPastFourDigitsAndCountDeletedJobs)
{
    // Numbers are counted per company, so a new one gives a known starting point.
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    // Takes an explicit number, which lets the test leave gaps, use other years and store numbers
    // that do not parse.
    const auto make = [&](const char* number) {
        return create(job_command(party, "0", "new_request", QString::fromLatin1(number)), company);
    };
    EXPECT_EQ(next_no(2026, company), QStringLiteral("IS-2026-0001"));
    make("IS-2026-0001");
    // Kept because this job is deleted further down while its number has to go on counting.
    const jobs::JobDetails seventh = make("IS-2026-0007");
    make("IS-2026-00X9"); // not a whole number: skipped
    make("IS-2026-");
    make("IS-2025-0042");
    // Deletes the highest number of 2026. If deleted jobs were ignored, the next proposal would go
    // back to 0002.
    act(
        [&](jobs::JobService& service) {
            service.delete_job(seventh.job.id, QStringLiteral("yanlış"));
            return 0;
        },
        company);
    // The proposal is the highest whole number plus one, padded to four digits: 7 gives 0008. The
    // gap from 2 to 6 is not filled, and the two malformed numbers do not count.
    EXPECT_EQ(next_no(2026, company), QStringLiteral("IS-2026-0008"));
    // Each year has its own run: 42 in 2025 leads to 0043, and 2027 has no jobs and starts at
    // 0001.
    EXPECT_EQ(next_no(2025, company), QStringLiteral("IS-2025-0043"));
    EXPECT_EQ(next_no(2027, company), QStringLiteral("IS-2027-0001"));
    make("IS-2026-9999");
    // Four digits are a minimum width, so 9999 + 1 grows to five digits and is not cut or wrapped.
    EXPECT_EQ(next_no(2026, company), QStringLiteral("IS-2026-10000"));
    make("IS-2026-10000");
    // The highest number has to be found by value. Compared as text, 9999 sorts after 10000, and
    // 10000 would be proposed a second time.
    EXPECT_EQ(next_no(2026, company), QStringLiteral("IS-2026-10001"));
    // Another company's numbers are its own.
    EXPECT_EQ(next_no(2026, fixture_->other_company), QStringLiteral("IS-2026-0001"));

    // A number taken, by a deleted job too, reaches the caller as the unique-key violation.
    EXPECT_THROW(make("IS-2026-0007"), erp::infrastructure::database::UniqueViolation);
}

TEST_F(JobTest, TwoDesktopsCreatingAtOnceGetDistinctNumbers)
{
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    // One slot for each thread, sized beforehand: the threads write to different elements, so the
    // vectors need no lock.
    std::vector<QString> numbers(2);
    std::vector<std::string> failures(2);
    erp::testing::all_at_once(2, [&](int i) {
        try {
            // Propose and create in one unit of work, as the shell's adapter does.
            numbers[static_cast<std::size_t>(i)] = act(
                [&](jobs::JobService& service) {
                    // The proposed number is passed in explicitly, so job_command does not touch
                    // the unguarded serial_ from two threads. Proposing and creating must share
                    // one unit of work; in separate ones the other thread could store the same
                    // number in between.
                    jobs::CreateJobCommand command
                        = job_command(party, "0", "new_request", service.next_job_no(2026));
                    // Holds the unit of work open between proposal and insert, so the two threads
                    // overlap and a proposal that ignored the other one would end in a duplicate.
                    QThread::msleep(100); // the other desktop asks meanwhile
                    return service.create_job(command).job.job_no;
                },
                company);
        } catch (const std::exception& error) {
            // The error is kept as text so that the check after both threads have finished can
            // show what went wrong.
            failures[static_cast<std::size_t>(i)] = error.what();
        }
    });
    // Compares with two empty strings, so a failure prints the message itself.
    EXPECT_EQ(failures, std::vector<std::string>(2));
    // Either thread may come first; only the pair of numbers is fixed, not who got which.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers,
        (std::vector<QString> { QStringLiteral("IS-2026-0001"), QStringLiteral("IS-2026-0002") }));
}

// --- overview ----------------------------------------------------------------------------------

TEST_F(JobTest, OverviewCountsOverASmallFixture)
{
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    // overview takes no date, so the due dates are set relative to the current day to stay on the
    // intended side of its limits.
    const QDate today = QDate::currentDate();
    const auto make = [&](const char* status, const char* sale, const char* collected,
                          std::optional<QDate> due) {
        jobs::CreateJobCommand command = job_command(party, sale, status);
        command.collected_amount = dec(collected);
        // The start lies well before the earliest due date used, three days ago, since a due date
        // before the start would be refused.
        command.start_date = today.addDays(-30);
        command.due_date = due;
        return create(command, company);
    };
    make("in_progress", "100", "0", today); // active, due soon, waiting 100
    // Seven days ahead is the last day that counts as due soon; the next job, at eight days, falls
    // just outside.
    make("ready", "50", "20", today.addDays(7)); // active, due soon, waiting 30
    make("pricing", "0", "0", today.addDays(8)); // active
    // Overdue but fully collected, so it raises the overdue count and adds nothing to the
    // receivable.
    make("revision", "10", "10", today.addDays(-1)); // active, overdue
    make("new_request", "5", "0", std::nullopt); // active, waiting 5, no due date
    // Closed jobs are neither active nor overdue, whatever their due date, but a delivered one can
    // still have money waiting.
    make("delivered", "40", "0", today.addDays(-3)); // closed, waiting 40
    make("completed", "10", "10", today.addDays(-3)); // closed
    // Its 70 must stay out of the receivable even though nothing was collected.
    make("cancelled", "70", "0", today.addDays(-3)); // closed, never waiting
    // Deleted below. If it were still counted, it would add one active job, one due soon and 99 to
    // the receivable.
    const jobs::JobDetails gone = make("in_progress", "99", "0", today);
    act(
        [&](jobs::JobService& service) {
            service.delete_job(gone.job.id, QStringLiteral("yanlış"));
            return 0;
        },
        company);

    // Opens the session directly instead of using act, because the statement counter has to be
    // read from the same session that the service works on.
    const auto [overview, statements] = fixture_->database->run([&](Session& session) {
        erp::infrastructure::repositories::SqlJobRepository repository(session);
        const long long before = session.statement_count();
        const jobs::JobOverview figures = jobs::JobService(repository, company, user_).overview();
        return std::pair(figures, session.statement_count() - before);
    });
    // Worked out from the jobs above: in_progress, ready, pricing, revision and new_request are
    // active. Due today and in seven days make two due soon, and revision alone is overdue.
    // Waiting are 100 + 30 + 5 + 40 = 175 over four jobs.
    EXPECT_EQ(overview,
        (jobs::JobOverview { .active_count = 5,
            .due_soon_count = 2,
            .overdue_count = 1,
            .collection_waiting_count = 4,
            .total_receivable = dec("175.00") }));
    EXPECT_EQ(overview.total_receivable.to_std_string(), "175.00");
    // All five figures must come from a single statement, however many jobs there are.
    EXPECT_EQ(statements, 1);
}

TEST_F(JobTest, ListsAndReadsSendAFixedNumberOfStatements)
{
    const QUuid company = new_company();
    const QUuid party = new_party(company);
    // Returns how many statements the action alone sends: the counter is read right before and
    // right after it in one session, so opening the unit of work is not counted.
    const auto statements = [&](const std::function<void(jobs::JobService&)>& action) {
        return fixture_->database->run([&](Session& session) {
            erp::infrastructure::repositories::SqlJobRepository repository(session);
            jobs::JobService service(repository, company, user_);
            const long long before = session.statement_count();
            action(service);
            return session.statement_count() - before;
        });
    };
    const jobs::JobDetails first = create(job_command(party, "1000"), company);
    // Collects 1 from the first job each time. The test does this twelve times in all, far below
    // the 1000 that may be collected.
    const auto collect = [&] {
        jobs::RecordJobSettlementCommand command = settlement(first, "1");
        return statements([&](jobs::JobService& service) { service.record_settlement(command); });
    };
    // The baselines for the list and the reads are taken with one job and no collections; the same
    // calls are measured again once there are more.
    const long long list_one
        = statements([](jobs::JobService& service) { service.list_jobs(true); });
    const long long read_one
        = statements([&](jobs::JobService& service) { service.get_job(first.job.id); });
    const long long party_one
        = statements([&](jobs::JobService& service) { service.list_party_jobs(party); });
    EXPECT_EQ(party_one, list_one); // one statement, as the list
    collect(); // creates the income category
    // The second collection serves as the baseline, since the first also had to create the
    // category and would set the count too high.
    const long long collect_one = collect();
    // Afterwards there are ten jobs, and the first has eleven collections. A query sent per job or
    // per collection would push the counts above their baselines.
    for (int i = 0; i < 9; ++i) {
        create(job_command(party, "1000"), company);
        collect();
    }
    EXPECT_EQ(statements([](jobs::JobService& service) { service.list_jobs(true); }), list_one);
    EXPECT_EQ(
        statements([&](jobs::JobService& service) { service.get_job(first.job.id); }), read_one);
    EXPECT_EQ(
        statements([&](jobs::JobService& service) { service.list_party_jobs(party); }), party_one);
    // Recording a collection must not cost more as earlier ones pile up on the same job.
    EXPECT_EQ(collect(), collect_one);
}

} // namespace
