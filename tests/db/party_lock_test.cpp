// Work of several desktops on one party: every write that links the party holds it first, so
// that a removal and a write never both go through, and mixed work on one customer and one
// product never deadlocks.
#include "application/backoffice/backoffice_service.h"
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/credit_cards/credit_card_service.h"
#include "application/instruments/instrument_service.h"
#include "application/inventory/inventory_service.h"
#include "application/invoices/invoice_service.h"
#include "application/jobs/job_service.h"
#include "application/parties/party_settlement_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "infrastructure/repositories/instrument_repository.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/invoice_repository.h"
#include "infrastructure/repositories/job_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <QDate>
#include <QDateTime>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace bo = erp::application::backoffice;
namespace cq = erp::application::catalog_quotes;
namespace cards = erp::application::credit_cards;
namespace inventory = erp::application::inventory;
namespace invoices = erp::application::invoices;
namespace jobs = erp::application::jobs;
namespace parties = erp::application::parties;
namespace repos = erp::infrastructure::repositories;
using erp::infrastructure::database::DatabaseError;
using erp::infrastructure::database::Session;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;

// Sets service writes that name a party against its removal, and against each other, in sessions
// that overlap. The fixture builds one company with a warehouse, product, box, bank account and
// card for the whole suite, and the static writers put a repository and a service on the session
// they are given. The caller therefore decides where a unit of work begins and ends. The first two
// tests pass writers and removal through with_session inside overlapped and compare the refusal;
// the last opens and commits its sessions itself and collects errors. Dates are fixed days of
// March 2026 at noon UTC, so no result depends on the clock.
QDateTime noon(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
}

