// The three cheque and note dialogs on their own: the parties offered, the fields and their
// states, the currency following the party, what data() gives, the detail's values.
#include "core/exceptions.h"
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/instruments/instrument_dialog.h"
#include "presentation/qt/instruments/instrument_status_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/instruments/instrument_samples.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::find_button;
using erp::testing::form_field;
namespace samples = erp::testing::instrument_samples;
namespace in = erp::application::instruments;

// Each test builds a dialog directly, with no page or database behind it, and finds the inputs by
// the text of their form labels. It then checks the state of the widgets, the value of data() or
// the result of the dialog. The fixture's party list mixes sides, currencies and inactive entries,
// and several expectations depend on its order. Tests that send keys show the dialog and let
// events settle first, because focus and closing mean nothing on a dialog that was not shown.
const QDate kToday(2026, 12, 27);
// Checked both ways: absent while a party is offered, shown when the filter leaves none. It stays
// a UTF-8 char string because has_label() decodes it with fromUtf8.
const char* const kNoParty = "Bu işlem türüne uygun aktif cari hesap bulunamadı.";

// GoogleTest builds a new fixture object for each test, so a change to the clock or the parties in
// one test does not reach the next.
class InstrumentDialogsTest : public ::testing::Test {
protected:
    // Qt cannot construct a widget without an application object, so this has to run before the
    // test bodies create their dialogs.
    void SetUp() override { erp::testing::ui_app(); }

    // Compares what the user reads, not the data behind the items. The order is kept, so a
    // reordered list fails too.
    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) {
            texts.append(combo->itemText(i));
        }
        return texts;
    }
    // The rows' labels of the dialog's form, in order.
    static QStringList labels(QDialog& dialog)
    {
        QStringList texts;
        auto* form = dialog.findChild<QFormLayout*>();
        for (int row = 0; row < form->rowCount(); ++row) {
            // Needs a QLabel in the label role of each row. A row added as one spanning widget has
            // no item in that role, and the dereference would crash.
            texts.append(
                qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text());
        }
        return texts;
    }
    static bool has_label(QDialog& dialog, const char* text)
    {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // isHidden() reports an explicit hide, while isVisible() is false for children of a
            // dialog that is not yet shown. That lets this work before show(). The text must match
            // in full, so part of a longer label does not count.
            if (label->text() == QString::fromUtf8(text) && !label->isHidden()) {
                return true;
            }
        }
        return false;
    }
    static void key(QWidget* widget, int key)
    {
        // sendEvent() delivers at once, so the effect can be checked on the next line, and it
        // leaves the event with the caller, so a local object will do. A key the widget does not
        // accept travels on to its parent, which is how Return in an input reaches the dialog.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }

    // The dialogs take no date from the tests, yet their defaults are compared with kToday. Fixing
    // the clock on that day keeps the result independent of the day of the run.
    erp::testing::FixedClock clock { QDateTime(kToday, QTime(9, 30)) };
    erp::testing::ScriptedDialogService boxes;
    // The order matters: issued types offer T-1 then B-1, so index 1 of their combo is parties[2]
    // here. Entries without a currency and flag count as active TRY parties. The inactive ones
    // cover a customer and a "both" party, so neither side can let them through unnoticed.
    std::vector<in::InstrumentPartyOption> parties {
        samples::party("M-1", "Aktif Müşteri", "customer"),
        samples::party("T-1", "Aktif Tedarikçi", "supplier"),
        samples::party("B-1", "Her İkisi", "both", "USD"),
        samples::party("M-2", "Pasif Müşteri", "customer", "TRY", false),
        samples::party("B-2", "Pasif İkisi", "both", "TRY", false),
        samples::party("G-1", "Altın Müşteri", "customer", "XAU"),
    };
};

