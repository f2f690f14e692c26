// The entry, category and reimbursement dialogs: the fields each channel or source offers,
// the records they hand back, and an edit that keeps what the entry stored.
#include "income_expense_samples.h"
#include "presentation/qt/income_expense/income_expense_category_dialog.h"
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using namespace erp::testing::income_expense;
using erp::testing::dec;
using erp::testing::form_field;

// Returns the visible texts in list order, so comparing the result checks the order and rules out
// extra items as well.
QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->itemText(i));
    }
    return texts;
}

// Selects by the code stored as item data, so a reworded or moved item does not break the tests.
// The assertion leaves only this helper, and the calling test goes on with the old selection.
void choose(QComboBox* list, const char* code)
{
    const int index = list->findData(QString::fromLatin1(code));
    ASSERT_GE(index, 0) << code;
    list->setCurrentIndex(index);
}

// Whether the form row of `label` is shown.
bool row_shown(QDialog& dialog, const char* label)
{
    // Searches every form layout in the dialog, since the row may sit in any of them.
    for (QFormLayout* form : dialog.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row without a label item gives null here and has to be skipped before its widget
            // is asked for.
            const auto* text = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)
                    ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                    : nullptr);
            if (text && text->text() == QString::fromUtf8(label)) {
                // The layout's own row state is asked because these dialogs are never shown on
                // screen, where a widget's isVisible() would be false for every row.
                return form->isRowVisible(row);
            }
        }
    }
    ADD_FAILURE() << "no row " << label;
    return false;
}

// Gives each test its own sample book and a builder for entry dialogs. The tests fill fields found
// by their row label, then read data(), the record the dialog would hand back, without pressing
// any button.
class IncomeExpenseDialogsTest : public ::testing::Test {
protected:
    // Widgets cannot be created before the application object exists.
    void SetUp() override { erp::testing::ui_app(); }

    // Builds the dialog as a page would: categories of the one type, the book's banks, and cards
    // for an expense only. Passing an entry turns it into an edit of that entry.
    std::unique_ptr<IncomeExpenseEntryDialog> entry_dialog(const char* type,
        const std::optional<IncomeExpenseEntrySummary>& entry = {},
        std::vector<CashAccountSummary> boxes = {})
    {
        const bool income = QString::fromLatin1(type) == "income";
        std::vector<IncomeExpenseCategorySummary> categories;
        for (const auto& category : book.categories()) {
            if (category.category_type == QString::fromLatin1(type)) {
                categories.push_back(category);
            }
        }
        // An empty `boxes` stands for the three default boxes, in the order main, gold, USD, which
        // the tests rely on when they select by index. A dialog with no boxes at all therefore has
        // to be built directly.
        return std::make_unique<IncomeExpenseEntryDialog>(QString::fromLatin1(type), categories,
            boxes.empty() ? std::vector { book.main_box, book.gold_box, book.usd_box } : boxes,
            book.banks(), income ? std::vector<CreditCardSummary> {} : book.cards(), nullptr,
            entry);
    }

    // The test framework creates a new fixture for each test, so ids taken from the book are
    // comparable within one test only.
    const Book book;
};

