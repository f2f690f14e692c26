// The credit card dialogs with fake callables: what they call, what they show, the refusals
// they show.
#include "core/exceptions.h"
#include "presentation/qt/credit_cards/credit_card_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::credit_cards::CreditCardSummary;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::select_row;
using erp::testing::visible_rows;
namespace core = erp::core;

// Builds a summary with a fresh id and no charges or payments, so the outstanding debt equals the
// opening debt. Text is read as UTF-8 except for the digits and the currency code, which are plain
// Latin.
CreditCardSummary card(const char* bank, const char* name, const char* last_four,
    const char* currency, const char* limit, const char* debt, bool active = true,
    std::optional<QString> holder = {})
{
    // Debt may exceed the limit: 100 - 150.25 = -50.25, which is reported below as an available
    // limit of 0.
    const auto available = dec(limit) - dec(debt);
    return { .id = QUuid::createUuid(),
        .bank_name = QString::fromUtf8(bank),
        .card_name = QString::fromUtf8(name),
        .last_four = QString::fromLatin1(last_four),
        .card_holder = holder,
        .currency = QString::fromLatin1(currency),
        .credit_limit = dec(limit),
        .opening_debt = dec(debt),
        .total_charges = dec("0"),
        .total_payments = dec("0"),
        .outstanding_debt = dec(debt),
        .available_limit = available.is_negative() ? dec("0") : available,
        .is_active = active };
}

// Stands in for the application behind the dialog. It records changes but does not apply them to
// cards, so a re-read returns the same list unless the test edits it.
struct FakeCards {
    std::vector<CreditCardSummary> cards;
    // An empty function means that changes succeed. A test sets one that throws in order to have
    // them refused.
    std::function<void()> refuse; // thrown by every change
    std::function<void()> refuse_list; // thrown by the read
    int list_calls = 0;
    std::vector<CreditCardFormData> created;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<QUuid> deleted;

    // The lambdas capture this, so the fake must outlive the dialogs that hold them. It is a
    // fixture member, while the dialogs are local to the test bodies.
    CreditCardManagementDialog::Callables callables()
    {
        return {
            .list_cards =
                [this] {
                    // Counted before the possible refusal, so a failed read is counted as well.
                    ++list_calls;
                    if (refuse_list) {
                        refuse_list();
                    }
                    return cards;
                },
            .create_card =
                [this](const CreditCardFormData& form) {
                    // Runs before the record is made: a refused change throws here and leaves no
                    // trace in the vectors.
                    change();
                    created.push_back(form);
                    // The returned summary is blank; what the tests see in the table comes from
                    // list_cards.
                    return CreditCardSummary {};
                },
            .set_active =
                [this](const QUuid& id, bool active) {
                    change();
                    activations.emplace_back(id, active);
                    return CreditCardSummary {};
                },
            .delete_card =
                [this](const QUuid& id) {
                    change();
                    deleted.push_back(id);
                },
        };
    }

    void change() const
    {
        if (refuse) {
            refuse();
        }
    }
};

// Opens the dialog over FakeCards, presses its buttons by their visible text, and compares the
// recorded calls and message boxes. Modal forms are answered by steps queued before the press that
// opens them.
class CreditCardManagementTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // Building the dialog already performs the first read, so fake.cards and the refusals have to
    // be set before this call.
    std::unique_ptr<CreditCardManagementDialog> open()
    {
        return std::make_unique<CreditCardManagementDialog>(fake.callables());
    }

    static QTableView& table(QWidget& dialog) { return *dialog.findChild<QTableView*>(QStringLiteral("dataTable")); }
    // Heading, line, summary and footer, in layout order.
    static QStringList labels(QWidget& dialog)
    {
        QStringList texts;
        // Limited to direct children, so labels inside nested widgets do not shift the positions.
        // The tests use index 2 for the summary and 3 for the footer.
        for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            texts.append(label->text());
        }
        return texts;
    }
    static bool enabled(QWidget& dialog, const char* text)
    {
        // The lookup is by text, so asking for a button also checks its current caption. A missing
        // one fails the test and counts as disabled, without a null access.
        QPushButton* button = erp::testing::find_button(dialog, QString::fromUtf8(text));
        EXPECT_NE(button, nullptr) << text;
        return button && button->isEnabled();
    }
    // Takes the recorded boxes out, so each call gives those since the previous one, written as
    // kind|title|text.
    QStringList shown() { return boxes.take_summaries(); }

    FakeCards fake;
    ScriptedDialogService boxes;
};

