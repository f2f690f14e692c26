// The job card, collection and detail dialogs and the process page, built directly: what they
// show, what they hand back, and the refusals they show before closing.
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_dialog.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/jobs/process_page.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/jobs/job_samples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using namespace erp::testing::job_samples;
using erp::testing::dec;
using erp::testing::find_button;
using erp::testing::FixedClock;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
namespace app = erp::application;

// Reads the label column of the first QFormLayout found under root, top to bottom. Rows without a
// QLabel in the label role are skipped, so the list can be shorter than rowCount(), and a root
// without a form gives an empty list. Visibility is not looked at: a row that is merely hidden
// would still be listed, so a label missing from the result means its row is not in the layout.
QStringList row_labels(QWidget& root)
{
    QStringList labels;
    auto* form = root.findChild<QFormLayout*>();
    for (int row = 0; form && row < form->rowCount(); ++row) {
        if (auto* item = form->itemAt(row, QFormLayout::LabelRole)) {
            if (auto* label = qobject_cast<QLabel*>(item->widget())) {
                labels.append(label->text());
            }
        }
    }
    return labels;
}

// Lists the entries in index order, so a comparison pins the order and number of entries as well
// as their texts. The tests rely on that order when they choose entries by index.
QStringList combo_texts(const QComboBox& combo)
{
    QStringList texts;
    for (int index = 0; index < combo.count(); ++index) {
        texts.append(combo.itemText(index));
    }
    return texts;
}

// The fields of the two paired rows ("Takip:", "Tarihler:").
QComboBox* priority_box(QWidget& dialog)
{
    return form_field<QComboBox>(dialog, "Öncelik:");
}
QComboBox* status_box(QWidget& dialog)
{
    return form_field<QComboBox>(dialog, "Durum:");
}
QDateEdit* start_box(QWidget& dialog)
{
    return form_field<QDateEdit>(dialog, "Başlangıç:");
}

// One row of the proration table. Both amounts are kept as text and turned into decimals by dec(),
// so the comparison is exact and no binary rounding enters it.
struct Proration {
    const char* monthly;
    QDate start;
    const char* expected;
};

TEST(JobVocabulary, ProratesTheFirstMonthFromTheStartDay)
{
    // The start day itself counts. From 17 January 15 of 31 days remain: 310 × 15/31 = 150.00.
    // February 2024 has 29 days: 100 × 15/29 = 51.72. From 22 February 2026, 7 of 28 days give
    // 25.025, which must become 25.03, so a half cent rounds up. The last day of April gives
    // 250/30 = 8.33, and a start on the 1st keeps the whole amount.
    for (const Proration& c : { Proration { "310", QDate(2026, 1, 17), "150.00" },
             Proration { "100", QDate(2024, 2, 15), "51.72" },
             Proration { "100.10", QDate(2026, 2, 22), "25.03" },
             Proration { "250", QDate(2026, 4, 30), "8.33" },
             Proration { "99.99", QDate(2026, 5, 1), "99.99" } }) {
        EXPECT_EQ(calculate_prorated_amount(dec(c.monthly), c.start), dec(c.expected))
            << c.monthly << " from " << c.start.toString().toStdString();
    }
}

// A code without a label comes back unchanged, so a stored value stays readable on screen.
// "legacy" is a known channel with a label of its own, while "cheque" is not and falls through.
TEST(JobVocabulary, UnknownCodesShowThemselves)
{
    EXPECT_EQ(job_status_label("production"), "Baskı / Uygulama Aşamasında");
    EXPECT_EQ(job_status_label("archived"), "archived");
    EXPECT_EQ(job_priority_label("urgent"), "Acil");
    EXPECT_EQ(settlement_channel_label("barter"), "Takas / Mahsup");
    EXPECT_EQ(settlement_channel_label("legacy"), "Eski Kayıt");
    EXPECT_EQ(settlement_channel_label("cheque"), "cheque");
    EXPECT_EQ(job_event_label("record_voided"), "Yanlış kayıt iptal edildi");
    EXPECT_EQ(job_event_label("import"), "import");
}

// The command a new card's dialog gives, and an edited card's.
app::jobs::CreateJobCommand created(const JobDialog& dialog)
{
    // data() holds either kind of command. std::get throws if the dialog built the other one, so a
    // form that opens in the wrong mode fails the test here.
    return std::get<app::jobs::CreateJobCommand>(dialog.data());
}
app::jobs::UpdateJobCommand updated(const JobDialog& dialog)
{
    return std::get<app::jobs::UpdateJobCommand>(dialog.data());
}

// Sample lookups shared by the card tests. The clock and the dialog service are not passed to the
// dialogs, yet the expected start date is the clock's and the warnings are read from boxes, so
// both are members that live as long as the test.
class JobDialogTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // std::nullopt stands where the stored details would go, which makes this the new-card form.
    // The finance flag decides whether the money rows are laid out.
    std::unique_ptr<JobDialog> new_form(bool finance = true)
    {
        return std::make_unique<JobDialog>(
            parties, employees, services, QStringLiteral("IS-2026-0007"), std::nullopt, finance);
    }

    std::vector<app::common::LookupOption> parties { party("M-001", "Kuzey Işıkları Reklam"),
        party("M-002", "Güneydoğu Tekstil") };
    // Positions matter, as tests compare against employees[0] to [2]. The third one is marked as
    // having left: the new form does not list him, and he serves as a stored link that is no
    // longer offered.
    std::vector<app::backoffice::EmployeeSummary> employees { employee("Ayşe", "Kaya", "Tasarımcı"),
        employee("Mehmet", "Demir"), employee("Eski", "Çalışan", nullptr, true) };
    // One item for each pricing cycle, each in its own currency, and a scope text on the monthly
    // one alone. In the combo box these sit one place later than here, because entry 0 means no
    // catalogue item: services[0] is entry 1.
    std::vector<app::catalog_quotes::ServiceCatalogItemSummary> services {
        service("SM-01", "Sosyal medya yönetimi", "3100", "monthly", "TRY",
            "Aylık 12 gönderi ve raporlama"),
        service("LG-01", "Logo tasarımı", "4500", "one_time", "USD"),
        service("BK-01", "Bakım", "800", "yearly", "EUR")
    };
    // With 17 January as today, 15 of the month's 31 days remain, so a monthly 3100 gives a first
    // month of exactly 1500.
    FixedClock clock { QDateTime(QDate(2026, 1, 17), QTime(10, 0)) };
    ScriptedDialogService boxes;
};

