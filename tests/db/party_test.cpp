// Party cards: normalisation and refusals in their order, the address and IBAN rows that follow
// the card, contacts with one primary, manual movements, the statement's running balance,
// deletion and restore, the ledger other areas post through, and statement counts.
#include "application/common/normalize.h"
#include "application/parties/party_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/party_repository.h"
#include "support/area_fixtures.h"
#include "support/concurrency.h"
#include "support/refusals.h"
#include "support/test_database.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using erp::application::parties::CreatePartyCommand;
using erp::application::parties::CreatePartyContactCommand;
using erp::application::parties::CreatePartyTransactionCommand;
using erp::application::parties::LedgerSide;
using erp::application::parties::PartyDetails;
using erp::application::parties::PartyPosting;
using erp::application::parties::PartyService;
using erp::application::parties::PartySummary;
using erp::application::parties::UpdatePartyCommand;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlPartyRepository;
using erp::testing::dec;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

// Builds a moment in April 2026 from a day number. Calls that leave the hour out get noon, so two
// movements of one day carry exactly the same time and their order in the statement depends on
// when they were written.
QDateTime utc(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 4, day), QTime(hour, 0), Qt::UTC);
}

// One refusal stands for several situations: an unknown id, a card of another company, and a
// deleted card read without asking for deleted ones. A caller cannot tell from it that a foreign
// card exists.
Refusal not_found()
{
    return erp::testing::missing("Cari hesap bulunamadı.");
}

// Copies the whole card, because update_party writes every field it is given and takes an empty
// optional as a request to clear: an update without the IBAN removes the IBAN row. A test changes
// single fields on this copy and leaves the others as they were.
UpdatePartyCommand update_of(const PartyDetails& card)
{
    return UpdatePartyCommand { .party_id = card.id,
        .code = card.code,
        .party_type = card.party_type,
        .name = card.name,
        .legal_name = card.legal_name,
        .authorized_person = card.authorized_person,
        .phone = card.phone,
        .email = card.email,
        .tax_office = card.tax_office,
        .tax_number = card.tax_number,
        .national_id = card.national_id,
        .iban = card.iban,
        .address = card.address,
        .notes = card.notes,
        .risk_limit = card.risk_limit,
        .default_currency = card.default_currency,
        .is_active = card.is_active };
}

// Each act call is a unit of work of its own, so a later helper sees what an earlier one
// committed. Tests that need two sessions at once, or the repository without the service, use
// with_session instead.
class PartyTest : public erp::testing::AreaTest<SqlPartyRepository, PartyService> {
protected:
    // The smallest card that passes the checks. The optional fields stay unset, so a refusal case
    // that fills one of them has that field as its single cause.
    static CreatePartyCommand card(const QString& code)
    {
        return CreatePartyCommand { .code = code,
            .party_type = QStringLiteral("customer"),
            .name = QStringLiteral("Cari ") + code,
            .risk_limit = dec("0"),
            .default_currency = QStringLiteral("TRY") };
    }

    // The default company is evaluated at each call, not once at the declaration, so it follows
    // whatever the fixture holds at that moment. An empty name keeps the one derived from the
    // code.
    static PartySummary new_party(
        bool active = true, const QUuid& company = fixture_->company, const QString& name = {})
    {
        // The counter gives each card a new code. A repeated one would be refused within a company
        // even after its card was deleted.
        CreatePartyCommand command = card(QStringLiteral("C-%1").arg(++parties_));
        command.is_active = active;
        if (!name.isEmpty()) {
            command.name = name;
        }
        return act([&](PartyService& service) { return service.create_party(command); }, company);
    }

    // The amount travels as text, so "10.125" arrives as an exact decimal and not as a rounded
    // binary number. With the default date, successive movements share one moment and keep the
    // order of the calls.
    static PartySummary move(const QUuid& party, const char* type, const char* amount,
        const QDateTime& date = utc(10), const char* currency = "TRY")
    {
        return act([&](PartyService& service) {
            return service.add_party_transaction({ .party_id = party,
                .transaction_type = QString::fromLatin1(type),
                .transaction_date = date,
                .amount = dec(amount),
                .currency = QString::fromLatin1(currency) });
        });
    }

    static PartyDetails details(const QUuid& party)
    {
        // The true asks for deleted cards as well, which lets the deletion test read a card after
        // its removal.
        return act([&](PartyService& service) { return service.get_party_details(party, true); });
    }

    static long long count(const char* sql, const QUuid& party)
    {
        return with_session(
            [&](Session& session) { return session.exec_scalar<long long>(sql, { party }); });
    }

    static long long ledger_rows(const QUuid& party)
    {
        // Soft-deleted rows are counted too, so zero means that the movement was never stored.
        return count("SELECT count(*) FROM party_transactions WHERE party_id = $1", party);
    }

    static int version_of(const QUuid& party)
    {
        return with_session([&](Session& session) {
            // The version rises when the card's row is rewritten, which makes it a way to tell a
            // real write from a call that left the row alone.
            return session.exec_scalar<int>("SELECT version FROM parties WHERE id = $1", { party });
        });
    }

    // Shared by the tests of one process and never set back, so codes stay distinct even when two
    // tests work in the same company.
    static inline int parties_ = 0;
};

// --- cards ------------------------------------------------------------------------------------

