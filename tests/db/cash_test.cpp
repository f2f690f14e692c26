// Cash boxes: rules and their texts, balances and statements summed in SQL, transfers as one
// unit of work, and the ledger links other areas post through.
#include "application/cash/cash_service.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/cash_repository.h"
#include "support/area_fixtures.h"
#include "support/concurrency.h"
#include "support/refusals.h"
#include "support/test_database.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using erp::application::cash::CashAccountDetails;
using erp::application::cash::CashAccountSummary;
using erp::application::cash::CashPosting;
using erp::application::cash::CashService;
using erp::application::cash::CreateCashAccountCommand;
using erp::application::cash::CreateCashTransactionCommand;
using erp::application::cash::CreateCashTransferCommand;
using erp::core::Decimal;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlCashRepository;
namespace core = erp::core;
namespace database = erp::infrastructure::database;

QDateTime utc(int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::UTC);
}

using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

Refusal not_found()
{
    return erp::testing::missing("Kasa hesabı bulunamadı.");
}

class CashTest : public erp::testing::AreaTest<SqlCashRepository, CashService> {
protected:
    // A new box with a code of its own.
    static CashAccountSummary new_box(const char* opening, const char* currency = "TRY",
        bool active = true, const QUuid& company = fixture_->company)
    {
        return erp::testing::new_cash_box(
            *fixture_->database, company, user_, opening, currency, active);
    }

    static CashAccountSummary add_movement(
        const QUuid& box, const char* type, const char* amount, const QDateTime& date = utc(10))
    {
        return act([&](CashService& service) {
            return service.add_transaction({ .cash_account_id = box,
                .transaction_type = QString::fromLatin1(type),
                .transaction_date = date,
                .amount = dec(amount) });
        });
    }

    static CashAccountDetails details(const QUuid& box)
    {
        return act([&](CashService& service) { return service.get_details(box); });
    }

    static long long row_count(const QUuid& box)
    {
        return with_session([&](Session& session) {
            return session
                .exec_one("SELECT count(*) AS n FROM cash_transactions WHERE cash_account_id = $1",
                    { box })
                .get<long long>("n");
        });
    }

    static SqlRow stored_row(const QUuid& transaction_id)
    {
        return with_session([&](Session& session) {
            return session.exec_one(
                "SELECT * FROM cash_transactions WHERE id = $1", { transaction_id });
        });
    }
};

// --- shared normalisation ---------------------------------------------------------------------

