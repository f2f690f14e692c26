#pragma once

#include "core/exceptions.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "support/company_fixture.h"
#include "support/screen_harness.h"

#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace erp::testing {

// The fixture of a page's round trip through the real local adapters: one company database
// per suite (skipped when ERP_TEST_DATABASE_URL is not set), a LocalAdapter over it acting as
// one user, read-only when `read_only_` is set, and the boxes shown.
class LocalRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("ERP_TEST_DATABASE_URL")) {
            fixture_ = std::make_unique<CompanyFixture>();
        }
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    void SetUp() override
    {
        if (!fixture_) {
            GTEST_SKIP() << "ERP_TEST_DATABASE_URL is not set";
        }
        ui_app();
    }

    // The adapter the composition root would make, with the read-only role's refusal.
    presentation::adapters::LocalAdapter local()
    {
        return presentation::adapters::LocalAdapter(
            *fixture_->database,
            [this] {
                if (read_only_) {
                    throw core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz.");
                }
            },
            [] {
                return std::pair { fixture_->company, user_ };
            });
    }

    // The boxes shown since the last look, as "kind|title|text".
    QStringList shown() { return boxes.take_summaries(); }

    static CompanyFixture& fixture() { return *fixture_; }

    static inline std::unique_ptr<CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    bool read_only_ = false;
    ScriptedDialogService boxes;
    DialogAnswers answers;
};

} // namespace erp::testing
