#pragma once

#include "infrastructure/database/database.h"
#include "support/test_database.h"

#include <QUuid>
#include <memory>

namespace erp::testing {

// A migrated database of a suite's own, with the default company and a second company whose
// rows the area under test must never see.
struct CompanyFixture {
    CompanyFixture();

    TestDatabase test_database;
    std::unique_ptr<infrastructure::database::Database> database;
    QUuid company;
    QUuid other_company;
};

} // namespace erp::testing