TEST(NormalizeHelpers, TextsCodesAmountsAndZonelessTimes)
{
    using namespace erp::application::common;
    EXPECT_EQ(upper_code(QStringLiteral("  kasa-i \t")), QStringLiteral("KASA-I"));
    EXPECT_EQ(lower_code(QStringLiteral(" Inflow ")), QStringLiteral("inflow"));
    EXPECT_EQ(cleaned(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(cleaned(std::optional<QString>(QStringLiteral(" a b "))), QStringLiteral("a b"));
    EXPECT_EQ(compact_upper(QStringLiteral("tr12 0006\u00A01234")), QStringLiteral("TR1200061234"));
    EXPECT_EQ(character_count(QStringLiteral("Şİ\U0001F600")), 3);
    EXPECT_EQ(money(dec("10.005")), dec("10.00"));
    EXPECT_EQ(money(dec("10.015")), dec("10.02"));
    EXPECT_EQ(money(dec("10.005"), core::Rounding::HalfUp), dec("10.01"));

    const QDateTime naive(QDate(2026, 3, 1), QTime(14, 30), Qt::LocalTime);
    EXPECT_EQ(with_assumed_offset(naive), QDateTime(QDate(2026, 3, 1), QTime(14, 30), Qt::UTC));
    EXPECT_EQ(with_assumed_offset(naive, 3 * 3600).toUTC().time(), QTime(11, 30));
    const QDateTime zoned(QDate(2026, 3, 1), QTime(14, 30), Qt::OffsetFromUTC, 3 * 3600);
    EXPECT_EQ(with_assumed_offset(zoned).offsetFromUtc(), 3 * 3600);
}

// --- boxes ------------------------------------------------------------------------------------

TEST_F(CashTest, CreateNormalisesAndStartsAtTheOpeningBalance)
{
    const CashAccountSummary box = act([](CashService& service) {
        return service.create_account({ .code = QStringLiteral("  kasa-1 "),
            .name = QStringLiteral("  Ana Kasa "),
            .currency = QStringLiteral(" try"),
            .opening_balance = dec("100") });
    });
    EXPECT_EQ(box.code, QStringLiteral("KASA-1"));
    EXPECT_EQ(box.name, QStringLiteral("Ana Kasa"));
    EXPECT_EQ(box.currency, QStringLiteral("TRY"));
    EXPECT_TRUE(box.is_active);

    const CashAccountDetails read = details(box.id);
    EXPECT_EQ(read.account, box);
    EXPECT_EQ(read.account.total_inflow.to_std_string(), "0.00");
    EXPECT_EQ(read.account.balance.to_std_string(), "100.00");
    EXPECT_TRUE(read.transactions.empty());

    const std::optional<Refusal> again = refusal_of([] {
        act([](CashService& service) {
            return service.create_account({ .code = QStringLiteral("kasa-1"),
                .name = QStringLiteral("İkinci"),
                .currency = QStringLiteral("TRY"),
                .opening_balance = dec("0") });
        });
    });
    EXPECT_EQ(again, rule("'KASA-1' kasa kodu daha önce kullanılmış."));
}

TEST_F(CashTest, OpeningBalanceIsRoundedHalfToEvenAndCodesCountCharacters)
{
    struct Case {
        QString code;
        const char* opening;
        const char* stored;
    };
    const Case cases[] = {
        { QStringLiteral("yuvarla-1"), "10.005", "10.00" },
        { QStringLiteral("yuvarla-2"), "10.015", "10.02" },
        { QString(40, QChar(u'Ş')), "0", "0.00" }, // 40 characters, 80 bytes
    };
    for (const Case& c : cases) {
        const CashAccountSummary box = act([&](CashService& service) {
            return service.create_account({ .code = c.code,
                .name = QStringLiteral("Kasa"),
                .currency = QStringLiteral("XAU"),
                .opening_balance = dec(c.opening) });
        });
        EXPECT_EQ(details(box.id).account.opening_balance.to_std_string(), c.stored) << c.opening;
    }
}

TEST_F(CashTest, CreateRefusalsInTheirOrder)
{
    act([](CashService& service) {
        return service.create_account({ .code = QStringLiteral("KASA-DUP"),
            .name = QStringLiteral("Kasa"),
            .currency = QStringLiteral("TRY"),
            .opening_balance = dec("0") });
    });
    const CreateCashAccountCommand valid { .code = QStringLiteral("YENI"),
        .name = QStringLiteral("Yeni Kasa"),
        .currency = QStringLiteral("TRY"),
        .opening_balance = dec("0") };
    struct Case {
        std::function<void(CreateCashAccountCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        { [](auto& c) { c.code = QStringLiteral("   "); }, validation("Kasa kodu zorunludur.") },
        { [](auto& c) {
             c.code = QString();
             c.currency = QStringLiteral("GBP");
         },
            validation("Kasa kodu zorunludur.") },
        { [](auto& c) { c.code = QString(41, QChar(u'A')); },
            validation("Kasa kodu en fazla 40 karakter olabilir.") },
        { [](auto& c) { c.name = QStringLiteral(" \t "); }, validation("Kasa adı zorunludur.") },
        { [](auto& c) { c.name = QString(161, QChar(u'a')); },
            validation("Kasa adı en fazla 160 karakter olabilir.") },
        { [](auto& c) { c.currency = QStringLiteral("GBP"); },
            validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.currency = QString(); }, validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.opening_balance = dec("-0.01"); },
            validation("Devir bakiyesi negatif olamaz.") },
        // Beyond the amount column, and beyond what the decimal itself holds.
        { [](auto& c) { c.opening_balance = dec("1000000000000000000"); },
            validation("Devir bakiyesi izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.opening_balance = dec("999999999999999999.995"); },
            validation("Devir bakiyesi izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.opening_balance = dec("-99999999999999999999999999999999999999"); },
            validation("Devir bakiyesi izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.name = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"); },
            validation(erp::application::common::kNulCharacterText) },
        { [](auto& c) { c.code = QStringLiteral(" kasa-dup "); },
            rule("'KASA-DUP' kasa kodu daha önce kullanılmış.") },
    };
    for (const Case& c : cases) {
        CreateCashAccountCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](CashService& service) { return service.create_account(command); });
        }),
            c.expected);
    }
    // Another company may use the same code.
    EXPECT_EQ(refusal_of([] {
        act(
            [](CashService& service) {
                return service.create_account({ .code = QStringLiteral("KASA-DUP"),
                    .name = QStringLiteral("Kasa"),
                    .currency = QStringLiteral("TRY"),
                    .opening_balance = dec("0") });
            },
            fixture_->other_company);
    }),
        std::nullopt);
}

// --- movements --------------------------------------------------------------------------------

