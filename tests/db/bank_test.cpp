// Bank accounts: IBAN rules, fees on money out and transfers, balances and statements summed in
// SQL, transfers as one unit of work, and the ledger links other areas post through.
#include "application/bank/bank_service.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/bank_repository.h"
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

using erp::application::bank::BankAccountDetails;
using erp::application::bank::BankAccountSummary;
using erp::application::bank::BankPosting;
using erp::application::bank::BankService;
using erp::application::bank::CreateBankAccountCommand;
using erp::application::bank::CreateBankTransactionCommand;
using erp::application::bank::CreateBankTransferCommand;
using erp::core::Decimal;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlBankRepository;
namespace core = erp::core;
namespace database = erp::infrastructure::database;

// Gives a moment in April 2026, UTC, at noon unless an hour is passed. With year and month fixed,
// the day alone sets the order of the movements in a test. It has to lie between 1 and 30, since
// QDate(2026, 4, 31) is invalid and an invalid date is refused by the service.
QDateTime utc(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 4, day), QTime(hour, 0), Qt::UTC);
}

using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

// The one refusal expected for an unknown id, for an account of another company and for a removed
// account. The tests compare all three with this same value, so a caller can't tell from the
// answer whether the account exists somewhere else.
Refusal not_found()
{
    return erp::testing::missing("Banka hesabı bulunamadı.");
}

// Business calls go through act, which hands the test a BankService, while with_session gives the
// bare session for looking at stored rows and for setting up data. The static helpers share
// fixture_ and user_ with the tests. Accounts of several tests can sit in the same company, so a
// test creates its own accounts and either finds them by id in a listing, compares counts before
// and after, or works in a company of its own.
class BankTest : public erp::testing::AreaTest<SqlBankRepository, BankService> {
protected:
    // Sets an account up through the shared test helper, so that it can start inactive or in
    // another company without a service call for each state. The default for company reads
    // fixture_ at the moment of the call, so the fixture has to be up by then.
    static BankAccountSummary new_account(const char* opening, const char* currency = "TRY",
        bool active = true, const QUuid& company = fixture_->company,
        const QString& bank_name = QStringLiteral("Banka"))
    {
        return erp::testing::new_bank_account(
            *fixture_->database, company, user_, opening, currency, active, bank_name);
    }

    // Posts through the service and returns the account's summary as it stands after the write. A
    // refusal is not caught here, so a caller that expects one wraps the call in refusal_of. The
    // type is passed on as written, which lets a test send it with spaces or capitals.
    static BankAccountSummary add_movement(const QUuid& account, const char* type,
        const char* amount, const char* fee = "0", const QDateTime& date = utc(10))
    {
        return act([&](BankService& service) {
            return service.add_transaction({ .bank_account_id = account,
                .transaction_type = QString::fromLatin1(type),
                .transaction_date = date,
                .amount = dec(amount),
                .fee_amount = dec(fee) });
        });
    }

    // Reads in an act of its own, apart from the one that wrote, so the figures come from what the
    // database kept and not from objects still held by the writing service.
    static BankAccountDetails details(const QUuid& account)
    {
        return act([&](BankService& service) { return service.get_details(account); });
    }

    // Counts in plain SQL, with no condition but the account id. It therefore still works for a
    // removed account or one of another company, where get_details would refuse, and it shows a
    // leftover row that a statement might hide.
    static long long row_count(const QUuid& account)
    {
        return with_session([&](Session& session) {
            return session
                .exec_one("SELECT count(*) AS n FROM bank_transactions WHERE bank_account_id = $1",
                    { account })
                .get<long long>("n");
        });
    }

    // Fetches the whole row, for columns that the tests check in the table itself, such as
    // source_type, source_id and counter_bank_account_id. It expects the id to exist.
    static SqlRow stored_row(const QUuid& transaction_id)
    {
        return with_session([&](Session& session) {
            return session.exec_one(
                "SELECT * FROM bank_transactions WHERE id = $1", { transaction_id });
        });
    }
};

// --- names ------------------------------------------------------------------------------------

TEST(BankAccountNames, DisplayNameAndAccountName)
{
    // The two names differ in the branch alone: display_name includes it, account_name leaves it
    // out. Transfers use account_name for the counter account and for the description, so a change
    // to its format also changes the text stored with new transfers.
    struct Case {
        std::optional<QString> branch;
        QString iban;
        QString display_name;
        QString account_name;
    };
    // The IBAN is masked down to its last four characters: TR000000000000001234 becomes ****1234.
    // A branch that is absent and one that holds an empty string both drop out together with their
    // separator, so no doubled dot is left behind. An empty IBAN leaves the four stars with
    // nothing after them.
    const Case cases[] = {
        { QStringLiteral("S"), QStringLiteral("TR000000000000001234"),
            QStringLiteral("B · S · ****1234"), QStringLiteral("B · ****1234") },
        { std::nullopt, QStringLiteral("TR000000000000001234"), QStringLiteral("B · ****1234"),
            QStringLiteral("B · ****1234") },
        { QString(), QStringLiteral("TR000000000000005678"), QStringLiteral("B · ****5678"),
            QStringLiteral("B · ****5678") },
        { QStringLiteral("S"), QString(), QStringLiteral("B · S · ****"),
            QStringLiteral("B · ****") },
    };
    for (const Case& c : cases) {
        BankAccountSummary account;
        account.bank_name = QStringLiteral("B");
        account.bank_branch = c.branch;
        account.iban = c.iban;
        EXPECT_EQ(account.display_name(), c.display_name);
        EXPECT_EQ(account.account_name(), c.account_name);
    }
}

