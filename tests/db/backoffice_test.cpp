// The back-office frame: shared helpers, LookupOption and the three lookups.
#include "application/backoffice/backoffice_service.h"
#include "application/common/lookup_option.h"
#include "core/exceptions.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/inventory.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using erp::application::backoffice::BackofficeService;
using erp::application::common::LookupOption;
using erp::core::Decimal;
using erp::core::ValidationError;
using erp::infrastructure::database::Base;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlBackofficeRepository;
namespace models = erp::infrastructure::database::models;

namespace {

std::vector<QString> codes_of(const std::vector<LookupOption>& options)
{
    std::vector<QString> codes;
    for (const LookupOption& option : options) {
        codes.push_back(option.code);
    }
    return codes;
}

std::vector<QString> codes(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* code : list) {
        result.push_back(QString::fromUtf8(code));
    }
    return result;
}

} // namespace

// --- helpers of the frame, no database --------------------------------------------------------

TEST(LookupOption, DisplayNameJoinsCodeAndNameWithAMiddleDot)
{
    const LookupOption option { QUuid::createUuid(), QStringLiteral("D01"),
        QStringLiteral("Merkez"), {} };
    EXPECT_EQ(option.display_name(), QStringLiteral("D01 \u00B7 Merkez"));
    EXPECT_TRUE(option.extra.isEmpty());
}

TEST(BackofficeHelpers, CurrencyIsTrimmedUpperCasedAndChecked)
{
    EXPECT_EQ(BackofficeService::_currency(QStringLiteral(" usd ")), QStringLiteral("USD"));
    EXPECT_EQ(BackofficeService::_currency(QStringLiteral("gbp")), QStringLiteral("GBP"));
    for (const char* refused : { "XAU", "", "   ", "TL", "US D" }) {
        SCOPED_TRACE(refused);
        try {
            BackofficeService::_currency(QString::fromUtf8(refused));
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Geçersiz para birimi."));
        }
    }
}

TEST(BackofficeHelpers, OrderTypeIsTrimmedLowerCasedAndChecked)
{
    EXPECT_EQ(BackofficeService::_order_type(QStringLiteral(" Sales ")), QStringLiteral("sales"));
    EXPECT_EQ(
        BackofficeService::_order_type(QStringLiteral("PURCHASE")), QStringLiteral("purchase"));
    for (const char* refused : { "", "offer", "sale" }) {
        SCOPED_TRACE(refused);
        try {
            BackofficeService::_order_type(QString::fromUtf8(refused));
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Geçersiz sipariş türü."));
        }
    }
}

TEST(BackofficeHelpers, MoneyRoundsHalfToEvenAtTwoPlaces)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    for (const Case& c : { Case { "0.125", "0.12" }, Case { "0.135", "0.14" },
             Case { "-0.125", "-0.12" }, Case { "7", "7.00" }, Case { "2.675", "2.68" } }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BackofficeService::_money(Decimal::parse(c.value)).to_string(),
            QString::fromLatin1(c.expected));
    }
    // A double keeps the digits it prints, not its binary expansion (2.675 is 2.67499... in
    // binary and would round down).
    EXPECT_EQ(BackofficeService::_money(2.675).to_string(), QStringLiteral("2.68"));
    EXPECT_EQ(BackofficeService::_money(0.135).to_string(), QStringLiteral("0.14"));
}

TEST(BackofficeHelpers, CleanTrimsAndEmptiesToNoValue)
{
    EXPECT_EQ(BackofficeService::_clean(std::nullopt), std::nullopt);
    EXPECT_EQ(BackofficeService::_clean(QStringLiteral(" \t ")), std::nullopt);
    EXPECT_EQ(BackofficeService::_clean(QStringLiteral("  Kadıköy ")),
        std::optional(QStringLiteral("Kadıköy")));
}