TEST_F(CreditCardManagementTest, LayoutAndAnEmptyList)
{
    auto dialog = open();
    EXPECT_EQ(fake.list_calls, 1); // read while built, before it is shown
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->ready());
    EXPECT_EQ(dialog->windowTitle(), "Kredi Kartları");
    EXPECT_EQ(dialog->size(), QSize(1050, 560));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(labels(*dialog),
        (QStringList { "Kredi Kartları",
            "Kart limitlerini, borçlarını ve karttan yapılan giderleri takip edin.",
            "0 kart · Toplam TRY kart borcu: ₺0,00", "Toplam 0 kredi kartı" }));
    const auto all = dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(all[0]->styleSheet(), "font-size: 19pt; font-weight: 700;");
    EXPECT_EQ(all[2]->styleSheet(), "font-size: 12pt; font-weight: 700; padding: 8px;");
    EXPECT_EQ(erp::testing::header_texts(table(*dialog)),
        (QStringList { "Banka", "Kart", "Son 4", "Kart Sahibi", "Para Birimi", "Limit",
            "Kart Borcu", "Kullanılabilir Limit", "Durum" }));
    QStringList order;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        order.append(button->text() + "/" + button->objectName());
        // A push button in a QDialog is auto-default unless told otherwise, and Enter would then
        // press it.
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
    EXPECT_EQ(order,
        (QStringList { "Pasife Al/secondary", "Kaldır/secondary", "Yenile/secondary",
            "+ Yeni Kredi Kartı/primary" }));
    EXPECT_FALSE(enabled(*dialog, "Pasife Al"));
    EXPECT_FALSE(enabled(*dialog, "Kaldır"));
    EXPECT_TRUE(enabled(*dialog, "Yenile"));
    EXPECT_TRUE(enabled(*dialog, "+ Yeni Kredi Kartı"));
    // Without sorting, the rows keep the order of list_cards, which the row numbers in these tests
    // rely on.
    EXPECT_FALSE(table(*dialog).isSortingEnabled());
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CreditCardManagementTest, EnterDoesNothingAndEscapeCloses)
{
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "500", "0") };
    auto dialog = open();
    dialog->show();
    erp::testing::settle();
    // The selection enables the status button, so an Enter that reached it would leave a record in
    // activations.
    select_row(table(*dialog), 0);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(fake.activations.empty());
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CreditCardManagementTest, RowsSummaryAndTheStatusButton)
{
    // Covers a holder and none, two currencies, an inactive card and a debt above its limit.
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "50000", "1234.5", true,
                       QStringLiteral("Ayşe Yılmaz")),
        card("Kuzey", "Artı", "0042", "USD", "1000", "999.99", false),
        card("Liman Bank", "Dünya", "7777", "TRY", "100", "150.25") };
    auto dialog = open();
    const auto rows = visible_rows(table(*dialog));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0],
        (QStringList { "Yıldız Bank", "Gezgin", "**** 1234", "Ayşe Yılmaz", "TRY", "₺50.000,00",
            "₺1.234,50", "₺48.765,50", "Aktif" }));
    EXPECT_EQ(rows[1],
        (QStringList {
            "Kuzey", "Artı", "**** 0042", "", "USD", "$1.000,00", "$999,99", "$0,01", "Pasif" }));
    EXPECT_EQ(rows[2][7], "₺0,00");
    // The first column carries the card's id as user data, which links a table row to the card in
    // the list.
    EXPECT_EQ(erp::testing::cell_data(table(*dialog), 1, 0, Qt::UserRole).toUuid(), fake.cards[1].id);
    EXPECT_EQ(erp::testing::cell_data(table(*dialog), 0, 6, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The sum takes TRY cards alone: 1234.50 + 150.25 = 1384.75. The 999.99 on the USD card is
    // left out, while the card count includes it.
    EXPECT_EQ(labels(*dialog)[2], "3 kart · Toplam TRY kart borcu: ₺1.384,75");
    EXPECT_EQ(labels(*dialog)[3], "Toplam 3 kredi kartı");

    // The second card is inactive, so selecting it turns the status button into "Aktifleştir".
    select_row(table(*dialog), 1);
    EXPECT_TRUE(enabled(*dialog, "Aktifleştir"));
    EXPECT_TRUE(enabled(*dialog, "Kaldır"));
    press(*dialog, "Aktifleştir");
    ASSERT_EQ(fake.activations.size(), 1U);
    EXPECT_EQ(fake.activations[0], std::pair(fake.cards[1].id, true));
    // One read while opening and one after the successful change.
    EXPECT_EQ(fake.list_calls, 2);
    // The card stays selected after the refresh.
    EXPECT_EQ(erp::testing::selected_id(table(*dialog)), fake.cards[1].id);
    EXPECT_TRUE(enabled(*dialog, "Kaldır"));
    // Without a selection the buttons are off; the status button keeps its last text.
    table(*dialog).clearSelection();
    // The fake did not change the card, so the last text is still the one for an inactive card.
    EXPECT_FALSE(enabled(*dialog, "Aktifleştir"));
    EXPECT_FALSE(enabled(*dialog, "Kaldır"));

    select_row(table(*dialog), 0);
    press(*dialog, "Pasife Al");
    EXPECT_EQ(fake.activations[1], std::pair(fake.cards[0].id, false));

    press(*dialog, "Yenile");
    // The opening, the two status changes and this refresh add up to four reads.
    EXPECT_EQ(fake.list_calls, 4);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CreditCardManagementTest, NewCardHandsBackWhatWasTyped)
{
    auto dialog = open();
    DialogAnswers answers;
    // This step runs inside the press further down, while the modal form is open. A failed ASSERT
    // in it leaves the lambda, not the test.
    answers.answer_as<CreditCardDialog>([](CreditCardDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Yeni Kredi Kartı");
        EXPECT_EQ(form.minimumWidth(), 560);
        QStringList texts;
        for (QLabel* label : form.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        // The form's captions are QLabels too, so just the first two, heading and explanation, are
        // compared here.
        EXPECT_EQ(texts.mid(0, 2),
            (QStringList { "Yeni Kredi Kartı",
                "Karttan yapılan giderler kart borcuna eklenir; banka hesabı bakiyesi "
                "değişmez." }));
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            if (label->text().startsWith("Karttan yapılan giderler")) {
                EXPECT_TRUE(label->wordWrap());
            }
        }
        auto* rows = form.findChild<QFormLayout*>();
        QStringList captions;
        // Reads the captions from the layout's label column, which checks the order of the rows as
        // the user sees them.
        for (int row = 0; row < rows->rowCount(); ++row) {
            captions.append(
                qobject_cast<QLabel*>(rows->itemAt(row, QFormLayout::LabelRole)->widget())->text());
        }
        EXPECT_EQ(captions,
            (QStringList { "Banka Adı *", "Kart Adı *", "Kart Son 4 Hanesi *", "Kart Sahibi",
                "Para Birimi *", "Kart Limiti *", "Devir Kart Borcu", "Durum" }));
        // A spin box contains a line edit of its own. Searching direct children leaves those out,
        // so four text fields remain.
        const auto edits = form.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(edits.size(), 4);
        QStringList placeholders;
        for (QLineEdit* edit : edits) {
            placeholders.append(edit->placeholderText());
        }
        EXPECT_EQ(placeholders,
            (QStringList { "Örn. İş Bankası", "Örn. Maximum Ticari", "Kartın son 4 hanesi",
                "Kart sahibinin adı" }));
        EXPECT_EQ(form_field<QLineEdit>(form, "Kart Son 4 Hanesi *")->maxLength(), 4);
        auto* currency = form.findChild<QComboBox*>();
        QStringList codes;
        for (int i = 0; i < currency->count(); ++i) {
            codes.append(currency->itemText(i));
        }
        EXPECT_EQ(codes, (QStringList { "TRY", "USD", "EUR", "GBP" }));
        EXPECT_EQ(currency->currentText(), "TRY");
        const auto money = form.findChildren<QDoubleSpinBox*>();
        ASSERT_EQ(money.size(), 2);
        // A limit must be above zero, so it starts at the smallest step, 0.01. A carried-over debt
        // may be zero.
        EXPECT_EQ(money[0]->minimum(), 0.01);
        EXPECT_EQ(money[0]->value(), 0.01);
        EXPECT_EQ(money[1]->minimum(), 0.0);
        EXPECT_EQ(money[1]->value(), 0.0);
        for (QDoubleSpinBox* box : money) {
            EXPECT_EQ(box->maximum(), 999999999999.99);
            EXPECT_EQ(box->decimals(), 2);
            EXPECT_TRUE(box->isGroupSeparatorShown());
        }
        auto* active = form.findChild<QCheckBox*>();
        EXPECT_EQ(active->text(), "Kredi kartı aktif");
        EXPECT_TRUE(active->isChecked());

        form_field<QLineEdit>(form, "Banka Adı *")->setText(" Ova Bankası ");
        form_field<QLineEdit>(form, "Kart Adı *")->setText("Ticari ");
        // The field keeps four characters: "12 3".
        form_field<QLineEdit>(form, "Kart Son 4 Hanesi *")->setText("12 345");
        // Spaces alone count as no holder and must arrive as nullopt, not as an empty string.
        form_field<QLineEdit>(form, "Kart Sahibi")->setText("  ");
        form_field<QComboBox>(form, "Para Birimi *")->setCurrentIndex(1);
        // In binary this sum is slightly more than 0.3. The form must hand over exactly 0.30 as a
        // decimal.
        form_field<QDoubleSpinBox>(form, "Kart Limiti *")->setValue(0.1 + 0.2);
        // Above the limit: the dialog lets it through.
        form_field<QDoubleSpinBox>(form, "Devir Kart Borcu")->setValue(500);
        active->setChecked(false);
        press(form, "Kartı Ekle");
    });
    press(*dialog, "+ Yeni Kredi Kartı");
    ASSERT_EQ(fake.created.size(), 1U);
    // The bank and card names arrive with their spaces and "12 3" is passed on too: the form
    // leaves such checks to the callable, and trims just the holder.
    EXPECT_EQ(fake.created[0],
        (CreditCardFormData { " Ova Bankası ", "Ticari ", "12 3", std::nullopt, "USD", dec("0.30"),
            dec("500.00"), false }));
    // A successful save is followed by one re-read.
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_TRUE(boxes.calls().empty()); // no success message

    // The form is filled and then given up: nothing may be created and the list is not read again.
    answers.answer_as<CreditCardDialog>([](CreditCardDialog& form) {
        form_field<QLineEdit>(form, "Kart Sahibi")->setText("  Ali Veli ");
        press(form, "Vazgeç");
    });
    press(*dialog, "+ Yeni Kredi Kartı");
    EXPECT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.list_calls, 2);
}