TEST(BankIban, NormalisedThenMatchedAsAWhole)
{
    // Spaces and the tab are removed wherever they stand, not just at the ends, and letters are
    // raised to capitals. Uniqueness depends on this, because two spellings of one IBAN have to
    // become the same string before they are compared.
    EXPECT_EQ(BankService::normalize_iban(QStringLiteral(" tr33 0006 1005\t1978 6457 8413 26 ")),
        QStringLiteral("TR330006100519786457841326"));
    struct Case {
        QString iban;
        bool valid;
    };
    // Apart from the empty string, each refused IBAN breaks one rule. The length runs from 15 to
    // 34, the first two characters are letters, the next two digits, and the rest letters or
    // digits. The case ending in a line break has 15 good characters before it: a pattern anchored
    // with a dollar sign can match just before a final line break, so the match has to cover the
    // whole string.
    const Case cases[] = {
        { QStringLiteral("TR12") + QString(10, QChar(u'0')), false }, // 14 characters
        { QStringLiteral("TR12") + QString(11, QChar(u'0')), true }, // 15
        { QStringLiteral("GB12") + QString(30, QChar(u'A')), true }, // 34
        { QStringLiteral("GB12") + QString(31, QChar(u'A')), false }, // 35
        { QStringLiteral("TR99ABCDEFGHIJK"), true }, // check digits are not verified
        { QStringLiteral("1R12ABCDEFGHIJK"), false },
        { QStringLiteral("TRX2ABCDEFGHIJK"), false },
        { QStringLiteral("TR12ABCDEFGHIJ-"), false },
        { QStringLiteral("TR12ABCDEFGHIJK\n"), false },
        { QString(), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BankService::is_valid_iban(c.iban), c.valid) << c.iban.toStdString();
    }
}

// --- accounts ---------------------------------------------------------------------------------

TEST_F(BankTest, CreateNormalisesAndRefusesTheSameIbanInAnotherGrouping)
{
    // Each text arrives with spaces or in small letters to show what is cleaned before storing.
    // The branch made of blanks ends up as no value instead of an empty string. The opening
    // balance 10.005 has one decimal too many and is read back as 10.00, which rules out rounding
    // halves upwards, as that would give 10.01.
    const BankAccountSummary account = act([](BankService& service) {
        return service.create_account({ .bank_name = QStringLiteral("  Ova "),
            .bank_branch = QStringLiteral("   "),
            .account_number = QStringLiteral(" 123 "),
            .iban = QStringLiteral("tr33 0006 1005 1978 6457 8413 26"),
            .currency = QStringLiteral(" gbp"),
            .opening_balance = dec("10.005") });
    });
    EXPECT_EQ(account.bank_name, QStringLiteral("Ova"));
    EXPECT_EQ(account.bank_branch, std::nullopt);
    EXPECT_EQ(account.account_number, QStringLiteral("123"));
    EXPECT_EQ(account.iban, QStringLiteral("TR330006100519786457841326"));
    EXPECT_EQ(account.currency, QStringLiteral("GBP"));

    const BankAccountDetails read = details(account.id);
    // Compares whole summaries: what create_account answers has to equal a later read, so a caller
    // can show the answer without reading the account again.
    EXPECT_EQ(read.account, account);
    EXPECT_EQ(read.account.opening_balance.to_std_string(), "10.00");
    EXPECT_EQ(read.account.total_fees.to_std_string(), "0.00");
    EXPECT_TRUE(read.transactions.empty());

    // The same IBAN with its spaces elsewhere and under another bank name. Both spellings
    // normalise to TR330006100519786457841326, so the check has to run on the normalised value.
    // Run on the raw text, it would let the second account past the service's own refusal.
    EXPECT_EQ(refusal_of([] {
        act([](BankService& service) {
            return service.create_account({ .bank_name = QStringLiteral("Başka"),
                .iban = QStringLiteral("TR3300 0610 0519 7864 5784 1326"),
                .currency = QStringLiteral("TRY"),
                .opening_balance = dec("0") });
        });
    }),
        rule("Bu IBAN daha önce kullanılmış."));
}

// Each case starts from a fresh copy of a valid command and spoils it, so the refusal can come
// from that change alone. Where two fields are spoiled together, the expected text shows which
// check runs first.
TEST_F(BankTest, CreateRefusalsInTheirOrder)
{
    const CreateBankAccountCommand valid { .bank_name = QStringLiteral("Banka"),
        .iban = QStringLiteral("TR120000000000000000000001"),
        .currency = QStringLiteral("TRY"),
        .opening_balance = dec("0") };
    struct Case {
        std::function<void(CreateBankAccountCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        { [](auto& c) {
             c.bank_name = QStringLiteral("  ");
             c.iban = QString();
         },
            validation("Banka adı zorunludur.") },
        { [](auto& c) { c.bank_name = QString(161, QChar(u'b')); },
            validation("Banka adı en fazla 160 karakter olabilir.") },
        { [](auto& c) { c.bank_branch = QString(101, QChar(u'ş')); },
            validation("Şube adı en fazla 100 karakter olabilir.") },
        { [](auto& c) { c.account_number = QString(51, QChar(u'1')); },
            validation("Hesap numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) {
             c.iban = QStringLiteral("TR12") + QString(10, QChar(u'0'));
             c.currency = QStringLiteral("XAU");
         },
            validation("IBAN formatı geçersizdir.") },
        { [](auto& c) { c.currency = QStringLiteral("XAU"); },
            validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.opening_balance = dec("-1"); },
            validation("Devir bakiyesi negatif olamaz.") },
        { [](auto& c) { c.opening_balance = dec("1000000000000000000"); },
            validation("Devir bakiyesi izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.bank_branch = QStringLiteral("Ş") + QChar(u'\0'); },
            validation(erp::application::common::kNulCharacterText) },
    };
    for (const Case& c : cases) {
        CreateBankAccountCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](BankService& service) { return service.create_account(command); });
        }),
            c.expected);
    }
    // 100 and 50 characters pass, and another company may hold the same IBAN.
    CreateBankAccountCommand longest = valid;
    // The letter ş takes two bytes in UTF-8, so 100 of them make 200 bytes. Passing them shows
    // that the limit counts characters and not bytes.
    longest.bank_branch = QString(100, QChar(u'ş'));
    longest.account_number = QString(50, QChar(u'1'));
    // No value from refusal_of means that neither call was refused. The first call also shows that
    // the refused cases stored nothing: most of them carried this same IBAN, and a row left by one
    // of them would make this call fail as a duplicate.
    EXPECT_EQ(refusal_of([&] {
        act([&](BankService& service) { return service.create_account(longest); });
        act([&](BankService& service) { return service.create_account(longest); },
            fixture_->other_company);
    }),
        std::nullopt);
}