TEST_F(PartyTest, CreateNormalisesTheCardAndStoresItsAddressAndIban)
{
    const PartySummary created = act([](PartyService& service) {
        return service.create_party({ .code = QStringLiteral("  cari-i "),
            .party_type = QStringLiteral(" Both "),
            .name = QStringLiteral("  Ayşe Yılmaz "),
            .legal_name = QStringLiteral("  "),
            .phone = QStringLiteral(" 0212 555 00 00 "),
            .email = QStringLiteral("  Ayse@Ornek.COM "),
            .tax_number = QStringLiteral(" 1234567890 "),
            .iban = QStringLiteral(" tr33 0006 1005 1978 6457 8413 26 "),
            .address = QStringLiteral("  Kadıköy, İstanbul  "),
            .risk_limit = dec("1500.5"),
            .default_currency = QStringLiteral(" xau") });
    });
    // The small i becomes a plain I. Turkish casing would give İ and therefore a different code,
    // so the upper-casing must not follow the user's language.
    EXPECT_EQ(created.code, QStringLiteral("CARI-I"));
    EXPECT_EQ(created.party_type, QStringLiteral("both"));
    EXPECT_EQ(created.name, QStringLiteral("Ayşe Yılmaz"));
    // Text that is blank after trimming is stored as no value, not as an empty string.
    EXPECT_EQ(created.legal_name, std::nullopt);
    EXPECT_EQ(created.email, QStringLiteral("ayse@ornek.com"));
    EXPECT_EQ(created.balance.to_std_string(), "0.00");

    const PartyDetails read = details(created.id);
    EXPECT_EQ(read.summary(), created);
    // The IBAN loses its inner spaces as well as the outer ones and is upper-cased, whereas the
    // phone number below keeps its inner spaces.
    EXPECT_EQ(read.iban, QStringLiteral("TR330006100519786457841326"));
    EXPECT_EQ(read.address, QStringLiteral("Kadıköy, İstanbul"));
    EXPECT_EQ(read.phone, QStringLiteral("0212 555 00 00"));
    EXPECT_EQ(read.default_currency, QStringLiteral("XAU"));
    EXPECT_EQ(read.risk_limit.to_std_string(), "1500.50");
    EXPECT_TRUE(read.transactions.empty());
    EXPECT_TRUE(read.contacts.empty());

    // exec_one is enough because creating the card writes a single address row. Its type, title
    // and country are not part of the command, so they have to come from the code that stores the
    // card.
    const SqlRow address = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM party_addresses WHERE party_id = $1", { read.id });
    });
    EXPECT_EQ(address.get<QString>("address_type"), QStringLiteral("invoice"));
    EXPECT_EQ(address.get<QString>("title"), QStringLiteral("Fatura Adresi"));
    EXPECT_EQ(address.get<QString>("country"), QStringLiteral("Türkiye"));
    EXPECT_TRUE(address.get<bool>("is_default"));
    const SqlRow iban = with_session([&](Session& session) {
        return session.exec_one(
            "SELECT * FROM party_bank_accounts WHERE party_id = $1", { read.id });
    });
    // The IBAN row takes the card's default currency. The update test relies on the same link when
    // it changes the currency.
    EXPECT_EQ(iban.get<QString>("currency"), QStringLiteral("XAU"));
    EXPECT_TRUE(iban.get<bool>("is_default"));
    EXPECT_TRUE(iban.is_null("bank_name"));
}

TEST_F(PartyTest, CardRefusalsInTheirOrderWriteNothing)
{
    const PartySummary removed = new_party();
    act([&](PartyService& service) {
        service.delete_party(removed.id);
        return 0;
    });
    // This code never reaches the table, since each case below is refused. All the cases can
    // therefore share it without colliding with one another.
    const CreatePartyCommand valid = card(QStringLiteral("YENI"));
    struct Case {
        std::function<void(CreatePartyCommand&)> change;
        Refusal expected;
    };
    // One character above the limit of 255 for both the name and the legal name.
    const QString long_text(256, QChar(u'ş'));
    // The limits apply to the normalised text: the IBAN case has 4 + 31 = 35 characters once its
    // space is gone, one above 34. The risk limit of -0.001 would be zero at two decimals, yet it
    // is refused, so its sign is tested before rounding.
    const Case cases[] = {
        { [](auto& c) { c.code = QStringLiteral("  "); }, validation("Cari kodu zorunludur.") },
        { [](auto& c) {
             // Code and name are both empty, and the refusal must be the one about the code, which
             // is checked first.
             c.code = QString();
             c.name = QString();
         },
            validation("Cari kodu zorunludur.") },
        { [](auto& c) { c.code = QString(41, QChar(u'A')); },
            validation("Cari kodu en fazla 40 karakter olabilir.") },
        { [](auto& c) { c.name = QStringLiteral(" \t"); },
            validation("Ünvan / ad soyad zorunludur.") },
        { [&](auto& c) { c.name = long_text; },
            validation("Ünvan / ad soyad en fazla 255 karakter olabilir.") },
        { [](auto& c) { c.party_type = QStringLiteral("musteri"); },
            validation("Geçersiz cari türü seçildi.") },
        { [](auto& c) { c.party_type = QString(); }, validation("Geçersiz cari türü seçildi.") },
        { [](auto& c) { c.default_currency = QStringLiteral("GBP"); },
            validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.default_currency = QString(); },
            validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.risk_limit = dec("-0.001"); },
            validation("Risk limiti negatif olamaz.") },
        // Column limits the rules leave to the implementation, with the consistent sentence.
        { [&](auto& c) { c.legal_name = long_text; },
            validation("Yasal ünvan en fazla 255 karakter olabilir.") },
        { [](auto& c) { c.tax_number = QString(21, QChar(u'1')); },
            validation("Vergi numarası en fazla 20 karakter olabilir.") },
        { [](auto& c) { c.national_id = QString(12, QChar(u'1')); },
            validation("T.C. kimlik numarası en fazla 11 karakter olabilir.") },
        { [](auto& c) { c.phone = QString(31, QChar(u'5')); },
            validation("Telefon en fazla 30 karakter olabilir.") },
        { [](auto& c) { c.iban = QStringLiteral("TR12 ") + QString(31, QChar(u'0')); },
            validation("IBAN en fazla 34 karakter olabilir.") },
        { [](auto& c) { c.risk_limit = dec("1000000000000000000"); },
            validation("Risk limiti izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.notes = QStringLiteral("a\u0000b"); },
            validation(erp::application::common::kNulCharacterText) },
        // A code held by a deleted card is still taken.
        { [&](auto& c) { c.code = removed.code.toLower(); },
            rule(("'" + removed.code.toStdString()
                + "' cari kodu daha önce kullanılmış. Kayıt silinmişse Silinmiş "
                  "filtresinden geri yükleyin.")
                     .c_str()) },
    };
    const auto parties = [] {
        return with_session([](Session& session) {
            return session.exec_scalar<long long>("SELECT count(*) FROM parties");
        });
    };
    // Counts the cards of all companies, so a card written under the wrong company would show up
    // as well.
    const long long before = parties();
    for (const Case& c : cases) {
        // The copy keeps a case's change away from the shared valid card and so from the next
        // case.
        CreatePartyCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) { return service.create_party(command); });
        }),
            c.expected);
    }
    EXPECT_EQ(parties(), before);
    // 40 characters of two bytes each are 40 characters; another company may use any code.
    EXPECT_EQ(refusal_of([&] {
        // Ş takes two bytes in UTF-8, so 40 of them make 80 bytes. A limit measured in bytes would
        // refuse this code.
        act([](PartyService& service) {
            return service.create_party(card(QString(40, QChar(u'Ş'))));
        });
        // The code of the deleted card is refused in its own company but free in this one, so
        // codes are unique per company.
        act([&](PartyService& service) { return service.create_party(card(removed.code)); },
            fixture_->other_company);
    }),
        std::nullopt);
}