TEST_F(CreditCardManagementTest, TheHolderIsTrimmed)
{
    // The form is used without being shown; data() reads the fields as they stand, so the
    // untouched ones give the defaults.
    CreditCardDialog form;
    form_field<QLineEdit>(form, "Kart Sahibi")->setText("  Ali Veli ");
    EXPECT_EQ(form.data().card_holder, QStringLiteral("Ali Veli"));
    EXPECT_EQ(form.data().credit_limit, dec("0.01"));
    EXPECT_EQ(form.data().currency, "TRY");
    EXPECT_TRUE(form.data().is_active);
}

TEST_F(CreditCardManagementTest, RemovalAsksWithTheDisplayName)
{
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "500", "0") };
    auto dialog = open();
    select_row(table(*dialog), 0);
    // With no answer scripted the question counts as declined, so neither the delete nor a re-read
    // may happen.
    press(*dialog, "Kaldır"); // answered No
    EXPECT_EQ(shown(),
        QStringList { "question|Kartı Kaldır|'Yıldız Bank · Gezgin · **** 1234' kaldırılsın mı?\n\n"
                      "Kart borcu sıfır olmalıdır; geçmiş hareketler korunur." });
    EXPECT_TRUE(fake.deleted.empty());
    EXPECT_EQ(fake.list_calls, 1);

    // The scripted answer belongs to the next question, so it has to be set before the press.
    boxes.answers = { true };
    select_row(table(*dialog), 0);
    press(*dialog, "Kaldır");
    EXPECT_EQ(fake.deleted, std::vector { fake.cards[0].id });
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_EQ(shown().size(), 1); // the question only
}

