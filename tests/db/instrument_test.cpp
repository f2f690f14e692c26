// Cheques and promissory notes: normalisation and refusals in their order, the party type and
// currency rules, the transition table, the registration and reversal rows in the party ledger,
// long serial numbers, status notes, lists, a posting failing half way, two desktops at once
// and statement counts.
#include "application/instruments/instrument_service.h"
#include "application/parties/party_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/instrument_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace in = erp::application::instruments;
using erp::application::parties::CreatePartyCommand;
using erp::application::parties::LedgerSide;
using erp::application::parties::PartyService;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlInstrumentRepository;
using erp::infrastructure::repositories::SqlPartyRepository;
using erp::testing::dec;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

// One ledger row of an instrument, as stored.
struct LedgerLine {
    // The amounts are held as text, so a comparison also covers the number of decimals: "500" and
    // "500.00" would count as different rows.
    std::string document_type;
    std::string document_no;
    std::string description;
    std::string debit;
    std::string credit;
    std::string currency;
    // Compares all six fields, which lets a test check a whole vector of rows with one EXPECT_EQ,
    // including their number and order.
    friend bool operator==(const LedgerLine&, const LedgerLine&) = default;
    // GoogleTest finds this operator through the argument's namespace and prints the row with it
    // when a comparison fails. Without it the output would be raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const LedgerLine& line)
    {
        return out << line.document_type << " | " << line.document_no << " | " << line.description
                   << " | " << line.debit << " | " << line.credit << " | " << line.currency;
    }
};

// All tests of the suite share one fixture and so one database, and rows written by one test are
// still there for the next. Tests therefore make parties of their own and count or list per party,
// or compare before and after, instead of expecting totals for the company.
class InstrumentTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Every helper below dereferences fixture_, so
    // none of them may be called before this point, for instance from the initialiser of a static.
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    // Runs one action against a service that lives for a single database run, bound to the company
    // and to user_. When the action throws, the exception leaves run and nothing the action wrote
    // may remain; the tests of refusals and of the failing posting rely on that. Pass the other
    // company to act as a user of that company.
    template <typename Action>
    static auto act(Action&& action, const QUuid& company = fixture_->company)
    {
        return fixture_->database->run([&](Session& session) {
            SqlInstrumentRepository repository(session);
            in::InstrumentService service(repository, company, user_);
            return action(service);
        });
    }

    // The same single run without a service, for raw SQL and for calls straight to a repository.
    // The action has to return a value, which is why actions that only execute statements end in
    // "return 0".
    template <typename Action> static auto with_session(Action&& action)
    {
        return fixture_->database->run([&](Session& session) { return action(session); });
    }

    // Registers a party through the real party service, so the party obeys that area's own rules.
    // Callers choose the type, currency and active flag, because these decide whether an
    // instrument is accepted. A code is passed only where a test sorts or filters by it.
    static QUuid new_party(const char* type = "customer", const char* currency = "TRY",
        bool active = true, const QUuid& company = fixture_->company, const QString& code = {})
    {
        return fixture_->database->run([&](Session& session) {
            SqlPartyRepository repository(session);
            // The initialisers are evaluated in order, so the counter is raised for the code
            // before the name reads it: the first party is "P-1" with the name "Cari 1". With a
            // code given the counter stays put, and the name repeats the last number used.
            return PartyService(repository, company, user_)
                .create_party(CreatePartyCommand {
                    .code = code.isEmpty() ? QStringLiteral("P-%1").arg(++parties_) : code,
                    .party_type = QString::fromLatin1(type),
                    .name = QStringLiteral("Cari %1").arg(parties_),
                    .risk_limit = dec("0"),
                    .default_currency = QString::fromLatin1(currency),
                    .is_active = active })
                .id;
        });
    }

    // A valid instrument of the type for the party, with a serial number of its own.
    static in::CreateInstrumentCommand command(
        const QUuid& party, const char* type = "received_cheque", const char* amount = "500")
    {
        // Every field is valid for every instrument type; the bank is needed by cheques only but
        // does no harm on a note. Tests change just the field they are about. The counter is
        // shared by the suite, so two commands never collide on the serial number unless a test
        // copies it on purpose.
        return in::CreateInstrumentCommand { .party_id = party,
            .instrument_type = QString::fromLatin1(type),
            .serial_no = QStringLiteral("S-%1").arg(++serials_),
            .issue_date = QDate(2026, 4, 1),
            .due_date = QDate(2026, 6, 30),
            .amount = dec(amount),
            .currency = QStringLiteral("TRY"),
            .bank_name = QStringLiteral("Örnek Bankası") };
    }

    // Each call is a database run of its own, so the instrument is stored before the next helper
    // reads it.
    static in::InstrumentDetails create(const in::CreateInstrumentCommand& c)
    {
        return act([&](in::InstrumentService& s) { return s.create(c); });
    }

    // Moves the instrument through the service, so the transition table applies and the reversal
    // row is posted where the move calls for one. To store a status past the table, a test has to
    // go to the repository, as the test of the status notes does.
    static in::InstrumentDetails change(
        const QUuid& id, const char* status, std::optional<QString> note = std::nullopt)
    {
        return act([&](in::InstrumentService& s) {
            return s.change_status({ .instrument_id = id,
                .new_status = QString::fromLatin1(status),
                .note = std::move(note) });
        });
    }

    // The instrument's ledger rows, oldest first.
    static std::vector<LedgerLine> ledger(const QUuid& instrument)
    {
        // Reads the table directly instead of going through the party service, so the stored
        // document types, numbers and descriptions are checked as they are. The cast to text keeps
        // the scale of the column, hence "500.00". The id settles the order of rows with an equal
        // created_at.
        return with_session([&](Session& session) {
            std::vector<LedgerLine> lines;
            for (const SqlRow& row : session.exec(
                     "SELECT document_type, document_no, description, debit::text AS debit,"
                     " credit::text AS credit, currency FROM party_transactions"
                     " WHERE document_id = $1 AND is_deleted = false ORDER BY created_at, id",
                     { instrument })) {
                lines.push_back(
                    { row.get<std::string>("document_type"), row.get<std::string>("document_no"),
                        row.get<std::string>("description"), row.get<std::string>("debit"),
                        row.get<std::string>("credit"), row.get<std::string>("currency") });
            }
            return lines;
        });
    }

    static std::string balance(const QUuid& party)
    {
        // Asks the party service, so the rows posted by instruments are checked together with the
        // way the party area adds them up. Debit counts as positive and credit as negative: a
        // received cheque of 500 gives "-500.00".
        return fixture_->database->run([&](Session& session) {
            SqlPartyRepository repository(session);
            return PartyService(repository, fixture_->company, user_)
                .get_party_details(party)
                .balance.to_std_string();
        });
    }

    static long long instruments_of(const QUuid& party)
    {
        // Counts every row of the party, those marked as deleted included. A refused registration
        // must therefore leave no trace at all, not even a hidden row.
        return with_session([&](Session& session) {
            return session.exec_scalar<long long>(
                "SELECT count(*) FROM negotiable_instruments WHERE party_id = $1", { party });
        });
    }

    // Static because the helpers are static and the suite shares them. The counters keep rising
    // from test to test, which keeps party codes and serial numbers distinct in the shared
    // database.
    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    static inline int parties_ = 0;
    static inline int serials_ = 0;
};

