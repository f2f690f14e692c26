// Income and expense entries: categories, the channel and currency rules, the linked cash,
// bank and card movements through create, edit and delete, reimbursements and the overview.
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/credit_cards/credit_card_service.h"
#include "application/income_expense/income_expense_service.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "infrastructure/repositories/income_expense_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace ie = erp::application::income_expense;
using erp::core::Decimal;
using erp::infrastructure::database::Session;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;
namespace repos = erp::infrastructure::repositories;

// Noon UTC on a day of April 2026. The day must be 1 to 30; QDate makes any other an invalid date,
// which the service refuses.
QDateTime utc(int day)
{
    return QDateTime(QDate(2026, 4, day), QTime(12, 0), Qt::UTC);
}

// One linked movement as the ledgers store it.
struct Movement {
    // One of the short names 'cash', 'bank' or 'card' that the query in movements() gives its
    // three parts, not the real table name.
    QString table;
    QString type;
    // Kept as the database's text, so a comparison also covers the scale: "100.00" and "100" are
    // different movements here.
    QString amount;
    QString source_type;
    std::optional<QString> description;
    // Compares all five fields, which lets a whole list of movements be checked with one
    // EXPECT_EQ.
    friend bool operator==(const Movement&, const Movement&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Movement& m)
    {
        return out << m.table.toStdString() << ' ' << m.type.toStdString() << ' '
                   << m.amount.toStdString() << ' ' << m.source_type.toStdString() << ' '
                   << m.description.value_or("<none>").toStdString();
    }
};

// One company in one database serves all tests of this fixture, and nothing is cleared between
// them. Tests therefore make the accounts they need, find their entry by its id and compare counts
// with a count taken before. A test that needs exact totals, or a company whose categories were
// never listed, makes a company of its own.
class IncomeExpenseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    // Builds the service over fresh repositories in a run of its own and hands back what the
    // action returns. Two calls share no objects, so a later call reads what an earlier one
    // stored. The bank and card repositories are passed by address and live until the action has
    // returned.
    template <typename Action> static auto act(Action&& action)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlIncomeExpenseRepository repository(session);
            repos::SqlCashRepository cash(session);
            repos::SqlBankRepository bank(session);
            repos::SqlCreditCardRepository cards(session);
            ie::IncomeExpenseService service(
                repository, cash, fixture_->company, user_, &bank, &cards);
            return action(service);
        });
    }

    // Looks the id up through the service, whose listing also creates a company's default
    // categories, so this works before any other call. An unknown code gives a null id. Each call
    // is a database run of its own.
    static QUuid category(const char* code)
    {
        for (const auto& c : act([](ie::IncomeExpenseService& s) { return s.list_categories(); })) {
            if (c.code == QLatin1String(code)) {
                return c.id;
            }
        }
        return {};
    }

    static QUuid new_box(const char* opening, const char* currency = "TRY")
    {
        return erp::testing::new_cash_box(
            *fixture_->database, fixture_->company, user_, opening, currency)
            .id;
    }

    static QUuid new_bank(const char* opening, const char* currency = "TRY", bool active = true)
    {
        return erp::testing::new_bank_account(
            *fixture_->database, fixture_->company, user_, opening, currency, active)
            .id;
    }

    // The opening debt is zero, so the whole limit is available at first: a card of "50" takes a
    // charge of 50 and refuses 50.01.
    static QUuid new_card(const char* limit, const char* currency = "TRY", bool active = true)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlCreditCardRepository repository(session);
            erp::application::credit_cards::CreditCardService service(
                repository, fixture_->company, user_);
            // All cards share their bank name and last four digits; the running number in the card
            // name tells them apart.
            const QUuid id = service
                                 .create_card({ .bank_name = QStringLiteral("Banka"),
                                     .card_name = QStringLiteral("Kart %1").arg(++serial_),
                                     .last_four = QStringLiteral("4321"),
                                     .currency = QString::fromLatin1(currency),
                                     .credit_limit = dec(limit),
                                     .opening_debt = dec("0") })
                                 .id;
            // An inactive card is created like any other and switched off in the same run.
            if (!active) {
                service.set_active(id, false);
            }
            return id;
        });
    }

    static Decimal bank_balance(const QUuid& account)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlBankRepository repository(session);
            erp::application::bank::BankService service(repository, fixture_->company, user_);
            return service.summary_of(account).balance;
        });
    }

    // Cards made by new_card start at a debt of zero, so this figure is the sum of what the test
    // charged and has not taken back.
    static Decimal card_debt(const QUuid& card)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlCreditCardRepository repository(session);
            return erp::application::credit_cards::CreditCardService(
                repository, fixture_->company, user_)
                .summary_of(card)
                .outstanding_debt;
        });
    }

    // The result is dereferenced directly, so the box must be one of the fixture's company.
    static Decimal box_balance(const QUuid& box)
    {
        return fixture_->database->run([&](Session& session) {
            repos::SqlCashRepository repository(session);
            return *repository.get_balance(fixture_->company, box);
        });
    }

    // The live movements that name `entry` as their source, in every ledger.
    static std::vector<Movement> movements(const QUuid& entry)
    {
        return fixture_->database->run([&](Session& session) {
            std::vector<Movement> found;
            // UNION ALL keeps rows that are alike, so two equal repayments would still count as
            // two. The rows come in the order of their creation, which the expected lists rely on
            // when an entry has more than one movement; created_at is selected for that sorting
            // and not read below.
            for (const auto& row : session.exec(
                     "SELECT 'cash' AS t, transaction_type, amount::text, source_type, description,"
                     " created_at FROM cash_transactions WHERE source_id = $1 AND NOT is_deleted"
                     " UNION ALL SELECT 'bank', transaction_type, amount::text, source_type,"
                     " description, created_at FROM bank_transactions WHERE source_id = $1"
                     " AND NOT is_deleted UNION ALL SELECT 'card', transaction_type, amount::text,"
                     " source_type, description, created_at FROM credit_card_transactions"
                     " WHERE source_id = $1 AND NOT is_deleted ORDER BY created_at",
                     { entry })) {
                found.push_back({ row.get<QString>(0), row.get<QString>(1), row.get<QString>(2),
                    row.get<QString>(3), row.get<std::optional<QString>>(4) });
            }
            return found;
        });
    }

    // A starting point rather than a finished command. It names no channel, which leaves the cash
    // channel in force, and no box, so as it stands it is refused with "Kasa seçimi zorunludur." A
    // test adds the box or sets another channel.
    static ie::CreateIncomeExpenseEntryCommand expense(const char* amount)
    {
        return ie::CreateIncomeExpenseEntryCommand { .entry_type = QStringLiteral("expense"),
            .category_id = category("YEMEK"),
            .cash_account_id = std::nullopt,
            .entry_date = utc(10),
            .amount = dec(amount),
            .document_no = std::nullopt,
            .description = std::nullopt };
    }

    // An update carries the whole entry, not just the changed fields. Copying each field of the
    // create command first means that a test alters only what it is about and the rest stays as it
    // was.
    static ie::UpdateIncomeExpenseEntryCommand edit(
        const QUuid& entry, const ie::CreateIncomeExpenseEntryCommand& c)
    {
        return { .entry_id = entry,
            .entry_type = c.entry_type,
            .category_id = c.category_id,
            .cash_account_id = c.cash_account_id,
            .entry_date = c.entry_date,
            .amount = c.amount,
            .document_no = c.document_no,
            .description = c.description,
            .payment_channel = c.payment_channel,
            .currency = c.currency,
            .paid_by_name = c.paid_by_name,
            .bank_account_id = c.bank_account_id,
            .credit_card_id = c.credit_card_id };
    }

    // Creates the entry and returns its id (the newest entry of the overview).
    static QUuid create(const ie::CreateIncomeExpenseEntryCommand& command)
    {
        // create_entry returns the overview and not the new id, so the ids from before are needed
        // to tell which entry was added. This holds as long as nothing else writes entries for the
        // company between the two calls.
        const auto before = act([](ie::IncomeExpenseService& s) { return s.overview(); });
        const auto after
            = act([&](ie::IncomeExpenseService& s) { return s.create_entry(command); });
        for (const auto& entry : after.entries) {
            if (std::none_of(before.entries.begin(), before.entries.end(),
                    [&](const auto& old) { return old.id == entry.id; })) {
                return entry.id;
            }
        }
        // Reached when the overview shows no entry that was not there before; the null id then
        // fails the caller's checks.
        return {};
    }

    static std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    // A null id stands as the acting user in all services built here.
    static inline QUuid user_ {};
    // Counts on through the whole suite, so card names stay different from one test to the next.
    static inline int serial_ = 0;
};

