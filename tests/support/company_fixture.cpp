/*
 * Gives a suite one database holding two companies, the bootstrapped default and a plain second
 * one.
 */
#include "support/company_fixture.h"

#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"

namespace erp::testing {

using infrastructure::database::Session;

// Members are initialised in declaration order, so test_database must stay declared before
// database, which is built from it.
CompanyFixture::CompanyFixture()
    : database(make_database(test_database))
{
    company = database->run([](Session& session) {
        return infrastructure::bootstrap::ensure_default_company(session);
    });
    other_company = database->run([](Session& session) {
        return infrastructure::database::Base<
            infrastructure::database::models::CompanyModel>::insert(session,
            { { "code", "DIGER" }, { "legal_name", "Diğer Şirket" }, { "default_currency", "TRY" },
                { "is_active", true } });
    });
}

} // namespace erp::testing