// The order matters: these lists are compared as whole vectors with the allowed_statuses that the
// service returns, so reordering the service's table makes the tests fail. "bounced" can be
// reached from both first statuses, the other targets from one only.
const std::vector<QString> kFromPortfolio { "collected", "endorsed", "returned", "bounced" };
const std::vector<QString> kFromIssued { "paid", "cancelled", "bounced" };
// Both first statuses and the six final ones. The transition test walks through all of them, so a
// status added to the service has to be added here to be covered.
const char* const kAllStatuses[] = { "portfolio", "issued", "collected", "endorsed", "returned",
    "paid", "cancelled", "bounced" };

// --- registration -----------------------------------------------------------------------------

TEST_F(InstrumentTest, CreateNormalisesAndStartsInTheFirstStatusOfItsType)
{
    const QUuid customer = new_party("customer");
    in::CreateInstrumentCommand c = command(customer);
    // From here to the notes each text field carries blanks or the wrong case, and the
    // expectations below tell the rules apart: the type is lower-cased, the serial number and
    // currency are upper-cased, the bank and account are only trimmed.
    c.instrument_type = QStringLiteral("  Received_Cheque ");
    c.serial_no = QStringLiteral("  ab 12 ış ");
    c.currency = QStringLiteral(" try ");
    // Exactly between 500.12 and 500.13. Rounding half to even picks the even last digit and gives
    // 500.12, where rounding half up would give 500.13, so this value tells the two apart.
    c.amount = dec("500.125");
    c.bank_name = QStringLiteral("  Örnek Bankası ");
    // An optional text of blanks only is stored as no value, not as an empty string. The notes
    // below get the same treatment.
    c.branch_name = QStringLiteral("   ");
    c.account_no = QStringLiteral(" 123-45 ");
    c.notes = QStringLiteral("  ");
    const in::InstrumentDetails created = create(c);
    const in::InstrumentSummary& i = created.instrument;
    EXPECT_EQ(i.instrument_type, QStringLiteral("received_cheque"));
    EXPECT_EQ(i.serial_no, QStringLiteral("AB 12 IŞ")); // inner blanks stay; "ı" becomes "I"
    EXPECT_EQ(i.currency, QStringLiteral("TRY"));
    EXPECT_EQ(i.amount.to_std_string(), "500.12"); // half to even
    EXPECT_EQ(i.bank_name, QStringLiteral("Örnek Bankası"));
    EXPECT_EQ(i.branch_name, std::nullopt);
    EXPECT_EQ(i.account_no, QStringLiteral("123-45"));
    EXPECT_EQ(i.notes, std::nullopt);
    EXPECT_EQ(i.status, QStringLiteral("portfolio"));
    EXPECT_EQ(i.party_id, customer);
    EXPECT_EQ(i.issue_date, QDate(2026, 4, 1));
    EXPECT_EQ(i.due_date, QDate(2026, 6, 30));
    EXPECT_EQ(i.direction(), QStringLiteral("received"));
    EXPECT_EQ(i.base_type(), QStringLiteral("cheque"));
    EXPECT_EQ(created.allowed_statuses, kFromPortfolio);
    // A fresh read in another run must equal what create returned. This catches a result built
    // from the command instead of from the stored row, such as an amount that was not yet rounded.
    EXPECT_EQ(act([&](in::InstrumentService& s) { return s.get_details(i.id); }), created);

    // The company and user columns are read from the table itself. A new row names its creator as
    // the last editor too, so updated_by_id is set from the start.
    const SqlRow row = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM negotiable_instruments WHERE id = $1", { i.id });
    });
    EXPECT_EQ(row.get<QUuid>("company_id"), fixture_->company);
    EXPECT_EQ(row.get<QUuid>("created_by_id"), user_);
    EXPECT_EQ(row.get<QUuid>("updated_by_id"), user_);
    EXPECT_TRUE(row.is_null("endorsed_to_party_id"));

    // The issued side starts in "issued" instead of "portfolio" and needs a party that is a
    // supplier. The note also shows the type being split into a direction and a base type.
    const in::InstrumentDetails note
        = create(command(new_party("supplier"), "issued_promissory_note"));
    EXPECT_EQ(note.instrument.status, QStringLiteral("issued"));
    EXPECT_EQ(note.instrument.direction(), QStringLiteral("issued"));
    EXPECT_EQ(note.instrument.base_type(), QStringLiteral("promissory_note"));
    EXPECT_EQ(note.allowed_statuses, kFromIssued);
}