TEST_F(CashTest, MovementRefusalsWriteNothing)
{
    const QUuid box = new_box("100").id;
    const QUuid inactive = new_box("100", "TRY", false).id;
    const QUuid foreign = new_box("100", "TRY", true, fixture_->other_company).id;
    const QUuid removed = new_box("0").id;
    act([&](CashService& service) {
        service.delete_account(removed);
        return 0;
    });

    const auto [foreign_party, removed_party] = erp::testing::unlinkable_parties(
        *fixture_->database, fixture_->company, fixture_->other_company, user_);

    const CreateCashTransactionCommand valid { .cash_account_id = box,
        .transaction_type = QStringLiteral("outflow"),
        .transaction_date = utc(5),
        .amount = dec("10") };
    struct Case {
        std::function<void(CreateCashTransactionCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        // The box is checked before the input, the party it names next.
        { [&](auto& c) {
             c.cash_account_id = inactive;
             c.amount = dec("0");
             c.party_id = QUuid::createUuid();
         },
            rule("Pasif kasaya hareket girilemez.") },
        { [](auto& c) {
             c.party_id = QUuid::createUuid();
             c.amount = dec("0");
         },
            missing("Cari hesap bulunamadı.") },
        { [&](auto& c) { c.party_id = foreign_party; }, missing("Cari hesap bulunamadı.") },
        { [&](auto& c) { c.party_id = removed_party; }, missing("Cari hesap bulunamadı.") },
        { [](auto& c) { c.transaction_type = QStringLiteral("transfer_in"); },
            validation("Geçersiz kasa hareket türü seçildi.") },
        { [](auto& c) { c.transaction_type = QString(); },
            validation("Geçersiz kasa hareket türü seçildi.") },
        { [](auto& c) { c.amount = dec("0"); }, validation("Tutar sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("0.004"); }, validation("Tutar sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("-5"); }, validation("Tutar sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.document_no = QString(51, QChar(u'D')); },
            validation("Belge numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.document_no = QStringLiteral("B") + QChar(u'\0'); },
            validation(erp::application::common::kNulCharacterText) },
        { [](auto& c) { c.amount = dec("1000000000000000000"); },
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.amount = dec("99999999999999999999999999999999999999"); },
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.source_type = QString(51, QChar(u's')); },
            validation("Kaynak türü en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.transaction_date = QDateTime(); },
            validation("Tarih geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.transaction_date = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC); },
            validation("Tarih geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.amount = dec("100.01"); },
            rule("Kasa bakiyesi bu çıkış işlemi için yetersiz.") },
        { [&](auto& c) { c.cash_account_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.cash_account_id = foreign; }, not_found() },
        { [&](auto& c) { c.cash_account_id = removed; }, not_found() },
    };
    for (const Case& c : cases) {
        CreateCashTransactionCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](CashService& service) { return service.add_transaction(command); });
        }),
            c.expected);
    }
    EXPECT_EQ(row_count(box) + row_count(inactive) + row_count(foreign), 0);
}

TEST_F(CashTest, StatementRunsInDateOrderFromTheOpeningBalance)
{
    const QUuid box = new_box("100").id;
    add_movement(box, "inflow", "50", utc(2));
    add_movement(box, "outflow", "30", utc(3));
    const CashAccountSummary returned = add_movement(box, " Inflow ", "20", utc(1)); // back-dated

    const CashAccountDetails read = details(box);
    EXPECT_EQ(returned, read.account);
    ASSERT_EQ(read.transactions.size(), 3u);
    struct Line {
        int day;
        const char* type;
        const char* inflow;
        const char* outflow;
        const char* running;
    };
    const Line expected[] = {
        { 1, "inflow", "20.00", "0.00", "120.00" },
        { 2, "inflow", "50.00", "0.00", "170.00" },
        { 3, "outflow", "0.00", "30.00", "140.00" },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = read.transactions[i];
        EXPECT_EQ(row.transaction_date, utc(expected[i].day));
        EXPECT_EQ(row.transaction_type, QString::fromLatin1(expected[i].type));
        EXPECT_EQ(row.inflow.to_std_string(), expected[i].inflow);
        EXPECT_EQ(row.outflow.to_std_string(), expected[i].outflow);
        EXPECT_EQ(row.running_balance.to_std_string(), expected[i].running);
        EXPECT_EQ(row.currency, QStringLiteral("TRY"));
        EXPECT_EQ(row.counter_cash_account_name, std::nullopt);
    }
    EXPECT_EQ(read.account.total_inflow.to_std_string(), "70.00");
    EXPECT_EQ(read.account.total_outflow.to_std_string(), "30.00");
    EXPECT_EQ(read.account.balance.to_std_string(), "140.00");

    // The list sums the same rows.
    const std::vector<CashAccountSummary> listed
        = act([](CashService& service) { return service.list_accounts(); });
    const auto in_list = std::find_if(
        listed.begin(), listed.end(), [&](const CashAccountSummary& s) { return s.id == box; });
    ASSERT_NE(in_list, listed.end());
    EXPECT_EQ(*in_list, read.account);

    // A back-dated outflow is checked against the whole balance; earlier lines may go negative.
    EXPECT_EQ(refusal_of([&] { add_movement(box, "outflow", "140.01", utc(1, 6)); }),
        rule("Kasa bakiyesi bu çıkış işlemi için yetersiz."));
    EXPECT_EQ(add_movement(box, "outflow", "140", utc(1, 6)).balance.to_std_string(), "0.00");
    EXPECT_EQ(details(box).transactions.front().running_balance.to_std_string(), "-40.00");

    // Same date, two user actions: the order they were written in.
    add_movement(box, "inflow", "5", utc(20));
    add_movement(box, "outflow", "5", utc(20));
    const CashAccountDetails last = details(box);
    EXPECT_EQ(last.transactions[4].transaction_type, QStringLiteral("inflow"));
    EXPECT_EQ(last.transactions[5].running_balance.to_std_string(), "0.00");
}

