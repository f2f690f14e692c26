// The kit's dialogs: the form dialog's check and refused saves, the detail dialog, and finding
// a form's field by its label.
#include "core/exceptions.h"
#include "presentation/qt/widgets/detail_dialog.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "support/form_field.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::find_button;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;

// A small input dialog on the kit's frame: one name, one amount, a check that wants a name.
class NameDialog : public QDialog {
public:
    // The check is handed to form_dialog before the fields exist. That works because it captures
    // this and reads name_ only when a save is tried; the fields need frame.form, so the frame has
    // to come first.
    explicit NameDialog(QWidget* parent = nullptr)
        : QDialog(parent)
    {
        const FormDialog frame
            = form_dialog(*this, "Yeni", "Yeni Kayıt", {}, "Kaydet", 400, [this] {
                  // A name of spaces alone counts as empty. Returning false leaves the dialog open
                  // after the warning, returning true lets the save accept it.
                  if (name_->text().trimmed().isEmpty()) {
                      dialogs().warning(this, "Kayıt", "Ad zorunludur.");
                      return false;
                  }
                  return true;
              });
        name_ = new QLineEdit(this);
        amount_ = money_spin_box(0, 1000000, 0, this);
        frame.form->addRow("Ad *", name_);
        frame.form->addRow("Tutar", amount_);
    }
    // What submit_form hands to the save callback; it is taken again on each try, so a corrected
    // entry reaches the second call.
    struct Data {
        QString name;
        erp::core::Decimal amount;
    };
    // The name goes out as typed, with any spaces around it; only the check trims.
    Data data() const { return { name_->text(), spin_decimal(*amount_) }; }

private:
    QLineEdit* name_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
};

class DialogsKitTest : public ::testing::Test {
protected:
    // Qt needs the application object before the first widget is made. gtest builds a new fixture
    // for each test, so the recorded boxes start empty.
    void SetUp() override { erp::testing::ui_app(); }
    ScriptedDialogService boxes;
};

TEST_F(DialogsKitTest, TheCheckKeepsTheDialogOpenAndFieldsAreFoundByTheirLabels)
{
    NameDialog dialog;
    auto* name = form_field<QLineEdit>(dialog, "Ad *");
    ASSERT_NE(name, nullptr);
    press(dialog, "Kaydet");
    // The dialog is never opened here, so its result is the sign to go by: it becomes Accepted
    // only once the check has passed.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].text, "Ad zorunludur.");
    name->setText("Kasa");
    press(dialog, "Kaydet");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DialogsKitTest, NumberFieldsAreTurkishWhateverTheSystem)
{
    NameDialog dialog;
    auto* amount = form_field<QDoubleSpinBox>(dialog, "Tutar");
    ASSERT_NE(amount, nullptr);
    // The point groups thousands and the comma marks the decimals, so 1234.5 shows as 1.234,50 and
    // the typed 98.765,43 must come back as 98765.43.
    amount->setValue(1234.5);
    EXPECT_EQ(amount->text(), "1.234,50");
    // What the user types in the Turkish form reaches the decimal unchanged.
    amount->setValue(amount->valueFromText("98.765,43"));
    EXPECT_EQ(spin_decimal(*amount), dec("98765.43"));
}

TEST_F(DialogsKitTest, ARefusedSaveOpensTheDialogAgainWithWhatWasTyped)
{
    QWidget page;
    NameDialog dialog(&page);
    DialogAnswers answers;
    std::vector<QString> tries;
    // Answers are used in order, one for each time the dialog opens. This one types a name that
    // the save refuses; the next must find that name still in the field.
    answers.answer_as<NameDialog>([](NameDialog& d) {
        form_field<QLineEdit>(d, "Ad *")->setText("Merkez");
        press(d, "Kaydet");
    });
    answers.answer_as<NameDialog>([&](NameDialog& d) {
        EXPECT_EQ(form_field<QLineEdit>(d, "Ad *")->text(), "Merkez");
        form_field<QLineEdit>(d, "Ad *")->setText("Merkez 2");
        press(d, "Kaydet");
    });
    const bool saved
        = submit_form(dialog, &page, Failure::quiet("Kasa"), [&](const NameDialog::Data& data) {
              // Recorded before the throw, so the refused try is in the list too. Only the first
              // call throws; the second returns normally and submit_form gives true.
              tries.push_back(data.name);
              if (tries.size() == 1) {
                  throw erp::core::BusinessRuleError("Bu kasa kodu daha önce kullanılmış.");
              }
          });
    EXPECT_TRUE(saved);
    EXPECT_EQ(tries, (std::vector<QString> { "Merkez", "Merkez 2" }));
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].text, "Bu kasa kodu daha önce kullanılmış.");

    // A cancelled dialog must give false without calling the save: the callback would add "x", and
    // the list stays at two entries.
    answers.cancel();
    EXPECT_FALSE(submit_form(
        dialog, &page, Failure::quiet("Kasa"), [&](const auto&) { tries.push_back("x"); }));
    EXPECT_EQ(tries.size(), 2U);
}

