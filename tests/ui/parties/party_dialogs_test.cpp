// The party dialogs offscreen: what they offer, what they check before they close and the
// records they hand back.
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "support/form_field.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;

class PartyDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // Reading the messages also clears them, so a test that checks twice sees the second time only
    // what came in between.
    QStringList shown() { return boxes.take_summaries(); }

    ScriptedDialogService boxes;
};

QStringList items(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) {
        texts.append(combo.itemText(i));
    }
    return texts;
}

// ---- The next code ----

TEST(PartyCodeSuggestionTest, OneAboveTheHighestCrNumber)
{
    // Only codes made of CR, a hyphen and digits count. A bare "CR-", a trailing letter, a letter
    // in front or another prefix is skipped. Case and outer spaces are ignored: "cr-12 " beats 9
    // and gives 13. Numbers compare by value, so 41 beats 7, and six digits are a minimum width,
    // so 999999 is followed by seven digits.
    const struct {
        QStringList codes;
        const char* suggestion;
    } cases[] = {
        { {}, "CR-000001" },
        { { "MUS-004", "CR-", "CR-12A", "XCR-5" }, "CR-000001" },
        { { "CR-000009", "cr-12 ", "MUS-004" }, "CR-000013" },
        { { " CR-000041", "CR-7" }, "CR-000042" },
        { { "CR-999999" }, "CR-1000000" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggest_next_party_code(c.codes), c.suggestion)
            << c.codes.join(',').toStdString();
    }
}

// ---- The card ----

PartyFormData gold_card()
{
    // The values are already in the form the dialog hands back, trimmed and with the IBAN
    // ungrouped, so a round trip can be compared as a whole. The mixed-case email, the line break
    // in the address, the inactive mark and the gold currency all differ from what a careless
    // rewrite or a default would give.
    return { .code = "CR-000007",
        .party_type = "supplier",
        .name = "Altın Atölyesi",
        .legal_name = "Kuyumcular Altın İşleme Sanayi ve Ticaret Limited Şirketi",
        .authorized_person = "Şükrü Öztürk",
        .phone = "0212 555 10 20",
        .email = "Muhasebe@Kuyumcular.com.tr",
        .tax_office = "Kapalıçarşı",
        .tax_number = "1234567890",
        .national_id = "12345678901",
        .iban = "TR330006100519786457841326",
        .address = "Kalpakçılar Cad. No: 12\nFatih / İstanbul",
        .notes = "Haftalık has altın teslimi.",
        .risk_limit = dec("250000.00"),
        .default_currency = "XAU",
        .is_active = false };
}

TEST_F(PartyDialogsTest, ANewCardStartsWithTheSuggestionAndHandsBackWhatWasTyped)
{
    PartyDialog dialog(nullptr, { .suggested_code = "CR-000013" });
    EXPECT_EQ(dialog.windowTitle(), "Yeni Cari Kartı");
    auto* code = form_field<QLineEdit>(dialog, "Cari Kodu *");
    EXPECT_EQ(code->text(), "CR-000013");
    // Asks the dialog, not the application, for its focus widget. This works without an active
    // window, which an offscreen run may not have.
    EXPECT_EQ(dialog.focusWidget(), code);
    auto* type = form_field<QComboBox>(dialog, "Cari Türü *");
    EXPECT_EQ(items(*type), (QStringList { "Müşteri", "Tedarikçi", "Müşteri + Tedarikçi" }));
    auto* currency = form_field<QComboBox>(dialog, "Varsayılan Para Birimi");
    // A new card offers three currencies; gold is not among them and appears only when an existing
    // card already uses it.
    EXPECT_EQ(items(*currency),
        (QStringList { "Türk Lirası (TRY)", "Amerikan Doları (USD)", "Euro (EUR)" }));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>()->isChecked());

    // The code comes back trimmed and in capitals. The email typed below is only trimmed and keeps
    // its case.
    code->setText("  cr-000013 ");
    type->setCurrentIndex(2);
    form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("  Deniz Yapı  ");
    form_field<QLineEdit>(dialog, "E-posta")->setText(" Info@Deniz.com.tr ");
    // Dropping everything but digits leaves 1234567890, ten digits, which is one of the two
    // accepted lengths.
    form_field<QLineEdit>(dialog, "Vergi Numarası")->setText("12a34-56789b0");
    // Spaces and hyphens go, letters become capitals and the rest is cut after 26 characters, so
    // the four extra nines disappear and the number passes the check on saving.
    form_field<QLineEdit>(dialog, "IBAN")->setText("tr33 0006-1005 1978 6457 8413 26 99 99");
    form_field<QPlainTextEdit>(dialog, "Adres")->setPlainText("\n  Atatürk Bulvarı 5  \n");
    form_field<QDoubleSpinBox>(dialog, "Risk Limiti")->setValue(1500);
    currency->setCurrentIndex(1);
    press(dialog, "Kaydet");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(shown(), QStringList {});
    // Compares the whole record. Fields that were not typed are left out here, so they must come
    // back with their default values.
    EXPECT_EQ(dialog.data(),
        (PartyFormData { .code = "CR-000013",
            .party_type = "both",
            .name = "Deniz Yapı",
            .email = "Info@Deniz.com.tr",
            .tax_number = "1234567890",
            .iban = "TR330006100519786457841326",
            .address = "Atatürk Bulvarı 5",
            .risk_limit = dec("1500"),
            .default_currency = "USD",
            .is_active = true }));
}