TEST_F(InstrumentTest, CreateRefusesInItsOrderAndWritesNothing)
{
    // This party is valid for every case below, so a refusal comes from the changed field alone.
    // It keeps one instrument, the one created as "taken", which is what the count at the end
    // expects.
    const QUuid customer = new_party("customer");
    const QUuid inactive = new_party("customer", "TRY", false);
    const QUuid other_company = new_party("customer", "TRY", true, fixture_->other_company);
    const QUuid taken = create(command(customer)).instrument.id;
    // The last case sends this number in lower case with a blank in front. It is only recognised
    // as a duplicate if the lookup uses the normalised number: " s-7" has to meet a stored "S-7".
    const QString taken_serial
        = act([&](in::InstrumentService& s) { return s.get_details(taken); }).instrument.serial_no;
    using Change = std::function<void(in::CreateInstrumentCommand&)>;
    // PostgreSQL cannot store U+0000 in a text column, so the service has to refuse it itself;
    // otherwise the user would get a database error instead of a message.
    const QString nul = QStringLiteral("A") + QChar(u'\0');
    // Each case breaks a valid command and names the one refusal expected. The cases called "x
    // before y" break two things at once, and the message shows which check runs first. Together
    // they pin this order: NUL characters, type, serial number, amount, currency, and the whole
    // input before the party is looked up.
    const std::vector<std::tuple<const char*, Change, Refusal>> cases {
        { "type", [](auto& c) { c.instrument_type = QStringLiteral("cheque"); },
            validation("Geçersiz çek / senet türü seçildi.") },
        { "type before serial",
            [](auto& c) {
                // Both fields are wrong here, and only the type may be reported.
                c.instrument_type = QString();
                c.serial_no = QString();
            },
            validation("Geçersiz çek / senet türü seçildi.") },
        { "no serial", [](auto& c) { c.serial_no = QStringLiteral("   "); },
            validation("Çek / senet numarası zorunludur.") },
        { "serial of 81", [](auto& c) { c.serial_no = QString(81, QLatin1Char('X')); },
            validation("Çek / senet numarası en fazla 80 karakter olabilir.") },
        { "serial before amount",
            [](auto& c) {
                // The serial number is one character over the limit of 80 and the amount is zero.
                // The message must be about the number.
                c.serial_no = QString(81, QLatin1Char('X'));
                c.amount = dec("0");
            },
            validation("Çek / senet numarası en fazla 80 karakter olabilir.") },
        { "zero amount", [](auto& c) { c.amount = dec("0.004"); },
            validation("Tutar sıfırdan büyük olmalıdır.") },
        { "negative amount", [](auto& c) { c.amount = dec("-5"); },
            validation("Tutar sıfırdan büyük olmalıdır.") },
        { "amount beyond the column", [](auto& c) { c.amount = dec("1000000000000000000"); },
            validation("Tutar izin verilen en büyük değeri aşıyor.") },
        { "currency", [](auto& c) { c.currency = QStringLiteral("XAU"); },
            validation("Geçersiz para birimi seçildi.") },
        { "amount before currency",
            [](auto& c) {
                // CHF is not accepted for instruments, yet the zero amount is reported first.
                c.amount = dec("0");
                c.currency = QStringLiteral("CHF");
            },
            validation("Tutar sıfırdan büyük olmalıdır.") },
        { "issue date not a date", [](auto& c) { c.issue_date = QDate(2026, 2, 30); },
            validation("Düzenleme tarihi geçerli bir tarih olmalıdır.") },
        { "due date not a date", [](auto& c) { c.due_date = QDate(); },
            validation("Vade tarihi geçersizdir.") },
        { "due date beyond 9999", [](auto& c) { c.due_date = QDate(10000, 1, 1); },
            validation("Vade tarihi geçersizdir.") },
        { "due before issue", [](auto& c) { c.due_date = QDate(2026, 3, 31); },
            validation("Vade tarihi düzenleme tarihinden önce olamaz.") },
        { "due before issue, both old",
            [](auto& c) {
                // The due date breaks two rules: it is before the issue date and before 1 January
                // 2000. The comparison of the two dates has to run before the lower limit for this
                // message to appear.
                c.issue_date = QDate(1999, 12, 31);
                c.due_date = QDate(1999, 12, 30);
            },
            validation("Vade tarihi düzenleme tarihinden önce olamaz.") },
        { "due on 31 December 1999",
            [](auto& c) {
                // Without an issue date there is nothing to compare with, so the lower limit
                // speaks. This is the last refused day; the test of the accepted edges takes the
                // day after it.
                c.issue_date = std::nullopt;
                c.due_date = QDate(1999, 12, 31);
            },
            validation("Vade tarihi geçersizdir.") },
        { "cheque without bank", [](auto& c) { c.bank_name = QStringLiteral("  "); },
            validation("Çek kaydında banka adı zorunludur.") },
        { "bank of 161", [](auto& c) { c.bank_name = QString(161, QLatin1Char('B')); },
            validation("Banka adı en fazla 160 karakter olabilir.") },
        { "branch of 101", [](auto& c) { c.branch_name = QString(101, QLatin1Char('B')); },
            validation("Şube adı en fazla 100 karakter olabilir.") },
        { "account of 61", [](auto& c) { c.account_no = QString(61, QLatin1Char('1')); },
            validation("Hesap numarası en fazla 60 karakter olabilir.") },
        { "bank before branch",
            [](auto& c) {
                // Each text is one character over its own limit, 160 and 100. The bank is checked
                // first.
                c.bank_name = QString(161, QLatin1Char('B'));
                c.branch_name = QString(101, QLatin1Char('B'));
            },
            validation("Banka adı en fazla 160 karakter olabilir.") },
        { "NUL in the serial", [&](auto& c) { c.serial_no = nul; },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { "NUL in the notes, before the type",
            [&](auto& c) {
                // The search for NUL covers all text fields before any single field is judged, so
                // a NUL in the last field wins over an invalid type.
                c.notes = nul;
                c.instrument_type = QStringLiteral("x");
            },
            validation("Metin alanları geçersiz bir karakter (U+0000) içeremez.") },
        { "no such party", [](auto& c) { c.party_id = QUuid::createUuid(); },
            erp::testing::missing("Cari hesap bulunamadı.") },
        { "party of another company", [&](auto& c) { c.party_id = other_company; },
            erp::testing::missing("Cari hesap bulunamadı.") },
        { "input before party",
            [](auto& c) {
                // The party does not exist either, but the missing bank is reported because the
                // input is checked before the database is asked for the party.
                c.party_id = QUuid::createUuid();
                c.bank_name = std::nullopt;
            },
            validation("Çek kaydında banka adı zorunludur.") },
        { "inactive party", [&](auto& c) { c.party_id = inactive; },
            rule("Pasif cari hesaba çek / senet kaydı girilemez.") },
        { "duplicate serial",
            [&](auto& c) { c.serial_no = QStringLiteral(" ") + taken_serial.toLower(); },
            rule("Bu tür ve numarada çek / senet daha önce kaydedilmiş.") },
    };
    // A new command per case keeps one change from leaking into the next, and its new serial
    // number keeps the duplicate check quiet until the case that is meant to trigger it.
    for (const auto& [name, mutate, expected] : cases) {
        in::CreateInstrumentCommand c = command(customer);
        mutate(c);
        EXPECT_EQ(refusal_of([&] { create(c); }), expected) << name;
    }
    // Only the instrument "taken" may exist for the customer, still with its single registration
    // row. A refusal that came after a write would show up here.
    EXPECT_EQ(instruments_of(customer), 1);
    EXPECT_EQ(instruments_of(inactive), 0);
    EXPECT_EQ(ledger(taken).size(), 1u);
}

TEST_F(InstrumentTest, PartyTypeAndCurrencyRules)
{
    const QUuid customer = new_party("customer");
    const QUuid supplier = new_party("supplier");
    const QUuid both = new_party("both");
    const QUuid usd = new_party("customer", "USD");
    const QUuid eur = new_party("supplier", "EUR");
    // A party may be kept in XAU, but no instrument can be. Whatever currency is tried for it, one
    // of the two currency checks refuses.
    const QUuid gold = new_party("both", "XAU");
    const Refusal wrong_currency
        = rule("Cari hesap para birimi ile çek / senet para birimi aynı olmalıdır.");
    const Refusal needs_customer
        = rule("Alınan çek / senet için müşteri türünde cari seçilmelidir.");
    const Refusal needs_supplier
        = rule("Verilen çek / senet için tedarikçi türünde cari seçilmelidir.");
    // An expected value of nullopt means the instrument is accepted.
    struct Case {
        QUuid party;
        const char* type;
        const char* currency;
        std::optional<Refusal> expected;
    };
    // The plain combinations of the three party types with the four instrument types come first,
    // all in TRY: a customer takes received ones, a supplier issued ones, and "both" takes all
    // four. The later rows vary the currency.
    const std::vector<Case> cases {
        { customer, "received_cheque", "TRY", std::nullopt },
        { customer, "received_promissory_note", "TRY", std::nullopt },
        { customer, "issued_cheque", "TRY", needs_supplier },
        { customer, "issued_promissory_note", "TRY", needs_supplier },
        { supplier, "issued_cheque", "TRY", std::nullopt },
        { supplier, "issued_promissory_note", "TRY", std::nullopt },
        { supplier, "received_cheque", "TRY", needs_customer },
        { supplier, "received_promissory_note", "TRY", needs_customer },
        { both, "received_cheque", "TRY", std::nullopt },
        { both, "issued_cheque", "TRY", std::nullopt },
        { both, "received_promissory_note", "TRY", std::nullopt },
        { both, "issued_promissory_note", "TRY", std::nullopt },
        { usd, "received_cheque", "USD", std::nullopt },
        { eur, "issued_promissory_note", "EUR", std::nullopt },
        // The currency comes before the party type.
        { supplier, "received_cheque", "USD", wrong_currency },
        { usd, "received_cheque", "TRY", wrong_currency },
        // GBP is a currency of instruments but of no party.
        { customer, "received_cheque", "GBP", wrong_currency },
        { usd, "received_cheque", "GBP", wrong_currency },
        { eur, "issued_cheque", "GBP", wrong_currency },
        { gold, "received_cheque", "GBP", wrong_currency },
        // A gold party can take no instrument.
        { gold, "received_cheque", "TRY", wrong_currency },
        { gold, "issued_cheque", "XAU", validation("Geçersiz para birimi seçildi.") },
    };
    for (const Case& test : cases) {
        in::CreateInstrumentCommand c = command(test.party, test.type);
        c.currency = QString::fromLatin1(test.currency);
        // refusal_of gives nullopt when nothing is refused, so accepted and refused cases are
        // checked by the same comparison.
        EXPECT_EQ(refusal_of([&] { create(c); }), test.expected)
            << test.type << " " << test.currency;
    }
    EXPECT_EQ(instruments_of(gold), 0);
}

TEST_F(InstrumentTest, AcceptedEdgesOfTheInput)
{
    const QUuid customer = new_party("customer");
    // A promissory note needs no bank; the due date may be 1 January 2000 without issue date.
    in::CreateInstrumentCommand note = command(customer, "received_promissory_note");
    // Takes away the two things a note may lack. The due date of 1 January 2000 is the earliest
    // accepted, one day after the one refused in the test before.
    note.bank_name = std::nullopt;
    note.issue_date = std::nullopt;
    note.due_date = QDate(2000, 1, 1);
    const in::InstrumentSummary created = create(note).instrument;
    EXPECT_EQ(created.bank_name, std::nullopt);
    EXPECT_EQ(created.issue_date, std::nullopt);
    EXPECT_EQ(created.due_date, QDate(2000, 1, 1));

    // Due on the issue date; the same number under another type.
    in::CreateInstrumentCommand cheque = command(customer);
    // Uniqueness covers the type and the number together, so a cheque may carry the number of an
    // existing note.
    cheque.serial_no = note.serial_no;
    // The due date may equal the issue date; only an earlier one is refused.
    cheque.due_date = *cheque.issue_date;
    EXPECT_EQ(create(cheque).instrument.serial_no, note.serial_no);

    // The same number again once the first instrument is removed.
    with_session([&](Session& session) {
        // Marks the note as deleted directly in the table. The duplicate check must skip such
        // rows, so the unchanged command, with the same type and number, is accepted again below.
        return session.exec(
            "UPDATE negotiable_instruments SET is_deleted = true WHERE id = $1", { created.id });
    });
    EXPECT_EQ(create(note).instrument.serial_no, note.serial_no);
}

// --- the transition table ---------------------------------------------------------------------

TEST_F(InstrumentTest, TransitionTable)
{
    // A party of type "both" is accepted for received and issued instruments alike, so the loop
    // can use one party for every type.
    const QUuid both = new_party("both");
    const auto refusal = [](const char* from, const char* to) {
        return rule(
            ("'" + std::string(from) + "' durumundan '" + to + "' durumuna geçilemez.").c_str());
    };
    for (const char* type : in::kInstrumentTypes) {
        // The prefix of the type decides the first status and the list of allowed moves; cheque or
        // promissory note makes no difference to them.
        const bool received = QString::fromLatin1(type).startsWith(QLatin1String("received"));
        const char* first = received ? "portfolio" : "issued";
        const std::vector<QString>& allowed = received ? kFromPortfolio : kFromIssued;
        for (const char* target : kAllStatuses) {
            // Each pair of type and target gets a new instrument, because an accepted move is
            // final and the instrument could not be used for the next target.
            const QUuid id = create(command(both, type)).instrument.id;
            // The first status is in neither list, so "portfolio" to "portfolio" counts as a
            // refused move and not as a change without effect.
            const bool may = std::find(allowed.begin(), allowed.end(), QString::fromLatin1(target))
                != allowed.end();
            // Filled only when the change goes through. A refusal leaves it empty, which is why
            // the checks on it come after the ASSERT further down.
            std::optional<in::InstrumentDetails> moved;
            const std::optional<Refusal> refused = refusal_of([&] { moved = change(id, target); });
            if (!may) {
                EXPECT_EQ(refused, refusal(first, target)) << type << " -> " << target;
                // A refused move must leave the stored status as it was, so it is read again in a
                // new run.
                EXPECT_EQ(act([&](in::InstrumentService& s) {
                    return s.get_details(id);
                }).instrument.status,
                    QString::fromLatin1(first));
                continue;
            }
            // Fatal on purpose: if the move was refused, "moved" is empty and must not be
            // dereferenced in the next lines.
            ASSERT_EQ(refused, std::nullopt) << type << " -> " << target;
            EXPECT_EQ(moved->instrument.status, QString::fromLatin1(target));
            EXPECT_TRUE(moved->allowed_statuses.empty());
            // Final: no further move, not even to the same status.
            for (const char* next : kAllStatuses) {
                // "next" runs over all eight statuses, including the one the instrument came from,
                // so there is no way back to the portfolio either.
                EXPECT_EQ(refusal_of([&] { change(id, next); }), refusal(target, next))
                    << type << " -> " << target << " -> " << next;
            }
        }
    }
    // Codes are trimmed and lower-cased before they are looked up.
    const QUuid id = create(command(both)).instrument.id;
    EXPECT_EQ(change(id, "  BOUNCED ").instrument.status, QStringLiteral("bounced"));
    // The message shows the normalised code: " Paid " is quoted as 'paid'.
    EXPECT_EQ(refusal_of([&] { change(create(command(both)).instrument.id, " Paid "); }),
        refusal("portfolio", "paid"));
    // An unknown status has no moves; the lookup gives an empty list instead of throwing.
    EXPECT_EQ(in::allowed_statuses(QStringLiteral("unknown")), std::vector<QString> {});
}

// --- ledger rows ------------------------------------------------------------------------------

TEST_F(InstrumentTest, RegistrationAndReversalRowsInThePartyLedger)
{
    const QUuid both = new_party("both");
    // Builds an expected row. The currency is fixed to TRY because every instrument in this test
    // uses the default of the command.
    const auto line = [](const char* type, const char* no, const QString& description,
                          const char* debit, const char* credit) {
        return LedgerLine { type, no, description.toStdString(), debit, credit, "TRY" };
    };
    // Every instrument below is registered with 500.00 and the serial "R-<n>".
    const QString rc = QStringLiteral("Alınan çek kaydı: ");
    const QString ic = QStringLiteral("Verilen çek kaydı: ");
    const QString rn = QStringLiteral("Alınan senet kaydı: ");
    const QString isn = QStringLiteral("Verilen senet kaydı: ");
    const QString cheque = QStringLiteral("Çek cari ters kaydı: ");
    const QString note = QStringLiteral("Senet cari ters kaydı: ");
    const QString bounced = QStringLiteral("karşılıksız / protestolu");
    const QString returned = QStringLiteral("iade edildi");
    const QString cancelled = QStringLiteral("iptal edildi");
    int n = 0;
    // Known serial numbers of the test's own, written in upper case so that normalising leaves
    // them unchanged and they can be compared directly.
    const auto next_serial = [&] { return QStringLiteral("R-%1").arg(++n); };
    // "reversal" holds the document type, description, debit and credit of the second row, or
    // nothing when the move must not post one.
    struct Expected {
        const char* type;
        const char* status;
        std::optional<std::tuple<const char*, QString, const char*, const char*>> reversal;
    };
    // Covers every allowed move of all four types. A reversal takes the side opposite to the
    // registration: a received cheque is credited with 500.00 at first, so bouncing debits 500.00.
    // Its document type is the instrument type followed by the new status, as in
    // "received_cheque_bounced". Collected, endorsed and paid have settled the instrument and post
    // nothing.
    const std::vector<Expected> cases {
        { "received_cheque", "bounced",
            std::tuple("received_cheque_bounced", cheque + bounced, "500.00", "0.00") },
        { "received_cheque", "returned",
            std::tuple("received_cheque_returned", cheque + returned, "500.00", "0.00") },
        { "received_cheque", "collected", std::nullopt },
        { "received_cheque", "endorsed", std::nullopt },
        { "received_promissory_note", "bounced",
            std::tuple("received_promissory_note_bounced", note + bounced, "500.00", "0.00") },
        { "received_promissory_note", "returned",
            std::tuple("received_promissory_note_returned", note + returned, "500.00", "0.00") },
        { "received_promissory_note", "collected", std::nullopt },
        { "received_promissory_note", "endorsed", std::nullopt },
        { "issued_cheque", "bounced",
            std::tuple("issued_cheque_bounced", cheque + bounced, "0.00", "500.00") },
        { "issued_cheque", "cancelled",
            std::tuple("issued_cheque_cancelled", cheque + cancelled, "0.00", "500.00") },
        { "issued_cheque", "paid", std::nullopt },
        { "issued_promissory_note", "bounced",
            std::tuple("issued_promissory_note_bounced", note + bounced, "0.00", "500.00") },
        { "issued_promissory_note", "cancelled",
            std::tuple("issued_promissory_note_cancelled", note + cancelled, "0.00", "500.00") },
        { "issued_promissory_note", "paid", std::nullopt },
    };
    for (const Expected& test : cases) {
        in::CreateInstrumentCommand c = command(both, test.type);
        c.serial_no = next_serial();
        const std::string serial = c.serial_no.toStdString();
        const bool received = QString::fromLatin1(test.type).startsWith(QLatin1String("received"));
        // Picks the text in front of the serial number. The two cheque types are matched by name,
        // so what is left are the notes, and the direction tells those apart.
        const QString label = QString::fromLatin1(test.type) == QLatin1String("received_cheque")
            ? rc
            : QString::fromLatin1(test.type) == QLatin1String("issued_cheque") ? ic
            : received                                                         ? rn
                                                                               : isn;
        // The registration row is the same whatever happens later: received instruments are
        // credited to the party, issued ones debited. The command's "500" is stored as "500.00".
        std::vector<LedgerLine> rows { line(test.type, serial.c_str(), label + c.serial_no,
            received ? "0.00" : "500.00", received ? "500.00" : "0.00") };
        const QUuid id = create(c).instrument.id;
        EXPECT_EQ(ledger(id), rows) << test.type;
        change(id, test.status);
        // Without a reversal "rows" keeps its single line, so the comparison after the change also
        // proves that no extra row was posted.
        if (test.reversal) {
            const auto& [type, description, debit, credit] = *test.reversal;
            // The reversal repeats the serial number as its document number only. Its description
            // names the reason instead, unlike that of the registration.
            rows.push_back(line(type, serial.c_str(), description, debit, credit));
            // The party area's table of document types agrees on the side.
            EXPECT_EQ(erp::application::parties::ledger_side(QString::fromLatin1(type)),
                received ? LedgerSide::Debit : LedgerSide::Credit);
        }
        EXPECT_EQ(ledger(id), rows) << test.type << " -> " << test.status;
    }
}

TEST_F(InstrumentTest, BalanceFollowsTheInstrumentsStillStanding)
{
    const QUuid customer = new_party("customer");
    in::CreateInstrumentCommand c = command(customer, "received_cheque", "500.00");
    c.due_date = QDate(2026, 7, 15);
    // The lower limit is taken one millisecond early, and the next one a millisecond late, so that
    // a time rounded to whole milliseconds on its way through the database still falls inside.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const QUuid id = create(c).instrument.id;
    const QDateTime registered = QDateTime::currentDateTimeUtc().addMSecs(1);
    EXPECT_EQ(balance(customer), "-500.00");

    // An inactive party still gets its reversal.
    fixture_->database->run([&](Session& session) {
        // Registration refuses an inactive party, but a change of status must not: otherwise a
        // bounced cheque would go on reducing the customer's balance.
        SqlPartyRepository repository(session);
        return PartyService(repository, fixture_->company, user_).set_party_active(customer, false);
    });
    change(id, "bounced");
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
    // The registration gave -500.00 and the reversal adds a debit of 500.00, which brings the
    // balance back to zero. Both rows stay; nothing is edited or removed.
    EXPECT_EQ(balance(customer), "0.00");

    const auto rows = with_session([&](Session& session) {
        return session.exec("SELECT * FROM party_transactions WHERE document_id = $1"
                            " ORDER BY created_at, id",
            { id });
    });
    ASSERT_EQ(rows.size(), 2u);
    // Both rows must agree on these columns. The due date is copied from the instrument even to
    // the reversal, and TRY is posted at a rate of 1.
    for (const SqlRow& row : rows) {
        EXPECT_EQ(row.get<QUuid>("company_id"), fixture_->company);
        EXPECT_EQ(row.get<QUuid>("party_id"), customer);
        EXPECT_EQ(row.get<QDate>("due_date"), QDate(2026, 7, 15));
        EXPECT_EQ(row.get<erp::core::Decimal>("exchange_rate"), dec("1"));
        EXPECT_EQ(row.get<QUuid>("created_by_id"), user_);
    }
    // Dated at the moment of registration and of the change, not on the instrument's dates.
    const QDateTime first = rows[0].get<QDateTime>("transaction_date");
    const QDateTime second = rows[1].get<QDateTime>("transaction_date");
    EXPECT_TRUE(first >= before && first <= registered)
        << first.toString(Qt::ISODateWithMs).toStdString();
    // "registered" already lies one millisecond after the clock reading, so taking off two gives a
    // limit one millisecond before that reading.
    EXPECT_TRUE(second >= registered.addMSecs(-2) && second <= after);

    // Collected, endorsed and paid leave the registration standing.
    const QUuid supplier = new_party("supplier");
    // Two issued notes debit the supplier with 120 + 80 = 200. Paying the first changes nothing;
    // cancelling the second credits 80 and leaves 120.
    const QUuid paid = create(command(supplier, "issued_promissory_note", "120")).instrument.id;
    const QUuid cancelled = create(command(supplier, "issued_promissory_note", "80")).instrument.id;
    EXPECT_EQ(balance(supplier), "200.00");
    change(paid, "paid");
    EXPECT_EQ(balance(supplier), "200.00");
    change(cancelled, "cancelled");
    EXPECT_EQ(balance(supplier), "120.00");
}

TEST_F(InstrumentTest, SerialOfEightyCharactersKeepsFiftyOnTheLedger)
{
    const QUuid both = new_party("both");
    // 49 letters, one character outside the BMP (two UTF-16 units) at position 50, 30 more.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // 49 + 1 + 30 = 80 characters but 81 UTF-16 units, because the clef takes two. The limit of 80
    // must therefore count characters and not the length of the QString, or this number would be
    // refused.
    const QString serial = QString(49, QLatin1Char('a')) + clef + QString(30, QLatin1Char('b'));
    in::CreateInstrumentCommand c = command(both);
    c.serial_no = serial;
    const in::InstrumentDetails created = create(c);
    const QString stored = QString(49, QLatin1Char('A')) + clef + QString(30, QLatin1Char('B'));
    EXPECT_EQ(created.instrument.serial_no, stored);
    // The fiftieth character is the clef, which must be kept whole. A cut after 50 UTF-16 units
    // would split its pair and leave half a character.
    const std::string fifty = (QString(49, QLatin1Char('A')) + clef).toStdString();
    // Returning posts the reversal, so both kinds of ledger row are checked for the shortened
    // number.
    change(created.instrument.id, "returned");
    const std::vector<LedgerLine> rows = ledger(created.instrument.id);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].document_no, fifty);
    EXPECT_EQ(rows[1].document_no, fifty);
    // The description carries the whole number.
    EXPECT_EQ(rows[0].description, (QStringLiteral("Alınan çek kaydı: ") + stored).toStdString());

    // One more is refused, whatever the ledger keeps.
    c.serial_no = stored + QLatin1Char('C');
    EXPECT_EQ(refusal_of([&] { create(c); }),
        validation("Çek / senet numarası en fazla 80 karakter olabilir."));
    // A number that differs only after the fiftieth character is another number.
    c.serial_no = stored.left(stored.size() - 1) + QLatin1Char('C');
    // The first fifty characters are the same as before, so the two instruments share a document
    // number in the ledger. The duplicate check has to compare the full number to let this one
    // through.
    EXPECT_EQ(create(c).instrument.serial_no, c.serial_no);
}