TEST_F(JobDialogTest, NewFormRowsAndStartValues)
{
    auto dialog = new_form();
    EXPECT_EQ(dialog->windowTitle(), "Yeni İş Kartı");
    EXPECT_EQ(dialog->size(), QSize(760, 760));
    EXPECT_EQ(row_labels(*dialog),
        (QStringList {
            "İş No:", "Müşteri:", "Sorumlu Personel:", "Katalog Hizmeti:", "Hizmet / İş Türü:",
            "İş Başlığı:", "İşin Kapsamı:", "Takip:", "Tarihler:", "Para Birimi:", "Fiyatlandırma:",
            "Normal Dönem Bedeli:", "İlk Ay Hesabı:", "Satış Bedeli:", "Tahsil Edilen (otomatik):",
            "İşe Bağlı Masraf:", "Finans Özeti:", "Notlar:" }));
    EXPECT_EQ(form_field<QLineEdit>(*dialog, "İş No:")->text(), "IS-2026-0007");
    EXPECT_FALSE(form_field<QLineEdit>(*dialog, "İş No:")->isReadOnly());
    auto* customer = form_field<QComboBox>(*dialog, "Müşteri:");
    // There is no blank entry in this list, unlike the employee and catalogue lists, so a new card
    // starts with the first customer already chosen.
    EXPECT_EQ(combo_texts(*customer),
        (QStringList { "M-001 · Kuzey Işıkları Reklam", "M-002 · Güneydoğu Tekstil" }));
    EXPECT_EQ(customer->currentIndex(), 0);
    EXPECT_GE(customer->minimumWidth(), 420);
    EXPECT_EQ(combo_texts(*form_field<QComboBox>(*dialog, "Sorumlu Personel:")),
        (QStringList { "Sorumlu personel seçilmedi", "Ayşe Kaya · Tasarımcı", "Mehmet Demir" }));
    EXPECT_EQ(combo_texts(*form_field<QComboBox>(*dialog, "Katalog Hizmeti:")),
        (QStringList { "Katalogdan hizmet seçin (isteğe bağlı)", "SM-01 · Sosyal medya yönetimi",
            "LG-01 · Logo tasarımı", "BK-01 · Bakım" }));
    EXPECT_EQ(priority_box(*dialog)->currentText(), "Normal");
    EXPECT_EQ(start_box(*dialog)->date(), QDate(2026, 1, 17));
    // The proposed delivery is a week after the start: 17 + 7 = 24 January.
    EXPECT_EQ(form_field<QDateEdit>(*dialog, "Teslim:")->date(), QDate(2026, 1, 24));
    EXPECT_EQ(form_field<QDateEdit>(*dialog, "Teslim:")->displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(combo_texts(*form_field<QComboBox>(*dialog, "Para Birimi:")),
        (QStringList { "TRY", "USD", "EUR", "GBP" }));
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Fiyatlandırma:")->currentText(), "Tek Seferlik");
    // A first-month share has a meaning for monthly pricing alone, so the box is disabled while
    // the form starts as one-time.
    EXPECT_FALSE(form_field<QCheckBox>(*dialog, "İlk Ay Hesabı:")->isEnabled());
    EXPECT_TRUE(form_field<QDoubleSpinBox>(*dialog, "Tahsil Edilen (otomatik):")->isReadOnly());
    EXPECT_EQ(form_field<QLabel>(*dialog, "Finans Özeti:")->text(),
        "Kalan tahsilat: ₺0,00   ·   Tahmini net kazanç: ₺0,00");

    // data() can be read without saving. The required service and title are still blank here,
    // because those checks belong to the save button and not to building the command. Entry 0 of
    // the two optional lists comes out as nullopt.
    const auto command = created(*dialog);
    EXPECT_EQ(command.party_id, parties[0].id);
    EXPECT_EQ(command.job_no, "IS-2026-0007");
    EXPECT_EQ(command.status, "new_request");
    EXPECT_EQ(command.priority, "normal");
    EXPECT_EQ(command.due_date, QDate(2026, 1, 24));
    EXPECT_EQ(command.responsible_employee_id, std::nullopt);
    EXPECT_EQ(command.service_item_id, std::nullopt);
    EXPECT_EQ(command.currency, "TRY");
    EXPECT_EQ(command.billing_cycle, "one_time");
}

// Follows one form through a chain of changes: choosing the item fills the fields, the start date
// recalculates the price, and the pricing cycle switches the first-month share on and off. The
// steps build on each other, so their order matters.
TEST_F(JobDialogTest, AMonthlyCatalogueItemProratesItsFirstMonth)
{
    auto dialog = new_form();
    form_field<QComboBox>(*dialog, "Katalog Hizmeti:")->setCurrentIndex(1);
    EXPECT_EQ(form_field<QLineEdit>(*dialog, "Hizmet / İş Türü:")->text(), "Sosyal medya yönetimi");
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Fiyatlandırma:")->currentText(), "Aylık");
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Normal Dönem Bedeli:")->value(), 3100);
    auto* first_month = form_field<QCheckBox>(*dialog, "İlk Ay Hesabı:");
    EXPECT_TRUE(first_month->isEnabled());
    EXPECT_TRUE(first_month->isChecked());
    // The regular amount stays 3100 while the sale price becomes the share from the 17th: 3100 ×
    // 15/31 = 1500.
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 1500); // 15/31
    EXPECT_EQ(form_field<QPlainTextEdit>(*dialog, "İşin Kapsamı:")->toPlainText(),
        "Aylık 12 gönderi ve raporlama");

    // A start on the 1st covers 31 of 31 days, so the price returns to the full 3100 although the
    // first-month box stays ticked.
    start_box(*dialog)->setDate(QDate(2026, 1, 1));
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 3100);

    // Back to one-time pricing: no first-month share, the regular amount is the price.
    form_field<QComboBox>(*dialog, "Fiyatlandırma:")->setCurrentIndex(0);
    EXPECT_FALSE(first_month->isEnabled());
    EXPECT_FALSE(first_month->isChecked());
    // The price already equals the regular amount at this point, so a check now would prove
    // little. Typing 10 first shows that going to monthly and back really writes the regular
    // amount over it.
    form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->setValue(10);
    form_field<QComboBox>(*dialog, "Fiyatlandırma:")->setCurrentIndex(1);
    form_field<QComboBox>(*dialog, "Fiyatlandırma:")->setCurrentIndex(0);
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 3100);
}