TEST_F(PartyDialogsTest, TheLiveRulesRewriteTheFieldsAsTheyAreTyped)
{
    PartyDialog dialog;
    auto* tax = form_field<QLineEdit>(dialog, "Vergi Numarası");
    // Setting text from code sends textChanged but not textEdited, so a rule that listened only to
    // the latter would not run here.
    tax->setText("12ab3");
    EXPECT_EQ(tax->text(), "123");
    auto* national = form_field<QLineEdit>(dialog, "T.C. Kimlik No");
    national->setText("T.C. 1234");
    EXPECT_EQ(national->text(), "1234");
    auto* iban = form_field<QLineEdit>(dialog, "IBAN");
    // The 28 characters are cut to 26 and shown in groups of four: six full groups and a last one
    // of two, 32 characters with the spaces.
    iban->setText("tr33 0006 1005 1978 6457 8413 2699");
    EXPECT_EQ(iban->text(), "TR33 0006 1005 1978 6457 8413 26");
    // The rule replaces the text while the user is typing, so the cursor must end up behind the
    // last character or the next key would land in the wrong place.
    EXPECT_EQ(iban->cursorPosition(), iban->text().size());
}

TEST_F(PartyDialogsTest, TheFirstFaultIsShownItsFieldFocusedAndTheDialogStaysOpen)
{
    // Each case breaks one rule and leaves the other fields acceptable. The emails lack the @,
    // lack any dot, or have a dot only before the @. The tax number has nine digits and the
    // national number ten. One IBAN has the right length but the wrong country, the other the
    // right country but only 12 characters.
    const struct {
        const char* field;
        const char* value;
        const char* text;
    } cases[] = {
        { "Cari Kodu *", "   ", "Cari kodu zorunludur." },
        { "Ünvan / Ad Soyad *", " ", "Ünvan veya ad soyad alanı zorunludur." },
        { "E-posta", "muhasebe.firma.com", "Geçerli bir e-posta adresi girin." },
        { "E-posta", "muhasebe@firma", "Geçerli bir e-posta adresi girin." },
        { "E-posta", "a.b@firma", "Geçerli bir e-posta adresi girin." },
        { "Vergi Numarası", "123456789", "Vergi numarası 10 veya 11 haneli olmalıdır." },
        { "T.C. Kimlik No", "1234567890", "T.C. kimlik numarası 11 haneli olmalıdır." },
        { "IBAN", "DE33 0006 1005 1978 6457 8413 26",
            "Türkiye IBAN bilgisi TR ile başlamalı ve 26 karakter olmalıdır." },
        { "IBAN", "TR33 0006 1005",
            "Türkiye IBAN bilgisi TR ile başlamalı ve 26 karakter olmalıdır." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        PartyDialog dialog(nullptr, { .suggested_code = "CR-000001" });
        // Filled in first so that a missing name is not the fault found; the name's own case
        // overwrites it with a blank below.
        form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("Deniz Yapı");
        auto* field = form_field<QLineEdit>(dialog, c.field);
        field->setText(c.value);
        press(dialog, "Kaydet");
        EXPECT_EQ(shown(),
            QStringList {
                QStringLiteral("warning|Eksik veya Hatalı Bilgi|") + QString::fromUtf8(c.text) });
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(dialog.focusWidget(), field);
        // A refusal must not touch what was entered. The code field still holds the suggestion or,
        // in its own case, the three spaces just as typed.
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Cari Kodu *")->text(),
            field == form_field<QLineEdit>(dialog, "Cari Kodu *") ? QString::fromUtf8(c.value)
                                                                  : QStringLiteral("CR-000001"));
    }
}