// The writers are static so that their addresses fit the plain function pointer Write and can
// stand in the tables of the tests. What they need besides the session and the party comes from
// the static ids below.
class PartyLockTest : public ::testing::Test {
protected:
    // Runs one inventory action as its own unit of work and returns its result. The service is
    // built with company_, so that has to be set before the first call.
    template <typename Action> static auto stock(Action&& action)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlInventoryRepository repository(session);
            inventory::InventoryService service(repository, company_, user_);
            return action(service);
        });
    }

    // The order matters: the user is added under user_ first, then company_ is filled, and only
    // then can the stock, box, bank and card helpers use both. The ids stay the same for all tests
    // of the suite.
    static void SetUpTestSuite()
    {
        fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        erp::testing::add_user(
            *fixture_->database, user_, QStringLiteral("kilit"), QStringLiteral("Kilit"));
        company_ = fixture_->company;
        const erp::testing::StockDefaults defaults
            = erp::testing::seeded_stock(*fixture_->database, company_, user_);
        // The warehouse and the product are shared by every invoice here, which is what makes
        // concurrent invoices meet on the same stock.
        warehouse_ = stock([&](inventory::InventoryService& s) {
            return s
                .create_warehouse({ .code = QStringLiteral("KD"),
                    .name = QStringLiteral("Kilit Depo"),
                    .address = std::nullopt,
                    .is_active = true })
                .id;
        });
        product_ = stock([&](inventory::InventoryService& s) {
            return s
                .create_product({ .code = QStringLiteral("KP"),
                    .name = QStringLiteral("Kilit Ürün"),
                    .barcode = std::nullopt,
                    .category_id = defaults.category,
                    .unit_id = defaults.unit,
                    .purchase_price = dec("5"),
                    .sales_price = dec("10"),
                    .vat_rate = dec("20"),
                    .minimum_stock = dec("0"),
                    .is_active = true })
                .id;
        });
        box_ = erp::testing::new_cash_box(*fixture_->database, company_, user_, "100000").id;
        bank_ = erp::testing::new_bank_account(*fixture_->database, company_, user_, "100000").id;
        card_ = fixture_->database->run([](Session& session) {
            repos::SqlCreditCardRepository repository(session);
            return cards::CreditCardService(repository, company_, user_)
                .create_card({ .bank_name = QStringLiteral("Banka"),
                    .card_name = QStringLiteral("Kilit Kartı"),
                    .last_four = QStringLiteral("4321"),
                    .currency = QStringLiteral("TRY"),
                    .credit_limit = dec("100000"),
                    .opening_debt = dec("0") })
                .id;
        });
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    // The tests take a fresh card for each case, since a removed card or one with a balance left
    // on it would decide the next case beforehand. The mixed test puts sales and purchase invoices
    // on the same card, hence "both".
    static QUuid new_party()
    {
        return erp::testing::new_party_card(*fixture_->database, company_, user_, "both").id;
    }

    // Desktops call this at the same time, so the counter is atomic and no two calls get the same
    // number. The prefixes share one series: a job may take KL-1 and the next invoice KF-2.
    static int next() { return ++serial_; }

    // The writes that link a party, each one unit of work on `session`.
    static void job(Session& session, const QUuid& party)
    {
        repos::SqlJobRepository repository(session);
        jobs::JobService(repository, company_, user_)
            .create_job({ .party_id = party,
                .responsible_employee_id = {},
                .service_item_id = {},
                .job_no = QStringLiteral("KL-%1").arg(next()),
                .title = QStringLiteral("Afiş"),
                .service_name = QStringLiteral("Baskı"),
                .description = {},
                .priority = QStringLiteral("normal"),
                .status = QStringLiteral("approved"),
                .start_date = QDate(2026, 3, 2),
                .due_date = QDate(2026, 3, 20),
                .currency = QStringLiteral("TRY"),
                .sale_amount = dec("100"),
                .collected_amount = dec("0"),
                .expense_amount = dec("0"),
                .notes = {} });
    }

    // The default argument is not part of a function pointer's type, so this function does not fit
    // Write and the tables wrap it in a lambda. A purchase is the default because it needs no
    // stock beforehand; a sale does.
    static void invoice(Session& session, const QUuid& party, const char* type = "purchase")
    {
        repos::SqlInvoiceRepository repository(session);
        invoices::InvoiceService(repository, company_, user_)
            .create_invoice({ .invoice_type = QString::fromLatin1(type),
                .party_id = party,
                .document_no = QStringLiteral("KF-%1").arg(next()),
                .invoice_date = QDate(2026, 3, 5),
                .due_date = std::nullopt,
                .currency = QStringLiteral("TRY"),
                .notes = std::nullopt,
                .lines = { { product_, warehouse_, dec("1"), dec("10"), dec("0"), dec("20") } } });
    }

    static void quote(Session& session, const QUuid& party)
    {
        repos::SqlCatalogQuoteRepository repository(session);
        cq::CatalogQuoteService(repository, company_, user_)
            .create_quote({ .party_id = party,
                .document_no = QStringLiteral("KT-%1").arg(next()),
                .quote_date = QDate(2026, 3, 2),
                .valid_until = QDate(2026, 3, 9),
                .currency = QStringLiteral("TRY"),
                .payment_plan = {},
                .price_display = {},
                .lines = { { .description = QStringLiteral("Logo"),
                    .quantity = dec("1"),
                    .unit = QStringLiteral("Adet"),
                    .list_unit_price = dec("100"),
                    .discount_percent = dec("0"),
                    .discount_amount = dec("0"),
                    .vat_rate = dec("0.2") } } });
    }

    // Orders and offers share these lines. They name the same product as the invoices, so an order
    // in the mix also meets the invoices on that product.
    static std::vector<bo::OrderLineInput> order_lines()
    {
        return { { .product_id = product_,
            .description = QStringLiteral("Kilit Ürün"),
            .quantity = dec("1"),
            .unit_price = dec("10") } };
    }

    static void order(Session& session, const QUuid& party)
    {
        repos::SqlBackofficeRepository repository(session);
        bo::BackofficeService(repository, company_, user_)
            .create_order({ .order_type = QStringLiteral("sales"),
                .party_id = party,
                .document_no = QStringLiteral("KS-%1").arg(next()),
                .order_date = QDate(2026, 3, 2),
                .delivery_date = std::nullopt,
                .currency = QStringLiteral("TRY"),
                .notes = std::nullopt,
                .lines = order_lines() });
    }

    static void offer(Session& session, const QUuid& party)
    {
        repos::SqlBackofficeRepository repository(session);
        bo::BackofficeService(repository, company_, user_)
            .create_offer({ .party_id = party,
                .document_no = QStringLiteral("KO-%1").arg(next()),
                .offer_date = QDate(2026, 3, 2),
                .valid_until = std::nullopt,
                .currency = QStringLiteral("TRY"),
                .notes = std::nullopt,
                .lines = order_lines() });
    }

    // All charges go to the one card of the fixture; only the party differs between calls.
    static void card_charge(Session& session, const QUuid& party)
    {
        repos::SqlCreditCardRepository repository(session);
        cards::CreditCardService(repository, company_, user_)
            .add_transaction({ .credit_card_id = card_,
                .transaction_type = QStringLiteral("charge"),
                .transaction_date = noon(5),
                .amount = dec("1"),
                .party_id = party });
    }

    // No amount is given: the reminder merely names the party, and that link alone must be enough
    // to make it wait for a removal.
    static void reminder(Session& session, const QUuid& party)
    {
        repos::SqlBackofficeRepository repository(session);
        bo::BackofficeService(repository, company_, user_)
            .create_reminder({ .reminder_type = QStringLiteral("collection"),
                .title = QStringLiteral("Tahsilat"),
                .due_at = noon(9),
                .amount = std::nullopt,
                .currency = QStringLiteral("TRY"),
                .party_id = party,
                .notes = std::nullopt });
    }

    // A box's and an account's own movement naming the party.
    static void cash_movement(Session& session, const QUuid& party)
    {
        repos::SqlCashRepository repository(session);
        erp::application::cash::CashService(repository, company_, user_)
            .add_transaction({ .cash_account_id = box_,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = noon(7),
                .amount = dec("1"),
                .party_id = party });
    }

    static void bank_movement(Session& session, const QUuid& party)
    {
        repos::SqlBankRepository repository(session);
        erp::application::bank::BankService(repository, company_, user_)
            .add_transaction({ .bank_account_id = bank_,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = noon(7),
                .amount = dec("1"),
                .fee_amount = dec("0"),
                .party_id = party });
    }

    // Both repositories sit on the same session, so the party's side and the box's side of the
    // collection are committed or undone together.
    static void collection(Session& session, const QUuid& party)
    {
        repos::SqlPartyRepository party_repository(session);
        repos::SqlCashRepository cash_repository(session);
        parties::PartyCashSettlementService(party_repository, cash_repository, company_, user_)
            .post({ .party_id = party,
                      .transaction_type = QStringLiteral("collection"),
                      .transaction_date = noon(6),
                      .amount = dec("1"),
                      .currency = QStringLiteral("TRY") },
                box_);
    }

    // The request names no box, product or document number, so the party is the only record it
    // visibly has in common with the other writers of the mix.
    static void debit(Session& session, const QUuid& party)
    {
        repos::SqlPartyRepository repository(session);
        parties::PartyService(repository, company_, user_)
            .add_party_transaction({ .party_id = party,
                .transaction_type = QStringLiteral("debit"),
                .transaction_date = noon(6),
                .amount = dec("1"),
                .currency = QStringLiteral("TRY") });
    }

    // The serial number comes from next(), which keeps cheques from several desktops apart.
    static void cheque(Session& session, const QUuid& party)
    {
        repos::SqlInstrumentRepository repository(session);
        erp::application::instruments::InstrumentService(repository, company_, user_)
            .create({ .party_id = party,
                .instrument_type = QStringLiteral("received_cheque"),
                .serial_no = QStringLiteral("KC-%1").arg(next()),
                .issue_date = QDate(2026, 3, 2),
                .due_date = QDate(2026, 4, 2),
                .amount = dec("1"),
                .currency = QStringLiteral("TRY"),
                .bank_name = QStringLiteral("Banka") });
    }

    // Has the same shape as the writers, so it can stand on either side of an overlap. A refused
    // removal leaves as an exception, which refusal_of turns into a value.
    static void remove(Session& session, const QUuid& party)
    {
        repos::SqlPartyRepository repository(session);
        parties::PartyService(repository, company_, user_).delete_party(party);
    }

    // The unit of work ends only after the action returns, so whatever the action waits for
    // inside, such as hold(), happens while its writes are still uncommitted.
    template <typename Action> static auto with_session(Action&& action)
    {
        return fixture_->database->run([&](Session& session) { return action(session); });
    }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    static inline QUuid company_;
    // Filled once in SetUpTestSuite and only read afterwards, so the desktops can use them without
    // a lock.
    static inline QUuid warehouse_, product_, box_, bank_, card_;
    static inline std::atomic<int> serial_ { 0 };
};