TEST_F(CashTest, MovementRowCarriesItsLedgerLinkAndUtcTime)
{
    const CashAccountSummary box = new_box("0", "USD");
    // Zone-less 14:30 is 14:30 UTC; a time with a zone keeps its instant.
    add_movement(
        box.id, "inflow", "10", QDateTime(QDate(2026, 3, 1), QTime(14, 30), Qt::LocalTime));
    add_movement(box.id, "inflow", "10",
        QDateTime(QDate(2026, 3, 2), QTime(14, 30), Qt::OffsetFromUTC, 3 * 3600));
    const QUuid party_source
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;
    act([&](CashService& service) {
        return service.add_transaction({ .cash_account_id = box.id,
            .transaction_type = QStringLiteral("outflow"),
            .transaction_date = utc(3),
            .amount = dec("5"),
            .document_no = QStringLiteral("  "),
            .description = QStringLiteral(" Ödeme "),
            .party_id = party_source,
            .source_type = QStringLiteral("party_payment"),
            .source_id = party_source });
    });

    const auto rows = details(box.id).transactions;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].transaction_date, QDateTime(QDate(2026, 3, 1), QTime(14, 30), Qt::UTC));
    EXPECT_EQ(rows[1].transaction_date, QDateTime(QDate(2026, 3, 2), QTime(11, 30), Qt::UTC));

    const SqlRow manual = stored_row(rows[0].id);
    EXPECT_EQ(manual.get<QString>("source_type"), QStringLiteral("manual_cash"));
    EXPECT_TRUE(manual.is_null("source_id"));
    EXPECT_TRUE(manual.is_null("counter_cash_account_id"));
    EXPECT_EQ(manual.get<QString>("currency"), QStringLiteral("USD"));
    EXPECT_EQ(manual.get<QUuid>("created_by_id"), user_);
    EXPECT_TRUE(manual.is_null("party_id"));

    const SqlRow linked = stored_row(rows[2].id);
    EXPECT_EQ(linked.get<QString>("source_type"), QStringLiteral("party_payment"));
    EXPECT_EQ(linked.get<QUuid>("source_id"), party_source);
    EXPECT_EQ(linked.get<QUuid>("party_id"), party_source);
    EXPECT_TRUE(linked.is_null("document_no"));
    EXPECT_EQ(linked.get<QString>("description"), QStringLiteral("Ödeme"));
}

// --- transfers --------------------------------------------------------------------------------

