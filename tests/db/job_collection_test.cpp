// Job collections and their voids, row by row across the four areas they post into (the
// collection row, the cash or bank inflow, the income entry, the party ledger), the automatic
// status moves, the party-ledger rows that follow every write of a job, and postings that fail
// half way leaving nothing.
#include "db/job_fixture.h"
#include "support/concurrency.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using erp::testing::dec;
using erp::testing::noon;
using erp::testing::Session;
using erp::testing::SqlRow;
namespace jobs = erp::application::jobs;

// Adds readers that go straight to the tables, so the tests compare stored rows with what the
// service reports. None of them filters on is_deleted, which lets a test look at a row after it
// was voided.
class JobCollectionTest : public erp::testing::JobTestBase {
protected:
    // The table name is joined into the text because SQL cannot bind a table name as a parameter,
    // so callers pass literals; the id is bound as $1. Voided rows come back too, with the oldest
    // first, and an empty result means nothing was posted to that table.
    static std::vector<SqlRow> by_source(const char* table, const QUuid& settlement)
    {
        const std::string sql = std::string("SELECT * FROM ") + table
            + " WHERE source_type = 'job_settlement' AND source_id = $1 ORDER BY created_at";
        return rows(sql.c_str(), settlement);
    }

    // A missing row makes at(0) throw, which ends the test there instead of letting it compare
    // against nothing.
    static SqlRow settlement_row(const QUuid& settlement)
    {
        return rows("SELECT * FROM job_settlements WHERE id = $1", settlement).at(0);
    }

    static SqlRow job_row(const QUuid& job)
    {
        return rows("SELECT * FROM job_cards WHERE id = $1", job).at(0);
    }

    // Compares as text, so the number of decimals counts as well as the value: an expected "400"
    // would not match a stored 400.00. The column name is printed on failure because the failing
    // line is always this one.
    static void expect_money(const SqlRow& row, const char* column, const char* amount)
    {
        EXPECT_EQ(row.get<erp::core::Decimal>(column).to_std_string(), amount) << column;
    }

    // Ledger rows of a job's party-ledger kind, live first.
    static std::vector<SqlRow> of_kind(const QUuid& job, const char* kind)
    {
        // Keeps the order of party_rows, so a live row stays ahead of deleted ones and index 0 is
        // the live row whenever there is one.
        std::vector<SqlRow> found;
        for (const SqlRow& row : party_rows(job)) {
            if (row.get<QString>("document_type") == QLatin1String(kind)) {
                found.push_back(row);
            }
        }
        return found;
    }
};