TEST_F(IncomeExpenseDialogsTest, EachChannelOffersItsOwnFields)
{
    auto income = entry_dialog("income");
    EXPECT_EQ(income->windowTitle(), "Gelir Kaydı");
    // Income has three channels: no card, no personal payment and no payable, which are offered
    // for an expense alone.
    EXPECT_EQ(items(form_field<QComboBox>(*income, "Ödeme Kaynağı *")),
        (QStringList {
            "Şirket kasasından / kasaya", "Şirket bankasından / bankaya", "Takas / Mahsuplaşma" }));
    EXPECT_EQ(income->findChild<QLabel*>("entryHelp")->text(),
        "Bu kayıt aynı anda kasaya giriş hareketi oluşturacaktır.");

    auto expense = entry_dialog("expense");
    EXPECT_EQ(items(form_field<QComboBox>(*expense, "Kategori *")),
        (QStringList { "OFIS-GIDER · Ofis Giderleri", "ULASIM · Ulaşım Giderleri",
            "REKLAM · Reklam ve Pazarlama" }));
    auto* channel = form_field<QComboBox>(*expense, "Ödeme Kaynağı *");
    EXPECT_EQ(channel->count(), 6);
    // For each channel: its code, the rows that must be visible and the full help text below the
    // form.
    const struct {
        const char* code;
        std::vector<const char*> shown;
        const char* help;
    } cases[] = {
        { "cash", { "Kasa *", "Kasa Bilgisi" },
            "Bu kayıt aynı anda kasadan çıkış hareketi oluşturacaktır." },
        { "bank", { "Banka Hesabı *", "Banka Bilgisi" },
            "Bu kayıt aynı anda seçilen banka hesabından çıkış hareketini oluşturacaktır." },
        { "credit_card", { "Kredi Kartı *", "Kart Limiti" },
            "Gider seçilen kredi kartından ödenir. Banka veya kasa bakiyesi değişmez; kart borcu "
            "artar ve kullanılabilir limit azalır." },
        { "personal", { "Cebinden Ödeyen *", "Para Birimi *" },
            "Bu gider şirket giderine yazılır; şirket kasası azalmaz. Tutar, cebinden ödeyen "
            "kişiye şirket borcu olarak izlenir." },
        { "payable", { "Borçlu Olunan Kişi / Kurum *", "Para Birimi *" },
            "Gider kaydedilir; henüz kasa çıkışı yapılmaz. Tutar, seçilen kişi veya kuruma "
            "ödenecek şirket borcu olarak izlenir." },
        { "barter", { "Para Birimi *" },
            "Takas veya mahsuplaşma finansal kayda girer; şirket kasasını artırmaz ya da "
            "azaltmaz." },
    };
    // The rows whose visibility is checked for every channel. One that is here but not in a case's
    // `shown` must be hidden: for "cash" the two box rows show and the other five do not. A new
    // row that depends on the channel belongs in this list.
    const char* optional_rows[] = { "Kasa *", "Kasa Bilgisi", "Banka Hesabı *", "Banka Bilgisi",
        "Kredi Kartı *", "Kart Limiti", "Para Birimi *" };
    // One dialog goes through all the channels in turn, so a row left over from the previous
    // channel would be noticed too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        choose(channel, c.code);
        for (const char* row : optional_rows) {
            // Compares contents through QString; comparing the char pointers themselves would
            // depend on where the literals are stored.
            const bool wanted = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                return QString::fromUtf8(s) == QString::fromUtf8(row);
            }) != c.shown.end();
            EXPECT_EQ(row_shown(*expense, row), wanted) << row;
        }
        EXPECT_EQ(expense->findChild<QLabel*>("entryHelp")->text(), QString::fromUtf8(c.help));
        // The record must carry the code, not the translated text of the list.
        EXPECT_EQ(expense->data().payment_channel, c.code);
    }
}