TEST_F(CashTest, TransferWritesTwoLegsSharingOneNewId)
{
    const CashAccountSummary a = new_box("100");
    const CashAccountSummary b = new_box("0");
    act([&](CashService& service) {
        return service.transfer({ .source_cash_account_id = a.id,
            .target_cash_account_id = b.id,
            .transaction_date = utc(4),
            .amount = dec("50"),
            .document_no = QStringLiteral(" V-1 ") });
    });
    const CashAccountDetails source = details(a.id);
    const CashAccountDetails target = details(b.id);
    EXPECT_EQ(source.account.balance.to_std_string(), "50.00");
    EXPECT_EQ(target.account.balance.to_std_string(), "50.00");
    ASSERT_EQ(source.transactions.size(), 1u);
    ASSERT_EQ(target.transactions.size(), 1u);
    const auto& out = source.transactions[0];
    const auto& in = target.transactions[0];
    EXPECT_EQ(out.transaction_type, QStringLiteral("transfer_out"));
    EXPECT_EQ(out.outflow.to_std_string(), "50.00");
    EXPECT_EQ(out.counter_cash_account_name, b.name);
    EXPECT_EQ(in.transaction_type, QStringLiteral("transfer_in"));
    EXPECT_EQ(in.inflow.to_std_string(), "50.00");
    EXPECT_EQ(in.counter_cash_account_name, a.name);
    const QString description
        = a.name + QStringLiteral(" → ") + b.name + QStringLiteral(" kasa virmanı");
    EXPECT_EQ(out.description, description);
    EXPECT_EQ(in.description, description);
    EXPECT_EQ(out.document_no, QStringLiteral("V-1"));

    const SqlRow out_row = stored_row(out.id);
    const SqlRow in_row = stored_row(in.id);
    EXPECT_EQ(out_row.get<QString>("source_type"), QStringLiteral("cash_transfer"));
    EXPECT_EQ(in_row.get<QString>("source_type"), QStringLiteral("cash_transfer"));
    EXPECT_FALSE(out_row.get<QUuid>("source_id").isNull());
    EXPECT_EQ(out_row.get<QUuid>("source_id"), in_row.get<QUuid>("source_id"));
    EXPECT_EQ(out_row.get<QUuid>("counter_cash_account_id"), b.id);
    EXPECT_EQ(in_row.get<QUuid>("counter_cash_account_id"), a.id);

    // A second transfer draws a new id and keeps its own description.
    const auto second = act([&](CashService& service) {
        return service.transfer({ .source_cash_account_id = a.id,
            .target_cash_account_id = b.id,
            .transaction_date = utc(5),
            .amount = dec("50"),
            .description = QStringLiteral(" Gün sonu ") });
    });
    EXPECT_EQ(second.first.balance.to_std_string(), "0.00");
    EXPECT_EQ(details(b.id).transactions[1].description, QStringLiteral("Gün sonu"));
    EXPECT_NE(stored_row(details(a.id).transactions[1].id).get<QUuid>("source_id"),
        out_row.get<QUuid>("source_id"));
}

TEST_F(CashTest, TransferRefusalsInTheirOrder)
{
    const QUuid a = new_box("100").id;
    const QUuid b = new_box("0").id;
    const QUuid inactive = new_box("100", "TRY", false).id;
    const QUuid gold = new_box("100", "XAU").id;
    const CreateCashTransferCommand valid { .source_cash_account_id = a,
        .target_cash_account_id = b,
        .transaction_date = utc(6),
        .amount = dec("10") };
    struct Case {
        std::function<void(CreateCashTransferCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        { [&](auto& c) {
             c.target_cash_account_id = a;
             c.amount = dec("0");
         },
            validation("Kaynak ve hedef kasa aynı olamaz.") },
        { [&](auto& c) { c.target_cash_account_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.source_cash_account_id = inactive; },
            rule("Virman için her iki kasa da aktif olmalıdır.") },
        { [&](auto& c) { c.target_cash_account_id = inactive; },
            rule("Virman için her iki kasa da aktif olmalıdır.") },
        // Currencies are compared before the amount is looked at.
        { [&](auto& c) {
             c.target_cash_account_id = gold;
             c.amount = dec("0");
         },
            rule("Virman yalnızca aynı para birimindeki kasalar arasında yapılabilir.") },
        { [](auto& c) { c.amount = dec("0.001"); },
            validation("Virman tutarı sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("1000000000000000000"); },
            validation("Virman tutarı izin verilen en büyük değeri aşıyor.") },
        // The input is checked before the balance.
        { [](auto& c) {
             c.document_no = QString(51, QChar(u'D'));
             c.amount = dec("100.01");
         },
            validation("Belge numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.description = QStringLiteral("a") + QChar(u'\0'); },
            validation(erp::application::common::kNulCharacterText) },
        { [](auto& c) { c.transaction_date = QDateTime(); },
            validation("Tarih geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.amount = dec("100.01"); },
            rule("Kaynak kasa bakiyesi virman için yetersiz.") },
    };
    for (const Case& c : cases) {
        CreateCashTransferCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](CashService& service) { return service.transfer(command); });
        }),
            c.expected);
    }
    EXPECT_EQ(row_count(a) + row_count(b) + row_count(inactive) + row_count(gold), 0);
}