using Write = void (*)(Session&, const QUuid&);

// A removal holds the card while another desktop writes on it: the write waits, then finds the
// card removed and is refused with its area's text; nothing of it is stored.
TEST_F(PartyLockTest, AWriteThatLinksThePartyWaitsForItsRemovalAndIsRefused)
{
    // The refusal is part of the case because the areas differ in kind and text: a job answers
    // with a rule, the others with a missing record, and the invoice has wording of its own. A
    // changed message has to be changed here too.
    struct Case {
        const char* name;
        Write write;
        Refusal refusal;
    };
    const Case cases[] = {
        { "job", &job, rule("Müşteri bulunamadı.") },
        { "invoice", [](Session& s, const QUuid& p) { invoice(s, p); },
            missing("Seçilen cari hesap bulunamadı.") },
        { "quote", &quote, missing("Cari hesap bulunamadı.") },
        { "order", &order, missing("Cari hesap bulunamadı.") },
        { "offer", &offer, missing("Cari hesap bulunamadı.") },
        { "card charge", &card_charge, missing("Cari hesap bulunamadı.") },
        { "reminder", &reminder, missing("Cari hesap bulunamadı.") },
        { "cash movement", &cash_movement, missing("Cari hesap bulunamadı.") },
        { "bank movement", &bank_movement, missing("Cari hesap bulunamadı.") },
    };
    for (const Case& c : cases) {
        const QUuid party = new_party();
        // Stays empty until the second side has run. An empty optional never equals a Refusal, so
        // a case whose write was not reached fails instead of passing unnoticed.
        std::optional<Refusal> refused;
        erp::testing::overlapped(
            [&](const std::function<void()>& hold) {
                with_session([&](Session& session) {
                    // The removal comes before hold(), so the card is already removed but not yet
                    // committed when the write on the other side starts. With the two swapped, the
                    // write could go through first.
                    remove(session, party);
                    hold();
                    return 0;
                });
            },
            [&] {
                // The refusal is caught outside with_session, so the exception first ends the unit
                // of work and undoes what the write had done up to then.
                refused = refusal_of([&] {
                    with_session([&](Session& session) {
                        c.write(session, party);
                        return 0;
                    });
                });
            });
        EXPECT_EQ(refused, c.refusal) << c.name;
    }
}