TEST(BackofficeHelpers, RepositoryReadsAmountsAndQuantitiesRounded)
{
    EXPECT_EQ(SqlBackofficeRepository::_money(std::nullopt).to_string(), QStringLiteral("0.00"));
    EXPECT_EQ(SqlBackofficeRepository::_money(Decimal(0)).to_string(), QStringLiteral("0.00"));
    EXPECT_EQ(SqlBackofficeRepository::_money(Decimal::parse("10.005")).to_string(),
        QStringLiteral("10.00"));
    EXPECT_EQ(SqlBackofficeRepository::_qty(std::nullopt).to_string(), QStringLiteral("0.0000"));
    EXPECT_EQ(SqlBackofficeRepository::_qty(Decimal::parse("12.5")).to_string(),
        QStringLiteral("12.5000"));
    EXPECT_EQ(SqlBackofficeRepository::_qty(Decimal::parse("1.00005")).to_string(),
        QStringLiteral("1.0000"));
}

// --- lookups over the database ----------------------------------------------------------------

class BackofficeLookupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_database_ = std::make_unique<erp::testing::TestDatabase>();
        database_ = erp::testing::make_database(*test_database_);
        database_->run([](Session& session) {
            company_ = erp::infrastructure::bootstrap::ensure_default_company(session);
            other_company_ = Base<models::CompanyModel>::insert(session,
                { { "code", "OTHER" }, { "legal_name", "Başka Şirket" },
                    { "default_currency", "TRY" }, { "is_active", true } });
            seed(session);
        });
    }
    static void TearDownTestSuite()
    {
        database_.reset();
        test_database_.reset();
    }

    static void add_party(Session& session, const QUuid& company, const char* code,
        const char* type, const char* name, const std::optional<QString>& legal_name,
        const char* currency, bool active = true, bool deleted = false)
    {
        const QUuid id = Base<models::PartyModel>::insert(session,
            { { "company_id", company }, { "code", code }, { "party_type", type }, { "name", name },
                { "legal_name", legal_name }, { "risk_limit", Decimal(0) },
                { "default_currency", currency }, { "is_active", active } });
        if (deleted) {
            Base<models::PartyModel>::soft_delete(session, id);
        }
    }

    static void add_product(Session& session, const QUuid& company, const QUuid& unit,
        const char* code, const char* purchase, const char* sales, bool active = true,
        bool deleted = false)
    {
        const QUuid id = Base<models::ProductModel>::insert(session,
            { { "company_id", company }, { "unit_id", unit }, { "code", code },
                { "name", QStringLiteral("Ürün ") + QString::fromLatin1(code) },
                { "product_type", "stock" }, { "purchase_price", Decimal::parse(purchase) },
                { "sales_price", Decimal::parse(sales) }, { "vat_rate", Decimal(20) },
                { "minimum_stock", Decimal(0) }, { "track_serial", false }, { "track_lot", false },
                { "is_active", active } });
        if (deleted) {
            Base<models::ProductModel>::soft_delete(session, id);
        }
    }

    static void add_warehouse(Session& session, const QUuid& company, const char* code,
        const char* name, bool active = true, bool deleted = false)
    {
        const QUuid id = Base<models::WarehouseModel>::insert(session,
            { { "company_id", company }, { "code", code }, { "name", name },
                { "is_active", active } });
        if (deleted) {
            Base<models::WarehouseModel>::soft_delete(session, id);
        }
    }

    static QUuid add_unit(Session& session, const QUuid& company)
    {
        return Base<models::UnitModel>::insert(session,
            { { "company_id", company }, { "code", "ADET" }, { "name", "Adet" },
                { "precision", 2 } });
    }

    static void seed(Session& session)
    {
        // Inserted out of code order on purpose.
        add_party(session, company_, "C03", "both", "Ortak", std::nullopt, "USD");
        add_party(
            session, company_, "C01", "customer", "Müşteri", QStringLiteral("Müşteri A.Ş."), "TRY");
        add_party(session, company_, "C02", "supplier", "Tedarikçi", QStringLiteral(""), "EUR");
        add_party(session, company_, "C04", "customer", "Pasif", std::nullopt, "TRY", false);
        add_party(session, company_, "C05", "both", "Silinmiş", std::nullopt, "TRY", true, true);
        add_party(session, other_company_, "C00", "both", "Başkası", std::nullopt, "TRY");

        const QUuid unit = add_unit(session, company_);
        add_product(session, company_, unit, "P02", "0", "0");
        add_product(session, company_, unit, "P01", "12.5", "20");
        add_product(session, company_, unit, "P03", "1", "2", false);
        add_product(session, company_, unit, "P04", "1", "2", true, true);
        add_product(session, other_company_, add_unit(session, other_company_), "P00", "1", "2");

        add_warehouse(session, company_, "D02", "Şube");
        add_warehouse(session, company_, "D01", "Merkez");
        add_warehouse(session, company_, "D03", "Pasif", false);
        add_warehouse(session, company_, "D04", "Silinmiş", true, true);
        add_warehouse(session, other_company_, "D00", "Başka");
    }

    template <typename Call> static auto with_service(Call&& call)
    {
        return database_->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            BackofficeService service(repository, company_, QUuid::createUuid());
            return call(service);
        });
    }

    static inline std::unique_ptr<erp::testing::TestDatabase> test_database_;
    static inline std::unique_ptr<Database> database_;
    static inline QUuid company_;
    static inline QUuid other_company_;
};