// A single command is carried through the test and sent again after each change, so every step is
// a full update of the same card. The rows behind the address and IBAN are checked for being
// inserted, rewritten or soft-deleted as the card's text changes.
TEST_F(PartyTest, UpdateKeepsItsOwnCodeAndTheAddressAndIbanRowsFollowTheCard)
{
    const PartySummary other = new_party();
    PartyDetails current = details(new_party().id);
    UpdatePartyCommand command = update_of(current);
    command.address = QStringLiteral("Birinci adres");
    command.iban = QStringLiteral("tr33 0006 1005 1978 6457 8413 26");
    // The later updates go through although the card is now inactive: that state blocks movements,
    // not edits.
    command.is_active = false;
    const PartySummary updated
        = act([&](PartyService& service) { return service.update_party(command); });
    EXPECT_FALSE(updated.is_active);
    current = details(current.id);
    EXPECT_EQ(current.address, QStringLiteral("Birinci adres"));
    EXPECT_EQ(current.iban, QStringLiteral("TR330006100519786457841326"));

    // A new currency moves the IBAN row with it; the row is rewritten, not replaced.
    command.default_currency = QStringLiteral("usd");
    command.address = QStringLiteral("İkinci adres");
    act([&](PartyService& service) { return service.update_party(command); });
    // Live and all rows of one of the card's row tables, with the live row's `column`.
    const auto live_rows = [&](const char* table, const char* column = "id") {
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // literals in this test, while the card's id stays bound. The cast to text lets one query
        // serve columns of different types, and max turns the one live row into a plain value, or
        // null if there is none.
        return with_session([&](Session& session) {
            return session.exec_one(
                QStringLiteral("SELECT count(*) FILTER (WHERE NOT is_deleted) AS live,"
                               " count(*) AS total, max(%2::text) FILTER (WHERE NOT is_deleted)"
                               " AS value FROM %1 WHERE party_id = $1")
                    .arg(QLatin1String(table), QLatin1String(column)),
                { current.id });
        });
    };
    const SqlRow iban = live_rows("party_bank_accounts", "currency");
    // A total of one, deleted rows included, shows that the currency was changed in place.
    // Deleting and inserting again would have made it two.
    EXPECT_EQ(iban.get<long long>("total"), 1);
    EXPECT_EQ(iban.get<QString>("value"), QStringLiteral("USD"));
    EXPECT_EQ(details(current.id).address, QStringLiteral("İkinci adres"));

    // Clearing soft-deletes the rows; entering an address again inserts a new one.
    command.address = QStringLiteral("   ");
    command.iban = std::nullopt;
    act([&](PartyService& service) { return service.update_party(command); });
    current = details(current.id);
    EXPECT_EQ(current.address, std::nullopt);
    EXPECT_EQ(current.iban, std::nullopt);
    EXPECT_EQ(live_rows("party_bank_accounts").get<long long>("live"), 0);
    command.address = QStringLiteral("Üçüncü adres");
    act([&](PartyService& service) { return service.update_party(command); });
    const SqlRow address = live_rows("party_addresses");
    EXPECT_EQ(address.get<long long>("live"), 1);
    // Three addresses were entered but two rows exist. The second address overwrote the first in
    // its row, the clearing soft-deleted that row, and the third address got a new one.
    EXPECT_EQ(address.get<long long>("total"), 2);
    EXPECT_EQ(details(current.id).address, QStringLiteral("Üçüncü adres"));

    const PartySummary removed = new_party();
    act([&](PartyService& service) {
        service.delete_party(removed.id);
        return 0;
    });
    struct Case {
        std::function<void(UpdatePartyCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        // The card is normalised and checked before it is read.
        { [](auto& c) {
             // An unknown card together with an empty code: the answer about the code shows that
             // the input is checked before anything is looked up.
             c.party_id = QUuid::createUuid();
             c.code = QString();
         },
            validation("Cari kodu zorunludur.") },
        { [](auto& c) { c.party_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.party_id = removed.id; },
            rule("Silinmiş cari kartı düzenlenemez. Önce kaydı geri yükleyin.") },
        { [&](auto& c) { c.code = QStringLiteral(" ") + other.code.toLower(); },
            rule(("'" + other.code.toStdString() + "' cari kodu başka bir kartta kullanılıyor.")
                     .c_str()) },
        { [&](auto& c) { c.code = removed.code; },
            rule(("'" + removed.code.toStdString() + "' cari kodu başka bir kartta kullanılıyor.")
                     .c_str()) },
    };
    // The command still describes the live card and would succeed unchanged, so each refusal is
    // due to the case's own edit.
    for (const Case& c : cases) {
        UpdatePartyCommand changed = command;
        c.change(changed);
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) { return service.update_party(changed); });
        }),
            c.expected);
    }
    // A card of another company is not found.
    const PartySummary foreign = new_party(true, fixture_->other_company);
    // The card does exist under the other company. The answer is the same as for an unknown id,
    // because the lookup is limited to the service's company.
    UpdatePartyCommand foreign_command = command;
    foreign_command.party_id = foreign.id;
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) { return service.update_party(foreign_command); });
    }),
        not_found());
}

TEST_F(PartyTest, SetActiveWritesOnlyAChange)
{
    const PartySummary party = new_party();
    const int version = version_of(party.id);
    // Asking for the state the card already has returns the same summary and leaves the version
    // alone, so a repeated call costs no write.
    EXPECT_EQ(act([&](PartyService& service) { return service.set_party_active(party.id, true); }),
        party);
    EXPECT_EQ(version_of(party.id), version);

    // The version is compared with the value read before this movement. A rise of exactly one
    // below therefore also shows that posting a movement does not raise the card's version.
    move(party.id, "debit", "25");
    const PartySummary inactive
        = act([&](PartyService& service) { return service.set_party_active(party.id, false); });
    EXPECT_FALSE(inactive.is_active);
    // The returned summary carries the real balance and not a zero, although this call changes the
    // flag alone.
    EXPECT_EQ(inactive.balance.to_std_string(), "25.00");
    EXPECT_EQ(version_of(party.id), version + 1);

    const PartySummary removed = new_party();
    act([&](PartyService& service) {
        service.delete_party(removed.id);
        return 0;
    });
    // For a deleted card the state is not switched even to active. It has to go through
    // restore_party first.
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) { return service.set_party_active(removed.id, true); });
    }),
        rule("Silinmiş cari kartının durumu değiştirilemez. Önce geri yükleyin."));
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) {
            return service.set_party_active(QUuid::createUuid(), true);
        });
    }),
        not_found());
}