// Received types keep "customer" and "both", issued types keep "supplier" and "both", and M-2 and
// B-2 drop out of either list as inactive. G-1 stays among the received ones although its XAU is
// not a currency the form offers.
TEST_F(InstrumentDialogsTest, EachTypeOffersTheActivePartiesOfItsSide)
{
    struct Case {
        const char* type;
        const char* title;
        QStringList parties;
        // Both the expected label and the key for finding the field: the star marks the bank as
        // required on cheques, and notes show the label without it.
        const char* bank;
        bool bank_fields;
    };
    const Case cases[] = {
        { "received_cheque", "Yeni Alınan Çek",
            { "M-1 · Aktif Müşteri", "B-1 · Her İkisi", "G-1 · Altın Müşteri" }, "Banka *", true },
        { "issued_cheque", "Yeni Verilen Çek", { "T-1 · Aktif Tedarikçi", "B-1 · Her İkisi" },
            "Banka *", true },
        { "received_promissory_note", "Yeni Alınan Senet",
            { "M-1 · Aktif Müşteri", "B-1 · Her İkisi", "G-1 · Altın Müşteri" }, "Banka", false },
        { "issued_promissory_note", "Yeni Verilen Senet",
            { "T-1 · Aktif Tedarikçi", "B-1 · Her İkisi" }, "Banka", false },
    };
    for (const Case& c : cases) {
        // Adds the type to a failure message, since the four cases share the same assertions.
        SCOPED_TRACE(c.type);
        InstrumentDialog dialog(QString::fromLatin1(c.type), parties);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.minimumWidth(), 650);
        EXPECT_EQ(items(form_field<QComboBox>(dialog, "Cari Hesap *")), c.parties);
        EXPECT_EQ(labels(dialog),
            (QStringList { "Cari Hesap *", "Belge / Seri No *", "Düzenleme Tarihi *",
                "Vade Tarihi *", "Tutar *", "Para Birimi *", QString::fromUtf8(c.bank), "Şube",
                "Hesap No", "Not" }));
        // Notes keep the three bank rows in the form but disable them, so the row list above has
        // the same length for each type.
        for (const char* bank : { c.bank, "Şube", "Hesap No" }) {
            EXPECT_EQ(form_field<QLineEdit>(dialog, bank)->isEnabled(), c.bank_fields) << bank;
        }
        // No serial number or bank has been typed at this point, so the save button does not wait
        // for the required fields.
        EXPECT_TRUE(find_button(dialog, QStringLiteral("Kaydet"))->isEnabled());
        EXPECT_FALSE(has_label(dialog, kNoParty));
    }
}

TEST_F(InstrumentDialogsTest, WithoutAnEligiblePartyNothingCanBeSaved)
{
    // Each entry fails a different half of the filter: M-2 is on the right side but inactive, T-1
    // is active but on the wrong side.
    InstrumentDialog dialog(QStringLiteral("received_cheque"),
        { samples::party("M-2", "Pasif Müşteri", "customer", "TRY", false),
            samples::party("T-1", "Aktif Tedarikçi", "supplier") });
    EXPECT_EQ(form_field<QComboBox>(dialog, "Cari Hesap *")->count(), 0);
    EXPECT_TRUE(has_label(dialog, kNoParty));
    EXPECT_FALSE(find_button(dialog, QStringLiteral("Kaydet"))->isEnabled());
    // data() refuses by itself, whatever the state of the button. The explicit try is there to
    // read the message. If nothing is thrown, ADD_FAILURE() reports it, and an exception of
    // another type fails the test by escaping.
    try {
        (void)dialog.data();
        ADD_FAILURE() << "data() without a party";
    } catch (const erp::core::ValidationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cari hesap seçilmedi."));
    }
}