// Follows one cash collection through the four areas, then a second one that pays the job off. The
// job is ready with a sale of 1000, so the first 400 must leave its status alone and the next 600
// must move it.
TEST_F(JobCollectionTest, ACashCollectionPostsIntoEveryArea)
{
    const QUuid box = new_box();
    jobs::CreateJobCommand command = job_command(new_party(), "1000", "ready");
    // The number and title are fixed because they are compared below as parts of complete
    // descriptions and document numbers.
    command.job_no = QStringLiteral("IS-2026-0501");
    command.title = QStringLiteral("Tabela");
    const jobs::JobDetails job
        = act([&](jobs::JobService& service) { return service.create_job(command); });
    // The sale row is read before any collection so that its id can be compared afterwards; the
    // same id shows that the row was kept and not deleted and written anew.
    const std::vector<SqlRow> before = party_rows(job.job.id);
    ASSERT_EQ(before.size(), 1U); // the sale only

    jobs::RecordJobSettlementCommand collect
        = settlement(job, "400", "cash", box, noon(2026, 3, 5));
    // The spaces around the reference and the note are deliberate: both are expected back trimmed.
    collect.reference_no = QStringLiteral(" R-1 ");
    collect.notes = QStringLiteral(" ilk ödeme ");
    const jobs::JobDetails partly
        = act([&](jobs::JobService& service) { return service.record_settlement(collect); });
    // Fatal on purpose, since the next lines index settlements[0] and would read past the end of
    // an empty list.
    ASSERT_EQ(partly.settlements.size(), 1U);
    const QUuid settlement_id = partly.settlements[0].id;
    // Compares the summary as a whole, so a field left out of this initializer is held to its
    // default value.
    EXPECT_EQ(partly.settlements[0],
        (jobs::JobSettlementSummary { .id = settlement_id,
            .settlement_date = noon(2026, 3, 5),
            .amount = dec("400.00"),
            .currency = QStringLiteral("TRY"),
            .channel = QStringLiteral("cash"),
            .reference_no = QStringLiteral("R-1"),
            .notes = QStringLiteral("ilk ödeme") }));
    EXPECT_EQ(partly.job.status, QStringLiteral("ready")); // money remains
    EXPECT_EQ(partly.job.collected_amount.to_std_string(), "400.00");

    // The collection row.
    const SqlRow stored = settlement_row(settlement_id);
    EXPECT_EQ(stored.get<QUuid>("company_id"), fixture_->company);
    EXPECT_EQ(stored.get<QUuid>("party_id"), job.job.party_id);
    EXPECT_EQ(stored.get<std::optional<QUuid>>("cash_account_id"), box);
    EXPECT_TRUE(stored.is_null("bank_account_id"));
    EXPECT_EQ(stored.get<QUuid>("created_by_id"), user_);

    // The cash inflow.
    const QString description = QStringLiteral("İş tahsilatı (Nakit): IS-2026-0501 · Tabela");
    // Looked up by the settlement's id, so this also proves that the cash row carries the link a
    // later void needs to find it.
    const std::vector<SqlRow> cash = by_source("cash_transactions", settlement_id);
    ASSERT_EQ(cash.size(), 1U);
    EXPECT_EQ(cash[0].get<QUuid>("cash_account_id"), box);
    EXPECT_EQ(cash[0].get<QString>("transaction_type"), QStringLiteral("inflow"));
    EXPECT_EQ(cash[0].get<QDateTime>("transaction_date"), noon(2026, 3, 5));
    expect_money(cash[0], "amount", "400.00");
    EXPECT_EQ(cash[0].get<QString>("currency"), QStringLiteral("TRY"));
    EXPECT_EQ(cash[0].get<std::optional<QString>>("document_no"), QStringLiteral("IS-2026-0501"));
    EXPECT_EQ(cash[0].get<std::optional<QString>>("description"), description);
    EXPECT_EQ(cash[0].get<std::optional<QUuid>>("party_id"), job.job.party_id);
    EXPECT_TRUE(by_source("bank_transactions", settlement_id).empty());

    // The income entry, under the category made for it.
    const std::vector<SqlRow> income = by_source("income_expense_entries", settlement_id);
    ASSERT_EQ(income.size(), 1U);
    // The category is reached through the entry's own category_id, which proves the two are linked
    // and not merely that such a category exists.
    const SqlRow category = rows("SELECT * FROM income_expense_categories WHERE id = $1",
        income[0].get<QUuid>("category_id"))
                                .at(0);
    EXPECT_EQ(category.get<QString>("code"), QStringLiteral("IS-TAHSILAT"));
    EXPECT_EQ(category.get<QString>("name"), QStringLiteral("İş Tahsilatları"));
    EXPECT_EQ(category.get<QString>("category_type"), QStringLiteral("income"));
    EXPECT_EQ(category.get<QUuid>("company_id"), fixture_->company);
    EXPECT_EQ(income[0].get<QString>("entry_type"), QStringLiteral("income"));
    EXPECT_EQ(income[0].get<QString>("payment_channel"), QStringLiteral("cash"));
    EXPECT_EQ(income[0].get<std::optional<QUuid>>("cash_account_id"), box);
    EXPECT_TRUE(income[0].is_null("bank_account_id"));
    EXPECT_EQ(income[0].get<QDateTime>("entry_date"), noon(2026, 3, 5));
    expect_money(income[0], "amount", "400.00");
    EXPECT_EQ(income[0].get<QString>("currency"), QStringLiteral("TRY"));
    EXPECT_EQ(income[0].get<std::optional<QString>>("document_no"), QStringLiteral("IS-2026-0501"));
    EXPECT_EQ(income[0].get<std::optional<QString>>("description"), description);
    EXPECT_EQ(income[0].get<std::optional<QUuid>>("party_id"), job.job.party_id);

    // The party ledger: the sale kept (same row), the collection added.
    const std::vector<SqlRow> sale = of_kind(job.job.id, "job_sale");
    ASSERT_EQ(sale.size(), 1U);
    EXPECT_EQ(sale[0].get<QUuid>("id"), before[0].get<QUuid>("id"));
    // The sale is a debit and the collection a credit: 1000.00 against 400.00 leaves the party
    // owing 600.00.
    expect_money(sale[0], "debit", "1000.00");
    expect_money(sale[0], "credit", "0.00");
    // The sale row carries a plain date stored as midnight UTC, whereas the collection row below
    // keeps the settlement's own time of noon.
    EXPECT_EQ(sale[0].get<QDateTime>("transaction_date"),
        QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(
        sale[0].get<std::optional<QString>>("description"), QStringLiteral("İş bedeli: Tabela"));
    const std::vector<SqlRow> collected = of_kind(job.job.id, "job_collection");
    ASSERT_EQ(collected.size(), 1U);
    // These values come from the job and not from the kind of row, so the sale and the collection
    // must agree on them, the due date included.
    for (const SqlRow& row : { sale[0], collected[0] }) {
        EXPECT_EQ(row.get<QUuid>("party_id"), job.job.party_id);
        EXPECT_EQ(row.get<std::optional<QString>>("document_no"), QStringLiteral("IS-2026-0501"));
        EXPECT_EQ(row.get<QString>("currency"), QStringLiteral("TRY"));
        EXPECT_EQ(row.get<std::optional<QDate>>("due_date"), QDate(2026, 3, 20));
        expect_money(row, "exchange_rate", "1.00000000");
        EXPECT_FALSE(row.get<bool>("is_deleted"));
    }
    expect_money(collected[0], "debit", "0.00");
    expect_money(collected[0], "credit", "400.00");
    EXPECT_EQ(collected[0].get<QDateTime>("transaction_date"), noon(2026, 3, 5));
    EXPECT_EQ(collected[0].get<std::optional<QString>>("description"),
        QStringLiteral("İş tahsilatı: Tabela · Nakit: 400.00 TRY"));

    // The event, with no status move.
    EXPECT_EQ(partly.events[0].event_type, QStringLiteral("collection"));
    EXPECT_EQ(partly.events[0].old_status, std::nullopt);
    EXPECT_EQ(partly.events[0].new_status, std::nullopt);
    EXPECT_EQ(
        partly.events[0].description, QStringLiteral("Tahsilat kaydedildi: 400.00 TRY · cash"));

    // Paying the rest of a ready job completes it; delivered_at stays empty. A second
    // collection reuses the category and rewrites the same collection row.
    const jobs::JobDetails paid = settle(partly, "600", "cash", box, noon(2026, 3, 9));
    EXPECT_EQ(paid.job.status, QStringLiteral("completed"));
    EXPECT_EQ(paid.job.delivered_at, std::nullopt);
    EXPECT_EQ(paid.events[0].old_status, QStringLiteral("ready"));
    EXPECT_EQ(paid.events[0].new_status, QStringLiteral("completed"));
    EXPECT_EQ(rows("SELECT id FROM income_expense_categories WHERE code = 'IS-TAHSILAT'"
                   " AND company_id = $1",
                  fixture_->company)
                  .size(),
        1U);
    // The collection row is a running total, not one row per payment: 400 + 600 gives a credit of
    // 1000.00 dated by the later settlement. The version going up by exactly one shows that the
    // second collection wrote the row once.
    const std::vector<SqlRow> rewritten = of_kind(job.job.id, "job_collection");
    ASSERT_EQ(rewritten.size(), 1U);
    EXPECT_EQ(rewritten[0].get<QUuid>("id"), collected[0].get<QUuid>("id"));
    expect_money(rewritten[0], "credit", "1000.00");
    EXPECT_EQ(rewritten[0].get<QDateTime>("transaction_date"), noon(2026, 3, 9));
    EXPECT_EQ(rewritten[0].get<int>("version"), collected[0].get<int>("version") + 1);
}

// Mixes three channels on one job to check how they are summed and described. The job is in
// progress, so even full payment must not move its status.
TEST_F(JobCollectionTest, BankAndBarterCollectionsAndThePerChannelTotals)
{
    const QUuid box = new_box();
    const QUuid bank = new_bank();
    const jobs::JobDetails job = new_job("1000", "in_progress");
    // The dates run 3, 8 and 4 March in the order of recording. Since the last one recorded is not
    // the latest, the 8 March expected below tells the latest settlement date apart from the date
    // of the latest write.
    settle(job, "100", "cash", box, noon(2026, 3, 3));
    jobs::RecordJobSettlementCommand by_bank
        = settlement(job, "50", "bank", bank, noon(2026, 3, 8));
    by_bank.reference_no = QStringLiteral("EFT-7");
    const jobs::JobDetails after_bank
        = act([&](jobs::JobService& service) { return service.record_settlement(by_bank); });
    const jobs::JobDetails after = settle(job, "100", "cash", box, noon(2026, 3, 4));
    EXPECT_EQ(after.job.status, QStringLiteral("in_progress"));
    EXPECT_EQ(after.job.collected_amount.to_std_string(), "250.00");
    ASSERT_EQ(after.settlements.size(), 3U); // newest settlement date first
    EXPECT_EQ(after.settlements[0].settlement_date, noon(2026, 3, 8));
    EXPECT_EQ(after.settlements[2].settlement_date, noon(2026, 3, 3));

    // The bank collection is at index 0 here because its date, 8 March, is later than the cash
    // collection's 3 March.
    const QUuid bank_settlement = after_bank.settlements[0].id;
    const std::vector<SqlRow> bank_rows = by_source("bank_transactions", bank_settlement);
    ASSERT_EQ(bank_rows.size(), 1U);
    EXPECT_EQ(bank_rows[0].get<QUuid>("bank_account_id"), bank);
    EXPECT_EQ(bank_rows[0].get<QString>("transaction_type"), QStringLiteral("inflow"));
    expect_money(bank_rows[0], "amount", "50.00");
    expect_money(bank_rows[0], "fee_amount", "0.00");
    EXPECT_EQ(bank_rows[0].get<std::optional<QString>>("reference_no"), QStringLiteral("EFT-7"));
    EXPECT_EQ(bank_rows[0].get<std::optional<QString>>("description"),
        QStringLiteral("İş tahsilatı (Banka): ") + job.job.job_no + QStringLiteral(" · Afiş"));
    EXPECT_EQ(bank_rows[0].get<std::optional<QUuid>>("party_id"), job.job.party_id);
    EXPECT_TRUE(by_source("cash_transactions", bank_settlement).empty());
    const SqlRow bank_income = by_source("income_expense_entries", bank_settlement).at(0);
    EXPECT_EQ(bank_income.get<std::optional<QUuid>>("bank_account_id"), bank);
    EXPECT_EQ(bank_income.get<QString>("payment_channel"), QStringLiteral("bank"));

    // The collection row: the total, the latest settlement date, the bank total before the
    // cash total.
    const std::vector<SqlRow> collection = of_kind(job.job.id, "job_collection");
    ASSERT_EQ(collection.size(), 1U);
    // The two cash payments are merged per channel: 100 + 100 in cash and 50 by bank make 250.00,
    // so the description names two channels and not three payments.
    expect_money(collection[0], "credit", "250.00");
    EXPECT_EQ(collection[0].get<QDateTime>("transaction_date"), noon(2026, 3, 8));
    EXPECT_EQ(collection[0].get<std::optional<QString>>("description"),
        QStringLiteral("İş tahsilatı: Afiş · Banka: 50.00 TRY · Nakit: 200.00 TRY"));

    // Barter: a collection and an income entry without an account, no cash or bank row.
    const jobs::JobDetails bartered = settle(job, "750", "barter");
    EXPECT_EQ(bartered.job.collected_amount.to_std_string(), "1000.00");
    EXPECT_EQ(bartered.job.status, QStringLiteral("in_progress")); // only ready and delivered move
    // Searched for by channel because this collection is given no date here, so its place in a
    // list sorted by date should not be relied on.
    const auto found = std::find_if(bartered.settlements.begin(), bartered.settlements.end(),
        [](const jobs::JobSettlementSummary& s) { return s.channel == QLatin1String("barter"); });
    ASSERT_NE(found, bartered.settlements.end());
    const QUuid barter = found->id;
    EXPECT_TRUE(by_source("cash_transactions", barter).empty());
    EXPECT_TRUE(by_source("bank_transactions", barter).empty());
    const std::vector<SqlRow> barter_income = by_source("income_expense_entries", barter);
    ASSERT_EQ(barter_income.size(), 1U);
    EXPECT_EQ(barter_income[0].get<QString>("payment_channel"), QStringLiteral("barter"));
    EXPECT_TRUE(barter_income[0].is_null("cash_account_id"));
    EXPECT_TRUE(barter_income[0].is_null("bank_account_id"));
    EXPECT_EQ(barter_income[0].get<std::optional<QString>>("description"),
        QStringLiteral("İş tahsilatı (Takas / Mahsuplaşma): ") + job.job.job_no
            + QStringLiteral(" · Afiş"));
    // Channel codes in order: bank, barter, cash.
    EXPECT_EQ(of_kind(job.job.id, "job_collection")[0].get<std::optional<QString>>("description"),
        QStringLiteral("İş tahsilatı: Afiş · Banka: 50.00 TRY · Takas / Mahsuplaşma: 750.00 TRY"
                       " · Nakit: 200.00 TRY"));
}

// Checks that a void undoes the money, the status move and the ledger rows together, and that a
// new collection afterwards picks up the retired ledger row.
TEST_F(JobCollectionTest, AVoidTakesEveryRowBack)
{
    const QUuid box = new_box();
    // Starts from delivered, not ready, so that the void has to find its way back to the status
    // the job had before the payment completed it.
    const jobs::JobDetails job = new_job("500", "delivered");
    const jobs::JobDetails paid = settle(job, "500", "cash", box);
    ASSERT_EQ(paid.job.status, QStringLiteral("completed"));
    const QUuid settlement_id = paid.settlements.at(0).id;
    // Kept so that the void can be shown to leave this very row in place.
    const QUuid sale_row = of_kind(job.job.id, "job_sale").at(0).get<QUuid>("id");

    const jobs::JobDetails voided = act([&](jobs::JobService& service) {
        // The reason is padded with spaces and must appear trimmed at the end of the event's
        // description.
        return service.void_settlement({ .job_id = job.job.id,
            .settlement_id = settlement_id,
            .reason = QStringLiteral("  yanlış kasa ") });
    });
    EXPECT_EQ(voided.job.status, QStringLiteral("delivered"));
    // Returning to delivered is not a new delivery, so the time stamp must stay what it was while
    // the job was completed.
    EXPECT_EQ(voided.job.delivered_at, paid.job.delivered_at);
    EXPECT_EQ(voided.job.collected_amount.to_std_string(), "0.00");
    // The voided collection leaves the job's list, yet its row stays in the table, as the next
    // checks show.
    EXPECT_TRUE(voided.settlements.empty());
    EXPECT_EQ(voided.events[0].event_type, QStringLiteral("collection_voided"));
    EXPECT_EQ(voided.events[0].old_status, QStringLiteral("completed"));
    EXPECT_EQ(voided.events[0].new_status, QStringLiteral("delivered"));
    EXPECT_EQ(voided.events[0].description,
        QStringLiteral("Tahsilat geri alındı: 500.00 TRY · cash · Neden: yanlış kasa"));

    // The collection, its income entry and its cash row, soft-deleted with one time stamp.
    const SqlRow stored = settlement_row(settlement_id);
    EXPECT_TRUE(stored.get<bool>("is_deleted"));
    // Taken as the reference for the linked rows below. Equal stamps mean one time value was used
    // for the whole void, not a fresh clock reading for each table.
    const QDateTime voided_at = stored.get<QDateTime>("deleted_at");
    EXPECT_EQ(stored.get<std::optional<QUuid>>("deleted_by_id"), user_);
    for (const char* table : { "income_expense_entries", "cash_transactions" }) {
        const std::vector<SqlRow> linked = by_source(table, settlement_id);
        ASSERT_EQ(linked.size(), 1U) << table;
        EXPECT_TRUE(linked[0].get<bool>("is_deleted")) << table;
        EXPECT_EQ(linked[0].get<QDateTime>("deleted_at"), voided_at) << table;
        EXPECT_EQ(linked[0].get<std::optional<QUuid>>("deleted_by_id"), user_) << table;
    }
    // The party ledger: the collection row went, the sale row stays.
    const std::vector<SqlRow> live = live_party_rows(job.job.id);
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].get<QUuid>("id"), sale_row);
    EXPECT_TRUE(of_kind(job.job.id, "job_collection").at(0).get<bool>("is_deleted"));
    // Read from the table as well, because the job returned by the void could show the right total
    // without it having been stored.
    expect_money(job_row(job.job.id), "collected_amount", "0.00");

    // Collecting again revives that same collection row.
    const QUuid collection_row = of_kind(job.job.id, "job_collection").at(0).get<QUuid>("id");
    settle(voided, "20");
    const std::vector<SqlRow> again = of_kind(job.job.id, "job_collection");
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0].get<QUuid>("id"), collection_row);
    EXPECT_FALSE(again[0].get<bool>("is_deleted"));
    // A revived row must lose its deletion time along with the flag, or it would be live and still
    // carry a deletion stamp.
    EXPECT_TRUE(again[0].is_null("deleted_at"));
    // The credit is 20.00 and not 520.00: the total is worked out from live collections, so the
    // voided 500 no longer counts.
    expect_money(again[0], "credit", "20.00");
}

