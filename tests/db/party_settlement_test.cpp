// Settlements: a collection or payment through a cash box or bank account posts the party row
// and the money movement in one unit of work, after checks in their order with their texts.
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/parties/party_settlement_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/area_fixtures.h"
#include "support/refusals.h"
#include "support/test_database.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using erp::application::bank::BankService;
using erp::application::cash::CashService;
using erp::application::parties::CreatePartyTransactionCommand;
using erp::application::parties::PartyBankSettlementService;
using erp::application::parties::PartyCashSettlementService;
using erp::application::parties::PartyDetails;
using erp::application::parties::PartyService;
using erp::application::parties::PartySummary;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlBankRepository;
using erp::infrastructure::repositories::SqlCashRepository;
using erp::infrastructure::repositories::SqlPartyRepository;
using erp::testing::dec;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
namespace database = erp::infrastructure::database;

// Selects which repository and settlement service a test posts through. settle branches on it, the
// refusal table uses it to pick the default account, and the lock test uses it to run one body
// against both account tables.
enum class Channel { Cash, Bank };

// The helpers share the fixture's company and user, and each call opens a session of its own, so
// whatever a test reads after settle comes from a later unit of work than the one that wrote it. A
// settlement joins two repositories and therefore goes through with_session, while act is enough
// where PartyService works alone.
class PartySettlementTest : public erp::testing::AreaTest<SqlPartyRepository, PartyService> {
protected:
    // One settlement as one user action: both services over repositories on one session.
    static PartySummary settle(
        Channel channel, const CreatePartyTransactionCommand& command, const QUuid& account)
    {
        // Both repositories take this one session, which is what lets a failing money row undo the
        // party row. With a session each, the first posting could stay behind alone.
        return with_session([&](Session& session) {
            SqlPartyRepository parties(session);
            if (channel == Channel::Cash) {
                SqlCashRepository cash(session);
                return PartyCashSettlementService(parties, cash, fixture_->company, user_)
                    .post(command, account);
            }
            SqlBankRepository bank(session);
            return PartyBankSettlementService(parties, bank, fixture_->company, user_)
                .post(command, account);
        });
    }

    static PartyDetails party_details(const QUuid& party)
    {
        // The second argument of get_party_details stays at its default, so a deleted card would
        // be refused as not found instead of being read.
        return act([&](PartyService& service) { return service.get_party_details(party); });
    }

    static QUuid new_party(bool active = true)
    {
        return erp::testing::new_party_card(
            *fixture_->database, fixture_->company, user_, "both", "TRY", active)
            .id;
    }

    static QUuid new_box(const char* opening, const char* currency = "TRY", bool active = true)
    {
        // The opening amount is what payments are measured against: a box opened with "100" and
        // without movements refuses a payment of 100.01. The currency must match the command's,
        // and an inactive box is refused before currencies are compared.
        return erp::testing::new_cash_box(
            *fixture_->database, fixture_->company, user_, opening, currency, active)
            .id;
    }

    static QUuid new_bank(const char* opening, const char* currency = "TRY", bool active = true)
    {
        return erp::testing::new_bank_account(
            *fixture_->database, fixture_->company, user_, opening, currency, active)
            .id;
    }

    static CreatePartyTransactionCommand command(
        const QUuid& party, const char* type, const char* amount, const char* currency = "TRY")
    {
        // The document number and description are fixed because the posting test looks for the
        // same values on the cash and bank rows. The type and currency go in exactly as typed, so
        // a test can send " Collection " or "gbp" and leave the normalising to the services.
        return CreatePartyTransactionCommand { .party_id = party,
            .transaction_type = QString::fromLatin1(type),
            .transaction_date = QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC),
            .amount = dec(amount),
            .document_no = QStringLiteral("MKB-7"),
            .description = QStringLiteral("Tahsilat"),
            .currency = QString::fromLatin1(currency) };
    }

    static long long count(const char* sql, const QUuid& id)
    {
        return with_session(
            [&](Session& session) { return session.exec_scalar<long long>(sql, { id }); });
    }
    static long long party_rows(const QUuid& party)
    {
        // Deleted rows count too, since the query does not filter on is_deleted. Zero therefore
        // means that no row was ever committed for the party, not that one was written and later
        // voided.
        return count("SELECT count(*) FROM party_transactions WHERE party_id = $1", party);
    }
    // Cash and bank rows that name the party.
    static long long money_rows(const QUuid& party)
    {
        // One bound id serves both subqueries, because $1 may appear more than once in a
        // statement. Adding the two counts lets one assertion cover both channels.
        return count("SELECT (SELECT count(*) FROM cash_transactions WHERE party_id = $1)"
                     " + (SELECT count(*) FROM bank_transactions WHERE party_id = $1)",
            party);
    }
};