// --- status notes -----------------------------------------------------------------------------

TEST_F(InstrumentTest, StatusNotesAreAppendedAsLines)
{
    const QUuid both = new_party("both");
    in::CreateInstrumentCommand c = command(both);
    // Notes given at registration stay in front, and the status note goes on a line of its own
    // below them.
    c.notes = QStringLiteral("Elden alındı");
    const QUuid id = create(c).instrument.id;
    const in::InstrumentDetails bounced
        = change(id, "bounced", QStringLiteral("  Banka karşılıksız dedi  "));
    // The line starts with the new status in square brackets, and the note is trimmed before it is
    // added.
    EXPECT_EQ(
        bounced.instrument.notes, QStringLiteral("Elden alındı\n[bounced] Banka karşılıksız dedi"));

    // A blank note changes nothing; without notes the line stands alone.
    const QUuid plain = create(command(both)).instrument.id;
    // A blank note counts as no note: the status changes, but no empty "[collected]" line is
    // written and the notes stay without a value.
    EXPECT_EQ(change(plain, "collected", QStringLiteral("   ")).instrument.notes, std::nullopt);
    const QUuid fresh = create(command(both)).instrument.id;
    EXPECT_EQ(change(fresh, "endorsed", QStringLiteral("Tedarikçiye verildi")).instrument.notes,
        QStringLiteral("[endorsed] Tedarikçiye verildi"));

    // Each status change adds its own line (the repository takes any status it is given), and
    // bumps the row.
    const QUuid twice = create(command(both)).instrument.id;
    // Goes to the repository because the service would refuse the second move: "collected" is
    // final there. value() throws if the repository finds no instrument, so a wrong id cannot pass
    // unnoticed.
    const auto store = [&](const char* status, const char* note) {
        return with_session([&](Session& session) {
            SqlInstrumentRepository repository(session);
            return repository
                .change_status(fixture_->company, user_,
                    { .instrument_id = twice,
                        .new_status = QString::fromLatin1(status),
                        .note = QString::fromUtf8(note) },
                    false, false)
                .value();
        });
    };
    store("collected", "Birinci");
    EXPECT_EQ(store("returned", "İkinci").instrument.notes,
        QStringLiteral("[collected] Birinci\n[returned] İkinci"));
    const SqlRow row = with_session([&](Session& session) {
        return session.exec_one(
            "SELECT version, updated_by_id FROM negotiable_instruments WHERE id = $1", { twice });
    });
    // Registration followed by two status changes brings the version to 3, so each change counts
    // as one.
    EXPECT_EQ(row.get<int>("version"), 3);
    EXPECT_EQ(row.get<QUuid>("updated_by_id"), user_);
    EXPECT_EQ(ledger(twice).size(), 1u); // no flag, no reversal
}