// A void takes back the row of the collection's own channel, with its income entry, in one
// time stamp; a bank collection's bank row as a cash collection's cash row.
TEST_F(JobCollectionTest, AVoidTakesBackTheRowOfItsChannel)
{
    // ledger is the table that must hold the collection's row, and other_ledger the one that must
    // stay empty for that channel.
    struct Case {
        const char* channel;
        QUuid account;
        const char* ledger;
        const char* other_ledger;
    };
    const Case cases[] = {
        { "cash", new_box(), "cash_transactions", "bank_transactions" },
        { "bank", new_bank(), "bank_transactions", "cash_transactions" },
    };
    for (const Case& c : cases) {
        // A fresh job for each channel keeps the count of live party rows at the end of the pass
        // free of the previous pass. Paying 120 of 300 on a job in progress also keeps status
        // moves out of the picture.
        const jobs::JobDetails job = new_job("300", "in_progress");
        const jobs::JobDetails paid = settle(job, "120", c.channel, c.account);
        const QUuid settlement_id = paid.settlements.at(0).id;
        act([&](jobs::JobService& service) {
            return service.void_settlement({ .job_id = job.job.id,
                .settlement_id = settlement_id,
                .reason = QStringLiteral("yanlış hesap") });
        });
        const QDateTime voided_at = settlement_row(settlement_id).get<QDateTime>("deleted_at");
        for (const char* table : { "income_expense_entries", c.ledger }) {
            // One row must still be found after the void: it is marked as deleted, not removed.
            const std::vector<SqlRow> linked = by_source(table, settlement_id);
            ASSERT_EQ(linked.size(), 1U) << c.channel << " " << table;
            EXPECT_TRUE(linked[0].get<bool>("is_deleted")) << c.channel << " " << table;
            EXPECT_EQ(linked[0].get<QDateTime>("deleted_at"), voided_at)
                << c.channel << " " << table;
        }
        EXPECT_TRUE(by_source(c.other_ledger, settlement_id).empty()) << c.channel;
        EXPECT_EQ(live_party_rows(job.job.id).size(), 1U) << c.channel; // the sale row only
    }
}