TEST_F(BankTest, ListIsOrderedByBankNameThenIban)
{
    // A company made for this test holds nothing but the three accounts added below, so the whole
    // list can be compared. In the fixture's company, accounts of other tests could stand in
    // between.
    const QUuid company = fixture_->database->run([](Session& session) {
        return database::Base<database::models::CompanyModel>::insert(session,
            { { "code", "SIRALI" }, { "legal_name", "Sıralı" }, { "default_currency", "TRY" },
                { "is_active", true } });
    });
    const auto add = [&](const char* bank, const char* iban) {
        act(
            [&](BankService& service) {
                return service.create_account({ .bank_name = QString::fromUtf8(bank),
                    .iban = QString::fromLatin1(iban),
                    .currency = QStringLiteral("TRY"),
                    .opening_balance = dec("0") });
            },
            company);
    };
    // The order of insertion and the IBANs are chosen so that a wrong sort shows. Sorting by IBAN
    // alone would put Alfa, with TR09, last, and keeping the order of insertion within a bank
    // would put TR02 before TR01.
    add("Beta", "TR02000000000000000000");
    add("Alfa", "TR09000000000000000000");
    add("Beta", "TR01000000000000000000");
    const std::vector<BankAccountSummary> listed
        = act([](BankService& service) { return service.list_accounts(); }, company);
    std::vector<QString> order;
    for (const BankAccountSummary& account : listed) {
        order.push_back(account.bank_name + QLatin1Char('/') + account.iban.left(4));
    }
    EXPECT_EQ(order,
        (std::vector<QString> { QStringLiteral("Alfa/TR09"), QStringLiteral("Beta/TR01"),
            QStringLiteral("Beta/TR02") }));
}

// --- movements and fees -----------------------------------------------------------------------

TEST_F(BankTest, MovementRefusalsWriteNothing)
{
    // The refused movements are aimed at three accounts with an opening balance of 100 each: one
    // that is usable, one inactive and one of another company. Because the opening balance is not
    // a movement, the row counts at the end can be expected to be zero.
    const QUuid account = new_account("100").id;
    const QUuid inactive = new_account("100", "TRY", false).id;
    const QUuid foreign = new_account("100", "TRY", true, fixture_->other_company).id;
    // Two parties that exist in the database but may not be linked: one belongs to another
    // company, one has been removed. Both must give the same answer as an id that was made up.
    const auto [foreign_party, removed_party] = erp::testing::unlinkable_parties(
        *fixture_->database, fixture_->company, fixture_->other_company, user_);
    const CreateBankTransactionCommand valid { .bank_account_id = account,
        .transaction_type = QStringLiteral("outflow"),
        .transaction_date = utc(5),
        .amount = dec("10"),
        .fee_amount = dec("0") };
    struct Case {
        std::function<void(CreateBankTransactionCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        // The account is checked before the input, the party it names next.
        { [&](auto& c) {
             c.bank_account_id = inactive;
             c.amount = dec("-1");
             c.party_id = QUuid::createUuid();
         },
            rule("Pasif banka hesabına hareket girilemez.") },
        { [](auto& c) {
             c.party_id = QUuid::createUuid();
             c.amount = dec("-1");
         },
            missing("Cari hesap bulunamadı.") },
        { [&](auto& c) { c.party_id = foreign_party; }, missing("Cari hesap bulunamadı.") },
        { [&](auto& c) { c.party_id = removed_party; }, missing("Cari hesap bulunamadı.") },
        { [](auto& c) { c.transaction_type = QStringLiteral("transfer_out"); },
            validation("Geçersiz banka hareket türü seçildi.") },
        { [](auto& c) { c.amount = dec("0.00"); }, validation("Tutar sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.fee_amount = dec("-0.01"); },
            validation("Masraf tutarı negatif olamaz.") },
        { [](auto& c) {
             c.transaction_type = QStringLiteral("inflow");
             c.fee_amount = dec("0.50");
         },
            validation("Para girişinde banka masrafı girilemez.") },
        { [](auto& c) { c.reference_no = QString(81, QChar(u'R')); },
            validation("Referans numarası en fazla 80 karakter olabilir.") },
        { [](auto& c) { c.amount = dec("1000000000000000000"); },
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.fee_amount = dec("99999999999999999999999999999999999999"); },
            validation("Masraf tutarı izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.reference_no = QStringLiteral("R") + QChar(u'\0'); },
            validation(erp::application::common::kNulCharacterText) },
        { [](auto& c) { c.transaction_date = QDateTime(); },
            validation("Tarih geçerli bir tarih olmalıdır.") },
        { [](auto& c) {
             c.amount = dec("90");
             c.fee_amount = dec("10.01");
         },
            rule("Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz.") },
        { [](auto& c) { c.bank_account_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.bank_account_id = foreign; }, not_found() },
    };
    for (const Case& c : cases) {
        CreateBankTransactionCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](BankService& service) { return service.add_transaction(command); });
        }),
            c.expected);
    }
    // Counts can't be negative, so a sum of zero means that none of the three accounts got a row.
    EXPECT_EQ(row_count(account) + row_count(inactive) + row_count(foreign), 0);
}

