#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/parties/party_records.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/session.h"
#include "support/company_fixture.h"

#include <QString>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace erp::testing {

// A user row `id` that can sign in, for suites that name the acting user in audit columns.
void add_user(infrastructure::database::Database& database, const QUuid& id,
    const QString& username, const QString& display_name);

// A storage suite of one area: a CompanyFixture for the whole suite and one acting user, a user
// row of the suite's database ("ayse", "Ayşe Kaya") that audit columns and job events name.
template <typename Repository, typename Service> class AreaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = std::make_unique<CompanyFixture>();
        add_user(*fixture_->database, user_, QStringLiteral("ayse"), QStringLiteral("Ayşe Kaya"));
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    // One user action: a service over a repository on a new session, committed when `action`
    // returns.
    template <typename Action>
    static auto act(Action&& action, const QUuid& company = fixture_->company)
    {
        return fixture_->database->run([&](infrastructure::database::Session& session) {
            Repository repository(session);
            Service service(repository, company, user_);
            return action(service);
        });
    }

    template <typename Action> static auto with_session(Action&& action)
    {
        return fixture_->database->run(
            [&](infrastructure::database::Session& session) { return action(session); });
    }

    static inline std::unique_ptr<CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
};

// The rows other areas' suites start from, each made through its own service in a unit of work
// of its own, with a code (an IBAN) that no other row of the test program has.

// A cash box "K-<n>" named "Kasa K-<n>".
application::cash::CashAccountSummary new_cash_box(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* opening, const char* currency = "TRY",
    bool active = true);

// A bank account with an IBAN of its own: TR, two digits, 22 more.
application::bank::BankAccountSummary new_bank_account(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* opening, const char* currency = "TRY",
    bool active = true, const QString& bank_name = QStringLiteral("Banka"));

// A party card "P-<n>" (or `code`) named "Cari <n>", with no risk limit.
application::parties::PartySummary new_party_card(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* type = "customer",
    const char* currency = "TRY", bool active = true, const QString& code = {});

// Two cards no record of `company` may name: a party of `other_company` and a removed one of
// `company`.
struct UnlinkableParties {
    QUuid foreign;
    QUuid removed;
};
UnlinkableParties unlinkable_parties(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& other_company, const QUuid& user);

// A company of its own (code, legal name, TRY, active), for a test whose lists must hold only
// its own rows.
QUuid add_company(
    infrastructure::database::Database& database, const QString& code, const QString& legal_name);

// The default unit and product category of a company, seeded through InventoryService.
struct StockDefaults {
    QUuid unit;
    QUuid category;
};
StockDefaults seeded_stock(
    infrastructure::database::Database& database, const QUuid& company, const QUuid& user);

} // namespace erp::testing