// A write that posts onto the card holds it until it commits: a removal meanwhile waits, then
// sees the balance and is refused.
TEST_F(PartyLockTest, ARemovalWaitsForAPostingWriteAndIsRefused)
{
    // No refusal is listed, since both cases end in the same one: it comes from the removal, not
    // from the write.
    struct Case {
        const char* name;
        Write write;
    };
    const Case cases[] = {
        { "job", &job },
        { "invoice", [](Session& s, const QUuid& p) { invoice(s, p); } },
    };
    for (const Case& c : cases) {
        // With one card for both cases, the balance left by the job would have the removal refused
        // in the invoice case whatever the invoice did.
        const QUuid party = new_party();
        std::optional<Refusal> refused;
        erp::testing::overlapped(
            [&](const std::function<void()>& hold) {
                with_session([&](Session& session) {
                    // Both writers leave a balance that is not zero: the job has a sale of 100
                    // with nothing collected, and the invoice is not paid. The refusal expected
                    // below depends on that, so a writer that posts nothing does not belong in
                    // this table.
                    c.write(session, party);
                    hold();
                    return 0;
                });
            },
            [&] {
                refused = refusal_of([&] {
                    with_session([&](Session& session) {
                        remove(session, party);
                        return 0;
                    });
                });
            });
        // This text shows that the removal saw the committed posting. Had it looked at the card
        // before the write was committed, the balance would have been 0 and this rule would not
        // have applied.
        EXPECT_EQ(refused,
            rule("Bakiyesi sıfır olmayan cari kartı silinemez. Önce bakiye kapatılmalı veya "
                 "cari pasife alınmalıdır."))
            << c.name;
    }
}