// Each case starts from a settlement that would succeed and breaks it, then compares the refusal's
// kind and text. Where a case breaks two rules at once, the expected text shows which check runs
// first.
TEST_F(PartySettlementTest, RefusalsInTheirOrderWriteNothing)
{
    const QUuid party = new_party();
    const QUuid inactive_party = new_party(false);
    const QUuid removed_party = new_party();
    with_session([&](Session& session) {
        SqlPartyRepository repository(session);
        // The card has no movements, so delete_party accepts it. It must be removed through the
        // service before the cases run, as one of them expects the refusal for a deleted card.
        PartyService(repository, fixture_->company, user_).delete_party(removed_party);
        return 0;
    });
    struct Accounts {
        QUuid active;
        QUuid inactive;
        QUuid usd;
    };
    // The three accounts differ from a usable one in at most one property: the second is inactive
    // but in TRY, the third is in USD but active. Each refusal can then have a single cause. The
    // opening 100 is the limit that the payment cases exceed.
    const Accounts box { new_box("100"), new_box("100", "TRY", false), new_box("100", "USD") };
    const Accounts bank { new_bank("100"), new_bank("100", "TRY", false), new_bank("100", "USD") };

    // A case edits the command and the account id in place, and `expected` is the refusal that the
    // edited pair must produce.
    struct Case {
        Channel channel;
        std::function<void(CreatePartyTransactionCommand&, QUuid&)> change;
        Refusal expected;
    };
    const auto set_account = [](const QUuid& id) {
        // The id is captured by value because several callers pass a temporary from
        // QUuid::createUuid(), which is gone by the time the loop runs the stored function.
        return [id](CreatePartyTransactionCommand&, QUuid& account) { account = id; };
    };
    // The rows follow the order of the checks. In the last group 0.004 is above zero as typed but
    // becomes 0.00 at two decimals, and a collection has no balance limit to stop it earlier, so
    // the refusal comes from the party side.
    const Case cases[] = {
        // 1: only collections and payments, before the party is read.
        { Channel::Cash,
            [](auto& c, QUuid&) {
                // Two faults at once: a type that settlements do not take and a party that does
                // not exist. The text about the type must win, or the party was read too early.
                c.transaction_type = QStringLiteral("debit");
                c.party_id = QUuid::createUuid();
            },
            validation("Kasa bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir.") },
        { Channel::Bank, [](auto& c, QUuid&) { c.transaction_type = QStringLiteral("credit"); },
            validation(
                "Banka bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir.") },
        // 2: the party, before the account.
        { Channel::Cash,
            [](auto& c, QUuid& account) {
                // Neither the party nor the account exists here, and the answer must name the
                // party.
                c.party_id = QUuid::createUuid();
                account = QUuid::createUuid();
            },
            erp::testing::missing("Cari hesap bulunamadı.") },
        { Channel::Bank, [&](auto& c, QUuid&) { c.party_id = removed_party; },
            rule("Silinmiş cari karta hareket girilemez.") },
        { Channel::Cash, [&](auto& c, QUuid&) { c.party_id = inactive_party; },
            rule("Pasif cari karta hareket girilemez. Önce aktifleştirin.") },
        // 3: the account.
        { Channel::Cash, set_account(QUuid::createUuid()),
            erp::testing::missing("Kasa hesabı bulunamadı.") },
        { Channel::Bank, set_account(QUuid::createUuid()),
            erp::testing::missing("Banka hesabı bulunamadı.") },
        { Channel::Cash, set_account(box.inactive),
            rule("Pasif kasa tahsilat veya ödeme işleminde kullanılamaz.") },
        { Channel::Bank, set_account(bank.inactive),
            rule("Pasif banka tahsilat veya ödeme işleminde kullanılamaz.") },
        // 4: the currency, trimmed and upper-cased.
        { Channel::Cash, [](auto& c, QUuid&) { c.currency = QStringLiteral("usd"); },
            rule("Cari hareketinin para birimi ile seçilen kasanın para birimi aynı olmalıdır.") },
        { Channel::Bank, set_account(bank.usd),
            rule("Cari hareketinin para birimi ile seçilen bankanın para birimi aynı olmalıdır.") },
        // 5: a payment above the balance, compared before any rounding.
        { Channel::Cash,
            [](auto& c, QUuid&) {
                // The spaces and the capital letter must not hide the type: were it not trimmed
                // and lower-cased, the first check would refuse it. The amount is 0.01 above the
                // box's 100.
                c.transaction_type = QStringLiteral(" Payment ");
                c.amount = dec("100.01");
            },
            rule("Seçilen kasa bakiyesi ödeme işlemi için yetersiz.") },
        { Channel::Cash,
            [](auto& c, QUuid&) {
                c.transaction_type = QStringLiteral("payment");
                // At two decimals 100.001 becomes 100.00, equal to the balance, and would pass.
                // The refusal proves that the amount is compared as it was typed.
                c.amount = dec("100.001");
            },
            rule("Seçilen kasa bakiyesi ödeme işlemi için yetersiz.") },
        { Channel::Bank,
            [](auto& c, QUuid&) {
                c.transaction_type = QStringLiteral("payment");
                c.amount = dec("100.01");
            },
            rule("Seçilen banka bakiyesi ödeme işlemi için yetersiz.") },
        // 6: the party side's own checks.
        { Channel::Cash, [](auto& c, QUuid&) { c.amount = dec("0.004"); },
            validation("Hareket tutarı sıfırdan büyük olmalıdır.") },
        { Channel::Bank, [](auto& c, QUuid&) { c.document_no = QString(51, QChar(u'B')); },
            validation("Belge numarası en fazla 50 karakter olabilir.") },
    };
    for (const Case& c : cases) {
        // A fresh command for each case keeps one case's edits out of the next. The account
        // defaults to the active TRY one of the case's channel, and the change may replace it.
        CreatePartyTransactionCommand changed = command(party, "collection", "10");
        QUuid account = c.channel == Channel::Cash ? box.active : bank.active;
        c.change(changed, account);
        EXPECT_EQ(refusal_of([&] { settle(c.channel, changed, account); }), c.expected);
    }
    // Counts cannot be negative, so a sum of zero means that each of the three parties has no
    // rows.
    EXPECT_EQ(party_rows(party) + party_rows(inactive_party) + party_rows(removed_party), 0);
    EXPECT_EQ(money_rows(party), 0);
}