TEST_F(CashTest, TransferThatFailsHalfWayLeavesNothing)
{
    const QUuid a = new_box("100").id;
    const QUuid b = new_box("0").id;
    // The server refuses the second leg only, after the first is written.
    erp::testing::execute_sql(fixture_->test_database.url(), QStringLiteral(R"sql(
        CREATE FUNCTION refuse_second_leg() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'second leg refused'; END $$;
        CREATE TRIGGER refuse_second_leg BEFORE INSERT ON cash_transactions FOR EACH ROW
        WHEN (NEW.transaction_type = 'transfer_in' AND NEW.description = 'yarım')
        EXECUTE FUNCTION refuse_second_leg();
    )sql"));
    const CreateCashTransferCommand command { .source_cash_account_id = a,
        .target_cash_account_id = b,
        .transaction_date = utc(7),
        .amount = dec("40"),
        .description = QStringLiteral("yarım") };
    EXPECT_THROW(act([&](CashService& service) { return service.transfer(command); }),
        database::DatabaseError);
    EXPECT_EQ(row_count(a) + row_count(b), 0);

    // A later step of the same unit of work failing takes both legs with it.
    EXPECT_THROW(act([&](CashService& service) {
        CreateCashTransferCommand plain = command;
        plain.description = std::nullopt;
        service.transfer(plain);
        throw core::BusinessRuleError("sonraki adım");
        return 0;
    }),
        core::BusinessRuleError);
    EXPECT_EQ(row_count(a) + row_count(b), 0);
    EXPECT_EQ(details(a).account.balance.to_std_string(), "100.00");
}

// --- answers of the postings -----------------------------------------------------------------

// A movement answers the box's totals after its write, a transfer those of both boxes, source
// first: what a later read of each box says.
TEST_F(CashTest, PostingsAnswerTheTotalsAfterTheWrite)
{
    const CashAccountSummary a = new_box("100");
    const CashAccountSummary b = new_box("5");
    const auto figures = [](const CashAccountSummary& s) {
        return s.total_inflow.to_std_string() + " " + s.total_outflow.to_std_string() + " "
            + s.balance.to_std_string();
    };

    const CashAccountSummary in = add_movement(a.id, "inflow", "30");
    EXPECT_EQ(figures(in), "30.00 0.00 130.00");
    EXPECT_EQ(in, details(a.id).account);
    const CashAccountSummary out = add_movement(a.id, "outflow", "20");
    EXPECT_EQ(figures(out), "30.00 20.00 110.00");
    EXPECT_EQ(out, details(a.id).account);

    const auto [source, target] = act([&](CashService& service) {
        return service.transfer({ .source_cash_account_id = a.id,
            .target_cash_account_id = b.id,
            .transaction_date = utc(11),
            .amount = dec("40") });
    });
    EXPECT_EQ(source.id, a.id);
    EXPECT_EQ(figures(source), "30.00 60.00 70.00");
    EXPECT_EQ(source, details(a.id).account);
    EXPECT_EQ(target.id, b.id);
    EXPECT_EQ(figures(target), "40.00 0.00 45.00");
    EXPECT_EQ(target, details(b.id).account);
}

// --- several desktops on one database --------------------------------------------------------

TEST_F(CashTest, TwoOutflowsAtOnceCannotOverdrawTheBox)
{
    const QUuid box = new_box("100").id;
    const CreateCashTransactionCommand outflow { .cash_account_id = box,
        .transaction_type = QStringLiteral("outflow"),
        .transaction_date = utc(8),
        .amount = dec("60") };
    std::optional<Refusal> second;
    // The second desktop asks while the first has written and not yet committed.
    erp::testing::overlapped(
        [&](const auto& hold) {
            act([&](CashService& service) {
                service.add_transaction(outflow);
                hold();
                return 0;
            });
        },
        [&] {
            second = refusal_of([&] {
                act([&](CashService& service) { return service.add_transaction(outflow); });
            });
        });
    EXPECT_EQ(second, rule("Kasa bakiyesi bu çıkış işlemi için yetersiz."));
    EXPECT_EQ(details(box).account.balance.to_std_string(), "40.00");
}

TEST_F(CashTest, OppositeTransfersAtOnceNeitherDeadlockNorLoseMoney)
{
    const QUuid a = new_box("100").id;
    const QUuid b = new_box("100").id;
    std::mutex mutex;
    std::vector<std::string> failures;
    erp::testing::all_at_once(12, [&](int i) {
        const bool forward = i % 2 == 0;
        try {
            act([&](CashService& service) {
                return service.transfer({ .source_cash_account_id = forward ? a : b,
                    .target_cash_account_id = forward ? b : a,
                    .transaction_date = utc(9),
                    .amount = dec("10") });
            });
        } catch (const std::exception& error) {
            const std::lock_guard lock(mutex);
            failures.push_back(error.what());
        }
    });
    EXPECT_EQ(failures, std::vector<std::string> {});
    EXPECT_EQ(details(a).account.balance.to_std_string(), "100.00");
    EXPECT_EQ(details(b).account.balance.to_std_string(), "100.00");
    EXPECT_EQ(row_count(a) + row_count(b), 24);
}

// --- activation and removal -------------------------------------------------------------------

TEST_F(CashTest, SetActiveWritesOnlyAChange)
{
    const CashAccountSummary box = new_box("5", "EUR", false);
    const auto version = [&] {
        return with_session([&](Session& session) {
            return session.exec_one("SELECT version FROM cash_accounts WHERE id = $1", { box.id })
                .get<int>("version");
        });
    };
    const CashAccountSummary same
        = act([&](CashService& service) { return service.set_active(box.id, false); });
    EXPECT_EQ(same, box);
    EXPECT_EQ(version(), 1);

    const CashAccountSummary active
        = act([&](CashService& service) { return service.set_active(box.id, true); });
    EXPECT_TRUE(active.is_active);
    EXPECT_EQ(active.balance.to_std_string(), "5.00");
    EXPECT_EQ(version(), 2);
    EXPECT_EQ(refusal_of([] {
        act([](CashService& service) { return service.set_active(QUuid::createUuid(), true); });
    }),
        not_found());
}

TEST_F(CashTest, RemovalOnlyAtZeroAndFinal)
{
    const CashAccountSummary cent = new_box("0.01");
    EXPECT_EQ(refusal_of([&] {
        act([&](CashService& service) {
            service.delete_account(cent.id);
            return 0;
        });
    }),
        rule("Bakiyesi sıfır olmayan kasa kaldırılamaz."));

    // An inactive box whose movements bring it to zero.
    const CashAccountSummary box = new_box("10");
    add_movement(box.id, "outflow", "10");
    act([&](CashService& service) { return service.set_active(box.id, false); });
    act([&](CashService& service) {
        service.delete_account(box.id);
        return 0;
    });

    const std::vector<CashAccountSummary> listed
        = act([](CashService& service) { return service.list_accounts(); });
    EXPECT_TRUE(std::none_of(
        listed.begin(), listed.end(), [&](const CashAccountSummary& s) { return s.id == box.id; }));
    EXPECT_EQ(refusal_of([&] { details(box.id); }), not_found());
    EXPECT_EQ(refusal_of([&] {
        act([&](CashService& service) {
            service.delete_account(box.id);
            return 0;
        });
    }),
        not_found());
    EXPECT_EQ(row_count(box.id), 1);

    const SqlRow stored = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM cash_accounts WHERE id = $1", { box.id });
    });
    EXPECT_TRUE(stored.get<bool>("is_deleted"));
    EXPECT_FALSE(stored.get<bool>("is_active"));
    EXPECT_EQ(stored.get<QUuid>("deleted_by_id"), user_);
    EXPECT_FALSE(stored.is_null("deleted_at"));
    EXPECT_EQ(stored.get<int>("version"), 3); // deactivated, then removed

    // The removed box's code passes the service but stays taken in the database.
    EXPECT_THROW(act([&](CashService& service) {
        return service.create_account({ .code = box.code,
            .name = QStringLiteral("Yeniden"),
            .currency = QStringLiteral("TRY"),
            .opening_balance = dec("0") });
    }),
        database::UniqueViolation);
}