TEST_F(BankTest, FeesLowerTheBalanceLineByLine)
{
    const QUuid account = new_account("1000").id;
    // The type is sent in capitals with spaces around it. It has to be normalised before it is
    // used, and the statement below shows the 100.00 in the inflow column.
    add_movement(account, " INFLOW ", "100", "0", utc(2));
    // The balance is 1000 + 100 = 1100 here. An outflow of 1090 with a fee of 10.01 needs 1100.01
    // and is refused by one cent; with a fee of 10 it needs exactly 1100 and empties the account.
    EXPECT_EQ(refusal_of([&] { add_movement(account, "outflow", "1090", "10.01", utc(3)); }),
        rule("Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz."));
    const BankAccountSummary emptied = add_movement(account, "outflow", "1090", "10", utc(3));
    // Entered last but dated first, so the statement has to sort by date before it adds up its
    // lines. Kept in order of entry, this line would come third.
    add_movement(account, "inflow", "40", "0", utc(1)); // back-dated

    const BankAccountDetails read = details(account);
    ASSERT_EQ(read.transactions.size(), 3u);
    struct Line {
        const char* inflow;
        const char* outflow;
        const char* fee;
        const char* running;
    };
    // The running balance starts from the opening 1000: plus 40 is 1040, plus 100 is 1140, less
    // 1090 and the fee of 10 is 40. The fee has a column of its own and is not folded into the
    // outflow, yet both lower the running balance on the same line.
    const Line expected[] = {
        { "40.00", "0.00", "0.00", "1040.00" },
        { "100.00", "0.00", "0.00", "1140.00" },
        { "0.00", "1090.00", "10.00", "40.00" },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.transactions[i].inflow.to_std_string(), expected[i].inflow);
        EXPECT_EQ(read.transactions[i].outflow.to_std_string(), expected[i].outflow);
        EXPECT_EQ(read.transactions[i].fee_amount.to_std_string(), expected[i].fee);
        EXPECT_EQ(read.transactions[i].running_balance.to_std_string(), expected[i].running);
    }
    // This summary was answered before the back-dated inflow was entered, so it still says zero,
    // while the later read says 40.00.
    EXPECT_EQ(emptied.balance.to_std_string(), "0.00");
    EXPECT_EQ(read.account.total_inflow.to_std_string(), "140.00");
    EXPECT_EQ(read.account.total_outflow.to_std_string(), "1090.00");
    EXPECT_EQ(read.account.total_fees.to_std_string(), "10.00");
    EXPECT_EQ(read.account.balance.to_std_string(), "40.00");

    const std::vector<BankAccountSummary> listed
        = act([](BankService& service) { return service.list_accounts(); });
    // The list and the statement must give the same summary for one account. The account is looked
    // up by id because the company may hold others.
    const auto in_list = std::find_if(
        listed.begin(), listed.end(), [&](const BankAccountSummary& s) { return s.id == account; });
    ASSERT_NE(in_list, listed.end());
    EXPECT_EQ(*in_list, read.account);

    // A movement posted without a source is stored as manual_bank with no source id, which tells
    // it apart from the rows that transfers and other areas post.
    const SqlRow manual = stored_row(read.transactions[0].id);
    EXPECT_EQ(manual.get<QString>("source_type"), QStringLiteral("manual_bank"));
    EXPECT_TRUE(manual.is_null("source_id"));
    EXPECT_EQ(manual.get<QString>("transaction_type"), QStringLiteral("inflow"));
}

TEST_F(BankTest, MovementKeepsItsLinkAndReadsZonelessTimeAsUtc)
{
    const QUuid account = new_account("50", "EUR").id;
    // The party is inserted through the model, without its own service, because here it just has
    // to exist in the right company to be linked.
    const QUuid party = with_session([](Session& session) {
        return database::Base<database::models::PartyModel>::insert(session,
            { { "company_id", fixture_->company }, { "code", "C-1" }, { "party_type", "supplier" },
                { "name", "Tedarikçi" }, { "risk_limit", Decimal(0) },
                { "default_currency", "EUR" }, { "is_active", true } });
    });
    act([&](BankService& service) {
        return service.add_transaction({ .bank_account_id = account,
            .transaction_type = QStringLiteral("outflow"),
            .transaction_date = QDateTime(QDate(2026, 4, 1), QTime(14, 30), Qt::LocalTime),
            .amount = dec("5"),
            .fee_amount = dec("0"),
            .reference_no = QStringLiteral(" REF-1 "),
            .description = QStringLiteral("  "),
            .party_id = party,
            .source_type = QStringLiteral("party_payment"),
            .source_id = party });
    });
    const BankAccountDetails read = details(account);
    ASSERT_EQ(read.transactions.size(), 1u);
    EXPECT_EQ(read.transactions[0].transaction_date,
        QDateTime(QDate(2026, 4, 1), QTime(14, 30), Qt::UTC));
    EXPECT_EQ(read.transactions[0].reference_no, QStringLiteral("REF-1"));
    EXPECT_EQ(read.transactions[0].description, std::nullopt);
    // The command names no currency: the movement takes it from the account.
    EXPECT_EQ(read.transactions[0].currency, QStringLiteral("EUR"));
    const SqlRow stored = stored_row(read.transactions[0].id);
    EXPECT_EQ(stored.get<QString>("source_type"), QStringLiteral("party_payment"));
    EXPECT_EQ(stored.get<QUuid>("source_id"), party);
    EXPECT_EQ(stored.get<QUuid>("party_id"), party);
}