// The two layers accept different currencies. "gbp" matches the GBP account once upper-cased, so
// the settlement's own check passes, and the refusal comes from the currencies a party movement
// may have. Nothing may remain on the bank side either.
TEST_F(PartySettlementTest, GbpPassesTheBankButNotThePartySideAndNothingIsStored)
{
    const QUuid party = new_party();
    const QUuid gbp = new_bank("0", "GBP");
    EXPECT_EQ(
        refusal_of([&] { settle(Channel::Bank, command(party, "collection", "5", "gbp"), gbp); }),
        validation("Geçersiz para birimi seçildi."));
    EXPECT_EQ(party_rows(party) + money_rows(party), 0);
}

// The party's balance is debit minus credit, a collection being a credit and a payment a debit. It
// runs -40, -50, 100, 97.50 and 117.50 through the five settlements, while the first box goes from
// 100 to 140, 150 and 0.
TEST_F(PartySettlementTest, CollectionsAndPaymentsPostBothRowsLinkedToTheParty)
{
    const QUuid party = new_party();
    const QUuid box = new_box("100");
    // Each settlement answers the party with its balance after the write.
    const PartySummary first = settle(Channel::Cash, command(party, " Collection ", "40"), box);
    EXPECT_EQ(first.balance.to_std_string(), "-40.00");
    const PartyDetails after_first = party_details(party);
    EXPECT_EQ(first, after_first.summary());
    ASSERT_EQ(after_first.transactions.size(), 1u);
    EXPECT_EQ(after_first.transactions[0].document_type, QStringLiteral("collection"));
    EXPECT_EQ(after_first.transactions[0].credit.to_std_string(), "40.00");
    settle(Channel::Cash, command(party, "collection", "10"), box);

    // A payment of exactly the box's balance is accepted.
    const PartySummary paid = settle(Channel::Cash, command(party, "payment", "150"), box);
    EXPECT_EQ(paid.balance.to_std_string(), "100.00");
    const PartyDetails after_paid = party_details(party);
    EXPECT_EQ(paid, after_paid.summary());
    EXPECT_EQ(after_paid.transactions.back().document_type, QStringLiteral("payment"));
    EXPECT_EQ(after_paid.transactions.back().debit.to_std_string(), "150.00");

    // The rows are gathered into a vector that outlives the session. Their creation order matches
    // the order of the settlements, because each one ran in its own unit of work, and the loop
    // below pairs them by index.
    const auto cash_rows = with_session([&](Session& session) {
        std::vector<SqlRow> rows;
        for (const SqlRow& row : session.exec("SELECT * FROM cash_transactions"
                                              " WHERE cash_account_id = $1 ORDER BY created_at",
                 { box })) {
            rows.push_back(row);
        }
        return rows;
    });
    // Three settlements give three rows, so the opening 100 is not stored as a movement of its
    // own.
    ASSERT_EQ(cash_rows.size(), 3u);
    const char* const types[] = { "inflow", "inflow", "outflow" };
    const char* const sources[] = { "party_collection", "party_collection", "party_payment" };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cash_rows[i].get<QString>("transaction_type"), QString::fromLatin1(types[i]));
        EXPECT_EQ(cash_rows[i].get<QString>("source_type"), QString::fromLatin1(sources[i]));
        // The source id is the party's id and not that of the party's ledger row, so the three
        // rows share one source id and differ by source type.
        EXPECT_EQ(cash_rows[i].get<QUuid>("source_id"), party);
        EXPECT_EQ(cash_rows[i].get<QUuid>("party_id"), party);
        EXPECT_EQ(cash_rows[i].get<QString>("document_no"), QStringLiteral("MKB-7"));
        EXPECT_EQ(cash_rows[i].get<QString>("description"), QStringLiteral("Tahsilat"));
    }
    const auto box_balance = [&] {
        return with_session([&](Session& session) {
            SqlCashRepository repository(session);
            return CashService(repository, fixture_->company, user_)
                .get_details(box)
                .account.balance;
        });
    };
    EXPECT_EQ(box_balance().to_std_string(), "0.00");

    // Gold into a gold box.
    const QUuid gold = new_box("0", "XAU");
    // Amounts of different currencies are added as plain numbers: 100.00 less 2.5 of XAU gives
    // 97.50. The box's opening zero is no obstacle, as a collection brings money in.
    EXPECT_EQ(settle(Channel::Cash, command(party, "collection", "2.5", "XAU"), gold)
                  .balance.to_std_string(),
        "97.50");

    // Through a bank: the document number becomes the reference, no fee.
    const QUuid account = new_bank("20");
    const PartySummary by_bank = settle(Channel::Bank, command(party, "payment", "20"), account);
    EXPECT_EQ(by_bank.balance.to_std_string(), "117.50");
    EXPECT_EQ(by_bank, party_details(party).summary());
    const SqlRow bank_row = with_session([&](Session& session) {
        return session.exec_one(
            "SELECT * FROM bank_transactions WHERE bank_account_id = $1", { account });
    });
    EXPECT_EQ(bank_row.get<QString>("transaction_type"), QStringLiteral("outflow"));
    EXPECT_EQ(bank_row.get<QString>("reference_no"), QStringLiteral("MKB-7"));
    EXPECT_EQ(bank_row.get<erp::core::Decimal>("fee_amount"), dec("0"));
    EXPECT_EQ(bank_row.get<QString>("source_type"), QStringLiteral("party_payment"));
    EXPECT_EQ(bank_row.get<QUuid>("source_id"), party);
    // The five rows are the collections of 40, 10 and 2.5 and the payments of 150 and 20.
    EXPECT_EQ(party_rows(party), 5);
}