// --- movements and the statement --------------------------------------------------------------

TEST_F(PartyTest, ManualMovementsPostTheirSideAndDocumentType)
{
    const QUuid party = new_party().id;
    struct Case {
        const char* type;
        const char* amount;
        const char* balance;
        const char* document_type;
    };
    // In 10.125 the digit before the half is even and stays, giving 10.12. In 0.015 it is odd and
    // goes up, giving 0.02. The balance is 10.12 - 0.02 = 10.10; rounding halves up would have
    // given 10.11.
    const Case cases[] = {
        { "DEBIT", "10.125", "10.12", "manual_debit" }, // half to even
        { "credit", "0.015", "10.10", "manual_credit" },
    };
    // Each movement answers the card with its balance after the write, as a later read has it.
    for (const Case& c : cases) {
        // The type arrives once in capitals and once in small letters and is accepted both ways.
        const PartySummary answered = move(party, c.type, c.amount);
        EXPECT_EQ(answered.balance.to_std_string(), c.balance) << c.type;
        EXPECT_EQ(answered, details(party).summary()) << c.type;
    }
    const PartyDetails read = details(party);
    ASSERT_EQ(read.transactions.size(), 2u);
    // Both movements have the same date, so the order in which they were written decides which one
    // comes first.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.transactions[i].document_type, QString::fromLatin1(cases[i].document_type));
    }
    EXPECT_EQ(read.transactions[0].debit.to_std_string(), "10.12");
    EXPECT_EQ(read.transactions[1].credit.to_std_string(), "0.02");

    // Another currency than the card's is accepted and added as it is; a zone-less time is UTC.
    const PartySummary usd = act([&](PartyService& service) {
        return service.add_party_transaction({ .party_id = party,
            .transaction_type = QStringLiteral("debit"),
            .transaction_date = QDateTime(QDate(2026, 4, 20), QTime(9, 30), Qt::LocalTime),
            .amount = dec("5"),
            .document_no = QStringLiteral("  BLG-1 "),
            .description = QStringLiteral(" "),
            .due_date = QDate(2026, 5, 20),
            .currency = QStringLiteral(" usd") });
    });
    // 10.10 in TRY plus 5 in USD gives 15.10, with no conversion between them.
    EXPECT_EQ(usd.balance.to_std_string(), "15.10");
    const SqlRow row = with_session([&](Session& session) {
        // This movement is dated 20 April and the other two 10 April, so the latest date picks it
        // out.
        return session.exec_one("SELECT * FROM party_transactions WHERE party_id = $1"
                                " ORDER BY transaction_date DESC LIMIT 1",
            { party });
    });
    EXPECT_EQ(row.get<QString>("currency"), QStringLiteral("USD"));
    EXPECT_EQ(row.get<QString>("document_no"), QStringLiteral("BLG-1"));
    EXPECT_TRUE(row.is_null("description"));
    // A manual movement has no source document. Rows posted by other areas carry one and are found
    // through it.
    EXPECT_TRUE(row.is_null("document_id"));
    EXPECT_EQ(row.get<QDate>("due_date"), QDate(2026, 5, 20));
    // The rate is 1 even though the movement is in USD and the card in TRY, which agrees with
    // adding the amounts as they are.
    EXPECT_EQ(row.get<erp::core::Decimal>("exchange_rate"), dec("1"));
    EXPECT_EQ(row.get<QDateTime>("transaction_date"),
        QDateTime(QDate(2026, 4, 20), QTime(9, 30), Qt::UTC));
}

// The order under test runs from finding the card through its state to the type, and then to the
// currency. The cases with two faults fix that order.
TEST_F(PartyTest, MovementRefusalsWriteNothing)
{
    const QUuid party = new_party().id;
    const QUuid inactive = new_party(false).id;
    const QUuid removed = new_party().id;
    act([&](PartyService& service) {
        service.delete_party(removed);
        return 0;
    });
    // A live card, but of another company, so the service must answer as if it did not exist.
    const QUuid foreign = new_party(true, fixture_->other_company).id;
    const CreatePartyTransactionCommand valid { .party_id = party,
        .transaction_type = QStringLiteral("debit"),
        .transaction_date = utc(3),
        .amount = dec("10"),
        .currency = QStringLiteral("TRY") };
    struct Case {
        std::function<void(CreatePartyTransactionCommand&)> change;
        Refusal expected;
    };
    // Amounts are judged after rounding here: 0.004 becomes 0.00 and is refused like a plain zero.
    // QDate() in the due date is a value that is set but invalid, unlike an unset one, which is
    // allowed. The NUL case is stopped by a text of its own.
    const Case cases[] = {
        { [](auto& c) { c.party_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) { c.party_id = foreign; }, not_found() },
        // The card's state comes before the input.
        { [&](auto& c) {
             // The zero amount would be refused too, but the card's deletion has to be reported
             // first.
             c.party_id = removed;
             c.amount = dec("0");
         },
            rule("Silinmiş cari karta hareket girilemez.") },
        { [&](auto& c) {
             c.party_id = inactive;
             c.transaction_type = QStringLiteral("x");
         },
            rule("Pasif cari karta hareket girilemez. Önce aktifleştirin.") },
        { [](auto& c) { c.transaction_type = QStringLiteral("transfer"); },
            validation("Geçersiz cari hareket türü seçildi.") },
        // A collection or payment moves money through a box or account: a settlement's.
        { [](auto& c) {
             // With a currency that is refused as well, the answer about the cash box or bank
             // account shows that the type is settled before the currency. The spaces and the
             // capital do not let the payment slip past this rule.
             c.transaction_type = QStringLiteral(" Payment ");
             c.currency = QStringLiteral("GBP");
         },
            rule("Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur.") },
        { [](auto& c) { c.transaction_type = QStringLiteral("collection"); },
            rule("Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur.") },
        { [](auto& c) {
             // An empty type counts as an invalid one, again ahead of the invalid currency.
             c.transaction_type = QString();
             c.currency = QStringLiteral("GBP");
         },
            validation("Geçersiz cari hareket türü seçildi.") },
        { [](auto& c) { c.currency = QStringLiteral("GBP"); },
            validation("Geçersiz para birimi seçildi.") },
        { [](auto& c) { c.amount = dec("0"); },
            validation("Hareket tutarı sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("0.004"); },
            validation("Hareket tutarı sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("-5"); },
            validation("Hareket tutarı sıfırdan büyük olmalıdır.") },
        { [](auto& c) { c.amount = dec("100000000000000000000"); },
            validation("Hareket tutarı izin verilen en büyük değeri aşıyor.") },
        { [](auto& c) { c.document_no = QString(51, QChar(u'D')); },
            validation("Belge numarası en fazla 50 karakter olabilir.") },
        { [](auto& c) { c.transaction_date = QDateTime(); },
            validation("İşlem tarihi geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.due_date = QDate(); },
            validation("Vade tarihi geçerli bir tarih olmalıdır.") },
        { [](auto& c) { c.description = QStringLiteral("\u0000"); },
            validation(erp::application::common::kNulCharacterText) },
    };
    for (const Case& c : cases) {
        CreatePartyTransactionCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) { return service.add_party_transaction(command); });
        }),
            c.expected);
    }
    EXPECT_EQ(ledger_rows(party) + ledger_rows(inactive) + ledger_rows(removed), 0);
    // The counterpart to the refusals: the same card and day are accepted with XAU, so the
    // currency refusal above concerns GBP and not each currency other than the card's.
    EXPECT_EQ(refusal_of([&] { move(party, "debit", "10", utc(3), "XAU"); }), std::nullopt);
}