std::unique_ptr<erp::testing::CompanyFixture> IncomeExpenseTest::fixture_;

TEST_F(IncomeExpenseTest, DefaultCategoriesOnceAndCategoryRules)
{
    const auto first = act([](ie::IncomeExpenseService& s) { return s.list_categories(); });
    const auto again = act([](ie::IncomeExpenseService& s) { return s.list_categories(); });
    EXPECT_EQ(first.size(), 10u);
    // Equal lists show that the second listing found the stored defaults and did not add a second
    // set.
    EXPECT_EQ(again, first);
    EXPECT_EQ(first.front().category_type, "expense"); // expense before income, each by name
    EXPECT_EQ(first.back().category_type, "income");

    // Gives the refusal, or nullopt when the category was accepted. Inside this test the name
    // hides the fixture's create(), which makes entries.
    const auto create = [](const char* code, const char* name, const char* type) {
        return refusal_of([&] {
            act([&](ie::IncomeExpenseService& s) {
                return s.create_category(
                    { QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(type) });
            });
        });
    };
    // The code is trimmed and put in capitals before the duplicate check, so " yemek " meets the
    // default YEMEK, and the message shows the tidied form.
    EXPECT_EQ(create(" yemek ", "Yemek", "expense"),
        rule("'YEMEK' kategori kodu daha önce kullanılmış."));
    EXPECT_EQ(create("X", "Y", "other"), validation("Geçersiz kategori türü seçildi."));
    EXPECT_EQ(create(" ", "Y", "income"), validation("Kategori kodu zorunludur."));
    // 41 characters, one past the limit. The letters are plain ASCII, so bytes and characters
    // count the same.
    EXPECT_EQ(create(QString(41, 'A').toUtf8().constData(), "Y", "income"),
        validation("Kategori kodu en fazla 40 karakter olabilir."));
    EXPECT_EQ(create("X", " ", "income"), validation("Kategori adı zorunludur."));
    EXPECT_EQ(create("X", QString(161, 'a').toUtf8().constData(), "income"),
        validation("Kategori adı en fazla 160 karakter olabilir."));
    // The type is accepted in spite of its blanks and capitals. This category stays in the shared
    // company, so the check for exactly ten has to come before it.
    EXPECT_EQ(create("PROJE", "Proje Gelirleri", " INCOME "), std::nullopt);
}

// The first listing of a company's categories on twenty desktops at once: each finds the ten
// defaults, made once.
TEST_F(IncomeExpenseTest, TwentyDesktopsListingFirstSeedTheDefaultsOnce)
{
    // The fixture's company may have had its defaults made by an earlier test; a new company makes
    // sure that the race is over the first listing.
    const QUuid company = erp::testing::add_company(
        *fixture_->database, QStringLiteral("IE-SEED"), QStringLiteral("Tohum"));
    // Atomic because the twenty callers add to it at the same time.
    std::atomic<int> complete { 0 };
    const int failed = erp::testing::failures_at_once(
        *fixture_->database, 20, [&](Session& session, int) {
            repos::SqlIncomeExpenseRepository repository(session);
            repos::SqlCashRepository cash(session);
            // The bank and card repositories are left out here; the listing does without them.
            if (ie::IncomeExpenseService(repository, cash, company, user_).list_categories().size()
                == 10u) {
                complete.fetch_add(1);
            }
        });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(complete.load(), 20);
    // Counts the table itself. Each caller seeing ten categories would not rule out that more rows
    // were stored than the listing showed.
    const long long stored = fixture_->database->run([&](Session& session) {
        return session.exec_scalar<long long>(
            "SELECT count(*) FROM income_expense_categories WHERE company_id = $1", { company });
    });
    EXPECT_EQ(stored, 10);
}