TEST_F(JobDialogTest, OtherCatalogueItemsSetThePriceAndCurrency)
{
    auto dialog = new_form();
    // Typed before the item is chosen. The chosen item is given no scope text, so this checks that
    // such an item does not blank what the user wrote.
    form_field<QPlainTextEdit>(*dialog, "İşin Kapsamı:")->setPlainText("Kendi kapsamım");
    form_field<QComboBox>(*dialog, "Katalog Hizmeti:")->setCurrentIndex(2);
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Para Birimi:")->currentText(), "USD");
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 4500);
    EXPECT_FALSE(form_field<QCheckBox>(*dialog, "İlk Ay Hesabı:")->isChecked());
    EXPECT_EQ(
        form_field<QPlainTextEdit>(*dialog, "İşin Kapsamı:")->toPlainText(), "Kendi kapsamım");
    // Nothing is collected or spent yet, so both figures equal the price of 4500. The currency
    // sign follows the item's currency.
    EXPECT_EQ(form_field<QLabel>(*dialog, "Finans Özeti:")->text(),
        "Kalan tahsilat: $4.500,00   ·   Tahmini net kazanç: $4.500,00");

    // A yearly item leaves the pricing as it is.
    form_field<QComboBox>(*dialog, "Katalog Hizmeti:")->setCurrentIndex(3);
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Fiyatlandırma:")->currentText(), "Tek Seferlik");
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 800);
    EXPECT_EQ(created(*dialog).service_item_id, services[2].id);
    // The entry without an item changes nothing.
    form_field<QComboBox>(*dialog, "Katalog Hizmeti:")->setCurrentIndex(0);
    // Going back to entry 0 removes the link to the catalogue item from the command, but the
    // amounts the item filled in stay.
    EXPECT_EQ(form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->value(), 800);
    EXPECT_EQ(created(*dialog).service_item_id, std::nullopt);
}

TEST_F(JobDialogTest, WithoutTheFinanceRightTheMoneyStaysOutOfTheFormButInTheCommand)
{
    auto dialog = new_form(false);
    EXPECT_EQ(row_labels(*dialog),
        (QStringList {
            "İş No:", "Müşteri:", "Sorumlu Personel:", "Katalog Hizmeti:", "Hizmet / İş Türü:",
            "İş Başlığı:", "İşin Kapsamı:", "Takip:", "Tarihler:", "Notlar:" }));
    // Needed for the loop below: isVisible() is false for every child of a window that has not
    // been shown, so without this call the check would pass whatever the form does.
    dialog->show();
    for (auto* box : dialog->findChildren<QDoubleSpinBox*>()) {
        EXPECT_FALSE(box->isVisible());
    }
    // The catalogue choice still has to set the currency and both amounts although the user cannot
    // see them, since the command carries them either way.
    form_field<QComboBox>(*dialog, "Katalog Hizmeti:")->setCurrentIndex(2);
    const auto command = created(*dialog);
    EXPECT_EQ(command.currency, "USD");
    EXPECT_EQ(command.sale_amount, dec("4500"));
    EXPECT_EQ(command.regular_amount, dec("4500"));
}

// Without the money rows the form is short: its rows stand at their spacing, one under the
// other, whatever the window's height, and the window is no taller than they need.
TEST_F(JobDialogTest, WithoutTheMoneyRowsTheRowsStayTogether)
{
    for (const bool finance : { true, false }) {
        SCOPED_TRACE(finance ? "with the money rows" : "without them");
        auto dialog = new_form(finance);
        dialog->show();
        // Row geometry means something only once the window is shown and its layout has been
        // applied, so the rows are measured after this.
        erp::testing::settle();
        auto* form = dialog->findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        // Minus one means no row has been measured yet, so the first row is not compared with
        // anything.
        int previous_bottom = -1;
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            // A layout item that is empty, such as one whose widget is hidden, takes no space and
            // has no useful geometry. Skipping it compares the rows that are really next to each
            // other.
            if (!field || field->isEmpty()) {
                continue;
            }
            if (previous_bottom >= 0) {
                // QRect::bottom() is one pixel above the true lower edge, so rows at their exact
                // spacing already differ by spacing + 1. A field at top 30 with height 24 has
                // bottom 53; with a spacing of 6 the next starts at 60, a difference of 7. The
                // second pixel is tolerance.
                EXPECT_LE(field->geometry().top() - previous_bottom, form->verticalSpacing() + 2)
                    << "row " << row;
            }
            previous_bottom = field->geometry().bottom();
        }
        EXPECT_EQ(dialog->width(), 760);
        if (finance) {
            EXPECT_EQ(dialog->height(), 760);
        } else {
            EXPECT_LT(dialog->height(), 760);
        }
    }
}