// Takes one job through cancelling, resuming, updating, deleting and restoring, and checks after
// each step that its sale row keeps the same id. The steps build on each other, so their order
// matters.
TEST_F(JobCollectionTest, ThePartyRowsFollowTheJob)
{
    // A job without a sale amount has no sale row.
    EXPECT_TRUE(party_rows(new_job("0").job.id).empty());

    const jobs::JobDetails job = new_job("300");
    const QUuid sale_row = party_rows(job.job.id).at(0).get<QUuid>("id");
    // Status codes are plain ASCII, while notes hold Turkish letters and therefore have to be
    // decoded as UTF-8; Latin-1 would garble them.
    const auto change = [&](const char* status, const char* note) {
        return act([&](jobs::JobService& service) {
            return service.change_status({ .job_id = job.job.id,
                .status = QString::fromLatin1(status),
                .note = QString::fromUtf8(note) });
        });
    };
    // Cancelled: the sale row goes; back to work: the same row is revived.
    change("cancelled", "vazgeçti");
    EXPECT_TRUE(live_party_rows(job.job.id).empty());
    change("in_progress", "");
    std::vector<SqlRow> live = live_party_rows(job.job.id);
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].get<QUuid>("id"), sale_row);
    // party_rows counts deleted rows too, so a single row here means that the old one was revived
    // and no second one inserted beside it.
    EXPECT_EQ(party_rows(job.job.id).size(), 1U);

    // An update moves a new customer, currency, title and due date into the row.
    const QUuid other_party = new_party();
    // The command spells out the whole job and not just the changed fields. The collected amount
    // stays at zero because nothing was collected on this job.
    jobs::UpdateJobCommand command { .job_id = job.job.id,
        .party_id = other_party,
        .responsible_employee_id = {},
        .service_item_id = {},
        .title = QStringLiteral("Broşür"),
        .service_name = QStringLiteral("Baskı"),
        .description = {},
        .priority = QStringLiteral("normal"),
        .status = QStringLiteral("in_progress"),
        .start_date = QDate(2026, 3, 10),
        .due_date = QDate(2026, 4, 1),
        .currency = QStringLiteral("EUR"),
        .sale_amount = dec("350"),
        .collected_amount = dec("0"),
        .expense_amount = dec("0"),
        .notes = {} };
    act([&](jobs::JobService& service) { return service.update_job(command); });
    live = live_party_rows(job.job.id);
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].get<QUuid>("id"), sale_row);
    EXPECT_EQ(live[0].get<QUuid>("party_id"), other_party);
    EXPECT_EQ(live[0].get<QString>("currency"), QStringLiteral("EUR"));
    expect_money(live[0], "debit", "350.00");
    EXPECT_EQ(
        live[0].get<std::optional<QString>>("description"), QStringLiteral("İş bedeli: Broşür"));
    EXPECT_EQ(live[0].get<std::optional<QDate>>("due_date"), QDate(2026, 4, 1));
    // The ledger date moves with the job's start date, again as midnight UTC.
    EXPECT_EQ(live[0].get<QDateTime>("transaction_date"),
        QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC));

    // Deleted: the row goes; restored: it comes back, and no event is written.
    act([&](jobs::JobService& service) {
        service.delete_job(job.job.id, QStringLiteral("mükerrer"));
        return 0;
    });
    EXPECT_TRUE(live_party_rows(job.job.id).empty());
    // Counted after the delete, so whatever the delete wrote is already included and the
    // comparison measures the restore alone.
    const std::size_t events = details(job.job.id).events.size();
    const jobs::JobDetails restored
        = act([&](jobs::JobService& service) { return service.restore_job(job.job.id); });
    EXPECT_EQ(restored.events.size(), events);
    live = live_party_rows(job.job.id);
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].get<QUuid>("id"), sale_row);

    // A second live row of a kind (written by hand) is retired at the next write.
    with_session([&](Session& session) {
        return session
            .exec("INSERT INTO party_transactions (id, company_id, party_id, transaction_date,"
                  " document_type, document_id, debit, credit, currency, exchange_rate, version)"
                  " VALUES ($1, $2, $3, now(), 'job_sale', $4, 1, 0, 'EUR', 1, 1)",
                { QUuid::createUuid(), fixture_->company, other_party, job.job.id })
            .affected_rows();
    });
    // A status change is enough to trigger the clean-up, even though neither the amount nor the
    // customer changes.
    change("revision", "");
    live = live_party_rows(job.job.id);
    ASSERT_EQ(live.size(), 1U);
    // The row that survives must be the original one and not the one inserted by hand.
    EXPECT_EQ(live[0].get<QUuid>("id"), sale_row);
}