TEST_F(InstrumentDialogsTest, TheFieldsStartAsANewRecordShould)
{
    InstrumentDialog dialog(QStringLiteral("received_cheque"), parties);
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Düzenleme Tarihi *")->date(), kToday);
    // 27.12.2026 plus 30 days is 26.01.2027, so the default also crosses a year end.
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Vade Tarihi *")->date(), kToday.addDays(30));
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Vade Tarihi *")->displayFormat(),
        QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(form_field<QDateEdit>(dialog, "Vade Tarihi *")->calendarPopup());
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tutar *");
    EXPECT_EQ(amount->value(), 0.01);
    // The spin box clamps to its range, so zero and negative amounts cannot be entered, and the
    // opening value is the smallest valid one.
    EXPECT_EQ(amount->minimum(), 0.01);
    EXPECT_EQ(amount->maximum(), 999999999999.99);
    EXPECT_EQ(amount->decimals(), 2);
    EXPECT_TRUE(amount->isGroupSeparatorShown());
    // Other tests choose currencies by position in this list: 0 is TL, 2 is Euro.
    EXPECT_EQ(items(form_field<QComboBox>(dialog, "Para Birimi *")),
        (QStringList {
            "Türk Lirası (TL)", "Amerikan Doları (USD)", "Euro (EUR)", "İngiliz Sterlini (GBP)" }));
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge / Seri No *")->placeholderText(),
        QStringLiteral("Çek / senet seri veya belge numarası"));
    // QLineEdit cuts longer input at maxLength, so these limits apply while typing rather than at
    // saving.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge / Seri No *")->maxLength(), 80);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Banka *")->maxLength(), 160);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Şube")->maxLength(), 100);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Hesap No")->maxLength(), 60);
    EXPECT_EQ(form_field<QPlainTextEdit>(dialog, "Not")->placeholderText(),
        QStringLiteral("Açıklama / not"));
    EXPECT_EQ(form_field<QPlainTextEdit>(dialog, "Not")->maximumHeight(), 100);
    EXPECT_TRUE(has_label(
        dialog, "Kayıt tamamlandığında cari hesap hareketi aynı işlem içinde oluşturulur."));
    // A label of its own inside the dialog. The window title reads "Yeni Alınan Çek" and would not
    // satisfy the exact match.
    EXPECT_TRUE(has_label(dialog, "Alınan Çek"));
}

TEST_F(InstrumentDialogsTest, TheCurrencyFollowsTheChosenParty)
{
    // The first party is in dollars, so a currency combo left on its first item, TL, would be
    // caught at opening.
    InstrumentDialog dialog(QStringLiteral("received_promissory_note"),
        { samples::party("B-1", "Dolar", "both", "USD"),
            samples::party("G-1", "Altın", "customer", "XAU"),
            samples::party("M-1", "Sterlin", "customer", "GBP") });
    auto* party = form_field<QComboBox>(dialog, "Cari Hesap *");
    auto* currency = form_field<QComboBox>(dialog, "Para Birimi *");
    EXPECT_EQ(currency->currentText(), QStringLiteral("Amerikan Doları (USD)")) << "at opening";
    // Moves to Euro, which belongs to none of the three parties, so the next check can tell "left
    // alone" from "set again".
    currency->setCurrentIndex(2);
    // No item matches XAU, so the currency stays where it was instead of going blank or back to
    // the first item.
    party->setCurrentIndex(1);
    EXPECT_EQ(currency->currentText(), QStringLiteral("Euro (EUR)")) << "XAU is not offered";
    party->setCurrentIndex(2);
    EXPECT_EQ(currency->currentText(), QStringLiteral("İngiliz Sterlini (GBP)"));
    // A choice made after the party is kept. data() gives the code "TRY", not the "TL" shown in
    // the list, and it does so with the serial number still empty.
    currency->setCurrentIndex(0);
    EXPECT_EQ(dialog.data().currency, QStringLiteral("TRY")) << "the user may still change it";
}