// The stored name, regular amount and price all differ from what catalogue item SM-01 would fill
// in (3000 against 3100, for example). Loading a card must therefore not run the fill and
// proration steps that a user's choice sets off, or saving an untouched card would change it.
TEST_F(JobDialogTest, TheEditFormShowsExactlyTheStoredValues)
{
    auto stored = job("IS-2026-0003", "production", "3100", "500", std::nullopt, "EUR");
    stored.party_id = parties[1].id;
    stored.responsible_employee_id = employees[1].id;
    stored.service_item_id = services[0].id;
    stored.service_name = "Özel sosyal medya";
    stored.billing_cycle = "monthly";
    stored.regular_amount = dec("3000");
    stored.sale_amount = dec("1234.56");
    stored.expense_amount = dec("200.10");
    stored.priority = "urgent";
    auto details = details_of(stored);
    details.notes = "İç not";
    JobDialog dialog(parties, employees, services, stored.job_no, details, true);
    EXPECT_EQ(dialog.windowTitle(), "İş Kartını Düzenle");
    EXPECT_TRUE(form_field<QLineEdit>(dialog, "İş No:")->isReadOnly());
    EXPECT_EQ(
        form_field<QComboBox>(dialog, "Müşteri:")->currentText(), "M-002 · Güneydoğu Tekstil");
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Hizmet / İş Türü:")->text(), "Özel sosyal medya");
    EXPECT_EQ(form_field<QPlainTextEdit>(dialog, "İşin Kapsamı:")->toPlainText(), "");
    EXPECT_FALSE(form_field<QCheckBox>(dialog, "İlk Ay Hesabı:")->isChecked());
    // The job is built without a delivery date, but a date edit has to show some date, so the
    // start date takes its place. The command below sends that date as the due date.
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Teslim:")->date(), stored.start_date);
    // Remaining is price less collected: 1234.56 − 500 = 734.56. Net gain is price less expense,
    // whatever has been collected so far: 1234.56 − 200.10 = 1034.46.
    EXPECT_EQ(form_field<QLabel>(dialog, "Finans Özeti:")->text(),
        "Kalan tahsilat: €734,56   ·   Tahmini net kazanç: €1.034,46");

    const auto command = updated(dialog);
    EXPECT_EQ(command.job_id, stored.id);
    EXPECT_EQ(command.party_id, parties[1].id);
    EXPECT_EQ(command.responsible_employee_id, employees[1].id);
    EXPECT_EQ(command.service_item_id, services[0].id);
    EXPECT_EQ(command.service_name, "Özel sosyal medya");
    EXPECT_EQ(command.title, stored.title);
    EXPECT_EQ(command.description, QString());
    EXPECT_EQ(command.notes, "İç not");
    EXPECT_EQ(command.priority, "urgent");
    EXPECT_EQ(command.status, "production");
    EXPECT_EQ(command.due_date, stored.start_date);
    EXPECT_EQ(command.currency, "EUR");
    EXPECT_EQ(command.billing_cycle, "monthly");
    EXPECT_EQ(command.regular_amount, dec("3000"));
    EXPECT_EQ(command.sale_amount, dec("1234.56"));
    EXPECT_EQ(command.collected_amount, dec("500"));
    EXPECT_EQ(command.expense_amount, dec("200.10"));
}

// The customer, employee and catalogue item stored on the card are all absent from the offered
// lists. Each must get an extra, selected entry; otherwise the box would fall on some other entry
// and saving would silently relink the job.
TEST_F(JobDialogTest, StoredLinksNoLongerOfferedKeepEntriesOfTheirOwn)
{
    auto stored = job("IS-2026-0004");
    stored.party_code = "M-099";
    stored.party_name = "Pasif Müşteri A.Ş.";
    stored.responsible_employee_id = employees[2].id; // has left
    stored.responsible_employee_name = "Eski Çalışan";
    // A random id matches none of the sample services. The card holds no catalogue name for it, so
    // the added entry carries a general text, while customer and employee show their stored names.
    stored.service_item_id = QUuid::createUuid(); // inactive now
    JobDialog dialog(parties, employees, services, stored.job_no, details_of(stored), true);
    EXPECT_EQ(form_field<QComboBox>(dialog, "Müşteri:")->currentText(),
        "M-099 · Pasif Müşteri A.Ş. (artık listede yok)");
    EXPECT_EQ(form_field<QComboBox>(dialog, "Sorumlu Personel:")->currentText(),
        "Eski Çalışan (artık listede yok)");
    EXPECT_EQ(form_field<QComboBox>(dialog, "Katalog Hizmeti:")->currentText(),
        "Kayıtlı katalog hizmeti (artık listede yok)");
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Hizmet / İş Türü:")->text(), "Tabela");

    // Saving must go through with these extra entries selected, and the command must return the
    // stored ids unchanged.
    press(dialog, "Kaydet");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto command = updated(dialog);
    EXPECT_EQ(command.party_id, stored.party_id);
    EXPECT_EQ(command.responsible_employee_id, stored.responsible_employee_id);
    EXPECT_EQ(command.service_item_id, stored.service_item_id);

    // Another customer can still be chosen.
    auto* customer = form_field<QComboBox>(dialog, "Müşteri:");
    // findText gives -1 when nothing matches, and the id check on the next line would then fail,
    // so the lookup needs no check of its own.
    customer->setCurrentIndex(customer->findText("M-001 · Kuzey Işıkları Reklam"));
    EXPECT_EQ(updated(dialog).party_id, parties[0].id);
}