TEST_F(JobCollectionTest, APostingThatFailsHalfWayLeavesNothing)
{
    // The party ledger is written last: a failure there must take back the collection row, the
    // cash row, the income entry, the category and the job's total. The void fails at its
    // event, after everything else was taken back.
    with_session([](Session& session) {
        // One function serves both triggers because both tables have a description column. It
        // raises an error only for texts containing BOOM; other rows pass through unchanged.
        session.exec("CREATE FUNCTION refuse_boom() RETURNS trigger LANGUAGE plpgsql AS $$"
                     " BEGIN IF NEW.description LIKE '%BOOM%' THEN RAISE EXCEPTION 'boom';"
                     " END IF; RETURN NEW; END $$");
        // The condition on the document type matters: the job's title also goes into its sale row,
        // so without it create_job would already fail. Updates are covered as well because a
        // collection may rewrite an existing row.
        session.exec("CREATE TRIGGER refuse_boom BEFORE INSERT OR UPDATE ON party_transactions"
                     " FOR EACH ROW WHEN (NEW.document_type = 'job_collection')"
                     " EXECUTE FUNCTION refuse_boom()");
        // Limited to void events, so the events of creating the job and of collecting on it still
        // go in. The BOOM reaches this description through the void's reason.
        session.exec("CREATE TRIGGER refuse_boom BEFORE INSERT ON job_events"
                     " FOR EACH ROW WHEN (NEW.event_type = 'collection_voided')"
                     " EXECUTE FUNCTION refuse_boom()");
        return 0;
    });
    const QUuid box = new_box();
    jobs::CreateJobCommand command = job_command(new_party(), "100", "ready");
    // The title is copied into the description of the collection's ledger row, which is how the
    // first trigger is set off.
    command.title = QStringLiteral("BOOM");
    const jobs::JobDetails job
        = act([&](jobs::JobService& service) { return service.create_job(command); });
    const auto count = [](const char* sql) {
        return with_session([&](Session& session) { return session.exec_scalar<long long>(sql); });
    };
    // Whole tables are counted, without a filter on job or company, so a stray row is noticed
    // whatever it is linked to. This relies on nothing else writing to them between the two
    // counts.
    const char* const counts[] = {
        "SELECT count(*) FROM job_settlements",
        "SELECT count(*) FROM cash_transactions",
        "SELECT count(*) FROM income_expense_entries",
        "SELECT count(*) FROM income_expense_categories",
        "SELECT count(*) FROM party_transactions",
        "SELECT count(*) FROM job_events",
    };
    // Taken after the job was created, so its own sale row and event are part of the baseline.
    std::vector<long long> before;
    for (const char* sql : counts) {
        before.push_back(count(sql));
    }
    // The payment of 100 would complete this ready job, so the failure has a status move to undo
    // as well as the inserted rows.
    EXPECT_ANY_THROW(settle(job, "100", "cash", box));
    std::vector<long long> after;
    for (const char* sql : counts) {
        after.push_back(count(sql));
    }
    // Comparing the lists as a whole shows on failure which table differs, by its position in
    // counts.
    EXPECT_EQ(after, before);
    // Equal row counts would miss a changed value in the job itself, such as its total or status;
    // this comparison catches those.
    EXPECT_EQ(details(job.job.id), job);

    // A void failing at its last step leaves the collection and its rows live.
    with_session([](Session& session) {
        // Only this trigger goes. The title still contains BOOM, so the collection below could not
        // succeed with it in place, while the trigger on job_events is still needed for the void.
        session.exec("DROP TRIGGER refuse_boom ON party_transactions");
        return 0;
    });
    const jobs::JobDetails paid = settle(job, "100", "cash", box);
    const QUuid settlement_id = paid.settlements.at(0).id;
    EXPECT_ANY_THROW(act([&](jobs::JobService& service) {
        return service.void_settlement(
            { .job_id = job.job.id, .settlement_id = settlement_id, .reason = "BOOM" });
    }));
    // Covers the job's side of the rollback: it must still be completed, with 100 collected and no
    // event for the void.
    EXPECT_EQ(details(job.job.id), paid);
    EXPECT_FALSE(settlement_row(settlement_id).get<bool>("is_deleted"));
    for (const char* table : { "income_expense_entries", "cash_transactions" }) {
        EXPECT_FALSE(by_source(table, settlement_id).at(0).get<bool>("is_deleted")) << table;
    }
    // The sale row and the collection row, both still live.
    EXPECT_EQ(live_party_rows(job.job.id).size(), 2U);
    with_session([](Session& session) {
        // The trigger has to go first: PostgreSQL refuses to drop a function that a trigger still
        // uses.
        session.exec("DROP TRIGGER refuse_boom ON job_events");
        session.exec("DROP FUNCTION refuse_boom()");
        return 0;
    });
}