TEST_F(InstrumentDialogsTest, DataGivesWhatWasEntered)
{
    {
        InstrumentDialog dialog(QStringLiteral("issued_cheque"), parties);
        // The issued list is T-1, B-1, so index 1 picks B-1. Its currency then explains the USD
        // expected below, which the test does not set itself.
        form_field<QComboBox>(dialog, "Cari Hesap *")->setCurrentIndex(1);
        form_field<QLineEdit>(dialog, "Belge / Seri No *")->setText(QStringLiteral(" ck-7 a "));
        form_field<QDateEdit>(dialog, "Düzenleme Tarihi *")->setDate(QDate(2026, 1, 2));
        form_field<QDateEdit>(dialog, "Vade Tarihi *")->setDate(QDate(2026, 3, 4));
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(1234.56);
        form_field<QLineEdit>(dialog, "Banka *")->setText(QStringLiteral("  Ziraat  "));
        form_field<QLineEdit>(dialog, "Şube")->setText(QStringLiteral("   "));
        form_field<QLineEdit>(dialog, "Hesap No")->setText(QStringLiteral("123"));
        form_field<QPlainTextEdit>(dialog, "Not")
            ->setPlainText(QStringLiteral(" ilk satır\nikinci "));
        // The fields are treated differently: the serial number comes back as typed, blanks and
        // lower case included, while bank and notes lose their outer blanks and the inner line
        // break survives. The blank branch is expected as no value, which is why branch_name is
        // left out of the initializer.
        EXPECT_EQ(dialog.data(),
            (InstrumentFormData { .party_id = parties[2].id,
                .instrument_type = QStringLiteral("issued_cheque"),
                .serial_no = QStringLiteral(" ck-7 a "),
                .issue_date = QDate(2026, 1, 2),
                .due_date = QDate(2026, 3, 4),
                .amount = dec("1234.56"),
                .currency = QStringLiteral("USD"),
                .bank_name = QStringLiteral("Ziraat"),
                .account_no = QStringLiteral("123"),
                .notes = QStringLiteral("ilk satır\nikinci") }));
    }
    InstrumentDialog note(QStringLiteral("received_promissory_note"), parties);
    form_field<QLineEdit>(note, "Belge / Seri No *")->setText(QStringLiteral("SN-1"));
    const InstrumentFormData form = note.data();
    // Nothing was chosen here, so the first offered party and its currency are what data() gives.
    EXPECT_EQ(form.party_id, parties[0].id);
    EXPECT_EQ(form.currency, QStringLiteral("TRY"));
    // Tests for absence, not for empty text: an optional holding an empty string would count as
    // set and fail here.
    EXPECT_FALSE(form.bank_name || form.branch_name || form.account_no || form.notes);
}