// --- reads ------------------------------------------------------------------------------------

TEST_F(InstrumentTest, ListsAndMissingInstruments)
{
    // The codes are chosen so that the order of creation is not the order of the codes: "ZZ-B" is
    // made before "ZZ-A". The prefix sets these parties apart from those that other tests left in
    // the company.
    const QUuid a = new_party("both", "TRY", true, fixture_->company, QStringLiteral("ZZ-B"));
    const QUuid b = new_party("supplier", "USD", false, fixture_->company, QStringLiteral("ZZ-A"));
    // Shares the prefix but belongs to the other company. If the list were not limited to one
    // company, three parties would be found below instead of two.
    new_party("customer", "TRY", true, fixture_->other_company, QStringLiteral("ZZ-C"));
    const auto parties = act([](in::InstrumentService& s) { return s.list_parties(); });
    std::vector<in::InstrumentPartyOption> ours;
    for (const auto& party : parties) {
        if (party.code.startsWith(QLatin1String("ZZ-"))) {
            ours.push_back(party);
        }
    }
    // Fatal because the next lines index both elements.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].id, b);
    EXPECT_EQ(ours[0].party_type, QStringLiteral("supplier"));
    EXPECT_EQ(ours[0].currency, QStringLiteral("USD"));
    // Inactive parties are listed too, with their flag. Refusing them is left to the registration.
    EXPECT_FALSE(ours[0].is_active);
    EXPECT_EQ(ours[1].id, a);
    EXPECT_EQ(ours[1].display_name(), QStringLiteral("ZZ-B · ") + ours[1].name);

    // Earliest due date first; among equal dates the newest created first.
    const auto due = [&](const QDate& date) {
        // A note without issue date can take any due date in range without breaking the rule on
        // the order of the dates.
        in::CreateInstrumentCommand c = command(a, "received_promissory_note");
        c.issue_date = std::nullopt;
        c.due_date = date;
        return create(c).instrument.id;
    };
    // The latest due date is created first, and then two equal ones. The expected order is thus
    // neither the order of creation nor its reverse, so sorting by creation alone would fail.
    const QUuid late = due(QDate(2031, 3, 1));
    const QUuid early_old = due(QDate(2031, 1, 1));
    const QUuid early_new = due(QDate(2031, 1, 1));
    // The party and the command are prepared before the call to act, so no run is opened inside
    // another.
    const in::CreateInstrumentCommand elsewhere
        = command(new_party("customer", "TRY", true, fixture_->other_company));
    const QUuid foreign = act(
        [&](in::InstrumentService& s) { return s.create(elsewhere); }, fixture_->other_company)
                              .instrument.id;
    std::vector<QUuid> listed;
    for (const auto& i : act([](in::InstrumentService& s) { return s.list_instruments(); })) {
        // The company holds instruments of other tests as well, so only those of this party are
        // collected. Filtering keeps their relative order.
        if (i.party_id == a) {
            listed.push_back(i.id);
            EXPECT_EQ(i.party_code, QStringLiteral("ZZ-B"));
            EXPECT_EQ(i.party_name, ours[1].name);
        }
        EXPECT_NE(i.id, foreign);
    }
    EXPECT_EQ(listed, (std::vector<QUuid> { early_new, early_old, late }));

    const Refusal missing = erp::testing::missing("Çek / senet kaydı bulunamadı.");
    // An instrument of another company gives the same answer as an id that does not exist, so the
    // refusal does not reveal that the number is known elsewhere.
    EXPECT_EQ(
        refusal_of([&] { act([&](in::InstrumentService& s) { return s.get_details(foreign); }); }),
        missing);
    EXPECT_EQ(refusal_of([&] { change(foreign, "bounced"); }), missing);
    EXPECT_EQ(refusal_of([&] { change(QUuid::createUuid(), "bounced"); }), missing);
    // The owning company still finds it, in its first status: the refused change above touched
    // nothing.
    EXPECT_EQ(act([&](in::InstrumentService& s) { return s.get_details(foreign); },
                  fixture_->other_company)
                  .instrument.status,
        QStringLiteral("portfolio"));
}