TEST_F(IncomeExpenseTest, ChannelAndCurrencyRules)
{
    // The open TRY box, bank and card each hold exactly 50, so 50.01 is one cent too much and 50
    // just fits. The closed ones hold 100, so an amount of 1 can be refused only for their being
    // inactive.
    const QUuid box = new_box("50", "TRY");
    const QUuid usd_box = new_box("10", "USD");
    const QUuid closed_box = erp::testing::new_cash_box(
        *fixture_->database, fixture_->company, user_, "100", "TRY", false)
                                 .id;
    const QUuid bank = new_bank("50");
    const QUuid closed_bank = new_bank("100", "TRY", false);
    const QUuid card = new_card("50");
    const QUuid closed_card = new_card("100", "TRY", false);
    // Makes the change for a case that differs just in channel, account and amount. The inner
    // lambda copies its values, because it is called long after this one has returned. The account
    // goes into the field that fits the channel; anything but cash or bank is taken as a card.
    const auto through = [](const char* channel, const QUuid& account, const char* amount) {
        return [=](ie::CreateIncomeExpenseEntryCommand& c) {
            c.payment_channel = QString::fromLatin1(channel);
            c.amount = dec(amount);
            if (QLatin1String(channel) == QLatin1String("cash")) {
                c.cash_account_id = account;
            } else if (QLatin1String(channel) == QLatin1String("bank")) {
                c.bank_account_id = account;
            } else {
                c.credit_card_id = account;
            }
        };
    };
    struct Case {
        const char* name;
        std::function<void(ie::CreateIncomeExpenseEntryCommand&)> change;
        // The expected refusal; nullopt means that the entry must be accepted.
        std::optional<Refusal> refusal;
    };
    // The cases share the accounts above, and accepted ones really spend: the two that use up the
    // bank and the card come last, after the cases that need those accounts untouched. The amount
    // 0.004 is above zero as written but is refused as zero, since it is 0.00 at two decimals.
    const Case cases[] = {
        { "bad type", [](auto& c) { c.entry_type = "gift"; },
            validation("Geçersiz gelir/gider türü seçildi.") },
        { "income category", [](auto& c) { c.category_id = category("FAIZ-GELIR"); },
            rule("Seçilen kategori işlem türüyle uyumlu değildir.") },
        { "bad channel", [](auto& c) { c.payment_channel = "other"; },
            validation("Geçersiz ödeme kaynağı seçildi.") },
        { "personal income",
            [](auto& c) {
                // Type and category change together. With the type alone, the expense category
                // would no longer fit and that rule could answer instead of the channel's.
                c.entry_type = "income";
                c.category_id = category("FAIZ-GELIR");
                c.payment_channel = "personal";
            },
            rule("Gelir kaydı şahıs ödemesi veya ödenecek borç olarak girilemez.") },
        { "card income",
            [](auto& c) {
                // No card is set, yet the expected answer is about income on this channel: that
                // rule comes before the question for a card.
                c.entry_type = "income";
                c.category_id = category("FAIZ-GELIR");
                c.payment_channel = "credit_card";
            },
            rule("Gelir kaydı şahıs ödemesi veya ödenecek borç olarak girilemez.") },
        { "zero", [](auto& c) { c.amount = dec("0.004"); },
            validation("Tutar sıfırdan büyük olmalıdır.") },
        { "payable without name", [](auto& c) { c.payment_channel = "payable"; },
            validation("Ödemeyi yapan kişi veya borçlu olunan kişi/kurum zorunludur.") },
        { "barter in gold",
            [](auto& c) {
                // Barter has no account to take a currency from, so the command's own currency is
                // the one checked.
                c.payment_channel = "barter";
                c.currency = "XAU";
            },
            validation("Geçersiz para birimi seçildi.") },
        { "cash without box", [](auto&) {}, validation("Kasa seçimi zorunludur.") },
        { "cash above balance",
            [&](auto& c) {
                // One cent above the box's 50.
                c.cash_account_id = box;
                c.amount = dec("50.01");
            },
            rule("Seçilen kasa bakiyesi gider işlemi için yetersiz.") },
        { "bank without account", [](auto& c) { c.payment_channel = "bank"; },
            validation("Banka hesabı seçimi zorunludur.") },
        { "card without card", [](auto& c) { c.payment_channel = "credit_card"; },
            validation("Kredi kartı seçimi zorunludur.") },
        { "long document",
            [&](auto& c) {
                // The box is filled in so that its absence can't be the reason for the refusal. 51
                // characters are one past the limit.
                c.cash_account_id = box;
                c.document_no = QString(51, 'D');
            },
            validation("Belge numarası en fazla 50 karakter olabilir.") },
        { "huge amount",
            [&](auto& c) {
                // Far more than the box holds as well, but the answer is about the size: the
                // largest allowed amount is checked before the balance.
                c.cash_account_id = box;
                c.amount = dec("1e25");
            },
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { "invalid date",
            [&](auto& c) {
                // A default-made QDateTime is invalid, as a date field without a value would be.
                c.cash_account_id = box;
                c.entry_date = QDateTime();
            },
            validation("İşlem tarihi geçerli bir tarih olmalıdır.") },
        { "cash in USD box",
            [&](auto& c) {
                // The command doesn't mention USD; the box decides the currency. The 10 is all
                // that the box holds, so this also covers spending down to zero.
                c.cash_account_id = usd_box;
                c.amount = dec("10");
            },
            std::nullopt },
        { "unknown category", [](auto& c) { c.category_id = QUuid::createUuid(); },
            missing("Gelir/gider kategorisi bulunamadı.") },
        { "inactive box", through("cash", closed_box, "1"),
            rule("Pasif kasa gelir/gider işleminde kullanılamaz.") },
        { "unknown box", through("cash", QUuid::createUuid(), "1"),
            missing("Kasa hesabı bulunamadı.") },
        { "inactive bank", through("bank", closed_bank, "1"),
            rule("Pasif banka gelir/gider işleminde kullanılamaz.") },
        { "bank above balance", through("bank", bank, "50.01"),
            rule("Seçilen banka bakiyesi gider işlemi için yetersiz.") },
        { "unknown bank", through("bank", QUuid::createUuid(), "1"),
            missing("Banka hesabı bulunamadı.") },
        { "inactive card", through("credit_card", closed_card, "1"),
            rule("Pasif kredi kartı gelir/gider işleminde kullanılamaz.") },
        { "card above limit", through("credit_card", card, "50.01"),
            rule("Seçilen kredi kartının kullanılabilir limiti yetersiz.") },
        { "unknown card", through("credit_card", QUuid::createUuid(), "1"),
            missing("Kredi kartı bulunamadı.") },
        { "bank at its balance", through("bank", bank, "50"), std::nullopt },
        { "card at its limit", through("credit_card", card, "50"), std::nullopt },
    };
    for (const Case& c : cases) {
        // A fresh command for each case, so no change leaks into the next. Its 20 is below each
        // open account's 50, except in the USD box, where the case sets 10.
        ie::CreateIncomeExpenseEntryCommand command = expense("20");
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](ie::IncomeExpenseService& s) { return s.create_entry(command); });
        }),
            c.refusal)
            << c.name;
    }
}