// One save attempt on the stored job: fill spoils or changes the open form, warning is the
// expected message, and case_name marks the case in failure output.
struct Refused {
    const char* case_name;
    std::function<void(JobDialog&)> fill;
    const char* warning; // nullptr: accepted
};

TEST_F(JobDialogTest, SavingChecksInOrderAndKeepsTheDialogOpen)
{
    // Valid as it stands, with 600 of 1000 collected, so whatever is refused below comes from the
    // fill step.
    auto stored = job("IS-2026-0005", "ready", "1000", "600");
    stored.party_id = parties[0].id;
    const auto text = [](JobDialog& d, const char* label, const char* value) {
        form_field<QLineEdit>(d, label)->setText(QString::fromUtf8(value));
    };
    // Two cases break two rules at once to fix the order of the checks. The first also blanks the
    // service, yet the customer warning must win. The blank title comes with a price of 100, below
    // the 600 collected, yet the title warning must win. One warning is shown per attempt.
    const std::vector<Refused> cases {
        { "typed text naming no customer",
            [&](JobDialog& d) {
                // setEditText changes the text but leaves the current index on the old customer.
                // The dialog therefore has to judge the typed text, or it would save a customer
                // the user no longer sees.
                form_field<QComboBox>(d, "Müşteri:")->setEditText("Bilinmeyen Firma");
                text(d, "Hizmet / İş Türü:", "");
            },
            "Müşteri seçilmelidir." },
        { "blank service", [&](JobDialog& d) { text(d, "Hizmet / İş Türü:", "   "); },
            "Hizmet / iş türü zorunludur." },
        { "blank title",
            [&](JobDialog& d) {
                text(d, "Hizmet / İş Türü:", "Baskı");
                text(d, "İş Başlığı:", " ");
                form_field<QDoubleSpinBox>(d, "Satış Bedeli:")->setValue(100);
            },
            "İş başlığı zorunludur." },
        { "collected above the sale",
            [&](JobDialog& d) { form_field<QDoubleSpinBox>(d, "Satış Bedeli:")->setValue(599.99); },
            "Tahsil edilen tutar satış bedelini aşamaz." },
        { "typed customer text in other case",
            [&](JobDialog& d) {
                // Typed text that equals an entry apart from letter case counts as choosing it.
                // The stored customer is M-001, so getting parties[1] back shows that the text was
                // resolved and the old index was not used.
                form_field<QComboBox>(d, "Müşteri:")->setEditText("m-002 · güneydoğu tekstil");
            },
            nullptr },
    };
    for (const Refused& c : cases) {
        JobDialog dialog(parties, employees, services, stored.job_no, details_of(stored), true);
        c.fill(dialog);
        // The recorder is shared by all cases, so it is emptied before each press; otherwise the
        // count of one would include earlier warnings.
        boxes.clear();
        press(dialog, "Kaydet");
        if (c.warning) {
            ASSERT_EQ(boxes.calls().size(), 1U) << c.case_name;
            EXPECT_EQ(boxes.calls()[0].kind, "warning") << c.case_name;
            EXPECT_EQ(boxes.calls()[0].title, "İş Takibi") << c.case_name;
            EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.warning)) << c.case_name;
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.case_name;
        } else {
            EXPECT_TRUE(boxes.calls().empty()) << c.case_name;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.case_name;
            EXPECT_EQ(updated(dialog).party_id, parties[1].id) << c.case_name;
        }
    }
}

// Spaces around the number and the service name reach the command untouched. The dialog ignores
// them only when it decides whether a field is blank, so any trimming is left to whoever receives
// the command.
TEST_F(JobDialogTest, TheCreateCommandCarriesTheTextsAsTyped)
{
    auto dialog = new_form();
    form_field<QLineEdit>(*dialog, "İş No:")->setText(" is-2026-0100 ");
    form_field<QLineEdit>(*dialog, "Hizmet / İş Türü:")->setText(" Tabela ");
    form_field<QLineEdit>(*dialog, "İş Başlığı:")->setText("Cephe");
    form_field<QComboBox>(*dialog, "Sorumlu Personel:")->setCurrentIndex(1);
    priority_box(*dialog)->setCurrentIndex(3);
    // Choosing by index ties the order of the status list to this test: entry 12 must be the
    // cancelled status, just as priority entry 3 must be urgent.
    status_box(*dialog)->setCurrentIndex(12);
    form_field<QDoubleSpinBox>(*dialog, "Satış Bedeli:")->setValue(1234.5);
    // 0.1 has no exact binary form. The command must still hold exactly 0.10, so the spin box
    // value has to be turned into a two-place decimal and not copied digit by digit.
    form_field<QDoubleSpinBox>(*dialog, "İşe Bağlı Masraf:")->setValue(0.1);
    press(*dialog, "Kaydet");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const auto command = created(*dialog);
    EXPECT_EQ(command.job_no, " is-2026-0100 ");
    EXPECT_EQ(command.service_name, " Tabela ");
    EXPECT_EQ(command.responsible_employee_id, employees[0].id);
    EXPECT_EQ(command.priority, "urgent");
    EXPECT_EQ(command.status, "cancelled");
    EXPECT_EQ(command.sale_amount, dec("1234.50"));
    EXPECT_EQ(command.expense_amount, dec("0.10"));
    EXPECT_EQ(command.notes, QString());
}