TEST_F(PartyDialogsTest, AValidAddressPassesTheChecksWhereTheyAreSilent)
{
    PartyDialog dialog(nullptr, { .suggested_code = "CR-000001" });
    form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("Deniz Yapı");
    // The email check looks only at the rough shape, so two @ signs pass as long as a dot follows.
    // The tax number below has 11 digits, the longer of the two accepted lengths.
    form_field<QLineEdit>(dialog, "E-posta")->setText("a@b@firma.com");
    form_field<QLineEdit>(dialog, "Vergi Numarası")->setText("12345678901");
    press(dialog, "Kaydet");
    EXPECT_EQ(shown(), QStringList {});
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data().email, "a@b@firma.com");
}

TEST_F(PartyDialogsTest, AnEditedCardComesBackAsItWasAndAGoldCardKeepsItsCurrency)
{
    PartyDialog dialog(nullptr, { .initial_data = gold_card() });
    EXPECT_EQ(dialog.windowTitle(), "Cari Kartını Düzenle");
    // The stored IBAN has no spaces. The field groups it for reading, and the comparison after
    // saving shows that the groups are taken out again.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "IBAN")->text(), "TR33 0006 1005 1978 6457 8413 26");
    EXPECT_EQ(form_field<QComboBox>(dialog, "Cari Türü *")->currentText(), "Tedarikçi");
    EXPECT_EQ(
        form_field<QComboBox>(dialog, "Varsayılan Para Birimi")->currentText(), "Altın (XAU)");
    EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isChecked());
    press(dialog, "Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data(), gold_card());

    // The same card in dollars shows that gold is added for the card being edited and not for each
    // edit: the list is back to three choices.
    PartyFormData usd = gold_card();
    usd.default_currency = "USD";
    PartyDialog second(nullptr, { .initial_data = usd });
    EXPECT_EQ(items(*form_field<QComboBox>(second, "Varsayılan Para Birimi")).size(), 3);
    press(second, "Kaydet");
    EXPECT_EQ(second.data().default_currency, "USD");
}

