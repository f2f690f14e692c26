/*
 * Creates the rows that test suites start from, each call in one or more units of work on the
 * given database. Cash boxes, bank accounts, party cards and stock defaults go through their
 * application services, while users and companies are inserted directly. A counter shared by the
 * first three keeps their generated codes, names and IBANs apart.
 */
#include "support/area_fixtures.h"

#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/inventory/inventory_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/refusals.h"

namespace erp::testing {

using infrastructure::database::Session;

namespace {

// Counts from 1 for the life of the process and is shared by all kinds of rows, so a first cash
// box "K-1" may be followed by a party "P-2". It is a plain int without a lock, so numbers must be
// drawn from one thread at a time.
int next_serial()
{
    static int serial = 0;
    return ++serial;
}

} // namespace

// `opening` is decimal text that dec converts, so an amount such as "0.10" does not pass through a
// double on its way to the service.
application::cash::CashAccountSummary new_cash_box(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* opening, const char* currency, bool active)
{
    const QString code = QStringLiteral("K-%1").arg(next_serial());
    return database.run([&](Session& session) {
        infrastructure::repositories::SqlCashRepository repository(session);
        return application::cash::CashService(repository, company, user)
            .create_account({ .code = code,
                .name = QStringLiteral("Kasa ") + code,
                .currency = QString::fromLatin1(currency),
                .opening_balance = dec(opening),
                .is_active = active });
    });
}

application::bank::BankAccountSummary new_bank_account(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* opening, const char* currency, bool active,
    const QString& bank_name)
{
    // The serial is padded with zeros to fourteen digits, so 7 becomes 00000000000007 and the
    // IBANs differ only in that tail.
    const QString iban = QStringLiteral("TR33000610%1").arg(next_serial(), 14, 10, QChar(u'0'));
    return database.run([&](Session& session) {
        infrastructure::repositories::SqlBankRepository repository(session);
        return application::bank::BankService(repository, company, user)
            .create_account({ .bank_name = bank_name,
                .iban = iban,
                .currency = QString::fromLatin1(currency),
                .opening_balance = dec(opening),
                .is_active = active });
    });
}

application::parties::PartySummary new_party_card(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& user, const char* type, const char* currency, bool active,
    const QString& code)
{
    // Drawn even when the caller passes a code, because the name uses it too: code "X" with serial
    // 5 gives a card "X" named "Cari 5".
    const int serial = next_serial();
    return database.run([&](Session& session) {
        infrastructure::repositories::SqlPartyRepository repository(session);
        return application::parties::PartyService(repository, company, user)
            .create_party({ .code = code.isEmpty() ? QStringLiteral("P-%1").arg(serial) : code,
                .party_type = QString::fromLatin1(type),
                .name = QStringLiteral("Cari %1").arg(serial),
                .risk_limit = dec("0"),
                .default_currency = QString::fromLatin1(currency),
                .is_active = active });
    });
}

UnlinkableParties unlinkable_parties(infrastructure::database::Database& database,
    const QUuid& company, const QUuid& other_company, const QUuid& user)
{
    // Both cards are first created as ordinary live parties. The fields are initialised in
    // declaration order, so the foreign card is made before the one to be removed.
    const UnlinkableParties parties { .foreign = new_party_card(database, other_company, user).id,
        .removed = new_party_card(database, company, user).id };
    // Deletion goes through the service in a later unit of work, so the removed id belongs to a
    // party that was once stored.
    database.run([&](Session& session) {
        infrastructure::repositories::SqlPartyRepository repository(session);
        application::parties::PartyService(repository, company, user).delete_party(parties.removed);
    });
    return parties;
}

void add_user(infrastructure::database::Database& database, const QUuid& id,
    const QString& username, const QString& display_name)
{
    database.run([&](Session& session) {
        // The id comes from the caller, so a suite can fix its acting user before the row exists
        // and pass the same id to the services.
        session.exec("INSERT INTO users (id, username, password_hash, display_name, is_active,"
                     " must_change_password, failed_login_count, version)"
                     " VALUES ($1, $2, 'x', $3, true, false, 0, 1)",
            { id, username, display_name });
    });
}

QUuid add_company(
    infrastructure::database::Database& database, const QString& code, const QString& legal_name)
{
    return database.run([&](Session& session) {
        // The id is not among the given values; insert returns it and run hands it on to the
        // caller.
        return infrastructure::database::Base<
            infrastructure::database::models::CompanyModel>::insert(session,
            { { "code", code }, { "legal_name", legal_name }, { "default_currency", "TRY" },
                { "is_active", true } });
    });
}

StockDefaults seeded_stock(
    infrastructure::database::Database& database, const QUuid& company, const QUuid& user)
{
    // Runs one action on a fresh session, repository and service, and returns what the action
    // returns.
    const auto stock = [&](auto&& action) {
        return database.run([&](Session& session) {
            infrastructure::repositories::SqlInventoryRepository repository(session);
            application::inventory::InventoryService service(repository, company, user);
            return action(service);
        });
    };
    // Seeding has its own unit of work, so the two listings below read rows that are already
    // stored.
    stock([](application::inventory::InventoryService& service) {
        service.initialize_defaults();
        return 0;
    });
    // The first entry of each list is taken as the default, so seeding must leave at least one
    // unit and one category.
    return StockDefaults {
        .unit = stock([](auto& service) { return service.list_units(); }).at(0).id,
        .category = stock([](auto& service) { return service.list_categories(); }).at(0).id,
    };
}

} // namespace erp::testing
