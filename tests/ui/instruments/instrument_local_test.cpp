// The cheques and notes page over the real local adapters and a test database: each move the
// transition table allows, offered from the instrument's own status and made through the
// status dialog, with its effect on the party's statement (a registration posts, a return,
// bounce or cancellation posts it back, the other moves post nothing); refusals as the user
// reads them; a read-only user changes nothing. Skipped when no test server is given.
#include "application/parties/party_service.h"
#include "infrastructure/repositories/party_repository.h"
#include "presentation/qt/adapters/instrument_local.h"
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/instruments/instrument_dialog.h"
#include "presentation/qt/instruments/instrument_page.h"
#include "presentation/qt/instruments/instrument_status_dialog.h"
#include "support/area_fixtures.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::infrastructure::database::Session;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace parties = erp::application::parties;

// The tests press the buttons of a real InstrumentPage and check the outcome in the messages from
// shown(), the rows of the page's table and the party's statement. Answers to dialogs are queued
// first, because the press that opens a dialog also runs it to its end. shown() is expected to
// give just the messages since its previous call, so tests also call it to drop one they don't
// check. The database and user are shared by the suite, so each test creates its own parties and
// uses its own serial numbers.
class InstrumentLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // This hides the base class's static function of the same name, so the base has to be called
    // explicitly, and first, since it prepares fixture_. Running once per suite, it adds the user
    // a single time.
    static void SetUpTestSuite()
    {
        LocalRoundTrip::SetUpTestSuite();
        // fixture_ is null when there is no test database, and then there is nothing to add the
        // user to.
        if (fixture_) {
            erp::testing::add_user(*fixture_->database, user_, QStringLiteral("finans"),
                QStringLiteral("Finans Sorumlusu"));
        }
    }

    std::unique_ptr<InstrumentPage> page()
    {
        auto page = std::make_unique<InstrumentPage>(adapters::instrument_local_callables(local()));
        page->resize(1400, 800);
        // Pending events are handled before the page is handed out, so a test does not start in
        // the middle of its opening work.
        settle();
        return page;
    }
    // Found by object name and dereferenced without a check, so renaming the table in the page
    // would crash these tests.
    static QTableView& table(InstrumentPage& page) { return *page.findChild<QTableView*>(QStringLiteral("dataTable")); }

    static QUuid new_party(const char* type)
    {
        // Written straight to the database, not through the page. Each call gives a new party, so
        // its statement starts empty and holds just what the test posts.
        return erp::testing::new_party_card(*fixture_->database, fixture_->company, user_, type).id;
    }

    // The party's statement as "description | debit | credit", oldest first, and its balance.
    QStringList statement(const QUuid& party)
    {
        // Reads through the party service with the acting user's company, independently of the
        // instruments page. The details come out by value, so the rows below are built after the
        // session's work is done.
        const parties::PartyDetails details
            = local().read([&](Session& session, const auto& actor) {
                  erp::infrastructure::repositories::SqlPartyRepository repository(session);
                  return parties::PartyService(repository, actor.company_id, actor.user_id)
                      .get_party_details(party);
              });
        QStringList rows;
        for (const parties::PartyTransactionRow& row : details.transactions) {
            // Gives, for example, "Alınan çek kaydı: CK-L-1 | 0.00 | 500.00". Passing the three
            // texts in one arg() call fills the places in a single pass, so a percent sign in a
            // description is not taken for a place.
            rows.append(QStringLiteral("%1 | %2 | %3")
                            .arg(row.description.value_or(QString()), row.debit.to_string(),
                                row.credit.to_string()));
        }
        // The balance is the last entry even without transactions, so an untouched party gives a
        // list of one: "balance 0.00".
        rows.append(QStringLiteral("balance ") + details.balance.to_string());
        return rows;
    }

    // The next new-record dialog: the party, the serial number, 500 and, for a cheque, a bank.
    void answer_record(const QUuid& party, const QString& serial)
    {
        // Captured by value, because the answer runs at a later press, when the arguments of this
        // function may be gone.
        answers.answer_as<InstrumentDialog>([party, serial](InstrumentDialog& dialog) {
            auto* parties = form_field<QComboBox>(dialog, "Cari Hesap *");
            // Looked up by id instead of by text. A party the dialog does not offer gives -1,
            // which clears the selection.
            parties->setCurrentIndex(parties->findData(party));
            form_field<QLineEdit>(dialog, "Belge / Seri No *")->setText(serial);
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(500);
            // Titles end in "Çek" or "Senet". The starred "Banka *" label exists on cheques alone,
            // and notes have their bank field disabled.
            if (dialog.windowTitle().endsWith(QStringLiteral("Çek"))) {
                form_field<QLineEdit>(dialog, "Banka *")->setText(QStringLiteral("Ziraat Bankası"));
            }
            press(dialog, QStringLiteral("Kaydet"));
        });
    }
    // Records an instrument of `button` for the party through the new-record dialog.
    void record(InstrumentPage& page, const char* button, const QUuid& party, const QString& serial)
    {
        answer_record(party, serial);
        press(page, QString::fromUtf8(button));
    }

    // Selects the row of the serial number; false when no row shows it.
    static bool select(InstrumentPage& page, const QString& serial)
    {
        const auto rows = visible_rows(table(page));
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Column 2 holds the serial number as stored, in upper case, so callers must pass it
            // that way. The position among the visible rows serves as the row to select.
            if (rows[row][2] == serial) {
                erp::testing::select_row(table(page), static_cast<int>(row));
                return true;
            }
        }
        return false;
    }
    static QString status_of(InstrumentPage& page, const QString& serial)
    {
        for (const QStringList& row : visible_rows(table(page))) {
            if (row[2] == serial) {
                // Column 8 is the status as the user reads it. An unknown serial number gives an
                // empty string, which matches no expected status.
                return row[8];
            }
        }
        return {};
    }
};