// The running balance is not fixed when a row is written. A row dated earlier moves the totals of
// the rows after it, so the test reads the statement again after adding more.
TEST_F(PartyTest, StatementRunsByDateThenCreationWithItsRunningBalance)
{
    const QUuid party = new_party().id;
    move(party, "debit", "1000", utc(2));
    move(party, "credit", "400", utc(3));
    PartyDetails read = details(party);
    ASSERT_EQ(read.transactions.size(), 2u);
    EXPECT_EQ(read.transactions[0].running_balance.to_std_string(), "1000.00");
    EXPECT_EQ(read.transactions[1].running_balance.to_std_string(), "600.00");
    EXPECT_EQ(read.balance.to_std_string(), "600.00");

    // Back-dated rows go before; rows of one date keep the order they were written in.
    move(party, "credit", "50", utc(1));
    move(party, "debit", "7", utc(3));
    // Shares its date with the rows of 400 and 7 and was written last, so it closes the statement:
    // 550, then 557, then 555.
    move(party, "credit", "2", utc(3));
    read = details(party);
    struct Line {
        int day;
        const char* debit;
        const char* credit;
        const char* running;
    };
    // Each running value is the previous one plus debit minus credit, for example 950.00 - 400.00
    // = 550.00.
    const Line expected[] = {
        { 1, "0.00", "50.00", "-50.00" },
        { 2, "1000.00", "0.00", "950.00" },
        { 3, "0.00", "400.00", "550.00" },
        { 3, "7.00", "0.00", "557.00" },
        { 3, "0.00", "2.00", "555.00" },
    };
    ASSERT_EQ(read.transactions.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& row = read.transactions[i];
        EXPECT_EQ(row.transaction_date, utc(expected[i].day)) << i;
        EXPECT_EQ(row.debit.to_std_string(), expected[i].debit) << i;
        EXPECT_EQ(row.credit.to_std_string(), expected[i].credit) << i;
        EXPECT_EQ(row.running_balance.to_std_string(), expected[i].running) << i;
    }
    // The card's balance and the last running balance must agree, as both are sums over the same
    // rows.
    EXPECT_EQ(read.balance, read.transactions.back().running_balance);

    // A row that another area voids leaves the statement and the balances at once.
    const QUuid job = QUuid::createUuid();
    with_session([&](Session& session) {
        SqlPartyRepository ledger(session);
        // The posting goes straight to the repository, the way other areas use the ledger. It
        // names a document type and a document id, which are the keys for voiding it later.
        ledger.post(fixture_->company, user_,
            PartyPosting { .party_id = party,
                .document_type = QStringLiteral("job_sale"),
                .document_id = job,
                .transaction_date = utc(4),
                .debit = dec("45"),
                .credit = dec("0"),
                .currency = QStringLiteral("EUR") });
        return 0;
    });
    EXPECT_EQ(details(party).balance.to_std_string(), "600.00"); // currencies added as they are
    with_session([&](Session& session) {
        SqlPartyRepository ledger(session);
        // Voids by document type and document id, so the caller does not need to keep the id of
        // the ledger row.
        return ledger.void_postings(fixture_->company, user_, { QStringLiteral("job_sale") }, job,
            QDateTime::currentDateTimeUtc());
    });
    read = details(party);
    // The statement is back to five lines, and 600.00 less the voided 45 gives 555.00.
    EXPECT_EQ(read.transactions.size(), 5u);
    EXPECT_EQ(read.balance.to_std_string(), "555.00");
    const std::vector<PartySummary> listed
        = act([](PartyService& service) { return service.list_parties(); });
    // The card is looked up in the list because the company may hold others. The list must show
    // the balance that the statement ends with.
    const auto it = std::find_if(
        listed.begin(), listed.end(), [&](const PartySummary& s) { return s.id == party; });
    ASSERT_NE(it, listed.end());
    EXPECT_EQ(it->balance, read.balance);
}

// --- contacts ---------------------------------------------------------------------------------