// Orders, invoices, collections, manual debits, cheques and the box's own movements naming the
// customer, on one customer and one product from fourteen desktops at once, each unit of work
// run once on a session of its own (no second run): none ends in a deadlock.
TEST_F(PartyLockTest, MixedWorkOnOneCustomerAndOneProductNeverDeadlocks)
{
    // All desktops share this one card; with a card each they would not compete for it and the
    // test would prove little.
    const QUuid party = new_party();
    // Stock enough for every sales invoice.
    with_session([&](Session& session) {
        // Goes in alone, so the party already has a posted invoice before the desktops start.
        invoice(session, party, "purchase");
        return 0;
    });
    // Of the 140 units of work below 18 are sales invoices, far fewer than the 1000 pieces put in
    // here. A sale refused for lack of stock would count as a failure. The movement is dated 1
    // March, ahead of the invoices of 5 March.
    stock([&](inventory::InventoryService& s) {
        return s.add_movement({ .product_id = product_,
            .warehouse_id = warehouse_,
            .movement_type = QStringLiteral("inflow"),
            .movement_date = noon(1),
            .quantity = dec("1000"),
            .unit_cost = dec("5") });
    });
    // The order of the entries decides which kinds meet, because each desktop walks through the
    // list from its own starting point. A new entry also changes how many sales invoices are run.
    const Write mix[] = {
        &order,
        [](Session& s, const QUuid& p) { invoice(s, p, "sales"); },
        &collection,
        &debit,
        &cheque,
        [](Session& s, const QUuid& p) { invoice(s, p, "purchase"); },
        &job,
        &cash_movement,
    };
    constexpr int kKinds = static_cast<int>(std::size(mix));
    constexpr int kDesktops = 14;
    constexpr int kRounds = 10;
    std::mutex mutex;
    std::vector<std::string> failures;
    erp::testing::all_at_once(kDesktops, [&](int desktop) {
        for (int round = 0; round < kRounds; ++round) {
            // Desktop 6 starts with the job, takes the cash movement in round 1 and wraps round to
            // the order in round 2, as 8 % 8 = 0. In the first round all eight kinds start
            // together, six of them twice.
            const Write write = mix[(desktop + round) % kKinds];
            try {
                // Opened directly instead of through with_session, so nothing stands between a
                // database error and the handlers below, and a deadlock is counted even if another
                // attempt would have succeeded.
                Session session(*fixture_->database);
                write(session, party);
                // A session opened this way has to be committed by hand. Errors that show up only
                // at the commit land in the same handlers.
                session.commit();
            } catch (const DatabaseError& error) {
                // The desktops share the list of failures, so each addition takes the lock. After
                // a failure the desktop goes on with its next round, so one run can gather
                // several.
                const std::lock_guard lock(mutex);
                // The SQLSTATE tells a deadlock, 40P01 in PostgreSQL, from other database errors.
                failures.push_back(error.sqlstate() + " " + error.what());
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                // Refusals by a service end up here as well, so the test also demands that every
                // write of the mix is accepted.
                failures.push_back(std::string("other: ") + error.what());
            }
        }
    });
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
}

} // namespace