TEST_F(CreditCardManagementTest, RefusalsAreWarningsAndTheListIsNotReRead)
{
    struct Case {
        std::function<void()> error;
        QString warning; // empty: no message
        // Members are initialised in order, so a case that leaves this out gets a copy of its
        // warning. The last case sets both, since its two texts differ.
        QString on_save = warning; // a save is never silent: it offers its form again
    };
    // The four core error types show their own sentence as a warning. Another exception stays
    // silent on a status change or a removal, but a failed save reports it as a critical box.
    const Case cases[] = {
        { [] { throw core::ValidationError("Kartın son dört hanesi girilmelidir."); },
            "warning|Kredi Kartları|Kartın son dört hanesi girilmelidir." },
        { [] { throw core::BusinessRuleError("Borcu sıfır olmayan kredi kartı kaldırılamaz."); },
            "warning|Kredi Kartları|Borcu sıfır olmayan kredi kartı kaldırılamaz." },
        { [] { throw core::NotFoundError("Kredi kartı bulunamadı."); },
            "warning|Kredi Kartları|Kredi kartı bulunamadı." },
        { [] { throw core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "warning|Kredi Kartları|Görüntüleyici rolünde bu işlem kullanılamaz." },
        { [] { throw std::runtime_error("bağlantı koptu"); }, QString(),
            "critical|Kredi Kartları|İşlem tamamlanamadı: bağlantı koptu" },
    };
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "500", "10") };
    auto dialog = open();
    DialogAnswers answers;
    for (const Case& each : cases) {
        // The same refusal is met by the create, the status change and the removal in this round.
        fake.refuse = each.error;
        const QStringList expected
            = each.warning.isEmpty() ? QStringList {} : QStringList { each.warning };

        // The form is sent as it opens, with empty names. It still reaches the callable, whose
        // refusal is the one under test.
        answers.answer_as<CreditCardDialog>(
            [](CreditCardDialog& form) { press(form, "Kartı Ekle"); });
        answers.cancel(); // the refused form comes back; the user gives up
        press(*dialog, "+ Yeni Kredi Kartı");
        EXPECT_EQ(shown(), QStringList { each.on_save });

        select_row(table(*dialog), 0);
        press(*dialog, "Pasife Al");
        EXPECT_EQ(shown(), expected);

        boxes.answers = { true };
        press(*dialog, "Kaldır");
        // The first entry is the removal question; what remains is the answer to the error.
        const QStringList after_question = shown().mid(1);
        EXPECT_EQ(after_question, expected);
        // Still the read from opening: three refused changes per round have not caused another.
        EXPECT_EQ(fake.list_calls, 1) << each.warning.toStdString();
        // The selection stays, since nothing was re-read.
        EXPECT_TRUE(enabled(*dialog, "Kaldır"));
        // Puts the table back to the unselected state in which the first round began.
        table(*dialog).clearSelection();
    }
}

