// Company credit cards: rules and texts, debts summed in SQL, the ledger other areas post
// through, and a limit that holds with two desktops charging at once.
#include "application/credit_cards/credit_card_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using erp::application::credit_cards::CreateCreditCardCommand;
using erp::application::credit_cards::CreateCreditCardTransactionCommand;
using erp::application::credit_cards::CreditCardPosting;
using erp::application::credit_cards::CreditCardService;
using erp::application::credit_cards::CreditCardSummary;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlCreditCardRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

QDateTime utc(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
}

class CreditCardTest : public erp::testing::AreaTest<SqlCreditCardRepository, CreditCardService> {
protected:

    static CreateCreditCardCommand card_command(const char* limit, const char* opening)
    {
        return CreateCreditCardCommand { .bank_name = QStringLiteral("Banka"),
            .card_name = QStringLiteral("Kart %1").arg(++serial_),
            .last_four = QStringLiteral("12 34"),
            .card_holder = QStringLiteral("  "),
            .currency = QStringLiteral(" try "),
            .credit_limit = dec(limit),
            .opening_debt = dec(opening) };
    }

    static CreditCardSummary new_card(const char* limit, const char* opening)
    {
        return act(
            [&](CreditCardService& s) { return s.create_card(card_command(limit, opening)); });
    }

    static CreateCreditCardTransactionCommand movement(
        const QUuid& card, const char* type, const char* amount)
    {
        return CreateCreditCardTransactionCommand { .credit_card_id = card,
            .transaction_type = QString::fromLatin1(type),
            .transaction_date = utc(5),
            .amount = dec(amount) };
    }

    static inline int serial_ = 0;
};