TEST_F(PartyTest, ContactsKeepOnePrimaryAndTheirRefusals)
{
    const QUuid party = new_party(false).id; // an inactive card takes contacts
    PartyDetails read = act([&](PartyService& service) {
        return service.add_contact({ .party_id = party,
            .name = QStringLiteral("  Zeynep "),
            .email = QStringLiteral(" Zeynep@Ornek.com "),
            .is_primary = true });
    });
    ASSERT_EQ(read.contacts.size(), 1u);
    EXPECT_EQ(read.contacts[0].name, QStringLiteral("Zeynep"));
    EXPECT_EQ(read.contacts[0].email, QStringLiteral("zeynep@ornek.com"));
    EXPECT_EQ(read.contacts[0].phone, std::nullopt);

    act([&](PartyService& service) {
        return service.add_contact({ .party_id = party,
            .name = QStringLiteral("Ahmet"),
            .phone = QStringLiteral("555"),
            .is_primary = false });
    });
    // A second primary contact is not refused. It takes the place of the first, and the earlier
    // primary loses its flag in the same call.
    read = act([&](PartyService& service) {
        return service.add_contact({ .party_id = party,
            .name = QStringLiteral("Burak"),
            .title = QStringLiteral(" Müdür "),
            .phone = QStringLiteral("556"),
            .is_primary = true });
    });
    ASSERT_EQ(read.contacts.size(), 3u);
    EXPECT_EQ(read.contacts[0].name, QStringLiteral("Burak")); // primary first, then by name
    EXPECT_TRUE(read.contacts[0].is_primary);
    EXPECT_EQ(read.contacts[0].title, QStringLiteral("Müdür"));
    // After the primary Burak the names run Ahmet, Zeynep, so the entry at index 2 is Zeynep, who
    // was added as primary and no longer is.
    EXPECT_EQ(read.contacts[1].name, QStringLiteral("Ahmet"));
    EXPECT_FALSE(read.contacts[2].is_primary);

    // The contact's id is taken from the old list while the call runs. The new details replace
    // `read` after it has returned.
    read = act(
        [&](PartyService& service) { return service.delete_contact(party, read.contacts[0].id); });
    ASSERT_EQ(read.contacts.size(), 2u);
    // Two contacts are listed but three rows exist, so the deleted contact is marked and not
    // removed from the table.
    EXPECT_EQ(count("SELECT count(*) FROM party_contacts WHERE party_id = $1", party), 3);

    const QUuid other = new_party().id;
    const QUuid removed = new_party().id;
    act([&](PartyService& service) {
        service.delete_party(removed);
        return 0;
    });
    // A phone alone is enough, since a contact needs either a phone or an email. The case that
    // blanks both is the one refused for it.
    const CreatePartyContactCommand valid {
        .party_id = party, .name = QStringLiteral("Can"), .phone = QStringLiteral("1")
    };
    struct Case {
        std::function<void(CreatePartyContactCommand&)> change;
        Refusal expected;
    };
    const Case cases[] = {
        { [](auto& c) { c.party_id = QUuid::createUuid(); }, not_found() },
        { [&](auto& c) {
             // The empty name is a second fault, and the refusal about the deleted card must come
             // before it.
             c.party_id = removed;
             c.name = QString();
         },
            rule("Silinmiş cari karta ilgili kişi eklenemez.") },
        { [](auto& c) { c.name = QStringLiteral("  "); },
            validation("İlgili kişinin adı zorunludur.") },
        { [](auto& c) { c.name = QString(161, QChar(u'a')); },
            validation("İlgili kişinin adı en fazla 160 karakter olabilir.") },
        { [](auto& c) {
             // A blank phone and an empty email both count as not given, so the rule that asks for
             // one of them applies.
             c.phone = QStringLiteral(" ");
             c.email = QStringLiteral("");
         },
            validation("İlgili kişi için telefon veya e-posta girin.") },
        { [](auto& c) { c.title = QString(101, QChar(u't')); },
            validation("İlgili kişinin unvanı en fazla 100 karakter olabilir.") },
        { [](auto& c) { c.email = QString(256, QChar(u'e')); },
            validation("E-posta en fazla 255 karakter olabilir.") },
    };
    for (const Case& c : cases) {
        CreatePartyContactCommand command = valid;
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) { return service.add_contact(command); });
        }),
            c.expected);
    }
    // The id of a contact that is still live on the first card. The deletions below pair it with
    // other cards to show that an id alone is not enough.
    const QUuid kept = read.contacts[0].id;
    // The second entry names a live card that does not own the contact and gets the same answer as
    // an unknown contact. In the last two the card itself is at fault, and that is reported before
    // the contact is looked for.
    const struct {
        QUuid party;
        QUuid contact;
        Refusal expected;
    } deletions[] = {
        { party, QUuid::createUuid(), erp::testing::missing("İlgili kişi bulunamadı.") },
        { other, kept, erp::testing::missing("İlgili kişi bulunamadı.") },
        { removed, kept, rule("Silinmiş cari karttaki ilgili kişi silinemez.") },
        { QUuid::createUuid(), kept, not_found() },
    };
    for (const auto& d : deletions) {
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) { return service.delete_contact(d.party, d.contact); });
        }),
            d.expected);
    }
    // The contact used in the refused deletions is still there, and none of the refused additions
    // was stored.
    EXPECT_EQ(details(party).contacts.size(), 2u);
}

// --- deletion and restore ---------------------------------------------------------------------