TEST_F(IncomeExpenseTest, CashExpenseTakesTheBoxCurrencyAndPostsOneOutflow)
{
    const QUuid box = new_box("100", "TRY");
    ie::CreateIncomeExpenseEntryCommand command = expense("100");
    command.cash_account_id = box;
    // Contradicts the TRY box on purpose: for cash the box's currency wins, as the stored entry
    // shows below.
    command.currency = "USD";
    // A payer's name has no place in a cash expense and is dropped on saving.
    command.paid_by_name = QStringLiteral("Ayşe");
    command.bank_account_id = new_bank("0"); // dropped: only the channel's account stays
    const QUuid entry = create(command);
    const auto stored = act([&](ie::IncomeExpenseService& s) { return s.overview(); });
    const auto it = std::find_if(
        stored.entries.begin(), stored.entries.end(), [&](const auto& e) { return e.id == entry; });
    // Stops the test here if the entry is missing, because the checks below dereference the
    // iterator.
    ASSERT_NE(it, stored.entries.end());
    EXPECT_EQ(it->currency, "TRY");
    EXPECT_EQ(it->paid_by_name, std::nullopt);
    EXPECT_EQ(it->bank_account_id, std::nullopt);
    EXPECT_EQ(it->source_type, "manual");
    // Depends on where the entry came from: this one is 'manual', while one with the source
    // 'job_settlement' is refused in EntriesOfOtherAreasAreReadOnly.
    EXPECT_TRUE(it->is_editable());
    // The command had no description, so the new movement took the category's name.
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> { { "cash", "outflow", "100.00", "income_expense_expense",
            QStringLiteral("Yemek Giderleri") } }));
    EXPECT_EQ(box_balance(box), dec("0.00"));

    // The box is now empty: the entry itself may keep its 100.00 there, not one cent more.
    ie::UpdateIncomeExpenseEntryCommand change = edit(entry, command);
    change.amount = dec("100.01");
    EXPECT_EQ(refusal_of([&] {
        act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    }),
        rule("Seçilen kasa bakiyesi gider işlemi için yetersiz."));
    // The entry's old 100.00 counts as given back before the new amount is taken: 0 + 100 - 80
    // leaves 20.00.
    change.amount = dec("80");
    act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> { { "cash", "outflow", "80.00", "income_expense_expense",
            std::nullopt } })); // rewritten in place, without the category's name
    EXPECT_EQ(box_balance(box), dec("20.00"));
}

TEST_F(IncomeExpenseTest, TheLinkedMovementFollowsEveryEdit)
{
    // One entry is led through the channels below, and each edit must leave exactly the movement
    // of its new state. The same change object is reused, so each step keeps what the earlier
    // steps set.
    const QUuid box = new_box("500");
    const QUuid bank = new_bank("500");
    const QUuid card = new_card("300");
    ie::CreateIncomeExpenseEntryCommand command = expense("100");
    command.entry_type = "income";
    command.category_id = category("FAIZ-GELIR");
    command.cash_account_id = box;
    command.description = QStringLiteral("Faiz");
    const QUuid entry = create(command);
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> {
            { "cash", "inflow", "100.00", "income_expense_income", QStringLiteral("Faiz") } }));

    // Income into expense on the same box: the row turns round.
    ie::UpdateIncomeExpenseEntryCommand change = edit(entry, command);
    // Type and category have to turn together, since a category of the other type is refused.
    change.entry_type = "expense";
    change.category_id = category("YEMEK");
    // The box held 500 + 100 = 600. Turning the row round takes the income back and the expense
    // out: 500 - 50 = 450.
    change.amount = dec("50");
    act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> {
            { "cash", "outflow", "50.00", "income_expense_expense", QStringLiteral("Faiz") } }));

    // Cash into bank: the cash row goes, a bank outflow comes.
    change.payment_channel = "bank";
    // The box's id is still in the command. The channel decides which account is used, so no cash
    // row comes of it.
    change.bank_account_id = bank;
    act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> {
            { "bank", "outflow", "50.00", "income_expense_expense", QStringLiteral("Faiz") } }));
    EXPECT_EQ(box_balance(box), dec("500.00")); // the cash row is gone

    // Bank into card, then card into personal: the charge comes and goes.
    change.payment_channel = "credit_card";
    change.credit_card_id = card;
    // Exactly the card's limit, so the next edit has nothing to spare.
    change.amount = dec("300");
    act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> {
            { "card", "charge", "300.00", "income_expense_expense", QStringLiteral("Faiz") } }));
    change.amount = dec("300.01"); // available limit 0 plus its own 300.00
    EXPECT_EQ(refusal_of([&] {
        act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    }),
        rule("Seçilen kredi kartının kullanılabilir limiti yetersiz."));
    // The refused edit changed nothing in the database, but the command still holds 300.01 and has
    // to be put back.
    change.amount = dec("300");
    // A personal payment moves no money of the company, so the charge goes and nothing takes its
    // place. The channel needs a name instead of an account.
    change.payment_channel = "personal";
    change.paid_by_name = QStringLiteral("Ali");
    act([&](ie::IncomeExpenseService& s) { return s.update_entry(change); });
    EXPECT_TRUE(movements(entry).empty());

    // By now the entry has no movement; deleting must work without one too.
    act([&](ie::IncomeExpenseService& s) { return s.delete_entry(entry); });
    const auto after = act([](ie::IncomeExpenseService& s) { return s.overview(); });
    EXPECT_TRUE(std::none_of(
        after.entries.begin(), after.entries.end(), [&](const auto& e) { return e.id == entry; }));
}