TEST_F(IncomeExpenseDialogsTest, TheRecordCarriesOnlyWhatBelongsToTheChannel)
{
    auto dialog = entry_dialog("expense");
    auto* channel = form_field<QComboBox>(*dialog, "Ödeme Kaynağı *");
    auto* box = form_field<QComboBox>(*dialog, "Kasa *");
    // Index 2 is the USD box and index 1 the gold one, by the order in which entry_dialog() passes
    // its defaults.
    box->setCurrentIndex(2);
    EXPECT_EQ(form_field<QLabel>(*dialog, "Kasa Bilgisi")->text(),
        "Para birimi: USD · Kullanılabilir bakiye: $1.350,00");
    // A gold balance is a weight, so it is written in grams and without a currency symbol.
    box->setCurrentIndex(1);
    EXPECT_EQ(form_field<QLabel>(*dialog, "Kasa Bilgisi")->text(),
        "Para birimi: XAU · Kullanılabilir bakiye: 145,75 gr");
    EXPECT_EQ(dialog->data().cash_account_id, book.gold_box.id);

    // The gold box remains selected in the list that is now hidden; the record must leave it out
    // all the same.
    choose(channel, "payable");
    // Without a name, findChild() takes the first line edit it meets, which has to be the person's
    // field: the text is expected back as paid_by_name, with the outer spaces removed.
    dialog->findChild<QLineEdit*>()->setText("  Karadeniz Matbaa  ");
    form_field<QComboBox>(*dialog, "Para Birimi *")->setCurrentIndex(2);
    form_field<QDoubleSpinBox>(*dialog, "Tutar *")->setValue(1234.565);
    form_field<QPlainTextEdit>(*dialog, "Açıklama")->setPlainText("  broşür baskısı \n");
    IncomeExpenseEntryFormData form = dialog->data();
    EXPECT_EQ(form.cash_account_id, std::nullopt);
    EXPECT_EQ(form.paid_by_name, "Karadeniz Matbaa");
    EXPECT_EQ(form.currency, "EUR");
    EXPECT_EQ(form.description, "broşür baskısı");
    // A document number left blank becomes no value rather than an empty text.
    EXPECT_EQ(form.document_no, std::nullopt);
    EXPECT_EQ(form.entry_date.timeSpec(), Qt::LocalTime);

    // Going back to cash drops the person's name from the record, while the box chosen before the
    // detour is still selected.
    choose(channel, "cash");
    form = dialog->data();
    EXPECT_EQ(form.paid_by_name, std::nullopt);
    EXPECT_EQ(form.cash_account_id, book.gold_box.id);
    EXPECT_EQ(form.currency, "EUR"); // the hidden list's choice; the box's currency wins there

    choose(channel, "bank");
    // The second bank is the pound account. Its currency comes from the account, which is why the
    // separate currency row stays hidden for this channel.
    form_field<QComboBox>(*dialog, "Banka Hesabı *")->setCurrentIndex(1);
    EXPECT_EQ(form_field<QLabel>(*dialog, "Banka Bilgisi")->text(),
        "Para birimi: GBP · Kullanılabilir bakiye: GBP8.265,00");
    EXPECT_EQ(dialog->data().bank_account_id, book.pound_bank.id);
    EXPECT_FALSE(row_shown(*dialog, "Para Birimi *"));

    // No card is chosen by hand: the list's first one is already selected. Its debt of 12.450,80
    // and its free limit of 37.549,20 add up to 50.000,00.
    choose(channel, "credit_card");
    EXPECT_EQ(form_field<QLabel>(*dialog, "Kart Limiti")->text(),
        "Kart borcu: ₺12.450,80 · Kullanılabilir limit: ₺37.549,20");
    EXPECT_EQ(dialog->data().credit_card_id, book.company_card.id);
}

TEST_F(IncomeExpenseDialogsTest, EmptyListsSayWhatIsMissingAndNameNothing)
{
    // Built directly, because entry_dialog() would replace an empty box list with its defaults.
    // The office category is the only choice the dialog gets.
    IncomeExpenseEntryDialog dialog(QStringLiteral("expense"), { book.office }, {}, {}, {});
    EXPECT_EQ(form_field<QLabel>(dialog, "Kasa Bilgisi")->text(), "Aktif kasa bulunamadı.");
    EXPECT_EQ(
        form_field<QLabel>(dialog, "Banka Bilgisi")->text(), "Aktif banka hesabı bulunamadı.");
    EXPECT_EQ(form_field<QLabel>(dialog, "Kart Limiti")->text(), "Aktif kredi kartı bulunamadı.");
    // With nothing to select, the id is absent although the channel is cash; the category still
    // comes from the one item offered.
    EXPECT_EQ(dialog.data().cash_account_id, std::nullopt);
    EXPECT_EQ(dialog.data().category_id, book.office.id);
}