TEST_F(CreditCardManagementTest, AFailedRefreshKeepsTheTable)
{
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "500", "10") };
    auto dialog = open();
    fake.refuse_list = [] { throw core::BusinessRuleError("Sunucuya ulaşılamadı."); };
    // The source is emptied so that a refresh that cleared or replaced the rows would show. The
    // one row left must come from the earlier read.
    fake.cards.clear();
    press(*dialog, "Yenile");
    EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Sunucuya ulaşılamadı." });
    EXPECT_EQ(erp::testing::row_count(table(*dialog)), 1);
    EXPECT_EQ(labels(*dialog)[3], "Toplam 1 kredi kartı");
    // An unexpected exception during a refresh gives no message, and the table stays filled in
    // this case too.
    fake.refuse_list = [] { throw std::runtime_error("bozuk yanıt"); };
    press(*dialog, "Yenile");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(erp::testing::row_count(table(*dialog)), 1);
}

TEST_F(CreditCardManagementTest, AFirstReadRefusedShowsTheWarningThenAnEmptyDialog)
{
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "500", "10") };
    // One card exists, so an empty table below is the result of the refusal and not of missing
    // data.
    fake.refuse_list = [] { throw core::AuthorizationError("Bu işlem için yetkiniz yok."); };
    DialogAnswers answers;
    answers.answer([this](QDialog& shown_dialog) {
        // The warning is already recorded when the dialog appears, which fixes the order: message
        // first, then the window.
        EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Bu işlem için yetkiniz yok." });
        EXPECT_EQ(erp::testing::row_count(table(shown_dialog)), 0);
        const QStringList texts = labels(shown_dialog);
        // Summary and footer stay blank instead of claiming "0 kart", since no list was read.
        EXPECT_EQ(texts[2], "");
        EXPECT_EQ(texts[3], "");
        shown_dialog.reject();
    });
    open_credit_card_management(fake.callables(), nullptr);
    EXPECT_EQ(answers.seen(), QStringList { "Kredi Kartları" });
    // Shows that the queued step really ran; otherwise its checks would have been skipped
    // unnoticed.
    EXPECT_EQ(answers.pending(), 0U);
}