TEST_F(InstrumentTest, ListsSendOneStatementWhateverTheRows)
{
    const QUuid both = new_party("both");
    const auto measure = [&] {
        // Both lists are measured in one session, and each count is a difference within it.
        // Statements sent before the first reading are therefore left out.
        return with_session([&](Session& session) {
            SqlInstrumentRepository repository(session);
            in::InstrumentService service(repository, fixture_->company, user_);
            long long before = session.statement_count();
            const std::size_t listed = service.list_instruments().size();
            const long long list = session.statement_count() - before;
            before = session.statement_count();
            service.list_parties();
            return std::tuple(list, session.statement_count() - before, listed);
        });
    };
    // Makes sure the first measurement has at least one row to read.
    create(command(both));
    const auto [small_list, small_parties, small_count] = measure();
    for (int i = 0; i < 10; ++i) {
        // Each new instrument has a party of its own. A list that fetched the party per row would
        // need ten more statements in the second measurement, and a cache by party could not hide
        // that.
        create(command(new_party("customer")));
    }
    const auto [large_list, large_parties, large_count] = measure();
    // Proves that the second measurement really read ten more rows; otherwise equal counts of
    // statements would say nothing.
    EXPECT_EQ(large_count, small_count + 10);
    EXPECT_EQ(small_list, 1);
    EXPECT_EQ(large_list, small_list);
    EXPECT_EQ(large_parties, small_parties);
}