TEST_F(IncomeExpenseTest, ReimbursementsInPartAndInFull)
{
    const QUuid box = new_box("200");
    ie::CreateIncomeExpenseEntryCommand command = expense("100");
    command.payment_channel = "personal";
    command.paid_by_name = QStringLiteral("Zeynep");
    // Accepted with its blanks and small letters; the repayments below come from a TRY box and
    // match it.
    command.currency = " try ";
    const QUuid entry = create(command);
    EXPECT_TRUE(movements(entry).empty());
    // What is still owed to Zeynep, read from the overview. A person who is paid in full has no
    // row there, which gives nullopt rather than zero. The name must belong to this test alone,
    // since the company is shared.
    const auto owed = [&] {
        const auto overview = act([](ie::IncomeExpenseService& s) { return s.overview(); });
        for (const auto& p : overview.personal_payables) {
            if (p.paid_by_name == "Zeynep") {
                return std::optional<Decimal>(p.amount);
            }
        }
        return std::optional<Decimal>();
    };
    EXPECT_EQ(owed(), dec("100.00"));

    // Both accounts are optional, so that the cases with two accounts and with none can be written
    // as well.
    const auto reimburse = [&](const char* amount, std::optional<QUuid> cash,
                               std::optional<QUuid> bank = std::nullopt) {
        return refusal_of([&] {
            act([&](ie::IncomeExpenseService& s) {
                return s.reimburse_personal_expense({ .entry_id = entry,
                    .cash_account_id = cash,
                    .reimbursement_date = utc(12),
                    .amount = dec(amount),
                    .bank_account_id = bank });
            });
        });
    };
    // 100.00 - 40 leaves 60.00 owed.
    EXPECT_EQ(reimburse("40", box), std::nullopt);
    EXPECT_EQ(owed(), dec("60.00"));
    // One cent more than is left. The box still holds 160, so the refusal can't be about its
    // balance.
    EXPECT_EQ(reimburse("60.01", box), rule("Geri ödeme tutarı kalan şahıs borcunu aşamaz."));
    EXPECT_EQ(reimburse("10", box, new_bank("100")),
        validation("Geri ödeme için yalnızca bir kasa, banka veya kredi kartı seçilmelidir."));
    // No account at all gets the same answer as two: exactly one must be named.
    EXPECT_EQ(reimburse("10", std::nullopt),
        validation("Geri ödeme için yalnızca bir kasa, banka veya kredi kartı seçilmelidir."));
    EXPECT_EQ(reimburse("10", new_box("100", "USD")),
        rule("Gider ile geri ödeme kasasının para birimi aynı olmalıdır."));
    EXPECT_EQ(reimburse("0", box), validation("Geri ödeme tutarı sıfırdan büyük olmalıdır."));
    // Pays exactly the rest. It fits only because none of the refused attempts above was counted.
    EXPECT_EQ(reimburse("60", box), std::nullopt);
    EXPECT_EQ(owed(), std::nullopt);
    // Each repayment is a movement of its own that names the entry as its source, where an edit
    // rewrites the one there is.
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> {
            { "cash", "outflow", "40.00", "income_expense_reimbursement",
                QStringLiteral("Zeynep cebinden ödenen giderin geri ödemesi") },
            { "cash", "outflow", "60.00", "income_expense_reimbursement",
                QStringLiteral("Zeynep cebinden ödenen giderin geri ödemesi") } }));
    // 200 - 40 - 60.
    EXPECT_EQ(box_balance(box), dec("100.00"));

    // Deleting the entry gives the box both amounts back.
    act([&](ie::IncomeExpenseService& s) { return s.delete_entry(entry); });
    EXPECT_EQ(box_balance(box), dec("200.00"));
}