TEST_F(InstrumentDialogsTest, EnterSavesAndEscapeCancelsTheNewRecord)
{
    InstrumentDialog dialog(QStringLiteral("received_cheque"), parties);
    dialog.show();
    erp::testing::settle();
    EXPECT_TRUE(form_field<QComboBox>(dialog, "Cari Hesap *")->hasFocus()) << "the first field";
    // Buttons in a QDialog are autoDefault unless told otherwise, and such a button takes over
    // Enter when it has focus. Switching that off keeps Enter from cancelling.
    EXPECT_FALSE(find_button(dialog, QStringLiteral("Vazgeç"))->autoDefault());
    // The line edit lets Return pass on to the dialog. No serial number was typed, so the dialog
    // accepts without checking its required fields.
    key(form_field<QLineEdit>(dialog, "Belge / Seri No *"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    InstrumentDialog cancelled(QStringLiteral("received_cheque"), parties);
    cancelled.show();
    erp::testing::settle();
    key(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // Rejected is also the value result() has before any answer, so it proves little alone. The
    // closed window shows that Escape worked.
    EXPECT_FALSE(cancelled.isVisible());
}

TEST_F(InstrumentDialogsTest, TheStatusDialog)
{
    // "written_off" has no translation in the dialog, so the combo shows the raw code instead of
    // dropping the entry.
    InstrumentStatusDialog dialog(QStringLiteral("CK-5"),
        { QStringLiteral("paid"), QStringLiteral("cancelled"), QStringLiteral("bounced"),
            QStringLiteral("written_off") });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Çek / Senet Durum Değişikliği"));
    EXPECT_EQ(dialog.minimumWidth(), 520);
    EXPECT_TRUE(has_label(dialog, "Durum Değiştir · CK-5"));
    EXPECT_EQ(labels(dialog), (QStringList { "Yeni Durum *", "Not" }));
    auto* next = form_field<QComboBox>(dialog, "Yeni Durum *");
    EXPECT_EQ(items(next),
        (QStringList { "Ödendi", "İptal Edildi", "Karşılıksız / Protestolu", "written_off" }));
    auto* note = form_field<QPlainTextEdit>(dialog, "Not");
    EXPECT_EQ(note->placeholderText(), QStringLiteral("İşlem notu (isteğe bağlı)"));
    EXPECT_EQ(note->maximumHeight(), 100);

    struct Case {
        int choice;
        const char* note;
        InstrumentStatusFormData form;
    };
    // The choice is a position in the combo, and data() gives the code behind it: 0 shows "Ödendi"
    // and yields "paid". One dialog serves the three cases, which works because each sets both
    // inputs again.
    const Case cases[] = {
        { 0, "", { QStringLiteral("paid") } },
        { 1, "   \n  ", { QStringLiteral("cancelled") } }, // blanks only: no note
        { 3, "  iade  ", { QStringLiteral("written_off"), QStringLiteral("iade") } },
    };
    for (const Case& c : cases) {
        next->setCurrentIndex(c.choice);
        note->setPlainText(QString::fromUtf8(c.note));
        EXPECT_EQ(dialog.data(), c.form) << c.choice;
    }

    // Every move is final: Enter does not press "Kaydet"; a focused "Kaydet" does.
    dialog.show();
    erp::testing::settle();
    // The combo does not keep Return for itself, so the key gets as far as the dialog. The window
    // still being visible is the proof that nothing was pressed.
    key(next, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(find_button(dialog, QStringLiteral("Vazgeç"))->autoDefault());
    key(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // A second dialog, because the first was already closed by Escape. The key goes straight to
    // the button, standing in for a button that has focus.
    InstrumentStatusDialog pressed(QStringLiteral("CK-5"), { QStringLiteral("paid") });
    pressed.show();
    erp::testing::settle();
    key(find_button(pressed, QStringLiteral("Kaydet")), Qt::Key_Return);
    EXPECT_EQ(pressed.result(), QDialog::Accepted);
}

TEST_F(InstrumentDialogsTest, TheDetailDialog)
{
    // The issue date is not passed in; the sample sets it one month before the due date, hence
    // 06.04.2026 for a due date of 06.05.2026.
    auto instrument = samples::summary(
        "received_cheque", "CK-5", "returned", QDate(2026, 5, 6), "1234.5", "EUR", "Ayşe Tasarım");
    instrument.branch_name = QStringLiteral("Kadıköy");
    instrument.notes = QStringLiteral("ilk not\n[returned] müşteri istedi");
    InstrumentDetailDialog dialog(samples::details(instrument));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Çek / Senet Detayı - CK-5"));
    EXPECT_EQ(dialog.minimumWidth(), 680);
    EXPECT_EQ(dialog.heading()->text(), QStringLiteral("Alınan Çek · CK-5"));
    QStringList values;
    auto* form = dialog.findChild<QFormLayout*>();
    for (int row = 0; row < form->rowCount(); ++row) {
        // Label and value are joined as one text, so a right value under the wrong label fails.
        // Both roles must hold a QLabel.
        values.append(
            qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text() + "="
            + qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget())->text());
    }
    // "1234.5" EUR becomes "€1.234,50": dot for thousands, comma for decimals, two places. A
    // missing account number keeps its row with an empty value, and the line break in the notes is
    // shown as stored.
    EXPECT_EQ(values,
        (QStringList { "Cari Hesap=C-CK-5 · Ayşe Tasarım", "Durum=İade Edildi",
            "Düzenleme Tarihi=06.04.2026", "Vade Tarihi=06.05.2026", "Tutar=€1.234,50",
            "Banka=Örnek Bankası", "Şube=Kadıköy",
            "Hesap No=", "Not=ilk not\n[returned] müşteri istedi" }));
    EXPECT_NE(find_button(dialog, QStringLiteral("Kapat")), nullptr);

    struct Case {
        std::optional<QString> code;
        std::optional<QString> name;
        const char* text;
    };
    // A missing half leaves no separator behind, and two missing halves give empty text. In the
    // last case the blank code and the dots around the name are stripped from the ends, leaving
    // "Ayşe".
    const Case cases[] = {
        { QStringLiteral("M-1"), QStringLiteral("Ayşe"), "M-1 · Ayşe" },
        { std::nullopt, QStringLiteral("Ayşe"), "Ayşe" },
        { QStringLiteral("M-1"), std::nullopt, "M-1" },
        { std::nullopt, std::nullopt, "" },
        { QStringLiteral(" "), QStringLiteral("· Ayşe ·"), "Ayşe" },
    };
    for (const Case& c : cases) {
        instrument.party_code = c.code;
        instrument.party_name = c.name;
        EXPECT_EQ(InstrumentDetailDialog::party_text(instrument), QString::fromUtf8(c.text));
    }
}

} // namespace