TEST_F(CreditCardManagementTest, AFirstReadFailingOtherwiseShowsNothing)
{
    fake.refuse_list = [] { throw std::runtime_error("bozuk yanıt"); };
    DialogAnswers answers;
    // No answer is queued because no dialog may open. The call is expected to return by itself,
    // after a single read and without a retry.
    open_credit_card_management(fake.callables(), nullptr);
    erp::testing::settle();
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(fake.list_calls, 1);
}

TEST_F(CreditCardManagementTest, RenderedInTheModernDesign)
{
    // Created before the dialog and kept until the end of the test, so that the dialog is built
    // and painted while this design is active.
    ThemeManager themes(nullptr, QStringLiteral("modern"));
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "50000", "1234.5", true,
                       QStringLiteral("Ayşe Yılmaz")),
        card("Kuzey Bankası", "Artı İşletme", "0042", "USD", "10000", "2500", false) };
    auto dialog = open();
    dialog->show();
    erp::testing::settle();
    QPushButton* create = erp::testing::find_button(*dialog, "+ Yeni Kredi Kartı");
    // Four pixels in from the button's left edge at half height, where the fill is expected and
    // not the caption. mapTo turns the point into dialog coordinates for the picture.
    const QPoint left = create->mapTo(dialog.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*dialog, left), QColor(THEMES.at("modern").accent));
}

// Pictures for looking, in every design (nothing is asserted on them).
TEST_F(CreditCardManagementTest, ScreenshotsOfEachDesign)
{
    ThemeManager themes;
    fake.cards = { card("Yıldız Bank", "Gezgin", "1234", "TRY", "50000", "1234.5", true,
                       QStringLiteral("Ayşe Yılmaz")),
        card("Kuzey Bankası", "Artı İşletme", "0042", "USD", "10000", "2500", false),
        card("Ova Bankası", "Ticari Kart", "9876", "TRY", "250000", "187450.75", true,
            QStringLiteral("Mehmet Demir")) };
    for (const auto& [design, record] : THEMES) {
        // The design is switched before the dialogs are built, so both pictures of a round show it
        // from the start.
        themes.set_theme(design);
        auto dialog = open();
        dialog->show();
        erp::testing::settle();
        erp::testing::save_screenshot(*dialog, "credit-cards-" + design);
        CreditCardDialog form;
        form.show();
        erp::testing::settle();
        erp::testing::save_screenshot(form, "credit-card-new-" + design);
    }
}

} // namespace