TEST_F(PartyTest, DeleteNeedsNoLiveRowsAndRestoreBringsTheCardBackInactive)
{
    const QUuid owing = new_party().id;
    move(owing, "debit", "100");
    const QUuid settled = new_party().id;
    move(settled, "debit", "100");
    // The balance is back at zero but two live rows remain. This separates the rule about
    // movements from the rule about the balance.
    move(settled, "credit", "100");
    const struct {
        QUuid party;
        Refusal expected;
    } refusals[] = {
        { owing,
            rule("Bakiyesi sıfır olmayan cari kartı silinemez. Önce bakiye kapatılmalı veya "
                 "cari pasife alınmalıdır.") },
        { settled,
            rule("Hesap hareketi bulunan cari kartı silinemez. Finansal geçmişi korumak için "
                 "cari kartını pasife alın.") },
        { QUuid::createUuid(), not_found() },
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(refusal_of([&] {
            act([&](PartyService& service) {
                service.delete_party(r.party);
                return 0;
            });
        }),
            r.expected);
    }
    EXPECT_FALSE(details(owing).is_deleted);

    // The name starts with AAAA so that it would come first in a list ordered by name. If deleted
    // cards were mixed in with the live ones, the order check below would notice.
    const PartySummary party = new_party(true, fixture_->company, QStringLiteral("AAAA Silinen"));
    act([&](PartyService& service) {
        service.delete_party(party.id);
        return 0;
    });
    PartyDetails read = details(party.id);
    EXPECT_TRUE(read.is_deleted);
    // Deletion also switches the card to inactive, which is why a restored card cannot take
    // movements at once.
    EXPECT_FALSE(read.is_active);
    // Without the second argument a deleted card is reported as not found.
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) { return service.get_party_details(party.id); });
    }),
        not_found());
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) {
            service.delete_party(party.id);
            return 0;
        });
    }),
        rule("Cari kartı zaten silinmiş."));

    // Deleted cards are listed only when asked for, after every live one.
    const auto listed = [](bool include_deleted) {
        return act([&](PartyService& service) { return service.list_parties(include_deleted); });
    };
    const auto has = [](const std::vector<PartySummary>& list, const QUuid& id) {
        return std::any_of(
            list.begin(), list.end(), [&](const PartySummary& s) { return s.id == id; });
    };
    EXPECT_FALSE(has(listed(false), party.id));
    const std::vector<PartySummary> all = listed(true);
    // This must hold before the order is checked: with no deleted card in the list the range below
    // would be empty, and all_of is true for an empty range.
    ASSERT_TRUE(has(all, party.id));
    // From the first deleted card to the end no live one may follow, which is the same as saying
    // that the live cards come first.
    const auto first_deleted
        = std::find_if(all.begin(), all.end(), [](const PartySummary& s) { return s.is_deleted; });
    EXPECT_TRUE(
        std::all_of(first_deleted, all.end(), [](const PartySummary& s) { return s.is_deleted; }));

    // A live card cannot be restored, even one with a balance. The call is refused instead of
    // passing silently.
    EXPECT_EQ(refusal_of([&] {
        act([&](PartyService& service) { return service.restore_party(owing); });
    }),
        rule("Cari kartı silinmiş durumda değil."));
    const PartySummary restored
        = act([&](PartyService& service) { return service.restore_party(party.id); });
    EXPECT_FALSE(restored.is_deleted);
    // Restoring undoes the deletion but not the deactivation. set_party_active has to be called
    // separately before movements are accepted again.
    EXPECT_FALSE(restored.is_active);
    EXPECT_EQ(restored.balance.to_std_string(), "0.00");
    EXPECT_TRUE(has(listed(false), party.id));
    EXPECT_EQ(refusal_of([&] { move(party.id, "debit", "1"); }),
        rule("Pasif cari karta hareket girilemez. Önce aktifleştirin."));
    act([&](PartyService& service) { return service.set_party_active(party.id, true); });
    // A balance of 1.00 and not 2.00 shows that the movement refused while the card was inactive
    // left nothing behind.
    EXPECT_EQ(move(party.id, "debit", "1").balance.to_std_string(), "1.00");
}

// The balance that delete_party checks stays true while it decides: the card's row is locked to
// the end of the unit of work, and a posting (whose foreign key shares that row) waits for it.
TEST_F(PartyTest, DeleteLocksTheCardBeforeItReadsTheBalance)
{
    const QUuid party = new_party().id;
    // The open balance makes delete_party refuse, so the card survives and the test can look at
    // the lock that the attempt took.
    move(party, "debit", "5");
    with_session([&](Session& session) {
        SqlPartyRepository repository(session);
        // The exception is caught inside the lambda, so the session stays open and goes on holding
        // the lock that was taken before the refusal.
        EXPECT_THROW(PartyService(repository, fixture_->company, user_).delete_party(party),
            erp::core::BusinessRuleError);
        EXPECT_THROW(with_session([&](Session& other) {
            // FOR KEY SHARE is the lock PostgreSQL takes on the parent row when a foreign key is
            // checked, and of the row locks only FOR UPDATE conflicts with it. A card locked with
            // the weaker FOR NO KEY UPDATE would let the probe through, and a posting with it.
            return other.exec(
                "SELECT id FROM parties WHERE id = $1 FOR KEY SHARE NOWAIT", { party });
        }),
            erp::infrastructure::database::DatabaseError);
        return 0;
    });
    // Once the session has ended, the same card accepts a posting again.
    EXPECT_EQ(refusal_of([&] { move(party, "credit", "5"); }), std::nullopt);
}

// A movement that starts while another desktop removes the card waits for it and then finds the
// card removed, instead of posting onto a deleted card.
TEST_F(PartyTest, AMovementWaitsForARemovalAndFindsTheCardGone)
{
    const QUuid party = new_party().id;
    // Set by the second action and checked after both have finished. It stays empty if the
    // movement was accepted, which the assertion below would then report.
    std::optional<Refusal> refused;
    erp::testing::overlapped(
        [&](const std::function<void()>& hold) {
            with_session([&](Session& session) {
                SqlPartyRepository repository(session);
                PartyService(repository, fixture_->company, user_).delete_party(party);
                // Called after the deletion but before the unit of work ends, so the movement
                // meets a removal that is not yet committed. Calling it after with_session had
                // returned would leave nothing to wait for.
                hold();
                return 0;
            });
        },
        [&] { refused = refusal_of([&] { move(party, "debit", "5"); }); });
    ASSERT_TRUE(refused.has_value());
    // Counts live rows directly in the table, so the result does not depend on how the service
    // presents a deleted card.
    const long long live_rows = with_session([&](Session& session) {
        return session.exec_scalar<long long>(
            "SELECT count(*) FROM party_transactions WHERE party_id = $1 AND NOT is_deleted",
            { party });
    });
    EXPECT_EQ(live_rows, 0);
}

// --- the ledger of other areas ----------------------------------------------------------------