// A personal expense paid back through a bank account or a card: the bank outflow or the card
// charge, each checked against its account first.
TEST_F(IncomeExpenseTest, ReimbursementsThroughBankAndCard)
{
    ie::CreateIncomeExpenseEntryCommand command = expense("100");
    command.payment_channel = "personal";
    command.paid_by_name = QStringLiteral("Deniz");
    command.currency = "TRY";
    const QUuid entry = create(command);
    // 30 in the bank and 50 on the card are together less than the 100 owed, so the amounts 30.01
    // and 50.01 can be refused only by the account, not by the debt.
    const QUuid bank = new_bank("30");
    const QUuid card = new_card("50");
    struct Case {
        const char* name;
        const char* amount;
        std::optional<QUuid> bank;
        std::optional<QUuid> card;
        std::optional<Refusal> refusal;
    };
    // All cases pay back the same entry, so a refused case that left something behind would show
    // in the movements below. The two accepted ones stand last and use their account up to the
    // cent.
    const Case cases[] = {
        { "inactive bank", "1", new_bank("100", "TRY", false), std::nullopt,
            rule("Pasif banka hesabı geri ödemede kullanılamaz.") },
        { "bank in USD", "1", new_bank("100", "USD"), std::nullopt,
            rule("Gider ile geri ödeme bankasının para birimi aynı olmalıdır.") },
        { "bank short", "30.01", bank, std::nullopt,
            rule("Seçilen banka bakiyesi geri ödeme için yetersiz.") },
        { "unknown bank", "1", QUuid::createUuid(), std::nullopt,
            missing("Banka hesabı bulunamadı.") },
        { "inactive card", "1", std::nullopt, new_card("100", "TRY", false),
            rule("Pasif kredi kartı geri ödemede kullanılamaz.") },
        { "card in USD", "1", std::nullopt, new_card("100", "USD"),
            rule("Gider ile kredi kartının para birimi aynı olmalıdır.") },
        { "card above limit", "50.01", std::nullopt, card,
            rule("Seçilen kredi kartının kullanılabilir limiti yetersiz.") },
        { "unknown card", "1", std::nullopt, QUuid::createUuid(),
            missing("Kredi kartı bulunamadı.") },
        { "bank", "30", bank, std::nullopt, std::nullopt },
        { "card", "50", std::nullopt, card, std::nullopt },
    };
    for (const Case& c : cases) {
        // No box is ever named here, so each case has exactly one account, as the service demands.
        EXPECT_EQ(refusal_of([&] {
            act([&](ie::IncomeExpenseService& s) {
                return s.reimburse_personal_expense({ .entry_id = entry,
                    .cash_account_id = std::nullopt,
                    .reimbursement_date = utc(12),
                    .amount = dec(c.amount),
                    .bank_account_id = c.bank,
                    .credit_card_id = c.card });
            });
        }),
            c.refusal)
            << c.name;
    }
    // Two movements in the order of the accepted cases. The bank counts as an outflow and the card
    // as a charge, and the card's text differs from the one for bank and cash.
    EXPECT_EQ(movements(entry),
        (std::vector<Movement> { { "bank", "outflow", "30.00", "income_expense_reimbursement",
                                     QStringLiteral("Deniz cebinden ödenen giderin geri ödemesi") },
            { "card", "charge", "50.00", "income_expense_reimbursement",
                QStringLiteral("Deniz gider borcu kredi kartıyla ödendi") } }));
    // The bank paid its whole 30; the card's debt rose from 0 to 50.
    EXPECT_EQ(bank_balance(bank), dec("0.00"));
    EXPECT_EQ(card_debt(card), dec("50.00"));

    // Deleting the entry takes both back.
    act([&](ie::IncomeExpenseService& s) { return s.delete_entry(entry); });
    // One delete undoes repayments in two different ledgers: the movements no longer count as
    // live, and both figures return to where they began.
    EXPECT_TRUE(movements(entry).empty());
    EXPECT_EQ(bank_balance(bank), dec("30.00"));
    EXPECT_EQ(card_debt(card), dec("0.00"));
}

// A bank or card expense deleted: its outflow or charge goes with it.
TEST_F(IncomeExpenseTest, DeletingABankOrCardExpenseTakesItsMovementBack)
{
    const QUuid bank = new_bank("100");
    const QUuid card = new_card("100");
    struct Case {
        const char* channel;
        QUuid account;
        // A function and not a value, because it is read once while the entry lives and once after
        // it is deleted.
        std::function<Decimal()> figure; // the account's balance or debt
        Decimal before;
        // With an expense of 40 the bank falls from 100 to 60 and the card's debt rises from 0 to
        // 40.
        Decimal while_live;
    };
    const Case cases[] = {
        { "bank", bank, [&] { return bank_balance(bank); }, dec("100.00"), dec("60.00") },
        { "credit_card", card, [&] { return card_debt(card); }, dec("0.00"), dec("40.00") },
    };
    for (const Case& c : cases) {
        ie::CreateIncomeExpenseEntryCommand command = expense("40");
        // The conditional below yields the field itself, not a copy, so the assignment fills
        // either the bank or the card field of the command.
        command.payment_channel = QString::fromLatin1(c.channel);
        (QLatin1String(c.channel) == QLatin1String("bank") ? command.bank_account_id
                                                           : command.credit_card_id)
            = c.account;
        const QUuid entry = create(command);
        // Checked before deleting, so that the empty list afterwards means something was removed.
        EXPECT_EQ(movements(entry).size(), 1u) << c.channel;
        EXPECT_EQ(c.figure(), c.while_live) << c.channel;
        act([&](ie::IncomeExpenseService& s) { return s.delete_entry(entry); });
        EXPECT_TRUE(movements(entry).empty()) << c.channel;
        EXPECT_EQ(c.figure(), c.before) << c.channel;
    }
}

TEST_F(IncomeExpenseTest, UnknownEntriesAreTheAreasNotFoundTexts)
{
    // A random id that no stored entry has.
    const QUuid ghost = QUuid::createUuid();
    // The command names no box, which would be refused for itself. That the answer is "not found"
    // shows that the entry is looked up first.
    ie::UpdateIncomeExpenseEntryCommand change = edit(ghost, expense("1"));
    struct Case {
        const char* name;
        std::function<void(ie::IncomeExpenseService&)> action;
        Refusal refusal;
    };
    const Case cases[] = {
        { "update", [&](auto& s) { s.update_entry(change); },
            missing("Gelir/gider kaydı bulunamadı.") },
        { "delete", [&](auto& s) { s.delete_entry(ghost); },
            missing("Gelir/gider kaydı bulunamadı.") },
        { "reimburse",
            [&](auto& s) {
                // Box, amount and date are valid, so the missing entry is the one reason left. Its
                // text speaks of an expense, not of income or expense as the other two do, because
                // only expenses are repaid.
                s.reimburse_personal_expense({ .entry_id = ghost,
                    .cash_account_id = new_box("10"),
                    .reimbursement_date = utc(12),
                    .amount = dec("1") });
            },
            missing("Gider kaydı bulunamadı.") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal_of([&] {
            act([&](ie::IncomeExpenseService& s) {
                c.action(s);
                return 0;
            });
        }),
            c.refusal)
            << c.name;
    }
}