// The "Not" value of the detail dialog.
QString detail_note(InstrumentDetailDialog& dialog)
{
    // Relies on the note being the last row of the detail form; a row added after it would be read
    // instead.
    auto* form = dialog.findChild<QFormLayout*>();
    return qobject_cast<QLabel*>(
        form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->widget())
        ->text();
}

TEST_F(InstrumentLocalTest, EveryAllowedMovePostsToThePartyAsItShould)
{
    // Compared as whole lists, so an extra, missing or reordered move fails. Received instruments
    // start as "Portföyde" and have four moves, issued ones start as "Verildi" and have three.
    const QStringList from_portfolio
        = { "Tahsil Edildi", "Ciro Edildi", "İade Edildi", "Karşılıksız / Protestolu" };
    const QStringList from_issued = { "Ödendi", "İptal Edildi", "Karşılıksız / Protestolu" };
    struct Case {
        const char* button;
        const char* party_type;
        // Typed in lower case on purpose: the table and the statement are expected to show it in
        // upper case.
        const char* serial;
        const char* move;
        const char* registration; // the first statement row
        const char* reversal; // the row the move posts, or none
        const char* balance; // afterwards
    };
    // The balance is debit minus credit. Receiving 500 credits the party, 0.00 - 500.00 = -500.00,
    // and issuing 500 debits it to 500.00. A reversal repeats the amount in the other column and
    // brings the balance to 0.00, while a move without one leaves it where the registration put
    // it.
    const Case cases[] = {
        { "+ Alınan Çek", "customer", "ck-l-1", "Tahsil Edildi",
            "Alınan çek kaydı: CK-L-1 | 0.00 | 500.00", nullptr, "-500.00" },
        { "+ Alınan Çek", "both", "ck-l-2", "Ciro Edildi",
            "Alınan çek kaydı: CK-L-2 | 0.00 | 500.00", nullptr, "-500.00" },
        { "+ Alınan Çek", "customer", "ck-l-3", "İade Edildi",
            "Alınan çek kaydı: CK-L-3 | 0.00 | 500.00",
            "Çek cari ters kaydı: iade edildi | 500.00 | 0.00", "0.00" },
        { "+ Alınan Senet", "customer", "sn-l-1", "Karşılıksız / Protestolu",
            "Alınan senet kaydı: SN-L-1 | 0.00 | 500.00",
            "Senet cari ters kaydı: karşılıksız / protestolu | 500.00 | 0.00", "0.00" },
        { "+ Verilen Çek", "supplier", "ck-l-4", "Ödendi",
            "Verilen çek kaydı: CK-L-4 | 500.00 | 0.00", nullptr, "500.00" },
        { "+ Verilen Çek", "supplier", "ck-l-5", "İptal Edildi",
            "Verilen çek kaydı: CK-L-5 | 500.00 | 0.00",
            "Çek cari ters kaydı: iptal edildi | 0.00 | 500.00", "0.00" },
        { "+ Verilen Senet", "both", "sn-l-2", "Karşılıksız / Protestolu",
            "Verilen senet kaydı: SN-L-2 | 500.00 | 0.00",
            "Senet cari ters kaydı: karşılıksız / protestolu | 0.00 | 500.00", "0.00" },
    };
    // One page serves the whole table of cases, so its rows add up and have to be found by serial
    // number, not by position.
    auto instruments = page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        // A new party per case keeps the postings of earlier cases out of this statement.
        const QUuid party = new_party(c.party_type);
        const QString serial = QString::fromLatin1(c.serial).toUpper();
        const bool received = QString::fromUtf8(c.button).contains(QStringLiteral("Alınan"));

        record(*instruments, c.button, party, QString::fromLatin1(c.serial));
        EXPECT_EQ(shown(),
            QStringList { "information|Çek / Senet|Çek / senet kaydı cari hareketiyle birlikte "
                          "oluşturuldu." });
        EXPECT_EQ(status_of(*instruments, serial), received ? "Portföyde" : "Verildi");
        EXPECT_EQ(statement(party),
            (QStringList { QString::fromUtf8(c.registration),
                QStringLiteral("balance ") + (received ? "-500.00" : "500.00") }))
            << "the registration posts";

        QStringList offered;
        // Capturing by reference works here because the dialog opens and closes within the press
        // below, while these locals still exist.
        answers.answer_as<InstrumentStatusDialog>([&](InstrumentStatusDialog& dialog) {
            auto* next = form_field<QComboBox>(dialog, "Yeni Durum *");
            for (int i = 0; i < next->count(); ++i) {
                offered.append(next->itemText(i));
            }
            next->setCurrentIndex(next->findText(QString::fromUtf8(c.move)));
            // The outer blanks are there to be trimmed; the detail check at the end of the loop
            // expects the note without them.
            form_field<QPlainTextEdit>(dialog, "Not")
                ->setPlainText(QStringLiteral(" banka bildirdi "));
            press(dialog, QStringLiteral("Kaydet"));
        });
        // The status button acts on the selected row. Without one the queued answer would wait for
        // a later dialog, so the test stops here, remaining cases included.
        ASSERT_TRUE(select(*instruments, serial));
        press(*instruments, QStringLiteral("Durum Değiştir"));
        EXPECT_EQ(offered, received ? from_portfolio : from_issued) << "from its status alone";
        EXPECT_EQ(shown(), QStringList { "information|Çek / Senet|Durum başarıyla güncellendi." });
        EXPECT_EQ(status_of(*instruments, serial), QString::fromUtf8(c.move));

        // For ck-l-3 this makes three entries: registration, reversal, "balance 0.00". For ck-l-1
        // it makes two, the registration and "balance -500.00".
        QStringList expected { QString::fromUtf8(c.registration) };
        if (c.reversal) {
            expected.append(QString::fromUtf8(c.reversal));
        }
        expected.append(QStringLiteral("balance ") + c.balance);
        EXPECT_EQ(statement(party), expected);

        // Selected again instead of counting on the selection to outlive the update. The disabled
        // button then belongs to this row and not to an empty selection.
        ASSERT_TRUE(select(*instruments, serial));
        EXPECT_FALSE(erp::testing::find_button(*instruments, "Durum Değiştir")->isEnabled())
            << "a final status";
        QString note;
        answers.answer_as<InstrumentDetailDialog>([&](InstrumentDetailDialog& dialog) {
            note = detail_note(dialog);
            dialog.reject();
        });
        press(*instruments, QStringLiteral("Detay / İncele"));
        // The move's note is stored behind a bracketed prefix, whose content is not pinned here.
        // No note was entered at registration, so the text begins with that bracket.
        EXPECT_TRUE(note.startsWith(QLatin1Char('['))) << note.toStdString();
        EXPECT_TRUE(note.endsWith(QStringLiteral("] banka bildirdi"))) << note.toStdString();
    }
}