// Accounts for collecting a job's money. The cash list mixes an inactive box and a USD box with
// the usable one, and neither list has a EUR or GBP account, which the refusal cases depend on.
class JobSettlementDialogTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // Late evening on purpose for the date check: in a zone three hours behind UTC, 23:30 is
    // already 02:30 on the 6th in UTC. The form must show the local day, the 5th.
    FixedClock clock { QDateTime(QDate(2026, 3, 5), QTime(23, 30)) };
    ScriptedDialogService boxes;
    std::vector<app::cash::CashAccountSummary> boxes_ { cash_box("K-TL", "Merkez Kasa"),
        cash_box("K-PAS", "Pasif Kasa", "TRY", false), cash_box("K-USD", "Dolar Kasası", "USD") };
    std::vector<app::bank::BankAccountSummary> accounts { bank_account("Lale Bankası", "Kadıköy",
                                                              "TR640006400000011234567890"),
        bank_account("Çınar Bankası", nullptr, "TR330001500158007300000001", "TRY"),
        bank_account("Poyraz Bankası", nullptr, "TR120006200000000006299871", "USD") };
};

TEST_F(JobSettlementDialogTest, OffersTheRemainingAmountAndTheJobsAccounts)
{
    const auto summary = job("IS-2026-0001", "ready", "1500", "250.50");
    JobSettlementDialog dialog(summary, boxes_, accounts);
    EXPECT_EQ(dialog.windowTitle(), "IS-2026-0001 · Tahsilat Gir");
    EXPECT_GE(dialog.minimumWidth(), 520);
    EXPECT_EQ(row_labels(dialog),
        (QStringList { "İş:", "Kalan Tutar:", "Tahsilat Tutarı:", "Tarih:", "Tahsilat Şekli:",
            "Hesap:", "Belge / Referans:", "Not:" }));
    EXPECT_EQ(form_field<QLineEdit>(dialog, "İş:")->text(), "IS-2026-0001 · Mağaza cephe tabelası");
    // What is left to collect: 1500 − 250.50 = 1249.50. The same figure is the proposed amount and
    // its upper limit.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Kalan Tutar:")->text(), "₺1.249,50");
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:");
    EXPECT_EQ(amount->value(), 1249.5);
    EXPECT_EQ(amount->maximum(), 1249.5);
    // The spin box clamps to its maximum, so more than the remaining amount cannot be entered and
    // saving needs no warning for it.
    amount->setValue(5000);
    EXPECT_EQ(amount->value(), 1249.5);
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Tarih:")->date(), QDate(2026, 3, 5));
    auto* channel = form_field<QComboBox>(dialog, "Tahsilat Şekli:");
    EXPECT_EQ(combo_texts(*channel), (QStringList { "Kasa", "Banka", "Takas / Mahsup", "Diğer" }));
    auto* account = form_field<QComboBox>(dialog, "Hesap:");
    // Of the three cash boxes one remains: the inactive one and the USD one are left out for this
    // TRY job.
    EXPECT_EQ(combo_texts(*account), QStringList { "K-TL · Merkez Kasa" });
    EXPECT_TRUE(account->isEnabled());
    channel->setCurrentIndex(1);
    // A bank entry is the bank, its branch when there is one, and the last four characters of the
    // account number. The USD account is filtered out.
    EXPECT_EQ(combo_texts(*account),
        (QStringList { "Lale Bankası · Kadıköy · ****7890", "Çınar Bankası · ****0001" }));
    // Picks the second account and then leaves the bank channel. Each channel change fills the
    // account list anew, so coming back starts at the first entry.
    account->setCurrentIndex(1);
    channel->setCurrentIndex(2);
    EXPECT_EQ(combo_texts(*account), QStringList { "Hesap kullanılmayacak" });
    EXPECT_FALSE(account->isEnabled());
    channel->setCurrentIndex(1);
    EXPECT_EQ(account->currentIndex(), 0); // the previous choice is not remembered

    form_field<QLineEdit>(dialog, "Belge / Referans:")->setText("DK-77");
    form_field<QPlainTextEdit>(dialog, "Not:")->setPlainText("Havale");
    amount->setValue(1000);
    press(dialog, "Tahsilatı Kaydet");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const auto command = dialog.data();
    EXPECT_EQ(command.job_id, summary.id);
    // The chosen day is stored as noon UTC. Read in local time it stays the same calendar day for
    // offsets from UTC−12 to just under UTC+12, which midnight would not.
    EXPECT_EQ(command.settlement_date, QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
    // QDateTime equality compares moments, so a local time naming the same moment would pass the
    // line above. This checks that the value is really kept in UTC.
    EXPECT_EQ(command.settlement_date.timeSpec(), Qt::UTC);
    EXPECT_EQ(command.amount, dec("1000"));
    EXPECT_EQ(command.channel, "bank");
    EXPECT_EQ(command.bank_account_id, accounts[0].id);
    EXPECT_EQ(command.cash_account_id, std::nullopt);
    EXPECT_EQ(command.reference_no, "DK-77");
    EXPECT_EQ(command.notes, "Havale");
}

// The dialog opens on the cash channel with an account selected. After the switch to entry 3,
// neither id may be left over in the command.
TEST_F(JobSettlementDialogTest, BarterAndOtherSendNoAccount)
{
    JobSettlementDialog dialog(job("IS-2026-0002", "ready", "100"), boxes_, accounts);
    form_field<QComboBox>(dialog, "Tahsilat Şekli:")->setCurrentIndex(3);
    press(dialog, "Tahsilatı Kaydet");
    const auto command = dialog.data();
    EXPECT_EQ(command.channel, "other");
    EXPECT_EQ(command.cash_account_id, std::nullopt);
    EXPECT_EQ(command.bank_account_id, std::nullopt);
    EXPECT_EQ(command.reference_no, QString());
}

// A save attempt that must be refused. channel is the index in the "Tahsilat Şekli:" list: 0 is
// cash and 1 is bank.
struct SettlementRefusal {
    const char* currency;
    int channel;
    double amount;
    const char* warning;
};

TEST_F(JobSettlementDialogTest, RefusesAZeroAmountAndAMissingAccount)
{
    for (const SettlementRefusal& c : {
             // In the two zero-amount rows a matching account exists, so the amount is the sole
             // reason for refusal. The other rows have a valid amount, 10 of 100, and no account
             // in the job's currency; their warning names the section and currency needed.
             SettlementRefusal { "TRY", 0, 0, "Tahsilat tutarı sıfırdan büyük olmalıdır." },
             SettlementRefusal { "USD", 1, 0, "Tahsilat tutarı sıfırdan büyük olmalıdır." },
             SettlementRefusal {
                 "EUR", 0, 10, "Önce Kasa bölümünden aktif bir EUR hesabı oluşturun." },
             SettlementRefusal {
                 "GBP", 0, 10, "Önce Kasa bölümünden aktif bir GBP hesabı oluşturun." },
             SettlementRefusal {
                 "EUR", 1, 10, "Önce Banka bölümünden aktif bir EUR hesabı oluşturun." },
         }) {
        JobSettlementDialog dialog(
            job("IS-2026-0009", "ready", "100", "0", QDate(2026, 3, 20), c.currency), boxes_,
            accounts);
        form_field<QComboBox>(dialog, "Tahsilat Şekli:")->setCurrentIndex(c.channel);
        form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:")->setValue(c.amount);
        boxes.clear();
        press(dialog, "Tahsilatı Kaydet");
        ASSERT_EQ(boxes.calls().size(), 1U) << c.warning;
        // Kind, title and text are joined so that one comparison covers the whole message and a
        // failure prints all three.
        EXPECT_EQ(
            boxes.calls()[0].kind + "|" + boxes.calls()[0].title + "|" + boxes.calls()[0].text,
            QStringLiteral("warning|İş Tahsilatı|") + QString::fromUtf8(c.warning));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // A USD job is collected into the USD box.
    JobSettlementDialog usd(job("IS-2026-0010", "ready", "100", "0", {}, "USD"), boxes_, accounts);
    EXPECT_EQ(
        combo_texts(*form_field<QComboBox>(usd, "Hesap:")), QStringList { "K-USD · Dolar Kasası" });
}

class JobDetailDialogTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // A job chosen to reach the unusual displays: expenses above the price, a collection with no
    // account or reference, an event without an actor, and a status code that has no label. Events
    // run from newest to oldest, and one of the three concerns money.
    static app::jobs::JobDetails sample()
    {
        auto summary = job("IS-2026-0042", "production", "3100", "1000");
        summary.billing_cycle = "monthly";
        summary.regular_amount = dec("3100");
        summary.expense_amount = dec("4200");
        summary.responsible_employee_name = "Ayşe Kaya";
        auto details = details_of(summary);
        details.description = "Aylık 12 gönderi";
        const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        details.settlements = { { .id = QUuid::createUuid(),
            .settlement_date = noon,
            .amount = dec("1000"),
            .currency = "TRY",
            .channel = "barter" } };
        details.events = {
            { .id = QUuid::createUuid(),
                .event_at = noon,
                .event_type = "collection",
                .old_status = {},
                .new_status = {},
                .description = "₺1.000,00 tahsilat",
                .actor_name = "Ayşe Kaya" },
            { .id = QUuid::createUuid(),
                .event_at = noon.addDays(-1),
                .event_type = "status",
                .old_status = "approved",
                .new_status = "archived",
                .description = "Baskıya geçti" },
            { .id = QUuid::createUuid(),
                .event_at = noon.addDays(-3),
                .event_type = "created",
                .old_status = {},
                .new_status = "new_request",
                .description = "İş oluşturuldu" },
        };
        return details;
    }
};

TEST_F(JobDetailDialogTest, ShowsTheMoneySideCollectionsAndHistory)
{
    const auto details = sample();
    JobDetailDialog dialog(details);
    EXPECT_EQ(dialog.windowTitle(), "IS-2026-0042 · İş Detayı");
    EXPECT_EQ(dialog.heading()->text(), "IS-2026-0042 · Mağaza cephe tabelası");
    EXPECT_EQ(row_labels(dialog),
        (QStringList { "Müşteri:", "Hizmet:", "Sorumlu:", "Durum:", "Öncelik:", "Başlangıç:",
            "Teslim:", "Satış Bedeli:", "Normal Aylık Bedel:", "Tahsil Edilen:", "Kalan Tahsilat:",
            "Cari Etkisi:", "Masraf:", "Tahmini Net Kazanç:", "İşin Kapsamı:" }));
    EXPECT_EQ(form_field<QLabel>(dialog, "Durum:")->text(), "Baskı / Uygulama Aşamasında");
    // The customer still owes 3100 − 1000 = 2100. The net gain on the next line is 3100 − 4200 =
    // −1100, with the minus sign after the currency sign.
    EXPECT_EQ(form_field<QLabel>(dialog, "Cari Etkisi:")->text(), "₺2.100,00 müşteri alacağı");
    EXPECT_EQ(form_field<QLabel>(dialog, "Tahmini Net Kazanç:")->text(), "₺-1.100,00");
    // The stored time is UTC and the tables show local time. Converting here the same way lets the
    // test pass in whatever time zone it runs.
    const QString local = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC)
                              .toLocalTime()
                              .toString("dd.MM.yyyy HH:mm");
    ASSERT_NE(dialog.settlements_table(), nullptr);
    EXPECT_EQ(erp::testing::visible_rows(*dialog.settlements_table()),
        (std::vector<QStringList> { { local, "Takas / Mahsup", "₺1.000,00", "-", "-" } }));
    EXPECT_EQ(erp::testing::header_texts(*dialog.history_table()),
        (QStringList {
            "Tarih", "İşlemi Yapan", "İşlem", "Önceki Durum", "Yeni Durum", "Açıklama" }));
    const auto history = erp::testing::visible_rows(*dialog.history_table());
    ASSERT_EQ(history.size(), 3U);
    EXPECT_EQ(history[0],
        (QStringList { local, "Ayşe Kaya", "Tahsilat girildi", "-", "-", "₺1.000,00 tahsilat" }));
    // mid(1, 4) leaves out the date and the description. A missing actor gets a fallback text, and
    // the unlabelled status "archived" appears as its code.
    EXPECT_EQ(history[1].mid(1, 4),
        (QStringList { "Sistem / bilinmiyor", "Durum değişti", "Onaylandı", "archived" }));
    EXPECT_EQ(history[2].mid(2, 3), (QStringList { "İş oluşturuldu", "-", "Yeni Talep" }));
    EXPECT_NE(find_button(dialog, "Kapat"), nullptr);
}