// --- failures and several desktops ------------------------------------------------------------

TEST_F(InstrumentTest, APostingThatFailsHalfWayLeavesNothing)
{
    with_session([&](Session& session) {
        // The trigger fails at two different points. "BOOM-REG" is refused at once, on the
        // registration row. "BOOM-REV" is refused only for a document type ending in "bounced", so
        // its registration passes and the later reversal fails. RETURN NEW lets all other rows
        // through.
        session.exec("CREATE FUNCTION refuse_boom() RETURNS trigger LANGUAGE plpgsql AS $$"
                     " BEGIN IF NEW.document_no = 'BOOM-REG'"
                     " OR (NEW.document_no = 'BOOM-REV' AND NEW.document_type LIKE '%bounced')"
                     " THEN RAISE EXCEPTION 'boom'; END IF; RETURN NEW; END $$");
        session.exec("CREATE TRIGGER refuse_boom BEFORE INSERT ON party_transactions"
                     " FOR EACH ROW EXECUTE FUNCTION refuse_boom()");
        return 0;
    });
    const QUuid customer = new_party("customer");
    in::CreateInstrumentCommand c = command(customer);
    c.serial_no = QStringLiteral("BOOM-REG");
    // Any exception will do, as this is an error from the database and not one of the service's
    // refusals.
    EXPECT_ANY_THROW(create(c));
    // The instrument and its ledger row stand or fall together: with the row refused, no
    // instrument may be left without its posting.
    EXPECT_EQ(instruments_of(customer), 0);
    EXPECT_EQ(balance(customer), "0.00");

    c.serial_no = QStringLiteral("BOOM-REV");
    const QUuid id = create(c).instrument.id;
    // The new status, the note and the reversal belong to one run. The failing reversal has to
    // take the other two back, which the checks below read in a new run.
    EXPECT_ANY_THROW(change(id, "bounced", QStringLiteral("olmadı")));
    const in::InstrumentDetails read
        = act([&](in::InstrumentService& s) { return s.get_details(id); });
    EXPECT_EQ(read.instrument.status, QStringLiteral("portfolio"));
    EXPECT_EQ(read.instrument.notes, std::nullopt);
    EXPECT_EQ(ledger(id).size(), 1u);
    // The registration made before the failure stands, so the balance still shows the 500.00
    // credited for it.
    EXPECT_EQ(balance(customer), "-500.00");
    with_session([&](Session& session) {
        // The database is shared by the suite, so the trigger must not stay active for the tests
        // that follow.
        session.exec("DROP TRIGGER refuse_boom ON party_transactions");
        return 0;
    });
}