TEST_F(IncomeExpenseTest, APostingThatFailsHalfWayLeavesNothing)
{
    // The movement's insert fails after the entry was written: neither may remain.
    fixture_->database->run([&](Session& session) {
        // Raises an error only for the description 'BOOM', so the other cash movements, such as
        // those of the box made below, go through.
        session.exec("CREATE FUNCTION refuse_boom() RETURNS trigger LANGUAGE plpgsql AS $$"
                     " BEGIN IF NEW.description = 'BOOM' THEN RAISE EXCEPTION 'boom'; END IF;"
                     " RETURN NEW; END $$");
        // Fires before the row is stored and lets the error fail the insert.
        session.exec("CREATE TRIGGER refuse_boom BEFORE INSERT ON cash_transactions"
                     " FOR EACH ROW EXECUTE FUNCTION refuse_boom()");
        return 0;
    });
    const QUuid box = new_box("100");
    const auto entries = [] {
        return act([](ie::IncomeExpenseService& s) { return s.overview(); }).entries.size();
    };
    const std::size_t before = entries();
    // 10 from a box of 100 passes the service's own checks, so the trigger is what makes the
    // posting fail.
    ie::CreateIncomeExpenseEntryCommand command = expense("10");
    command.cash_account_id = box;
    command.description = QStringLiteral("BOOM");
    // Any exception will do: the error comes from the database and is not one of the service's
    // refusals.
    EXPECT_ANY_THROW(act([&](ie::IncomeExpenseService& s) { return s.create_entry(command); }));
    // The entry's row had no error of its own; it is gone because it shares one run with the
    // movement that failed.
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(box_balance(box), dec("100.00"));
    fixture_->database->run([&](Session& session) {
        // The database is shared with the tests that follow. The checks above are EXPECTs, which
        // don't leave the test when they fail, so the trigger is dropped then too.
        session.exec("DROP TRIGGER refuse_boom ON cash_transactions");
        return 0;
    });
}

TEST_F(IncomeExpenseTest, EntriesOfOtherAreasAreReadOnly)
{
    const QUuid box = new_box("0");
    const QUuid entry = fixture_->database->run([&](Session& session) {
        const QUuid id = QUuid::createUuid();
        // Written straight into the table to get a source_type other than 'manual'. $1 is used
        // twice, as the entry's id and as its source_id.
        session.exec("INSERT INTO income_expense_entries (id, company_id, category_id,"
                     " cash_account_id, entry_date, entry_type, payment_channel, amount, vat_rate,"
                     " withholding_rate, currency, reimbursed_amount, source_type, source_id,"
                     " version) VALUES ($1, $2, $3, $4, $5, 'income', 'cash', 10, 0, 0, 'TRY', 0,"
                     " 'job_settlement', $1, 1)",
            { id, fixture_->company, category("DIGER-GELIR"), box, utc(1) });
        return id;
    });
    const Refusal locked = rule("Bu kayıt başka bir işlemden otomatik oluştu. Düzeltmeyi ilgili "
                                "iş, tahsilat veya ödeme ekranından yapın.");
    EXPECT_EQ(refusal_of(
                  [&] { act([&](ie::IncomeExpenseService& s) { return s.delete_entry(entry); }); }),
        locked);
    // Barter needs neither account nor name, so the edit has no other fault and the lock alone can
    // refuse it.
    ie::CreateIncomeExpenseEntryCommand command = expense("5");
    command.payment_channel = "barter";
    EXPECT_EQ(refusal_of([&] {
        act([&](ie::IncomeExpenseService& s) { return s.update_entry(edit(entry, command)); });
    }),
        locked);
}

TEST_F(IncomeExpenseTest, TotalsPerCurrencyAndOwedByNameInCodePointOrder)
{
    // A company of its own, so the figures are this test's alone.
    erp::testing::CompanyFixture own;
    // Like act(), but on this test's own company and without the bank and card repositories, so
    // only entries that need neither are made here.
    const auto run = [&](auto&& action) {
        return own.database->run([&](Session& session) {
            repos::SqlIncomeExpenseRepository repository(session);
            repos::SqlCashRepository cash(session);
            ie::IncomeExpenseService service(repository, cash, own.company, user_);
            return action(service);
        });
    };
    // Categories belong to a company, so the fixture's category() would give ids of the wrong one.
    QUuid income_category;
    QUuid expense_category;
    for (const auto& c : run([](auto& s) { return s.list_categories(); })) {
        if (c.code == "FAIZ-GELIR") {
            income_category = c.id;
        }
        if (c.code == "YEMEK") {
            expense_category = c.id;
        }
    }
    // No account is ever passed, so the channel must be one that works without: barter, payable or
    // personal. A null name becomes nullopt.
    const auto add = [&](const char* type, const QUuid& category, const char* amount,
                         const char* currency, const char* channel, const char* name) {
        run([&](auto& s) {
            return s.create_entry({ .entry_type = QString::fromLatin1(type),
                .category_id = category,
                .cash_account_id = std::nullopt,
                .entry_date = utc(3),
                .amount = dec(amount),
                .document_no = std::nullopt,
                .description = std::nullopt,
                .payment_channel = QString::fromLatin1(channel),
                .currency = QString::fromLatin1(currency),
                .paid_by_name = name ? std::optional(QString::fromUtf8(name)) : std::nullopt });
        });
    };
    add("income", income_category, "1000", "TRY", "barter", nullptr);
    add("expense", expense_category, "300", "TRY", "payable", "ali");
    add("expense", expense_category, "50", "USD", "personal", "Ali");
    add("expense", expense_category, "5", "TRY", "personal", "Ali");
    const ie::IncomeExpenseOverview overview = run([](auto& s) { return s.overview(); });
    // Stops before the indexing below if there are not two currencies.
    ASSERT_EQ(overview.totals.size(), 2u);
    // TRY has 1000 of income and 300 + 5 = 305 of expenses, so the net is 695. USD has only the
    // expense of 50, which makes its net negative. Currencies are never added together.
    EXPECT_EQ(overview.totals[0],
        (ie::IncomeExpenseCurrencyTotal { "TRY", dec("1000.00"), dec("305.00") }));
    EXPECT_EQ(overview.totals[0].net(), dec("695.00"));
    EXPECT_EQ(overview.totals[1].net(), dec("-50.00"));
    // Payable and personal expenses are both owed, the barter income is not. "Ali" and "ali" are
    // two people, and the capital comes first because A (65) is below a (97). Under one name the
    // currencies follow each other, TRY before USD.
    EXPECT_EQ(overview.personal_payables,
        (std::vector<ie::PersonalPayableTotal> { { "Ali", "TRY", dec("5.00") },
            { "Ali", "USD", dec("50.00") }, { "ali", "TRY", dec("300.00") } }));
}