TEST_F(PartyDialogsTest, CancellingLeavesNoRecord)
{
    // The card is complete and passes when saved, as the test before shows, so the rejection here
    // comes from the button and not from a check.
    PartyDialog dialog(nullptr, { .initial_data = gold_card() });
    press(dialog, "Vazgeç");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// ---- The contact ----

TEST_F(PartyDialogsTest, AContactNeedsANameAndAPhoneOrAnEmail)
{
    // Spaces alone count as nothing, for the name as well as for the phone and email. One of phone
    // or email is enough, as the last case shows. A case without a refusal is expected to be
    // accepted.
    const struct {
        const char* name;
        const char* title;
        const char* phone;
        const char* email;
        std::optional<const char*> refusal;
    } cases[] = {
        { "   ", "", "0555", "", "Ad soyad zorunludur." },
        { "Ayşe Kaya", "Muhasebe", " ", "  ",
            "Telefon veya e-posta bilgilerinden en az birini girin." },
        { " Ayşe Kaya ", "", "", " Ayse@Firma.com ", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartyContactDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "İlgili Kişi Ekle");
        form_field<QLineEdit>(dialog, "Ad Soyad:")->setText(c.name);
        form_field<QLineEdit>(dialog, "Görevi:")->setText(c.title);
        form_field<QLineEdit>(dialog, "Telefon:")->setText(c.phone);
        form_field<QLineEdit>(dialog, "E-posta:")->setText(c.email);
        press(dialog, "Kaydet");
        if (c.refusal) {
            EXPECT_EQ(shown(),
                QStringList {
                    QStringLiteral("warning|İlgili Kişi|") + QString::fromUtf8(*c.refusal) });
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(shown(), QStringList {});
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // The expected record is written out for the single accepted case. Another accepted
            // case with different values would need its own record in the table.
            EXPECT_EQ(dialog.data(),
                (PartyContactFormData { .name = "Ayşe Kaya", .email = "Ayse@Firma.com" }));
        }
    }
}

TEST_F(PartyDialogsTest, APrimaryContactIsMarked)
{
    PartyContactDialog dialog;
    form_field<QLineEdit>(dialog, "Ad Soyad:")->setText("Mehmet Şahin");
    form_field<QLineEdit>(dialog, "Görevi:")->setText(" Satın Alma Müdürü ");
    form_field<QLineEdit>(dialog, "Telefon:")->setText("0532 111 22 33");
    // Takes the first check box in the dialog, which works while there is just one; a second one
    // would call for a search by its text.
    auto* primary = dialog.findChild<QCheckBox*>();
    EXPECT_EQ(primary->text(), "Birincil ilgili kişi");
    EXPECT_FALSE(primary->isChecked());
    primary->setChecked(true);
    press(dialog, "Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data(),
        (PartyContactFormData { .name = "Mehmet Şahin",
            .title = "Satın Alma Müdürü",
            .phone = "0532 111 22 33",
            .is_primary = true }));
}

// ---- The movement ----

using CashAccountSummary = erp::application::cash::CashAccountSummary;
using BankAccountSummary = erp::application::bank::BankAccountSummary;

// The opening balance equals the balance and both flows are zero, so the figures agree with each
// other. The name is built from the code, which makes "Merkez Kasa K-1" for K-1.
CashAccountSummary box(
    const char* code, const char* currency, const char* balance, bool active = true)
{
    return { .id = QUuid::createUuid(),
        .code = code,
        .name = QStringLiteral("Merkez Kasa ") + code,
        .currency = currency,
        .opening_balance = dec(balance),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .balance = dec(balance),
        .is_active = active };
}

// Branch and IBAN are the same for each account, so in a list only the bank name, currency and
// balance tell them apart. The IBAN's last four digits, 1326, are what the choice text shows.
BankAccountSummary account(
    const char* bank, const char* currency, const char* balance, bool active = true)
{
    BankAccountSummary summary;
    summary.id = QUuid::createUuid();
    summary.bank_name = bank;
    summary.bank_branch = "Levent";
    summary.iban = "TR330006100519786457841326";
    summary.currency = currency;
    summary.balance = dec(balance);
    summary.is_active = active;
    return summary;
}

TEST_F(PartyDialogsTest, ADebitOffersNoAccountAndCarriesTheLocalOffset)
{
    // The zone has to be set and reread before the first local time is made, because the clock
    // below and the dialog both work in local time.
    qputenv("TZ", "Europe/Istanbul"); // three hours ahead of UTC all year
    tzset();
    erp::testing::FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(14, 35, 48), Qt::LocalTime));
    PartyTransactionDialog dialog("CR-000042", "Deniz Yapı", "debit", "USD");
    EXPECT_EQ(dialog.windowTitle(), "Borçlandırma — CR-000042");
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tutar *");
    EXPECT_EQ(amount->suffix(), " USD");
    EXPECT_EQ(amount->value(), 0.01);
    EXPECT_EQ(items(*form_field<QComboBox>(dialog, "Para Birimi")),
        (QStringList { "TRY", "USD", "EUR", "XAU" }));
    // The currency box is the only combo box, which shows that a debit offers no money source,
    // cash box or bank account.
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 1);
    amount->setValue(1234.5);
    // A document number of spaces counts as not given, so the expected record below leaves it out.
    form_field<QLineEdit>(dialog, "Belge No")->setText("   ");
    form_field<QLineEdit>(dialog, "Açıklama")->setText(" Mart hizmet bedeli ");
    auto* due = dialog.findChild<QCheckBox*>();
    // Ticking and then unticking must leave no due date behind; the expected record has none.
    due->setChecked(true);
    due->setChecked(false);
    press(dialog, "Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const PartyTransactionFormData form = dialog.data();
    // The clock stood at 14:35:48 and the form works in whole minutes, so the seconds are gone.
    // The offset is given in seconds, 3 x 3600 for three hours.
    EXPECT_EQ(form,
        (PartyTransactionFormData { .transaction_type = "debit",
            .transaction_date
            = QDateTime(QDate(2026, 3, 2), QTime(14, 35), Qt::OffsetFromUTC, 3 * 3600),
            .amount = dec("1234.50"),
            .description = "Mart hizmet bedeli",
            .currency = "USD" }));
    // 14:35 less the three hours of the zone is 11:35 in UTC.
    EXPECT_EQ(form.transaction_date.toUTC().time(), QTime(11, 35));
    // The variable belongs to the process, so it is removed and the zone reread; otherwise later
    // tests would run in Istanbul time.
    qunsetenv("TZ");
    tzset();
}