TEST_F(InstrumentTest, TwoDesktopsAtOnceMoveAnInstrumentOnceAndTakeANumberOnce)
{
    const QUuid customer = new_party("customer");
    const QUuid id = create(command(customer)).instrument.id;
    // Written by the second desktop in each of the three rounds below and read once overlapped has
    // returned.
    std::optional<Refusal> second;
    erp::testing::overlapped(
        [&](const auto& hold) {
            // The change is made and then hold() is called while the run is still open, so the
            // other desktop starts its own change before this one is finished.
            act([&](in::InstrumentService& s) {
                s.change_status({ .instrument_id = id, .new_status = QStringLiteral("bounced") });
                hold();
                return 0;
            });
        },
        [&] { second = refusal_of([&] { change(id, "returned"); }); });
    // The message names 'bounced' as the starting status, so the second desktop must have judged
    // the move by the first one's result. Had it gone by "portfolio", "returned" would have been
    // allowed.
    EXPECT_EQ(second, rule("'bounced' durumundan 'returned' durumuna geçilemez."));
    // The registration and one reversal. With two reversals the balance would be -500 + 500 + 500
    // = 500.00 instead of zero.
    EXPECT_EQ(ledger(id).size(), 2u);
    EXPECT_EQ(balance(customer), "0.00");

    // Built once and used by both desktops, so they compete for the same type and serial number.
    const in::CreateInstrumentCommand same = command(customer);
    erp::testing::overlapped(
        [&](const auto& hold) {
            act([&](in::InstrumentService& s) {
                s.create(same);
                hold();
                return 0;
            });
        },
        [&] { second = refusal_of([&] { create(same); }); });
    // The loser gets the ordinary refusal for a duplicate and not a raw error from the database,
    // even though the first row was still uncommitted when it began.
    EXPECT_EQ(second, rule("Bu tür ve numarada çek / senet daha önce kaydedilmiş."));
    // The instrument from the start of the test and one copy of "same".
    EXPECT_EQ(instruments_of(customer), 2);

    // A party made inactive on another desktop meanwhile takes no instrument.
    erp::testing::overlapped(
        [&](const auto& hold) {
            // Here the first desktop changes the party and not an instrument. The registration
            // must wait for that or read the party's current state, or it would go by an active
            // flag that is about to change.
            fixture_->database->run([&](Session& session) {
                SqlPartyRepository repository(session);
                PartyService(repository, fixture_->company, user_)
                    .set_party_active(customer, false);
                hold();
                return 0;
            });
        },
        [&] { second = refusal_of([&] { create(command(customer)); }); });
    EXPECT_EQ(second, rule("Pasif cari hesaba çek / senet kaydı girilemez."));
    // Still the two from before, so the refused registration left no row behind.
    EXPECT_EQ(instruments_of(customer), 2);
}

} // namespace