// --- transfers --------------------------------------------------------------------------------

TEST_F(BankTest, TransferChargesTheFeeToTheSourceLegOnly)
{
    const BankAccountSummary a = new_account("1000");
    // The target gets another bank name so that the two account names can be told apart in the
    // checks of counter account and description.
    const BankAccountSummary b
        = new_account("0", "TRY", true, fixture_->company, QStringLiteral("Hedef"));
    act([&](BankService& service) {
        return service.transfer({ .source_bank_account_id = a.id,
            .target_bank_account_id = b.id,
            .transaction_date = utc(4),
            .amount = dec("500"),
            .fee_amount = dec("5"),
            .reference_no = QStringLiteral(" EFT-9 ") });
    });
    const BankAccountDetails source = details(a.id);
    const BankAccountDetails target = details(b.id);
    // The source pays amount and fee, 1000 - 500 - 5 = 495, and the target receives the bare 500.
    // Charging the fee to both legs would take it twice.
    EXPECT_EQ(source.account.balance.to_std_string(), "495.00");
    EXPECT_EQ(target.account.balance.to_std_string(), "500.00");
    ASSERT_EQ(source.transactions.size(), 1u);
    ASSERT_EQ(target.transactions.size(), 1u);
    const auto& out = source.transactions[0];
    const auto& in = target.transactions[0];
    EXPECT_EQ(out.outflow.to_std_string(), "500.00");
    EXPECT_EQ(out.fee_amount.to_std_string(), "5.00");
    EXPECT_EQ(in.inflow.to_std_string(), "500.00");
    EXPECT_EQ(in.fee_amount.to_std_string(), "0.00");
    EXPECT_EQ(out.counter_bank_account_name, b.account_name());
    EXPECT_EQ(in.counter_bank_account_name, a.account_name());
    // Without a description in the command, the service writes one from the two account names,
    // source first. Both legs carry the same text, so either statement shows the direction of the
    // transfer.
    const QString description = a.account_name() + QStringLiteral(" → ") + b.account_name()
        + QStringLiteral(" banka transferi");
    EXPECT_EQ(out.description, description);
    EXPECT_EQ(in.description, description);
    EXPECT_EQ(in.reference_no, QStringLiteral("EFT-9"));

    const SqlRow out_row = stored_row(out.id);
    const SqlRow in_row = stored_row(in.id);
    EXPECT_EQ(out_row.get<QString>("transaction_type"), QStringLiteral("transfer_out"));
    EXPECT_EQ(in_row.get<QString>("transaction_type"), QStringLiteral("transfer_in"));
    EXPECT_EQ(out_row.get<QString>("source_type"), QStringLiteral("bank_transfer"));
    // The two legs are tied together by a common source_id. The check that it is not null comes
    // before the comparison, because two null ids would also be equal and would tie nothing.
    EXPECT_FALSE(out_row.get<QUuid>("source_id").isNull());
    EXPECT_EQ(out_row.get<QUuid>("source_id"), in_row.get<QUuid>("source_id"));
    EXPECT_EQ(out_row.get<QUuid>("counter_bank_account_id"), b.id);
    EXPECT_EQ(in_row.get<QUuid>("counter_bank_account_id"), a.id);
}

TEST_F(BankTest, TransferRefusalsInTheirOrder)
{
    // The extra accounts each differ from the source in one respect: one is inactive but in the
    // same currency, the other is active but in dollars. Each refusal can then be traced to that
    // one difference.
    const QUuid a = new_account("100").id;
    const QUuid b = new_account("0").id;
    const QUuid inactive = new_account("100", "TRY", false).id;
    const QUuid dollars = new_account("100", "USD").id;
    const CreateBankTransferCommand valid { .source_bank_account_id = a,
        .target_bank_account_id = b,
        .transaction_date = utc(6),
        .amount = dec("10"),
        .fee_amount = dec("0") };
    struct Case {
        std::function<void(CreateBankTransferCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        { [&](auto& c) { c.target_bank_account_id = a; },
            validation("Kaynak ve hedef banka hesabı aynı olamaz.") },
        { [](auto& c) { c.source_bank_account_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.target_bank_account_id = inactive; },
            rule("Transfer için her iki banka hesabı da aktif olmalıdır.") },
        { [&](auto& c) {
             c.target_bank_account_id = dollars;
             c.amount = dec("-3");
         },
            rule("Transfer yalnızca aynı para birimindeki banka hesapları arasında yapılabilir.") },
        { [](auto& c) {
             c.amount = dec("0");
             c.fee_amount = dec("-1");
         },
            validation("Transfer tutarı sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.fee_amount = dec("-0.01"); },
            validation("Masraf tutarı negatif olamaz.") },
        { [](auto& c) { c.amount = dec("1000000000000000000"); },
            validation("Transfer tutarı izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.fee_amount = dec("1000000000000000000"); },
            validation("Masraf tutarı izin verilen en büyük değeri aşıyor.") },
        // The input is checked before the balance.
        { [](auto& c) {
             c.reference_no = QString(81, QChar(u'R'));
             c.amount = dec("100.01");
         },
            validation("Referans numarası en fazla 80 karakter olabilir.") },
        { [](auto& c) { c.transaction_date = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC); },
            validation("Tarih geçerli bir tarih olmalıdır.") },
        { [](auto& c) {
             c.amount = dec("95");
             c.fee_amount = dec("5.01");
         },
            rule("Kaynak banka hesabı bakiyesi transfer ve masraf için yetersiz.") },
    };
    for (const Case& c : cases) {
        CreateBankTransferCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](BankService& service) { return service.transfer(command); });
        }),
            c.expected);
    }
    EXPECT_EQ(row_count(a) + row_count(b) + row_count(inactive) + row_count(dollars), 0);
    // Amount plus fee equal to the balance is allowed.
    CreateBankTransferCommand exact = valid;
    exact.amount = dec("95");
    exact.fee_amount = dec("5");
    // The first of the two summaries is the source account's. Its balance can reach zero here only
    // because the refused cases above left the 100 untouched.
    EXPECT_EQ(act([&](BankService& service) {
        return service.transfer(exact);
    }).first.balance.to_std_string(),
        "0.00");
}