TEST_F(CreditCardTest, CreateNormalisesAndRefusesBadInput)
{
    const CreditCardSummary card = new_card("900", "250");
    EXPECT_EQ(card.last_four, "1234");
    EXPECT_EQ(card.currency, "TRY");
    EXPECT_EQ(card.card_holder, std::nullopt);
    EXPECT_EQ(card.outstanding_debt, dec("250.00"));
    EXPECT_EQ(card.available_limit, dec("650.00"));
    EXPECT_EQ(card.display_name(), card.bank_name + " · " + card.card_name + " · **** 1234");

    struct Case {
        std::function<void(CreateCreditCardCommand&)> change;
        Refusal refusal;
    };
    const Case cases[] = {
        { [](auto& c) { c.bank_name = " "; }, validation("Banka adı ve kart adı zorunludur.") },
        { [](auto& c) { c.card_name = ""; }, validation("Banka adı ve kart adı zorunludur.") },
        { [](auto& c) { c.last_four = "123"; },
            validation("Kartın son dört hanesi girilmelidir.") },
        { [](auto& c) { c.last_four = "1 2345"; },
            validation("Kartın son dört hanesi girilmelidir.") },
        { [](auto& c) { c.currency = "XAU"; }, validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.credit_limit = dec("0.004"); },
            validation("Kart limiti sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.opening_debt = dec("-0.01"); },
            validation("Devir kart borcu sıfır ile kart limiti arasında olmalıdır.") },
        { [](auto& c) { c.opening_debt = dec("900.01"); },
            validation("Devir kart borcu sıfır ile kart limiti arasında olmalıdır.") },
        { [](auto& c) { c.credit_limit = dec("1e20"); },
            validation("Kart limiti izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.card_name = QString(121, QChar(u'k')); },
            validation("Kart adı en fazla 120 karakter olabilir.") },
        { [](auto& c) { c.bank_name = QStringLiteral("a") + QChar(u'\0'); },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
    };
    for (const Case& c : cases) {
        CreateCreditCardCommand command = card_command("900", "0");
        c.change(command);
        EXPECT_EQ(
            refusal_of([&] { act([&](CreditCardService& s) { return s.create_card(command); }); }),
            c.refusal);
    }

    CreateCreditCardCommand same = card_command("100", "0");
    act([&](CreditCardService& s) { return s.create_card(same); });
    EXPECT_EQ(refusal_of([&] { act([&](CreditCardService& s) { return s.create_card(same); }); }),
        rule("Bu kredi kartı daha önce eklenmiş."));
    same.card_name = same.card_name.toUpper(); // case counts
    EXPECT_EQ(refusal_of([&] { act([&](CreditCardService& s) { return s.create_card(same); }); }),
        std::nullopt);
}

TEST_F(CreditCardTest, ChargesAndPaymentsMoveTheDebtWithinTheLimit)
{
    const CreditCardSummary card = new_card("900", "250");
    auto add = [&](const char* type, const char* amount) {
        return act([&](CreditCardService& s) {
            return s.add_transaction(movement(card.id, type, amount));
        });
    };
    const auto details
        = [&] { return act([&](CreditCardService& s) { return s.get_details(card.id); }); };
    // Each movement answers the card's totals after its write, as a later read has them.
    const CreditCardSummary charged = add(" Charge ", "650");
    EXPECT_EQ(charged.total_charges, dec("650.00"));
    EXPECT_EQ(charged.outstanding_debt, dec("900.00"));
    EXPECT_EQ(charged.available_limit, dec("0.00"));
    EXPECT_EQ(charged, details().card);
    EXPECT_EQ(details().transactions.at(0).running_debt, dec("900.00"));
    EXPECT_EQ(refusal_of([&] { add("charge", "0.01"); }),
        rule("Seçilen kredi kartının kullanılabilir limiti yetersiz."));
    EXPECT_EQ(refusal_of([&] { add("payment", "900.01"); }),
        rule("Ödeme tutarı kredi kartı borcunu aşamaz."));
    EXPECT_EQ(refusal_of([&] { add("refund", "1"); }),
        validation("Geçersiz kredi kartı hareket türü seçildi."));
    EXPECT_EQ(refusal_of([&] { add("payment", "0.004"); }),
        validation("Tutar sıfırdan büyük olmalıdır."));
    const CreditCardSummary paid = add("payment", "900");
    EXPECT_EQ(paid.outstanding_debt, dec("0.00"));
    EXPECT_EQ(paid.available_limit, dec("900.00"));
    EXPECT_EQ(paid.total_charges, dec("650.00"));
    EXPECT_EQ(paid.total_payments, dec("900.00"));
    const auto read = details();
    EXPECT_EQ(paid, read.card);
    ASSERT_EQ(read.transactions.size(), 2u);
    EXPECT_EQ(read.transactions.at(1).payment, dec("900.00"));
    EXPECT_EQ(read.transactions.at(1).running_debt, dec("0.00"));

    const auto source = fixture_->database->run([&](Session& session) {
        return session.exec_scalar<QString>(
            "SELECT min(source_type) FROM credit_card_transactions WHERE credit_card_id = $1",
            { card.id });
    });
    EXPECT_EQ(source, "manual_credit_card");

    // The debt is back at zero: the card can go.
    act([&](CreditCardService& s) {
        s.delete_card(card.id);
        return 0;
    });
    EXPECT_EQ(
        refusal_of([&] { act([&](CreditCardService& s) { return s.get_details(card.id); }); }),
        missing("Kredi kartı bulunamadı."));
}

// A charge names a party of the company: another company's party, an unknown or a removed one
// is the party area's not-found text, and nothing is stored.
TEST_F(CreditCardTest, AChargeNamesALivePartyOfTheCompany)
{
    auto& database = *fixture_->database;
    const QUuid own = erp::testing::new_party_card(database, fixture_->company, user_).id;
    const QUuid foreign = erp::testing::new_party_card(database, fixture_->other_company, user_).id;
    const QUuid removed = erp::testing::new_party_card(database, fixture_->company, user_).id;
    database.run([&](Session& session) {
        session.exec("UPDATE parties SET is_deleted = true WHERE id = $1", { removed });
    });
    const CreditCardSummary card = new_card("900", "0");
    const auto charge = [&](const QUuid& party) {
        CreateCreditCardTransactionCommand command = movement(card.id, "charge", "10");
        command.party_id = party;
        return act([&](CreditCardService& s) { return s.add_transaction(command); });
    };
    struct Case {
        const char* name;
        QUuid party;
    };
    for (const Case& c : { Case { "another company's", foreign },
             Case { "unknown", QUuid::createUuid() }, Case { "removed", removed } }) {
        EXPECT_EQ(refusal_of([&] { charge(c.party); }), missing("Cari hesap bulunamadı."))
            << c.name;
    }
    EXPECT_EQ(charge(own).outstanding_debt, dec("10.00"));
    const long long stored = database.run([&](Session& session) {
        return session.exec_scalar<long long>(
            "SELECT count(*) FROM credit_card_transactions WHERE credit_card_id = $1"
            " AND party_id = $2",
            { card.id, own });
    });
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(
        act([&](CreditCardService& s) { return s.get_details(card.id); }).transactions.size(), 1u);
}

TEST_F(CreditCardTest, ActivityDeletionAndOtherCompanies)
{
    const CreditCardSummary card = new_card("500", "10");
    EXPECT_EQ(refusal_of([&] {
        act([&](CreditCardService& s) {
            s.delete_card(card.id);
            return 0;
        });
    }),
        rule("Borcu sıfır olmayan kredi kartı kaldırılamaz."));
    const auto version = [&] {
        return fixture_->database->run([&](Session& session) {
            return session.exec_scalar<int>(
                "SELECT version FROM credit_cards WHERE id = $1", { card.id });
        });
    };
    const int before = version();
    act([&](CreditCardService& s) { return s.set_active(card.id, true); });
    EXPECT_EQ(version(), before + 1); // written even when unchanged
    act([&](CreditCardService& s) { return s.set_active(card.id, false); });
    EXPECT_EQ(refusal_of([&] {
        act([&](CreditCardService& s) {
            return s.add_transaction(movement(card.id, "bogus", "-1"));
        });
    }),
        rule("Pasif kredi kartına hareket girilemez."));
    EXPECT_EQ(refusal_of([&] {
        act([&](CreditCardService& s) { return s.get_details(card.id); }, fixture_->other_company);
    }),
        missing("Kredi kartı bulunamadı."));
}

TEST_F(CreditCardTest, LedgerPostsRewritesAndVoidsByItsLink)
{
    const CreditCardSummary card = new_card("1000", "0");
    const QUuid entry = QUuid::createUuid();
    fixture_->database->run([&](Session& session) {
        SqlCreditCardRepository ledger(session);
        CreditCardPosting posting { .credit_card_id = card.id,
            .transaction_type = QStringLiteral("charge"),
            .transaction_date = utc(3),
            .amount = dec("120.005"),
            .currency = QStringLiteral("TRY"),
            .source_type = QStringLiteral("income_expense_expense"),
            .source_id = entry };
        ledger.post(fixture_->company, user_, posting);
        const auto found = ledger.find_posting(fixture_->company, { posting.source_type }, entry);
        posting.amount = dec("80");
        EXPECT_TRUE(found && ledger.rewrite_posting(fixture_->company, user_, *found, posting));
        return 0;
    });
    EXPECT_EQ(
        act([&](CreditCardService& s) { return s.get_details(card.id); }).card.outstanding_debt,
        dec("80.00"));
    const int voided = fixture_->database->run([&](Session& session) {
        SqlCreditCardRepository ledger(session);
        return ledger.void_postings(
            fixture_->company, user_, { QStringLiteral("income_expense_expense") }, entry, utc(4));
    });
    EXPECT_EQ(voided, 1);
    EXPECT_EQ(
        act([&](CreditCardService& s) { return s.get_details(card.id); }).card.outstanding_debt,
        dec("0.00"));
}

TEST_F(CreditCardTest, TwoDesktopsChargingAtOnceKeepTheLimit)
{
    const CreditCardSummary card = new_card("100", "0");
    std::atomic<int> refused = 0;
    auto charge = [&] {
        try {
            act([&](CreditCardService& s) {
                return s.add_transaction(movement(card.id, "charge", "60"));
            });
        } catch (const erp::core::BusinessRuleError&) {
            ++refused;
        }
    };
    std::thread first(charge);
    std::thread second(charge);
    first.join();
    second.join();
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(
        act([&](CreditCardService& s) { return s.get_details(card.id); }).card.outstanding_debt,
        dec("60.00"));
}

TEST_F(CreditCardTest, ListIsOneStatementWhateverTheRows)
{
    const auto count = [&] {
        return fixture_->database->run([&](Session& session) {
            SqlCreditCardRepository repository(session);
            CreditCardService(repository, fixture_->company, user_).list_cards();
            return session.statement_count();
        });
    };
    const long long before = count();
    for (int i = 0; i < 5; ++i) {
        const CreditCardSummary card = new_card("1000", "0");
        act([&](CreditCardService& s) {
            return s.add_transaction(movement(card.id, "charge", "1"));
        });
    }
    EXPECT_EQ(count(), before);
    EXPECT_EQ(before, 1);
}

} // namespace