// A trigger that fires for one description breaks the second write of a settlement on purpose. It
// stays in place for the last settlement, which succeeds because its description is a different
// one.
TEST_F(PartySettlementTest, ASecondPostingThatFailsLeavesNeitherRow)
{
    const QUuid party = new_party();
    const QUuid box = new_box("0");
    // The server refuses the cash row only, after the party row is written.
    erp::testing::execute_sql(fixture_->test_database.url(), QStringLiteral(R"sql(
        CREATE FUNCTION refuse_cash_row() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'cash row refused'; END $$;
        CREATE TRIGGER refuse_cash_row BEFORE INSERT ON cash_transactions FOR EACH ROW
        WHEN (NEW.description = 'yarım') EXECUTE FUNCTION refuse_cash_row();
    )sql"));
    CreatePartyTransactionCommand half = command(party, "collection", "30");
    // Set here and not through command(), whose text parameters are read as Latin-1, a set without
    // the dotless ı.
    half.description = QStringLiteral("yarım");
    EXPECT_THROW(settle(Channel::Cash, half, box), database::DatabaseError);
    EXPECT_EQ(party_rows(party), 0);
    EXPECT_EQ(money_rows(party), 0);

    // The same party and box work again, and -30.00 instead of -60.00 shows that the failed
    // collection left nothing in the balance.
    EXPECT_EQ(
        settle(Channel::Cash, command(party, "collection", "30"), box).balance.to_std_string(),
        "-30.00");
    EXPECT_EQ(party_rows(party) + money_rows(party), 2);
}

// The box's row stays locked to the end of the unit of work, so a second desktop's payment
// checks the balance only after the first one's movement is committed.
TEST_F(PartySettlementTest, APaymentHoldsItsAccountRowUntilTheUnitOfWorkEnds)
{
    const QUuid party = new_party();
    const struct {
        Channel channel;
        QUuid account;
        const char* table;
    } accounts[] = {
        { Channel::Cash, new_box("50"), "cash_accounts" },
        { Channel::Bank, new_bank("50"), "bank_accounts" },
    };
    for (const auto& a : accounts) {
        // settle cannot serve here, since its session has ended by the time it returns. The
        // posting is written out so that the probe runs while the unit of work is still open.
        with_session([&](Session& session) {
            SqlPartyRepository parties(session);
            if (a.channel == Channel::Cash) {
                SqlCashRepository cash(session);
                PartyCashSettlementService(parties, cash, fixture_->company, user_)
                    .post(command(party, "payment", "50"), a.account);
            } else {
                SqlBankRepository bank(session);
                PartyBankSettlementService(parties, bank, fixture_->company, user_)
                    .post(command(party, "payment", "50"), a.account);
            }
            // Another desktop, while this unit of work is open.
            EXPECT_THROW(with_session([&](Session& other) {
                return other.exec(
                    QStringLiteral("SELECT id FROM %1 WHERE id = $1 FOR NO KEY UPDATE NOWAIT")
                        .arg(QLatin1String(a.table)),
                    { a.account });
            }),
                database::DatabaseError)
                << a.table;
            return 0;
        });
        // The same probe now gets its row, so the earlier error came from the open unit of work
        // and not from the statement itself.
        EXPECT_EQ(with_session([&](Session& other) {
            return other
                .exec(QStringLiteral("SELECT id FROM %1 WHERE id = $1 FOR NO KEY UPDATE NOWAIT")
                          .arg(QLatin1String(a.table)),
                    { a.account })
                .size();
        }),
            1u);
    }
}

} // namespace