TEST_F(IncomeExpenseDialogsTest, AnEditKeepsTheStoredBoxAndCategoryNoLongerOffered)
{
    // Stored on the passive box and in a category the list no longer has.
    const IncomeExpenseCategorySummary gone = category("ESKI-GIDER", "Eski Giderler", "expense");
    // The third argument ties the entry to the old box, which is not among the three boxes the
    // dialog is given below.
    const IncomeExpenseEntrySummary stored = entry(gone,
        { .amount = "725.5", .document = "F-77", .description = "Eski kira farkı" }, book.old_box);
    auto dialog = entry_dialog("expense", stored);
    EXPECT_EQ(dialog->windowTitle(), "Gider Kaydı Düzenle");
    // Both stored choices must be shown although neither list was passed them. Otherwise the
    // dialog would sit on another item, and saving would silently move the entry there.
    EXPECT_EQ(
        form_field<QComboBox>(*dialog, "Kategori *")->currentText(), "ESKI-GIDER · Eski Giderler");
    EXPECT_EQ(
        form_field<QComboBox>(*dialog, "Kasa *")->currentText(), "KASA-ESKI · Eski Şube Kasası");
    // The dialog has no summary for this box and so no balance to show; the line says that the box
    // is no longer active.
    EXPECT_EQ(form_field<QLabel>(*dialog, "Kasa Bilgisi")->text(),
        "Kayıtlı kasa artık aktif kasalar arasında değil.");
    // Read before anything is touched: saving an edit without changes must give back what was
    // stored.
    const IncomeExpenseEntryFormData form = dialog->data();
    EXPECT_EQ(form.category_id, gone.id);
    EXPECT_EQ(form.cash_account_id, book.old_box.id);
    // Compared as numbers, so the stored "725.5" equals 725.50.
    EXPECT_EQ(form.amount, dec("725.50"));
    EXPECT_EQ(form.document_no, "F-77");
    EXPECT_EQ(form.description, "Eski kira farkı");
    EXPECT_EQ(form.entry_date, stored.entry_date); // untouched: the stored instant itself

    // Choosing an offered box moves it there; a changed time is the zone-less wall clock.
    auto* box = form_field<QComboBox>(*dialog, "Kasa *");
    // Index 0 is still the main box, so the stored box added for the edit must not push the
    // offered ones down.
    box->setCurrentIndex(0);
    EXPECT_EQ(form_field<QLabel>(*dialog, "Kasa Bilgisi")->text(),
        "Para birimi: TRY · Kullanılabilir bakiye: ₺48.750,40");
    EXPECT_EQ(dialog->data().cash_account_id, book.main_box.id);
    auto* when = form_field<QDateTimeEdit>(*dialog, "Tarih / Saat *");
    EXPECT_EQ(when->dateTime().toString("dd.MM.yyyy HH:mm"), "12.03.2026 14:35");
    when->setDateTime(QDateTime(QDate(2026, 3, 12), QTime(16, 5), Qt::LocalTime));
    // Once the time is changed, the record takes it from the field. The hour, the minute and the
    // kind of time are checked, not a whole instant, so the result does not hang on the computer's
    // zone.
    const QDateTime typed = dialog->data().entry_date;
    EXPECT_EQ(typed.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(typed.time().hour(), 16);
    EXPECT_EQ(typed.time().minute(), 5);
}

TEST_F(IncomeExpenseDialogsTest, AnEditSetsTheChannelPersonAndCurrency)
{
    // A payable entry has no box, so the person and the currency have to come from the entry
    // itself.
    const IncomeExpenseEntrySummary stored = entry(book.travel,
        { .channel = "payable", .amount = "50", .currency = "USD", .paid_by = "Mehmet Kaya" });
    auto dialog = entry_dialog("expense", stored);
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Ödeme Kaynağı *")->currentData(), "payable");
    // The person's row is looked up by the label it has for "payable", so this also shows that the
    // edit set the channel's wording.
    EXPECT_EQ(
        form_field<QLineEdit>(*dialog, "Borçlu Olunan Kişi / Kurum *")->text(), "Mehmet Kaya");
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Para Birimi *")->currentText(), "USD");
    const IncomeExpenseEntryFormData form = dialog->data();
    EXPECT_EQ(form.paid_by_name, "Mehmet Kaya");
    EXPECT_EQ(form.currency, "USD");
    // Travel is not the first expense category; getting its id back shows that the stored one was
    // selected.
    EXPECT_EQ(form.category_id, book.travel.id);
}

TEST_F(IncomeExpenseDialogsTest, TheCategoryRecord)
{
    IncomeExpenseCategoryDialog dialog;
    EXPECT_EQ(items(form_field<QComboBox>(dialog, "Kategori Türü *")),
        (QStringList { "Gelir", "Gider" }));
    // Outer spaces are removed, but the code's lower case is kept: the dialog does not change it
    // to capitals.
    form_field<QLineEdit>(dialog, "Kategori Kodu *")->setText(" kira-gelir ");
    form_field<QLineEdit>(dialog, "Kategori Adı *")->setText(" Kira Gelirleri ");
    // The type list is not touched, so "income" comes from its first item, Gelir.
    EXPECT_EQ(dialog.data(),
        (IncomeExpenseCategoryFormData { "kira-gelir", "Kira Gelirleri", "income" }));
    // Anything longer is cut off while typing, so data() cannot return a longer code or name than
    // these.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Kategori Kodu *")->maxLength(), 40);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Kategori Adı *")->maxLength(), 160);
}

TEST_F(IncomeExpenseDialogsTest, AReimbursementListsOnlyTheEntrysCurrency)
{
    // 250 of the 1000 is already paid back, which leaves the 750 the dialog has to offer.
    const IncomeExpenseEntrySummary owed = entry(book.office,
        { .channel = "personal", .amount = "1000", .paid_by = "Ayşe Yılmaz", .reimbursed = "250" });
    // This account has the right currency but is passive, and the pound account is active in the
    // wrong one. Each fails on one condition alone, so both conditions are needed to empty the
    // bank list.
    const BankAccountSummary passive_lira
        = bank("Yıldız Kalkınma Bankası", "TR330001000000000000998877", "TRY", "5", false);
    PersonalExpenseReimbursementDialog dialog(
        owed, book.boxes(), { book.pound_bank, passive_lira }, book.cards());
    EXPECT_EQ(dialog.windowTitle(), "Şirket Borcunu Öde");
    // Collects every label with this prefix instead of stopping at the first, so a second creditor
    // line would fail the comparison.
    QStringList creditor;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith("Alacaklı:")) {
            creditor.append(label->text());
        }
    }
    EXPECT_EQ(creditor, QStringList { "Alacaklı: Ayşe Yılmaz · Kalan borç: ₺750,00" });
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Ödenecek Tutar *");
    // The amount starts at the whole remaining debt, which is also its upper limit, so more than
    // is owed cannot be entered.
    EXPECT_EQ(amount->value(), 750.0);
    EXPECT_EQ(amount->maximum(), 750.0);
    EXPECT_FALSE(amount->isGroupSeparatorShown());
    // The TRY boxes only (the page passes active ones; the passive one here shows the filter
    // is by currency), no bank account in TRY that is active, the TRY card.
    EXPECT_EQ(items(form_field<QComboBox>(dialog, "Ödeme Kasası *")),
        (QStringList { "KASA-TL-01 · Merkez TL Kasası · ₺48.750,40",
            "KASA-ESKI · Eski Şube Kasası · ₺0,00" }));
    EXPECT_EQ(form_field<QComboBox>(dialog, "Ödeme Bankası *")->count(), 0);
    EXPECT_EQ(items(form_field<QComboBox>(dialog, "Ödeme Kredi Kartı *")),
        (QStringList {
            "Lale Ticaret Bankası · Şirket Kartı · **** 4421 · Kullanılabilir: ₺37.549,20" }));

    auto* source = form_field<QComboBox>(dialog, "Ödeme Kaynağı *");
    EXPECT_EQ(items(source),
        (QStringList { "Kasadan ödeme", "Bankadan ödeme", "Kredi kartından ödeme" }));
    EXPECT_TRUE(row_shown(dialog, "Ödeme Kasası *"));
    EXPECT_FALSE(row_shown(dialog, "Ödeme Bankası *"));
    // A part of the debt is a valid payment: 300 of 750 is taken as typed.
    amount->setValue(300);
    form_field<QLineEdit>(dialog, "Açıklama")->setText("  Mart geri ödemesi ");
    PersonalExpenseReimbursementFormData form = dialog.data();
    // The first box in the filtered list is selected without any choice, and only the id of the
    // current source is filled in.
    EXPECT_EQ(form.cash_account_id, book.main_box.id);
    EXPECT_EQ(form.bank_account_id, std::nullopt);
    EXPECT_EQ(form.amount, dec("300"));
    EXPECT_EQ(form.notes, "Mart geri ödemesi");
    EXPECT_EQ(form.reimbursement_date.timeSpec(), Qt::LocalTime);

    source->setCurrentIndex(1); // no bank account in TRY: no source at all
    form = dialog.data();
    EXPECT_EQ(form.cash_account_id, std::nullopt);
    EXPECT_EQ(form.bank_account_id, std::nullopt);
    EXPECT_EQ(form.credit_card_id, std::nullopt);
    EXPECT_TRUE(row_shown(dialog, "Ödeme Bankası *"));
    EXPECT_FALSE(row_shown(dialog, "Ödeme Kasası *"));

    // The card is now the source, and its only entry is already selected.
    source->setCurrentIndex(2);
    EXPECT_EQ(dialog.data().credit_card_id, book.company_card.id);
}

} // namespace