TEST_F(InstrumentLocalTest, RefusalsReachTheUserAsTheyRead)
{
    auto instruments = page();
    const QUuid customer = new_party("customer");
    record(*instruments, "+ Alınan Çek", customer, QStringLiteral("CK-R-1"));
    // Drops the success message of the first registration, so the next check sees the refusal
    // alone.
    shown();

    // The same number again: the area's refusal, and the dialog comes back as it was typed.
    answer_record(customer, QStringLiteral("ck-r-1"));
    QString again;
    // One press uses two answers: the first is refused, and this one meets the reopened dialog.
    // Reading the field before rejecting shows that the lower-case text was kept, although it
    // clashed with the stored "CK-R-1".
    answers.answer_as<InstrumentDialog>([&](InstrumentDialog& dialog) {
        again = form_field<QLineEdit>(dialog, "Belge / Seri No *")->text();
        dialog.reject();
    });
    press(*instruments, QStringLiteral("+ Alınan Çek"));
    EXPECT_EQ(shown(),
        QStringList {
            "warning|Çek / Senet|Bu tür ve numarada çek / senet daha önce kaydedilmiş." });
    EXPECT_EQ(again, QStringLiteral("ck-r-1"));

    // A party of another currency.
    const QUuid dollars = erp::testing::new_party_card(
        *fixture_->database, fixture_->company, user_, "customer", "USD")
                              .id;
    answers.answer_as<InstrumentDialog>([dollars](InstrumentDialog& dialog) {
        auto* parties = form_field<QComboBox>(dialog, "Cari Hesap *");
        parties->setCurrentIndex(parties->findData(dollars));
        // Must come after the party: choosing it sets the currency to USD and would undo an
        // earlier choice. Index 0 is TL, which creates the mismatch.
        form_field<QComboBox>(dialog, "Para Birimi *")->setCurrentIndex(0);
        form_field<QLineEdit>(dialog, "Belge / Seri No *")->setText(QStringLiteral("SN-R-1"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    // Answers the dialog that comes back after the refusal; without it that second dialog would
    // have no answer waiting.
    answers.cancel();
    press(*instruments, QStringLiteral("+ Alınan Senet"));
    EXPECT_EQ(shown(),
        QStringList { "warning|Çek / Senet|Cari hesap para birimi ile çek / senet para birimi aynı "
                      "olmalıdır." });
    // The refusal leaves no partial result: neither the instrument's posting nor a changed balance
    // reaches the party.
    EXPECT_EQ(statement(dollars), QStringList { "balance 0.00" });
    EXPECT_EQ(statement(customer).size(), 2) << "one registration, one balance";
}

TEST_F(InstrumentLocalTest, AReadOnlyUserChangesNothing)
{
    auto instruments = page();
    const QUuid supplier = new_party("supplier");
    // Made while the user may still write, so that there is an instrument whose status can be
    // tried later.
    record(*instruments, "+ Verilen Senet", supplier, QStringLiteral("SN-RO-1"));
    shown();
    // Switched while the page is already open. Its buttons still open the dialogs, so the refusal
    // comes at saving and is shown as a message.
    read_only_ = true;

    answer_record(supplier, QStringLiteral("SN-RO-2"));
    answers.cancel();
    press(*instruments, QStringLiteral("+ Verilen Senet"));
    EXPECT_EQ(shown(),
        QStringList { "warning|Çek / Senet|Görüntüleyici rolünde bu işlem kullanılamaz." });

    // The status stays at whatever the dialog opens with. The choice is irrelevant, since the role
    // is refused whichever move is asked for.
    answers.answer_as<InstrumentStatusDialog>(
        [](InstrumentStatusDialog& dialog) { press(dialog, QStringLiteral("Kaydet")); });
    answers.cancel();
    ASSERT_TRUE(select(*instruments, QStringLiteral("SN-RO-1")));
    press(*instruments, QStringLiteral("Durum Değiştir"));
    EXPECT_EQ(shown(),
        QStringList { "warning|Çek / Senet|Görüntüleyici rolünde bu işlem kullanılamaz." });

    // Loads the rows again, so the checks below look at what was stored and not at what the page
    // still showed after the refusals.
    press(*instruments, QStringLiteral("Yenile"));
    EXPECT_EQ(status_of(*instruments, QStringLiteral("SN-RO-1")), QStringLiteral("Verildi"));
    EXPECT_FALSE(select(*instruments, QStringLiteral("SN-RO-2")));
    // The amount is still the 500 of the first note: the refused SN-RO-2 posted nothing, and
    // neither did the refused change of status.
    EXPECT_EQ(statement(supplier),
        (QStringList { "Verilen senet kaydı: SN-RO-1 | 500.00 | 0.00", "balance 500.00" }));
}

} // namespace