// Two collections of 60 on a sale of 100 each fit on their own but make 120 together. The second
// must be refused on what the first has committed, not on what it saw when it started.
TEST_F(JobCollectionTest, TwoDesktopsCollectingOnOneJobCannotCollectMoreThanItsSale)
{
    const jobs::JobDetails job = new_job("100");
    // The first collection holds the job until it commits; the second then sees 40.00 left.
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            // hold is called inside act, after the collection was written but before act returns,
            // so the other side runs into work that is not yet committed.
            const jobs::RecordJobSettlementCommand command = settlement(job, "60");
            act([&](jobs::JobService& service) {
                service.record_settlement(command);
                hold();
                return 0;
            });
        },
        [&] {
            // This call passes the job as it was read before either collection, with nothing
            // collected, so the refusal has to come from the stored state: 60 is more than the 40
            // left.
            EXPECT_EQ(erp::testing::refusal_of([&] { settle(job, "60"); }),
                erp::testing::validation("Tahsilat tutarı kalan tutarı aşamaz."));
        });
    // Read afresh, since the copy in job dates from before both calls.
    const jobs::JobDetails after = details(job.job.id);
    EXPECT_EQ(after.job.collected_amount.to_std_string(), "60.00");
    EXPECT_EQ(after.settlements.size(), 1U);
}

