// The party callables over the real local adapters and a test database: the settlement route
// of a movement and the write check. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/party_local.h"
#include "support/area_fixtures.h"
#include "support/refusals.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::dec;

class PartyLocalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("ERP_TEST_DATABASE_URL")) {
            fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        }
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    void SetUp() override
    {
        if (!fixture_) {
            GTEST_SKIP() << "ERP_TEST_DATABASE_URL is not set";
        }
    }

    adapters::LocalAdapter local()
    {
        return adapters::LocalAdapter(
            *fixture_->database,
            [this] {
                if (read_only_) {
                    throw erp::core::AuthorizationError(
                        "Görüntüleyici rolünde bu işlem kullanılamaz.");
                }
            },
            [] {
                return std::pair { fixture_->company, user_ };
            });
    }

    static erp::core::Decimal cash_balance(const PartyPageCallables& parties, const QUuid& id)
    {
        for (const auto& box : parties.list_cash_accounts()) {
            if (box.id == id) {
                return box.balance;
            }
        }
        ADD_FAILURE() << "no such box";
        return {};
    }
    static erp::core::Decimal bank_balance(const PartyPageCallables& parties, const QUuid& id)
    {
        for (const auto& account : parties.list_bank_accounts()) {
            if (account.id == id) {
                return account.balance;
            }
        }
        ADD_FAILURE() << "no such account";
        return {};
    }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    bool read_only_ = false;
};

PartyTransactionFormData movement(const char* type, const char* amount,
    std::optional<QUuid> cash = {}, std::optional<QUuid> bank = {})
{
    return { .transaction_type = QString::fromLatin1(type),
        .transaction_date
        = QDateTime(QDate(2026, 3, 2), QTime(14, 35), Qt::OffsetFromUTC, 3 * 3600),
        .amount = dec(amount),
        .currency = QStringLiteral("TRY"),
        .cash_account_id = cash,
        .bank_account_id = bank };
}

// Each case: the movement, then the party balance and the box and account balances after it
// (a refused one leaves them as they were).
TEST_F(PartyLocalTest, AMovementTakesItsSettlementRoute)
{
    const PartyPageCallables parties = adapters::party_local_callables(local());
    const auto box
        = erp::testing::new_cash_box(*fixture_->database, fixture_->company, user_, "1000");
    const auto account
        = erp::testing::new_bank_account(*fixture_->database, fixture_->company, user_, "1000");
    const QUuid party
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;

    struct Case {
        const char* name;
        PartyTransactionFormData form;
        std::optional<QString> refusal;
        const char* party_balance;
        const char* box_balance;
        const char* bank_balance;
    };
    const Case cases[] = {
        { "debit ignores the box", movement("debit", "300", box.id), {}, "300.00", "1000.00",
            "1000.00" },
        { "collection with both goes through the box",
            movement("collection", "100", box.id, account.id), {}, "200.00", "1100.00", "1000.00" },
        { "collection through the bank", movement("collection", "50", {}, account.id), {}, "150.00",
            "1100.00", "1050.00" },
        { "payment with neither is refused", movement("payment", "10"),
            QStringLiteral(
                "Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur."),
            "150.00", "1100.00", "1050.00" },
        { "a settlement in other case is routed too", movement(" Payment ", "10"),
            QStringLiteral(
                "Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur."),
            "150.00", "1100.00", "1050.00" },
        { "payment out of the box", movement("payment", "40", box.id), {}, "190.00", "1060.00",
            "1050.00" },
        { "credit", movement("credit", "190"), {}, "0.00", "1060.00", "1050.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> refused;
        std::optional<erp::core::Decimal> answered;
        try {
            answered = parties.add_party_transaction(party, c.form).balance;
        } catch (const erp::core::BusinessRuleError& error) {
            refused = error.message();
        }
        EXPECT_EQ(refused, c.refusal);
        if (answered) {
            EXPECT_EQ(*answered, dec(c.party_balance));
        }
        EXPECT_EQ(parties.get_party_details(party).balance, dec(c.party_balance));
        EXPECT_EQ(cash_balance(parties, box.id), dec(c.box_balance));
        EXPECT_EQ(bank_balance(parties, account.id), dec(c.bank_balance));
    }
}

TEST_F(PartyLocalTest, AReadOnlyUserWritesNothing)
{
    const PartyPageCallables parties = adapters::party_local_callables(local());
    const auto box
        = erp::testing::new_cash_box(*fixture_->database, fixture_->company, user_, "500");
    const QUuid party
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;
    read_only_ = true;

    const std::function<void()> writes[] = {
        [&] { parties.add_party_transaction(party, movement("collection", "10", box.id)); },
        [&] { parties.set_party_active(party, false); },
        [&] { parties.add_party_contact(party, { .name = "Ayşe", .phone = "0555" }); },
        [&] { parties.delete_party(party); },
        [&] {
            parties.create_party({ .code = "RO-1",
                .party_type = "customer",
                .name = "Yeni",
                .risk_limit = dec("0"),
                .default_currency = "TRY" });
        },
    };
    for (const auto& write : writes) {
        EXPECT_THROW(write(), erp::core::AuthorizationError);
    }
    const auto details = parties.get_party_details(party);
    EXPECT_TRUE(details.is_active);
    EXPECT_TRUE(details.transactions.empty());
    EXPECT_TRUE(details.contacts.empty());
    EXPECT_EQ(cash_balance(parties, box.id), dec("500.00"));
}

} // namespace