// --- answers of the postings -----------------------------------------------------------------

// A movement answers the account's totals after its write, a transfer those of both accounts,
// source first: what a later read of each account says.
TEST_F(BankTest, PostingsAnswerTheTotalsAfterTheWrite)
{
    const BankAccountSummary a = new_account("100");
    const BankAccountSummary b = new_account("5");
    // Puts inflow, outflow, fees and balance into one line in that order, so a failed comparison
    // shows all four figures at once.
    const auto figures = [](const BankAccountSummary& s) {
        return s.total_inflow.to_std_string() + " " + s.total_outflow.to_std_string() + " "
            + s.total_fees.to_std_string() + " " + s.balance.to_std_string();
    };

    const BankAccountSummary in = add_movement(a.id, "inflow", "30");
    EXPECT_EQ(figures(in), "30.00 0.00 0.00 130.00");
    EXPECT_EQ(in, details(a.id).account);
    // 130 - 20 - 1.50 leaves 108.50. Each answer is compared with a fresh read as well as with
    // fixed figures, so the total worked out on posting and the one worked out on reading can't
    // drift apart.
    const BankAccountSummary out = add_movement(a.id, "outflow", "20", "1.50");
    EXPECT_EQ(figures(out), "30.00 20.00 1.50 108.50");
    EXPECT_EQ(out, details(a.id).account);

    const auto [source, target] = act([&](BankService& service) {
        return service.transfer({ .source_bank_account_id = a.id,
            .target_bank_account_id = b.id,
            .transaction_date = utc(11),
            .amount = dec("40"),
            .fee_amount = dec("2") });
    });
    EXPECT_EQ(source.id, a.id);
    // The transfer counts in the ordinary totals: outflow 20 + 40 = 60, fees 1.50 + 2 = 3.50,
    // balance 108.50 - 40 - 2 = 66.50. The target goes from 5 to 45 with no fee.
    EXPECT_EQ(figures(source), "30.00 60.00 3.50 66.50");
    EXPECT_EQ(source, details(a.id).account);
    EXPECT_EQ(target.id, b.id);
    EXPECT_EQ(figures(target), "40.00 0.00 0.00 45.00");
    EXPECT_EQ(target, details(b.id).account);
}

// --- several desktops on one database --------------------------------------------------------

TEST_F(BankTest, TwoOutflowsAtOnceCannotOverdrawTheAccount)
{
    const QUuid account = new_account("100").id;
    // One outflow needs 55 + 5 = 60, so a balance of 100 covers one but not two. Both together
    // would bring the account to -20.
    const CreateBankTransactionCommand outflow { .bank_account_id = account,
        .transaction_type = QStringLiteral("outflow"),
        .transaction_date = utc(8),
        .amount = dec("55"),
        .fee_amount = dec("5") };
    std::optional<Refusal> second;
    // The second desktop asks while the first has written and not yet committed.
    erp::testing::overlapped(
        [&](const auto& hold) {
            act([&](BankService& service) {
                service.add_transaction(outflow);
                // Pauses inside the act, after the insert and before the commit. A second desktop
                // that summed the rows now without waiting would not see the uncommitted outflow,
                // would find 100 and would pass. To be refused it has to take its balance after
                // the first has committed.
                hold();
                return 0;
            });
        },
        [&] {
            second = refusal_of([&] {
                act([&](BankService& service) { return service.add_transaction(outflow); });
            });
        });
    EXPECT_EQ(second, rule("Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz."));
    EXPECT_EQ(details(account).account.balance.to_std_string(), "40.00");
}

TEST_F(BankTest, OppositeTransfersAtOnceNeitherDeadlockNorLoseMoney)
{
    const QUuid a = new_account("100").id;
    const QUuid b = new_account("100").id;
    std::mutex mutex;
    std::vector<std::string> failures;
    // Six transfers of 10 run each way. If each took its source account first and its target
    // second, two opposite transfers could each hold what the other waits for, and PostgreSQL
    // would abort one of them. Even if all six from one side went first, 60 of its 100 would be
    // used, so no order of running can cause a refusal for lack of balance.
    erp::testing::all_at_once(12, [&](int i) {
        const bool forward = i % 2 == 0;
        try {
            act([&](BankService& service) {
                return service.transfer({ .source_bank_account_id = forward ? a : b,
                    .target_bank_account_id = forward ? b : a,
                    .transaction_date = utc(9),
                    .amount = dec("10"),
                    .fee_amount = dec("0") });
            });
        } catch (const std::exception& error) {
            // The workers share one list, and adding to a vector from several threads needs the
            // lock. The error is kept as text so that the comparison below prints what went wrong.
            const std::lock_guard lock(mutex);
            failures.push_back(error.what());
        }
    });
    EXPECT_EQ(failures, std::vector<std::string> {});
    // Equal sums went both ways, so both accounts are back at 100. The row count adds what the
    // balances can't show: 12 transfers with two legs make 24 rows, so none was dropped or posted
    // twice.
    EXPECT_EQ(details(a).account.balance.to_std_string(), "100.00");
    EXPECT_EQ(details(b).account.balance.to_std_string(), "100.00");
    EXPECT_EQ(row_count(a) + row_count(b), 24);
}