// The payments centre's narrow read gives the overview's personal payables row for row, amounts
// at the same scale, over every case the rest of a personal or payable expense depends on.
TEST_F(IncomeExpenseTest, PersonalPayablesAloneEqualTheOverviews)
{
    erp::testing::CompanyFixture own;
    // Takes the company as an argument, since this test also writes an entry for a second company
    // in the same database.
    const auto run = [&](const QUuid& company, auto&& action) {
        return own.database->run([&](Session& session) {
            repos::SqlIncomeExpenseRepository repository(session);
            repos::SqlCashRepository cash(session);
            ie::IncomeExpenseService service(repository, cash, company, user_);
            return action(service);
        });
    };
    const auto category_of = [&](const QUuid& company, const char* code) {
        for (const auto& c : run(company, [](auto& s) { return s.list_categories(); })) {
            if (c.code == QLatin1String(code)) {
                return c.id;
            }
        }
        return QUuid();
    };
    const QUuid expense_category = category_of(own.company, "YEMEK");
    const QUuid income_category = category_of(own.company, "FAIZ-GELIR");
    // Pays the repayments of 20 and 60 below, so its 1000 never runs short.
    const QUuid box = erp::testing::new_cash_box(*own.database, own.company, user_, "1000").id;
    // Returns the new entry's id.
    const auto add = [&](const QUuid& company, const QUuid& category, const char* type,
                         const char* amount, const char* currency, const char* channel,
                         const char* name) {
        const auto overview = run(company, [&](auto& s) {
            return s.create_entry({ .entry_type = QString::fromLatin1(type),
                .category_id = category,
                .cash_account_id = std::nullopt,
                .entry_date = utc(4),
                .amount = dec(amount),
                .document_no = std::nullopt,
                .description = std::nullopt,
                .payment_channel = QString::fromLatin1(channel),
                .currency = QString::fromLatin1(currency),
                .paid_by_name = name ? std::optional(QString::fromUtf8(name)) : std::nullopt });
        });
        for (const auto& entry : overview.entries) {
            // Finds the new entry by amount and currency, so within one company no two entries of
            // a currency may have the same amount. With a repeated one, the id of the older entry
            // could come back and the next step would change the wrong row.
            if (entry.amount == dec(amount) && entry.currency == QLatin1String(currency)) {
                return entry.id;
            }
        }
        return QUuid();
    };
    const auto reimburse = [&](const QUuid& entry, const char* amount) {
        run(own.company, [&](auto& s) {
            return s.reimburse_personal_expense({ .entry_id = entry,
                .cash_account_id = box,
                .reimbursement_date = utc(5),
                .amount = dec(amount) });
        });
    };
    // Puts a row into a state by direct SQL. The assignment becomes part of the statement's text,
    // so it must be a fixed piece of SQL from this test; the id is bound as a parameter.
    const auto set = [&](const QUuid& entry, const char* assignment) {
        own.database->run([&](Session& session) {
            session.exec(QStringLiteral("UPDATE income_expense_entries SET %1 WHERE id = $1")
                             .arg(QLatin1String(assignment)),
                { entry });
        });
    };

    add(own.company, expense_category, "expense", "100.10", "TRY", "personal", "Zeynep");
    add(own.company, expense_category, "expense", "40.05", "TRY", "payable", "Zeynep");
    add(own.company, expense_category, "expense", "20", "USD", "personal", "Zeynep");
    add(own.company, expense_category, "expense", "300", "TRY", "payable", "ali");
    add(own.company, expense_category, "expense", "70", "EUR", "personal", "Çağla");
    add(own.company, expense_category, "expense", "9", "TRY", "personal", "Ali");
    // Of the 50 a rest of 30 stays owed; of the 60 on the next line nothing does.
    reimburse(add(own.company, expense_category, "expense", "50", "TRY", "personal", "Ali"), "20");
    reimburse(add(own.company, expense_category, "expense", "60", "TRY", "personal", "Ali"), "60");
    const QUuid removed
        = add(own.company, expense_category, "expense", "80", "TRY", "personal", "Ali");
    // Deleted before it was repaid, so its 80 must drop out of what Ali is owed.
    run(own.company, [&](auto& s) { return s.delete_entry(removed); });
    add(own.company, income_category, "income", "500", "TRY", "barter", nullptr);
    add(own.company, expense_category, "expense", "15", "TRY", "barter", nullptr);
    // Rows no form writes: an empty name, a named barter expense, one repaid beyond its amount.
    set(add(own.company, expense_category, "expense", "11", "TRY", "personal", "Boş"),
        "paid_by_name = ''");
    set(add(own.company, expense_category, "expense", "12", "TRY", "barter", nullptr),
        "paid_by_name = 'Ali'");
    set(add(own.company, expense_category, "expense", "13", "TRY", "payable", "ali"),
        "reimbursed_amount = 14");
    // The same name in another company: if the read missed the company, Ali would have 64 instead
    // of 39.
    add(own.other_company, category_of(own.other_company, "YEMEK"), "expense", "25", "TRY",
        "personal", "Ali");

    const auto overview = run(own.company, [](auto& s) { return s.overview(); });
    const auto alone = run(own.company, [](auto& s) { return s.personal_payables(); });
    // Ali is owed 9 + 30 = 39 and Zeynep 100.10 + 40.05 = 140.15. The entry repaid with 14 of 13
    // counts as nothing, not as -1, or ali would have 299. The empty name and the barter expense
    // bearing Ali's name give no row. Çağla stands last because Ç lies beyond the ASCII letters in
    // code point order.
    const std::vector<ie::PersonalPayableTotal> expected { { "Ali", "TRY", dec("39.00") },
        { "Zeynep", "TRY", dec("140.15") }, { "Zeynep", "USD", dec("20.00") },
        { "ali", "TRY", dec("300.00") }, { QStringLiteral("Çağla"), "EUR", dec("70.00") } };
    EXPECT_EQ(overview.personal_payables, expected);
    // Equal lists have equal lengths, which the indexing in the loop needs.
    ASSERT_EQ(alone, overview.personal_payables);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // Compares the written form as well, so that 39 in one read and 39.00 in the other would
        // be noticed.
        EXPECT_EQ(alone[i].amount.to_string(), overview.personal_payables[i].amount.to_string());
    }
}

} // namespace