// Both collections need the income category at the same moment, and each may find it missing.
// Neither may fail, and only one category may result.
TEST_F(JobCollectionTest, FirstCollectionsOfTwoDesktopsAtOnceShareOneCategory)
{
    // Two separate jobs, so that the two sides do not simply wait for each other on the same job
    // and the category is what they compete for.
    const jobs::JobDetails jobs_at_once[] = { new_job("100"), new_job("100") };
    // One slot for each worker, so the two never write to the same string and need no lock.
    std::vector<std::string> failures(2);
    erp::testing::all_at_once(2, [&](int i) {
        try {
            settle(jobs_at_once[i], "10");
        } catch (const std::exception& error) {
            // The error is kept as text so that its message shows up in the comparison below
            // instead of being lost in the worker.
            failures[static_cast<std::size_t>(i)] = error.what();
        }
    });
    // A worker that did not throw leaves its slot as it was created, so the expected value is two
    // untouched strings.
    EXPECT_EQ(failures, std::vector<std::string>(2));
    EXPECT_EQ(rows("SELECT id FROM income_expense_categories WHERE company_id = $1"
                   " AND code = 'IS-TAHSILAT'",
                  fixture_->company)
                  .size(),
        1U);
    // The shared category must not cost an entry: each of the two jobs still has its own.
    EXPECT_EQ(rows("SELECT id FROM income_expense_entries WHERE company_id = $1"
                   " AND source_type = 'job_settlement'",
                  fixture_->company)
                  .size(),
        2U);
}

} // namespace