TEST_F(BankTest, TransferThatFailsHalfWayLeavesNothing)
{
    const QUuid a = new_account("100").id;
    const QUuid b = new_account("0").id;
    // The trigger makes the database itself refuse the incoming leg, while the outgoing leg is let
    // through. It is not dropped afterwards; its condition on the description yarım keeps it away
    // from the transfers of other tests.
    erp::testing::execute_sql(fixture_->test_database.url(), QStringLiteral(R"sql(
        CREATE FUNCTION refuse_second_leg() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'second leg refused'; END $$;
        CREATE TRIGGER refuse_second_leg BEFORE INSERT ON bank_transactions FOR EACH ROW
        WHEN (NEW.transaction_type = 'transfer_in' AND NEW.description = 'yarım')
        EXECUTE FUNCTION refuse_second_leg();
    )sql"));
    EXPECT_THROW(act([&](BankService& service) {
        return service.transfer({ .source_bank_account_id = a,
            .target_bank_account_id = b,
            .transaction_date = utc(7),
            .amount = dec("40"),
            .fee_amount = dec("1"),
            .description = QStringLiteral("yarım") });
    }),
        database::DatabaseError);
    // Both legs belong to one transaction, so the failure of one takes the other with it. An
    // outgoing leg left behind would show as one row and a balance of 100 - 41 = 59.
    EXPECT_EQ(row_count(a) + row_count(b), 0);
    EXPECT_EQ(details(a).account.balance.to_std_string(), "100.00");
}

// --- activation and removal -------------------------------------------------------------------

TEST_F(BankTest, SetActiveAndRemoval)
{
    const BankAccountSummary account = new_account("0.01", "USD", false);
    // Setting the state that the account already has changes nothing: the answer equals the
    // account as created, and the version checked below is still 1.
    EXPECT_EQ(
        act([&](BankService& service) { return service.set_active(account.id, false); }), account);
    // Reads the version straight from the table. The last check comes after the removal, when the
    // service no longer gives the account out.
    const auto version = [&] {
        return with_session([&](Session& session) {
            return session
                .exec_one("SELECT version FROM bank_accounts WHERE id = $1", { account.id })
                .get<int>("version");
        });
    };
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(refusal_of([&] {
        act([&](BankService& service) {
            service.delete_account(account.id);
            return 0;
        });
    }),
        rule("Bakiyesi sıfır olmayan banka hesabı kaldırılamaz."));

    // An outflow takes the last cent; the account, made inactive, can then go.
    act([&](BankService& service) { return service.set_active(account.id, true); });
    EXPECT_EQ(version(), 2);
    add_movement(account.id, "outflow", "0.01", "0");
    act([&](BankService& service) { return service.set_active(account.id, false); });
    act([&](BankService& service) {
        service.delete_account(account.id);
        return 0;
    });
    EXPECT_EQ(refusal_of([&] { details(account.id); }), not_found());
    // Removal hides the account from reads and lists but leaves its movement in the table. The
    // account's own row stays too, which is why its version can still be read.
    EXPECT_EQ(row_count(account.id), 1);
    const std::vector<BankAccountSummary> listed
        = act([](BankService& service) { return service.list_accounts(); });
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
        [&](const BankAccountSummary& s) { return s.id == account.id; }));
    // The version goes from 1 to 2 on activation, to 3 on deactivation and to 4 on removal. The
    // outflow in between adds nothing, since a movement does not count as a change of the account
    // row.
    EXPECT_EQ(version(), 4);

    // The removed account's IBAN passes the service but stays taken in the database.
    EXPECT_THROW(act([&](BankService& service) {
        return service.create_account({ .bank_name = QStringLiteral("Yeniden"),
            .iban = account.iban,
            .currency = QStringLiteral("USD"),
            .opening_balance = dec("0") });
    }),
        database::UniqueViolation);
}

// --- cost of the reads ------------------------------------------------------------------------