// Without the finance right the collections table does not exist at all, so settlements_table()
// returns null and callers have to check it. The collection event is dropped from the history as
// well, since its text states an amount; two of the three events remain.
TEST_F(JobDetailDialogTest, WithoutTheFinanceRightNoMoneyAndNoMoneyEvents)
{
    JobDetailDialog dialog(sample(), nullptr, false);
    EXPECT_EQ(row_labels(dialog),
        (QStringList { "Müşteri:", "Hizmet:", "Sorumlu:", "Durum:", "Öncelik:", "Başlangıç:",
            "Teslim:", "İşin Kapsamı:" }));
    EXPECT_EQ(dialog.settlements_table(), nullptr);
    const auto history = erp::testing::visible_rows(*dialog.history_table());
    ASSERT_EQ(history.size(), 2U);
    EXPECT_EQ(history[0][2], "Durum değişti");
    EXPECT_EQ(history[1][2], "İş oluşturuldu");
}

// Being cancelled or being deleted is each enough to close the customer account effect, as the
// deleted job still has the status "ready". A completed job is not closed in this sense: it shows
// its balance, here 500 − 500 = 0.
TEST_F(JobDetailDialogTest, TheCustomerAccountEffectOfClosedJobs)
{
    for (const auto& [status, deleted, expected] :
        { std::tuple { "cancelled", false, "Kapatıldı (iptal/silinmiş iş)" },
            std::tuple { "ready", true, "Kapatıldı (iptal/silinmiş iş)" },
            std::tuple { "completed", false, "₺0,00 müşteri alacağı" } }) {
        auto summary = job("IS-2026-0050", status, "500", "500");
        summary.is_deleted = deleted;
        JobDetailDialog dialog(details_of(summary));
        EXPECT_EQ(form_field<QLabel>(dialog, "Cari Etkisi:")->text(), expected) << status;
        EXPECT_EQ(form_field<QLabel>(dialog, "Sorumlu:")->text(), "Sorumlu personel seçilmedi");
        // Money is shown in these dialogs, yet there is no table: it is also left out when the
        // details list no collections.
        EXPECT_EQ(dialog.settlements_table(), nullptr);
    }
    // A one-time job has no regular monthly amount.
    JobDetailDialog one_time(details_of(job("IS-2026-0051")));
    EXPECT_FALSE(row_labels(one_time).contains("Normal Aylık Bedel:"));
}