TEST_F(PartyTest, OtherAreasPostFindRewriteAndVoidTheirRowsByDocument)
{
    using erp::application::parties::ledger_side;
    // The document type alone decides the side, and a cancellation or return has a type of its
    // own. A type that is not known gives no side instead of a default one.
    EXPECT_EQ(ledger_side(QStringLiteral("sales_invoice")), LedgerSide::Debit);
    EXPECT_EQ(ledger_side(QStringLiteral("issued_cheque_cancelled")), LedgerSide::Credit);
    EXPECT_EQ(ledger_side(QStringLiteral("received_promissory_note_returned")), LedgerSide::Debit);
    EXPECT_EQ(ledger_side(QStringLiteral("sale")), std::nullopt);

    const QUuid party = new_party().id;
    const QUuid other = new_party().id;
    const QUuid invoice = QUuid::createUuid();
    // A posting carries both sides as amounts, with the unused one at zero. The date, document
    // number and due date are passed in by the area that owns the document.
    const PartyPosting posting { .party_id = party,
        .document_type = QStringLiteral("sales_invoice"),
        .document_id = invoice,
        .transaction_date = utc(5),
        .document_no = QStringLiteral("FTR-1"),
        .description = QStringLiteral("Satış faturası FTR-1"),
        .debit = dec("118"),
        .credit = dec("0"),
        .currency = QStringLiteral("TRY"),
        .due_date = QDate(2026, 5, 5) };
    const QUuid row = with_session([&](Session& session) {
        SqlPartyRepository ledger(session);
        const QUuid id = ledger.post(fixture_->company, user_, posting);
        // The lookup runs in the session that has just posted, so it finds a row that is not
        // committed yet. The next two calls change the document type and then the company, and
        // neither may find the row.
        EXPECT_EQ(
            ledger.find_posting(fixture_->company, { QStringLiteral("sales_invoice") }, invoice),
            id);
        EXPECT_EQ(
            ledger.find_posting(fixture_->company, { QStringLiteral("purchase_invoice") }, invoice),
            std::nullopt);
        EXPECT_EQ(ledger.find_posting(
                      fixture_->other_company, { QStringLiteral("sales_invoice") }, invoice),
            std::nullopt);
        return id;
    });
    EXPECT_EQ(details(party).balance.to_std_string(), "118.00");

    PartyPosting changed = posting;
    // The rewrite changes the party as well as the amount. The first party drops from 118.00 to
    // 0.00 and the other rises to 200.00, with a single row behind both.
    changed.party_id = other;
    changed.debit = dec("200");
    EXPECT_TRUE(with_session([&](Session& session) {
        return SqlPartyRepository(session).rewrite_posting(fixture_->company, user_, row, changed);
    }));
    EXPECT_EQ(details(party).balance.to_std_string(), "0.00");
    EXPECT_EQ(details(other).balance.to_std_string(), "200.00");
    const SqlRow stored = with_session([&](Session& session) {
        return session.exec_one("SELECT * FROM party_transactions WHERE id = $1", { row });
    });
    EXPECT_EQ(stored.get<QUuid>("document_id"), invoice);
    // Posting gives version 1 and the rewrite version 2, so the row was updated in place and kept
    // its id and its document.
    EXPECT_EQ(stored.get<int>("version"), 2);

    // A fixed time, so the test can show that the deletion is stamped with the value passed in and
    // not with the server's clock.
    const QDateTime voided_at(QDate(2026, 4, 30), QTime(8, 0), Qt::UTC);
    EXPECT_EQ(with_session([&](Session& session) {
        return SqlPartyRepository(session).void_postings(
            fixture_->company, user_, { QStringLiteral("sales_invoice") }, invoice, voided_at);
    }),
        1);
    EXPECT_EQ(details(other).balance.to_std_string(), "0.00");
    // A voided row is no longer open to rewriting. The call answers false instead of throwing, so
    // the caller has to look at the result.
    EXPECT_FALSE(with_session([&](Session& session) {
        return SqlPartyRepository(session).rewrite_posting(fixture_->company, user_, row, changed);
    }));
    EXPECT_EQ(with_session([&](Session& session) {
        return session.exec_scalar<QDateTime>(
            "SELECT deleted_at FROM party_transactions WHERE id = $1", { row });
    }),
        voided_at);
}

// --- statement counts -------------------------------------------------------------------------

TEST_F(PartyTest, ListAndStatementStayFixedStatementsAsRowsGrowTenfold)
{
    const auto grow = [&](const QString& prefix, int parties, int rows_per_party) {
        with_session([&](Session& session) {
            // Inserted in bulk with SQL, which is quicker than thousands of service calls. The
            // columns have to be given here by hand, including the version that the service would
            // otherwise set.
            session.exec("INSERT INTO parties (id, company_id, code, party_type, name, risk_limit,"
                         " default_currency, is_active, version)"
                         " SELECT gen_random_uuid(), $1, $2 || g, 'customer', 'Toplu ' || g, 0,"
                         " 'TRY', true, 1 FROM generate_series(1, $3) g",
                { fixture_->company, prefix, parties });
            // The join without a condition between the two sources gives each card with this
            // prefix its own set of rows: 4 cards with 8 rows make 32, and 40 with 80 make 3200.
            // The dates lie an hour apart, so no two rows of a card tie.
            session.exec("INSERT INTO party_transactions (id, company_id, party_id,"
                         " transaction_date, document_type, debit, credit, currency,"
                         " exchange_rate, version)"
                         " SELECT gen_random_uuid(), p.company_id, p.id,"
                         " now() - g * interval '1 hour', 'manual_debit', 1.25, 0, 'TRY', 1, 1"
                         " FROM parties p, generate_series(1, $3) g"
                         " WHERE p.company_id = $1 AND p.code LIKE $2 || '%'",
                { fixture_->company, prefix, rows_per_party });
            return 0;
        });
    };
    const auto measure = [&](const QString& code) {
        return with_session([&](Session& session) {
            // The id is looked up before counting starts, so this statement is not charged to the
            // list or to the details.
            const QUuid party = session.exec_scalar<QUuid>(
                "SELECT id FROM parties WHERE company_id = $1 AND code = $2",
                { fixture_->company, code });
            SqlPartyRepository repository(session);
            PartyService service(repository, fixture_->company, user_);
            long long before = session.statement_count();
            const std::size_t listed = service.list_parties(true).size();
            const long long list_statements = session.statement_count() - before;
            // The counter belongs to the session and only differences matter, so it is read anew
            // before the second measurement.
            before = session.statement_count();
            const PartyDetails read = service.get_party_details(party);
            return std::tuple(list_statements, session.statement_count() - before, listed, read);
        });
    };
    grow(QStringLiteral("S-"), 4, 8);
    const auto [small_list, small_details, small_count, small_read]
        = measure(QStringLiteral("S-1"));
    // The large set is added to the small one, so the second list holds both. The prefixes differ,
    // which keeps the new rows off the first set's cards.
    grow(QStringLiteral("L-"), 40, 80);
    const auto [large_list, large_details, large_count, large_read]
        = measure(QStringLiteral("L-1"));
    // A lower bound is enough to show that the list really grew. Were it unchanged, equal
    // statement counts would prove nothing.
    EXPECT_GE(large_count, small_count + 40);
    EXPECT_EQ(small_read.transactions.size(), 8u);
    EXPECT_EQ(large_read.transactions.size(), 80u);
    // 80 rows of 1.25 make 100.00, so the large statement was really summed and not cut short.
    EXPECT_EQ(large_read.balance.to_std_string(), "100.00");
    // The exact number is fixed for the small list, so even one constant extra statement fails the
    // test. The large list is then held to the same number.
    EXPECT_EQ(small_list, 3);
    EXPECT_EQ(large_list, small_list);
    EXPECT_EQ(large_details, small_details);
}

} // namespace