// --- cost of the reads ------------------------------------------------------------------------

TEST_F(CashTest, ListAndStatementStayOneStatementAsRowsGrowTenfold)
{
    const auto grow = [&](const QString& prefix, int boxes, int rows_per_box) {
        with_session([&](Session& session) {
            session.exec("INSERT INTO cash_accounts (id, company_id, code, name, currency,"
                         " opening_balance, is_active, version)"
                         " SELECT gen_random_uuid(), $1, $2 || g, 'Toplu ' || g, 'TRY', 0, true, 1"
                         " FROM generate_series(1, $3) g",
                { fixture_->company, prefix, boxes });
            session.exec(
                "INSERT INTO cash_transactions (id, company_id, cash_account_id,"
                " transaction_date, transaction_type, amount, currency, version)"
                " SELECT gen_random_uuid(), a.company_id, a.id, now() - g * interval '1 hour',"
                " CASE WHEN g % 4 = 0 THEN 'outflow' ELSE 'inflow' END, 1.25, 'TRY', 1"
                " FROM cash_accounts a, generate_series(1, $3) g"
                " WHERE a.company_id = $1 AND a.code LIKE $2 || '%'",
                { fixture_->company, prefix, rows_per_box });
            return 0;
        });
    };
    const auto measure = [&](const QUuid& box) {
        return with_session([&](Session& session) {
            SqlCashRepository repository(session);
            CashService service(repository, fixture_->company, user_);
            long long before = session.statement_count();
            const std::vector<CashAccountSummary> listed = service.list_accounts();
            const long long list_statements = session.statement_count() - before;
            before = session.statement_count();
            const CashAccountDetails read = service.get_details(box);
            return std::tuple(
                list_statements, session.statement_count() - before, listed.size(), read);
        });
    };
    const auto first_box = [&](const QString& code) {
        return with_session([&](Session& session) {
            return session
                .exec_one("SELECT id FROM cash_accounts WHERE company_id = $1 AND code = $2",
                    { fixture_->company, code })
                .get<QUuid>("id");
        });
    };

    grow(QStringLiteral("S-"), 4, 8);
    const auto [small_list, small_details, small_count, small_read] = measure(first_box("S-1"));
    grow(QStringLiteral("L-"), 40, 80);
    const auto [large_list, large_details, large_count, large_read] = measure(first_box("L-1"));

    EXPECT_EQ(small_list, 1);
    EXPECT_EQ(large_list, 1);
    // The statement, between setting its sort memory and setting it back.
    EXPECT_EQ(small_details, 3);
    EXPECT_EQ(large_details, 3);
    EXPECT_EQ(large_count, small_count + 40);
    // 80 rows of 1.25, every fourth an outflow: 60 in, 20 out.
    ASSERT_EQ(large_read.transactions.size(), 80u);
    EXPECT_EQ(large_read.account.total_inflow.to_std_string(), "75.00");
    EXPECT_EQ(large_read.account.total_outflow.to_std_string(), "25.00");
    EXPECT_EQ(large_read.account.balance.to_std_string(), "50.00");
    EXPECT_EQ(large_read.transactions.back().running_balance, large_read.account.balance);
}