// This test has no fixture, so it has to set up the application itself before it builds a widget.
TEST(ProcessPage, ThreeWorkflowsOfTheAgency)
{
    erp::testing::ui_app();
    ProcessPage page;
    EXPECT_EQ(page.findChild<QLabel*>("pageTitle")->text(), "Süreçler ve Standartlar");
    EXPECT_EQ(page.findChild<QLabel*>("pageSubtitle")->text(),
        "İşlerin kişilere bağlı kalmadan aynı sırayla, ölçülebilir ve takip edilebilir "
        "yürütülmesi.");
    QStringList titles;
    for (auto* label : page.findChildren<QLabel*>("cardTitle")) {
        titles.append(label->text());
    }
    EXPECT_EQ(titles, (QStringList { "Yeni müşteri işi", "Aylık hizmet", "Dış tedarik / masraf" }));
    const auto flows = page.findChildren<QLabel*>("processFlow");
    // An assertion that stops the test, because flows[0] is read right after it.
    ASSERT_EQ(flows.size(), 3);
    // The steps contain non-breaking spaces, which look the same but compare as different, so they
    // are replaced before matching against plain text.
    EXPECT_EQ(QString(flows[0]->text()).replace(QChar::Nbsp, QLatin1Char(' ')),
        "Müşteri  →  Hızlı İş / Teklif  →  Onay  →  İş planı  →  Teslim  →  Tahsilat  →  Kapanış");
    // A wrapped line breaks only after an arrow, never inside a step.
    for (const QLabel* flow : flows) {
        // Splitting at ordinary spaces alone gives the pieces between which a line may wrap. Each
        // piece but the last must end with its arrow; "Hızlı İş / Teklif" would fall apart here if
        // one of its inner spaces were ordinary.
        const QStringList pieces = flow->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype at = 0; at + 1 < pieces.size(); ++at) {
            EXPECT_TRUE(pieces[at].endsWith(QStringLiteral("→"))) << pieces[at].toStdString();
        }
    }
    EXPECT_EQ(flows[0]->alignment(), Qt::AlignCenter);
    auto* grid = page.findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 14);
    int row = 0, column = 0, span = 0;
    // Item 2 is the third card, and it must open the second row, which makes the grid two columns
    // wide. The row and column spans are not needed, so both go into the same variable.
    grid->getItemPosition(2, &row, &column, &span, &span);
    EXPECT_EQ(std::pair(row, column), std::pair(1, 0));
    EXPECT_TRUE(page.findChildren<QPushButton*>().isEmpty());
}

} // namespace