TEST_F(PartyDialogsTest, ACollectionOffersTheActiveAccountsOfItsCurrency)
{
    // Arranged so that each currency meets a different situation: lira has one active cash box and
    // one active account, dollar has a cash box only, and euro has nothing but an inactive
    // account.
    const std::vector<CashAccountSummary> boxes_list { box("K-1", "TRY", "12500.75"),
        box("K-2", "USD", "300"), box("K-3", "TRY", "99", false) };
    const std::vector<BankAccountSummary> banks { account("Garanti", "TRY", "1234567.8"),
        account("Ziraat", "EUR", "10", false) };
    PartyTransactionDialog dialog(
        "CR-000042", "Deniz Yapı", "collection", "GBP", boxes_list, banks);
    auto* currency = form_field<QComboBox>(dialog, "Para Birimi");
    // The dialog was asked for GBP, which is not among its currencies, and falls back to the lira.
    EXPECT_EQ(currency->currentText(), "TRY");
    auto* cash = form_field<QComboBox>(dialog, "Kasa *");
    auto* bank = form_field<QComboBox>(dialog, "Banka Hesabı *");
    EXPECT_EQ(items(*cash), QStringList { "K-1 — Merkez Kasa K-1 (Bakiye: 12.500,75 TRY)" });
    EXPECT_EQ(
        items(*bank), QStringList { "Garanti · Levent · ****1326 (Bakiye: 1.234.567,80 TRY)" });
    // The test reads the hidden flag because the dialog is never shown, and until then isVisible
    // is false for each child, hidden or not.
    EXPECT_FALSE(cash->isHidden());
    EXPECT_TRUE(bank->isHidden());

    currency->setCurrentText("EUR");
    // With no match the list holds one sentence instead of an account and is switched off, so a
    // count of one does not mean there is something to choose.
    EXPECT_EQ(items(*cash), QStringList { "EUR para biriminde aktif kasa bulunamadı" });
    EXPECT_FALSE(cash->isEnabled());
    EXPECT_EQ(items(*bank), QStringList { "EUR para biriminde aktif banka hesabı bulunamadı" });
    press(dialog, "Kaydet");
    EXPECT_EQ(shown(),
        QStringList { "warning|Hesap Seçimi|İşlemin para birimine uygun aktif bir kasa veya banka "
                      "hesabı seçin." });
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    currency->setCurrentText("USD");
    // The chosen source decides, not what else is available: a dollar cash box exists, but with
    // the bank chosen and no dollar account the save is refused. Going back to the cash box makes
    // the same form acceptable.
    form_field<QComboBox>(dialog, "Para Kaynağı *")->setCurrentText("Banka");
    EXPECT_TRUE(cash->isHidden());
    EXPECT_FALSE(bank->isHidden());
    press(dialog, "Kaydet");
    EXPECT_EQ(shown().size(), 1);
    form_field<QComboBox>(dialog, "Para Kaynağı *")->setCurrentText("Kasa");
    press(dialog, "Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data().currency, "USD");
    // Index 1 is K-2, the only dollar box. The bank id stays unset, so a movement names just one
    // of the two.
    EXPECT_EQ(dialog.data().cash_account_id, boxes_list[1].id);
    EXPECT_FALSE(dialog.data().bank_account_id);
}

TEST_F(PartyDialogsTest, APaymentThroughTheBankNamesOnlyTheAccount)
{
    const std::vector<BankAccountSummary> banks { account("Garanti", "TRY", "500") };
    // The cash box is in the same currency and could be picked too, so the empty cash id below
    // shows that it follows the chosen source and not merely what is on offer.
    PartyTransactionDialog dialog(
        "CR-000042", "Deniz Yapı", "payment", "TRY", { box("K-1", "TRY", "100") }, banks);
    EXPECT_EQ(dialog.windowTitle(), "Ödeme — CR-000042");
    form_field<QComboBox>(dialog, "Para Kaynağı *")->setCurrentIndex(1);
    auto* due = dialog.findChild<QCheckBox*>();
    // The due date is handed back only while this box is ticked, so it has to be ticked for the
    // date set below to count.
    due->setChecked(true);
    form_field<QDateEdit>(dialog, "Vade tarihi kullan")->setDate(QDate(2026, 4, 30));
    press(dialog, "Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data().bank_account_id, banks[0].id);
    EXPECT_FALSE(dialog.data().cash_account_id);
    EXPECT_EQ(dialog.data().due_date, QDate(2026, 4, 30));
}

} // namespace