// The save row's Enter rule, on a dialog with a one-line field, a number, a multi-line note and
// a button that removes something.
TEST_F(DialogsKitTest, EnterSavesFromAOneLineFieldOnly)
{
    struct Case {
        const char* focus; // a field's label, or a button's text
        bool button;
        const char* name;
        int result; // the dialog's result after Enter; 0 while it is open
        bool warned; // the check refused
    };
    const Case cases[] = {
        { "Ad *", false, "Kasa", QDialog::Accepted, false },
        { "Tutar", false, "Kasa", QDialog::Accepted, false },
        { "Ad *", false, "", 0, true }, // Enter goes through the check like a click
        { "Not", false, "Kasa", 0, false }, // a new line in the note
        { "Vazgeç", true, "Kasa", QDialog::Accepted, false }, // never cancels
        { "Satırı Sil", true, "Kasa", QDialog::Accepted, false }, // never removes
    };
    for (const Case& c : cases) {
        const QString focus = QString::fromUtf8(c.focus);
        NameDialog dialog;
        // The note and the button join the form that the frame built, which lets form_field find
        // the note by its label like the dialog's own fields.
        auto* form = dialog.findChild<QFormLayout*>();
        auto* note = new QPlainTextEdit(&dialog);
        form->addRow("Not", note);
        auto* remove = new QPushButton("Satırı Sil", &dialog);
        // A push button in a QDialog is an auto-default button unless told otherwise, and Enter
        // would then press it while it has the focus.
        remove->setAutoDefault(false);
        form->addRow(remove);
        int removed = 0;
        QObject::connect(remove, &QPushButton::clicked, [&removed] { ++removed; });
        form_field<QLineEdit>(dialog, "Ad *")->setText(QString::fromUtf8(c.name));
        dialog.show();
        erp::testing::settle();
        // Buttons are looked up by their text and fields by their label; QWidget is asked for
        // because the fields are of different types.
        QWidget* target
            = c.button ? find_button(dialog, focus) : form_field<QWidget>(dialog, focus);
        ASSERT_NE(target, nullptr) << c.focus;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), c.result) << c.focus;
        // Rejected is 0 as well, so the result alone can't tell a cancelled dialog from one still
        // open; the visibility settles it.
        EXPECT_EQ(dialog.isVisible(), c.result == 0) << c.focus;
        EXPECT_EQ(boxes.calls().size(), c.warned ? 1U : 0U) << c.focus;
        EXPECT_EQ(removed, 0) << c.focus;
        // Only the note takes Enter as text, so it holds one line break when it had the focus and
        // nothing in the other cases.
        EXPECT_EQ(note->toPlainText(), focus == "Not" ? "\n" : "") << c.focus;
        // The recorder is shared by all cases of the loop, and the count above expects each to
        // start from zero.
        boxes.clear();
    }
}

class TabbedDetail : public DetailDialog {
public:
    // Builds the whole content from the base's add calls and adds no close row itself; the test
    // checks that the base's row still comes last.
    TabbedDetail()
        : DetailDialog("Cari Kart - A", { 900, 600 }, "A · Müşteri")
    {
        add_line("Vergi No: 123");
        add_cards({ { "Bakiye", "₺5,00" } }, 15);
        movements = add_tab<Movement>("Hareketler",
            { { "Tarih", [](const Movement& m) { return date_time_text(m.when); } },
                { "Tutar", [](const Movement& m) { return nonzero_amount_text(m.amount, money(m.amount)); },
                    true } },
            1,
            { { QDateTime(QDate(2026, 3, 1), QTime(9, 5)), dec("0") },
                { QDateTime(QDate(2026, 3, 2), QTime(17, 0)), dec("12.5") } });
        // A tab without records is still added, so the tab count is two.
        contacts = add_tab<Movement>("Yetkililer", { { "Ad", [](const Movement&) { return "A"; } } }, 0, {});
    }
    // The constructor above can use this type before its declaration, because member function
    // bodies are compiled with the whole class known.
    struct Movement {
        QDateTime when;
        erp::core::Decimal amount;
    };
    // The null defaults are set before the constructor's body runs, so they don't undo the
    // pointers assigned there.
    RecordList<Movement>* movements = nullptr;
    RecordList<Movement>* contacts = nullptr;
};

TEST_F(DialogsKitTest, DetailDialogHasItsHeaderTabsAndTheCloseRowLast)
{
    TabbedDetail dialog;
    EXPECT_EQ(dialog.windowTitle(), "Cari Kart - A");
    EXPECT_EQ(dialog.heading()->text(), "A · Müşteri");
    ASSERT_NE(dialog.tabs(), nullptr);
    EXPECT_EQ(dialog.tabs()->count(), 2);
    EXPECT_EQ(dialog.tabs()->tabText(1), "Yetkililer");
    EXPECT_EQ(erp::testing::visible_rows(*dialog.movements->table()),
        (std::vector<QStringList> { { "01.03.2026 09:05", "" }, { "02.03.2026 17:00", "₺12,50" } }))
        << "a zero amount stays blank";
    EXPECT_EQ(dialog.movements->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout());
    ASSERT_NE(layout, nullptr);
    // A last item that is a spacer or a nested layout has no widget, and the cast then gives null
    // and fails the check.
    EXPECT_NE(
        qobject_cast<QDialogButtonBox*>(layout->itemAt(layout->count() - 1)->widget()), nullptr);
    press(dialog, "Kapat");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