TEST_F(BackofficeLookupTest, PartiesAreSelectedByKindExactlyAsGiven)
{
    struct Case {
        const char* kind;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases {
        { "purchase", codes({ "C02", "C03" }) },
        { "sales", codes({ "C01", "C03" }) },
        { "all", codes({ "C01", "C02", "C03" }) },
        { "anything", codes({ "C01", "C02", "C03" }) },
        // Not normalised: these select every type.
        { "Sales", codes({ "C01", "C02", "C03" }) },
        { " purchase", codes({ "C01", "C02", "C03" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto options = with_service(
            [&](BackofficeService& service) { return service.list_parties(c.kind); });
        EXPECT_EQ(codes_of(options), c.expected);
    }
}

TEST_F(BackofficeLookupTest, PartyOptionCarriesLegalNameElseNameAndCurrency)
{
    const auto options
        = with_service([](BackofficeService& service) { return service.list_parties("all"); });
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].name, QStringLiteral("Müşteri A.Ş."));
    EXPECT_EQ(options[0].extra, QStringLiteral("TRY"));
    EXPECT_EQ(options[1].name, QStringLiteral("Tedarikçi")); // empty legal name
    EXPECT_EQ(options[1].extra, QStringLiteral("EUR"));
    EXPECT_EQ(options[2].name, QStringLiteral("Ortak")); // no legal name
    EXPECT_EQ(options[2].extra, QStringLiteral("USD"));
    EXPECT_EQ(options[2].display_name(), QStringLiteral("C03 \u00B7 Ortak"));
    EXPECT_FALSE(options[2].id.isNull());
}

TEST_F(BackofficeLookupTest, ProductsCarryBothPricesWithFourDecimals)
{
    const auto options
        = with_service([](BackofficeService& service) { return service.list_products(); });
    ASSERT_EQ(codes_of(options), codes({ "P01", "P02" }));
    EXPECT_EQ(options[0].name, QStringLiteral("Ürün P01"));
    EXPECT_EQ(options[0].extra, QStringLiteral("12.5000|20.0000"));
    EXPECT_EQ(options[1].extra, QStringLiteral("0.0000|0.0000"));
}

TEST_F(BackofficeLookupTest, WarehousesAreLiveActiveOnesOfTheCompanyByCode)
{
    const auto options
        = with_service([](BackofficeService& service) { return service.list_warehouses(); });
    ASSERT_EQ(codes_of(options), codes({ "D01", "D02" }));
    EXPECT_EQ(options[0].display_name(), QStringLiteral("D01 \u00B7 Merkez"));
    EXPECT_TRUE(options[0].extra.isEmpty());
}

TEST_F(BackofficeLookupTest, ACompanyWithoutRowsGetsEmptyLists)
{
    database_->run([](Session& session) {
        SqlBackofficeRepository repository(session);
        const QUuid nobody = QUuid::createUuid();
        EXPECT_TRUE(repository.list_parties(nobody, "all").empty());
        EXPECT_TRUE(repository.list_products(nobody).empty());
        EXPECT_TRUE(repository.list_warehouses(nobody).empty());
    });
}