// --- ledger links of other areas --------------------------------------------------------------

TEST_F(CashTest, OtherAreasPostRewriteAndVoidTheirRowsByLink)
{
    const CashAccountSummary box = new_box("100");
    const CashAccountSummary other_box = new_box("0");
    const QUuid collection = QUuid::createUuid();
    const std::vector<QString> kinds { QStringLiteral("job_settlement") };

    const QUuid posted = with_session([&](Session& session) {
        SqlCashRepository ledger(session);
        const QUuid id = ledger.post(fixture_->company, user_,
            CashPosting { .cash_account_id = box.id,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = utc(8),
                .amount = dec("40.005"),
                .currency = QStringLiteral("TRY"),
                .document_no = QStringLiteral("IS-2026-0001"),
                .description = QStringLiteral("Tahsilat"),
                .party_id = std::nullopt,
                .source_type = QStringLiteral("job_settlement"),
                .source_id = collection });
        // Visible to the same unit of work at once.
        EXPECT_EQ(ledger.find_posting(fixture_->company, kinds, collection), id);
        EXPECT_EQ(ledger.get_balance(fixture_->company, box.id), dec("140.00"));
        return id;
    });
    EXPECT_EQ(details(box.id).transactions.at(0).inflow.to_std_string(), "40.00");

    with_session([&](Session& session) {
        SqlCashRepository ledger(session);
        EXPECT_EQ(ledger.find_posting(
                      fixture_->company, { QStringLiteral("party_collection") }, collection),
            std::nullopt);
        EXPECT_EQ(ledger.find_posting(fixture_->other_company, kinds, collection), std::nullopt);
        // The row moves to another box and turns into an outflow.
        EXPECT_TRUE(ledger.rewrite_posting(fixture_->company, user_, posted,
            CashPosting { .cash_account_id = other_box.id,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = utc(9),
                .amount = dec("30"),
                .currency = QStringLiteral("TRY"),
                .source_type = QStringLiteral("job_settlement"),
                .source_id = collection }));
        return 0;
    });
    EXPECT_EQ(details(box.id).account.balance.to_std_string(), "100.00");
    EXPECT_EQ(details(other_box.id).account.balance.to_std_string(), "30.00");
    EXPECT_EQ(stored_row(posted).get<QUuid>("source_id"), collection);

    const QDateTime voided_at = utc(10, 9, 15);
    const int voided = with_session([&](Session& session) {
        return SqlCashRepository(session).void_postings(
            fixture_->company, user_, kinds, collection, voided_at);
    });
    EXPECT_EQ(voided, 1);
    EXPECT_TRUE(details(other_box.id).transactions.empty());
    EXPECT_EQ(details(other_box.id).account.balance.to_std_string(), "0.00");
    EXPECT_EQ(stored_row(posted).get<QDateTime>("deleted_at"), voided_at);
    EXPECT_EQ(with_session([&](Session& session) {
        return SqlCashRepository(session).void_postings(
            fixture_->company, user_, kinds, collection, voided_at);
    }),
        0);
}

} // namespace
