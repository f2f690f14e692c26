/*
 * Checks the dialog service that opens real Qt boxes and the scripted one that stands in for it in
 * tests. With the Qt service a test first queues an action through when_open and then makes the
 * call, which blocks; the box's own event loop runs the action, which inspects the box and closes
 * it so that the call can return. Queued after the call, the action would never run. The last test
 * follows dialogs(), the shared current service, while scripted services replace each other and go
 * away again.
 */
#include "presentation/qt/dialogs.h"
#include "presentation/qt/qt_dialog_service.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace erp::presentation {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() { testing::ui_app(); }

    // Runs `act` on the modal dialog once it is open (the default service blocks in exec()).
    static void when_open(std::function<void(QWidget*)> act)
    {
        // A zero timer fires only once an event loop runs, and that happens inside exec(), when
        // the box is already the active modal widget. `act` is moved into the lambda because
        // when_open returns before it runs. An action that leaves the dialog open would leave the
        // caller blocked.
        QTimer::singleShot(0, qApp, [act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            act(modal);
        });
    }
};

TEST_F(DialogsTest, QtServiceShowsDataAsPlainText)
{
    // Used directly and not through dialogs(), so a real box opens even though the test program
    // has another service installed.
    QtDialogService service;
    // The format and icon start with values the test does not expect, so it fails if the action
    // never ran.
    Qt::TextFormat format = Qt::RichText;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    when_open([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    // The text holds markup on purpose: read as rich text, the name would turn bold and its tags
    // would vanish.
    service.warning(nullptr, QStringLiteral("Cari"), QStringLiteral("<b>ACME</b> bulunamadı."));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, QStringLiteral("<b>ACME</b> bulunamadı."));
}

TEST_F(DialogsTest, QtServiceAnswersQuestionsAndConfirmations)
{
    QtDialogService service;
    when_open([](QWidget* modal) {
        // A click closes the box, and the clicked button decides the answer.
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(service.question(nullptr, QStringLiteral("Sil"), QStringLiteral("Emin misiniz?")));
    when_open([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(service.question(nullptr, QStringLiteral("Sil"), QStringLiteral("Emin misiniz?")));
    // The questions ask before a removal: Enter answers No.
    when_open([](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_FALSE(service.question(nullptr, QStringLiteral("Sil"), QStringLiteral("Emin misiniz?")));

    // The action fills this through a reference, which works because confirm() returns only after
    // the box has closed.
    QStringList buttons;
    when_open([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        for (QAbstractButton* button : box->buttons()) {
            buttons.append(button->text());
        }
        // Looks at all labels, since the detail text carries markup of its own and must not be
        // interpreted either.
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        // Dismissing the box picks neither button and counts as a refusal.
        box->reject(); // Escape
    });
    const Confirmation reminder { MessageIcon::Information, QStringLiteral("İş Hatırlatması"),
        QStringLiteral("Yapılacak iş:\nArama"), QStringLiteral("<i>Not</i>"),
        QStringLiteral("Tamamladım"), QStringLiteral("1 Saat Sonra Tekrar Hatırlat") };
    EXPECT_FALSE(service.confirm(nullptr, reminder));
    // The platform decides the order of the buttons, so the texts are sorted before comparing; the
    // digit 1 comes before T.
    buttons.sort();
    EXPECT_EQ(buttons,
        QStringList(
            { QStringLiteral("1 Saat Sonra Tekrar Hatırlat"), QStringLiteral("Tamamladım") }));
}

TEST_F(DialogsTest, QtServiceChoiceGivesThePositionEvenForLookalikeEntries)
{
    QtDialogService service;
    when_open([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        // The last argument of choose_item is the entry selected at the start.
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_FALSE(combo->isEditable());
        // Picks the second of two equal entries. Looking the chosen text up in the list would find
        // the first one and give 1, not 2.
        combo->setCurrentIndex(2);
        dialog->accept();
    });
    const QStringList entries { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B") };
    EXPECT_EQ(
        service.choose_item(nullptr, QStringLiteral("Seç"), QStringLiteral("Kayıt:"), entries, 1),
        2);

    // A cancelled entry gives no value at all, which differs from an empty text.
    when_open([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(
        service.get_text(nullptr, QStringLiteral("Neden"), QStringLiteral("Neden:")), std::nullopt);
}

TEST_F(DialogsTest, ScriptedServiceRecordsAndAnswersUntilItGoes)
{
    // Kept to check later that this very service comes back.
    DialogService* const before = &dialogs();
    EXPECT_EQ(dynamic_cast<QtDialogService*>(before), nullptr); // never a real box in tests
    {
        ScriptedDialogService script;
        EXPECT_EQ(&dialogs(), &script);
        // Each list is used up one answer at a time. The first question takes the true; the second
        // finds nothing left and gets false.
        script.answers = { true };
        script.choices = { 1 };
        script.texts = { QStringLiteral("Yanlış tutar") };
        script.files = { QStringLiteral("/tmp/yedek.sql") };

        EXPECT_TRUE(dialogs().question(nullptr, QStringLiteral("Q"), QStringLiteral("?")));
        EXPECT_FALSE(dialogs().question(nullptr, QStringLiteral("Q"), QStringLiteral("?")));
        EXPECT_EQ(dialogs().choose_item(nullptr, QStringLiteral("C"), QStringLiteral("L"),
                      { QStringLiteral("a"), QStringLiteral("b") }),
            1);
        // The only choice is spent, so this behaves like a cancelled dialog.
        EXPECT_EQ(dialogs().choose_item(nullptr, QStringLiteral("C"), QStringLiteral("L"), {}),
            std::nullopt);
        EXPECT_EQ(dialogs().get_text(
                      nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("ön")),
            QStringLiteral("Yanlış tutar"));
        EXPECT_EQ(dialogs().save_file(nullptr, QStringLiteral("Yedek"), QStringLiteral("backups")),
            QStringLiteral("/tmp/yedek.sql"));
        // Opening and saving draw on the same list of files. save_file took its only path, so an
        // empty one comes back.
        EXPECT_EQ(dialogs().open_file(nullptr, QStringLiteral("Aç")), QString());
        dialogs().information(nullptr, QStringLiteral("Bilgi"), QStringLiteral("Tamam"));

        // Two questions, two choices, one text, two files and one message make eight. The test
        // stops here on a mismatch, because the lines below index into the calls: 4 is the text
        // entry, 5 the saved file.
        ASSERT_EQ(script.calls().size(), 8u);
        // For a text entry the detail is the prefilled text; for a saved file it is the suggested
        // path.
        EXPECT_EQ(script.calls()[4].detail, QStringLiteral("ön"));
        EXPECT_EQ(script.calls()[5].detail, QStringLiteral("backups"));
        ASSERT_EQ(script.calls_of(QStringLiteral("information")).size(), 1u);
        EXPECT_EQ(script.calls_of(QStringLiteral("information"))[0].text, QStringLiteral("Tamam"));

        // Replaces `script` while it lives. Locals are destroyed in reverse order, so `inner` goes
        // first and `script` after it, which leaves the service from before the block.
        ScriptedDialogService inner;
        EXPECT_EQ(&dialogs(), &inner);
    }
    EXPECT_EQ(&dialogs(), before);
    // Installing returns the service that was current until then, and null brings in the Qt one.
    EXPECT_EQ(install_dialog_service(nullptr), before);
    EXPECT_NE(dynamic_cast<QtDialogService*>(&dialogs()), nullptr);
    // Puts the earlier service back, so that later tests do not open real boxes.
    install_dialog_service(before);
}

} // namespace
} // namespace erp::presentation