TEST_F(BankTest, ListAndStatementStayOneStatementAsRowsGrowTenfold)
{
    // Fills the tables in bulk with SQL, as thousands of service calls would be slow. The bank
    // name marks one batch: it ends each IBAN, so that two batches starting from number 1 don't
    // collide, and it picks the accounts that get movements. A batch therefore needs a name that
    // is not yet in use.
    const auto grow = [&](const QString& bank, int accounts, int rows_per_account) {
        with_session([&](Session& session) {
            session.exec("INSERT INTO bank_accounts (id, company_id, bank_name, iban, currency,"
                         " opening_balance, is_active, version)"
                         " SELECT gen_random_uuid(), $1, $2::text, 'TR' || lpad(g::text, 20, '0') "
                         "|| $2::text,"
                         " 'TRY', 0, true, 1 FROM generate_series(1, $3) g",
                { fixture_->company, bank, accounts });
            session.exec("INSERT INTO bank_transactions (id, company_id, bank_account_id,"
                         " transaction_date, transaction_type, amount, fee_amount, currency,"
                         " version)"
                         " SELECT gen_random_uuid(), a.company_id, a.id,"
                         " now() - g * interval '1 hour',"
                         " CASE WHEN g % 4 = 0 THEN 'outflow' ELSE 'inflow' END, 2,"
                         " CASE WHEN g % 4 = 0 THEN 0.5 ELSE 0 END, 'TRY', 1"
                         " FROM bank_accounts a, generate_series(1, $3) g"
                         " WHERE a.company_id = $1 AND a.bank_name = $2::text",
                { fixture_->company, bank, rows_per_account });
            return 0;
        });
    };
    // Builds the repository and the service by hand on one session, because the count of
    // statements belongs to that session. Each cost is the difference of the count before and
    // after a call. Rows for the bank must have been added first, so that the search finds an
    // account to read.
    const auto measure = [&](const QString& bank) {
        return with_session([&](Session& session) {
            SqlBankRepository repository(session);
            BankService service(repository, fixture_->company, user_);
            long long before = session.statement_count();
            const std::vector<BankAccountSummary> listed = service.list_accounts();
            const long long list_statements = session.statement_count() - before;
            const auto first = std::find_if(
                listed.begin(), listed.end(), [&](const auto& a) { return a.bank_name == bank; });
            before = session.statement_count();
            const BankAccountDetails read = service.get_details(first->id);
            return std::tuple(
                list_statements, session.statement_count() - before, listed.size(), read, *first);
        });
    };

    // First 4 accounts with 8 rows each, then 40 with 80 each. A read that asked the database once
    // per account or once per row would need many more statements on the second round, while the
    // expected numbers stay the same.
    grow(QStringLiteral("KK"), 4, 8);
    const auto [small_list, small_details, small_count, small_read, small_listed]
        = measure(QStringLiteral("KK"));
    grow(QStringLiteral("BB"), 40, 80);
    const auto [large_list, large_details, large_count, large_read, large_listed]
        = measure(QStringLiteral("BB"));

    EXPECT_EQ(small_list, 1);
    EXPECT_EQ(large_list, 1);
    // The statement, between setting its sort memory and setting it back.
    EXPECT_EQ(small_details, 3);
    EXPECT_EQ(large_details, 3);
    // Compared with the earlier count and not with a fixed number, because the company may also
    // hold accounts of other tests, and the first batch is still there.
    EXPECT_EQ(large_count, small_count + 40);
    // 80 rows of 2.00, every fourth an outflow with a fee of 0.50: 120 in, 40 out, 10 fees.
    ASSERT_EQ(large_read.transactions.size(), 80u);
    EXPECT_EQ(large_read.account, large_listed);
    EXPECT_EQ(large_read.account.total_fees.to_std_string(), "10.00");
    EXPECT_EQ(large_read.account.balance.to_std_string(), "70.00");
    // These accounts open at zero, and the last line has added up all the rows before it. It has
    // to meet the balance that the summary takes from its totals.
    EXPECT_EQ(large_read.transactions.back().running_balance, large_read.account.balance);
}

// --- ledger links of other areas --------------------------------------------------------------

TEST_F(BankTest, OtherAreasPostRewriteAndVoidTheirRowsByLink)
{
    const BankAccountSummary account = new_account("100");
    const QUuid entry = QUuid::createUuid();
    // Both kinds are searched together. An entry can change from expense to income, and its row
    // changes its source type with it, so a search for one kind alone could miss the row.
    const std::vector<QString> kinds { QStringLiteral("income_expense_income"),
        QStringLiteral("income_expense_expense") };
    // Other areas post through the repository and not through BankService, so the posting brings
    // its own currency and source. No fee is given here, and the row stores 0.00 for it.
    const QUuid posted = with_session([&](Session& session) {
        return SqlBankRepository(session).post(fixture_->company, user_,
            BankPosting { .bank_account_id = account.id,
                .transaction_type = QStringLiteral("outflow"),
                .transaction_date = utc(8),
                .amount = dec("25"),
                .currency = QStringLiteral("TRY"),
                .reference_no = QStringLiteral("GD-1"),
                .description = QStringLiteral("Kira"),
                .source_type = QStringLiteral("income_expense_expense"),
                .source_id = entry });
    });
    EXPECT_EQ(details(account.id).account.balance.to_std_string(), "75.00");
    EXPECT_EQ(stored_row(posted).get<core::Decimal>("fee_amount").to_std_string(), "0.00");

    with_session([&](Session& session) {
        SqlBankRepository ledger(session);
        const std::optional<QUuid> found = ledger.find_posting(fixture_->company, kinds, entry);
        EXPECT_EQ(found, posted);
        // An expense edited into an income: the same row turns round.
        EXPECT_TRUE(ledger.rewrite_posting(fixture_->company, user_, *found,
            BankPosting { .bank_account_id = account.id,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = utc(8),
                .amount = dec("20"),
                .currency = QStringLiteral("TRY"),
                .source_type = QStringLiteral("income_expense_income"),
                .source_id = entry }));
        // An id that matches no row gives false and adds nothing. An inflow of 1 written by
        // mistake would show as 121.00 in the balance below.
        EXPECT_FALSE(ledger.rewrite_posting(fixture_->company, user_, QUuid::createUuid(),
            BankPosting { .bank_account_id = account.id,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = utc(8),
                .amount = dec("1"),
                .currency = QStringLiteral("TRY"),
                .source_type = QString(),
                .source_id = entry }));
        return 0;
    });
    const SqlRow rewritten = stored_row(posted);
    EXPECT_EQ(rewritten.get<QString>("source_type"), QStringLiteral("income_expense_income"));
    EXPECT_TRUE(rewritten.is_null("reference_no"));
    // 100 + 20 = 120: the old outflow of 25 no longer counts. Had the income been added beside it,
    // the balance would be 95.00.
    EXPECT_EQ(details(account.id).account.balance.to_std_string(), "120.00");

    // Answers the number of rows it voided. A voided row counts neither in the balance nor in the
    // statement, so the account is back at its opening 100 with no lines.
    EXPECT_EQ(with_session([&](Session& session) {
        return SqlBankRepository(session).void_postings(
            fixture_->company, user_, kinds, entry, utc(9));
    }),
        1);
    EXPECT_EQ(details(account.id).account.balance.to_std_string(), "100.00");
    EXPECT_TRUE(details(account.id).transactions.empty());
}

} // namespace
