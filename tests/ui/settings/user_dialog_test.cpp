// The new-user dialog: its fields, the one check it makes and the command it returns.
#include "presentation/qt/settings/user_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace erp::presentation;
using erp::application::backoffice::RoleSummary;
using erp::testing::find_button;
using erp::testing::form_field;

namespace {

// Fixed ids, unlike in their last digit only, so the id the dialog hands back can be compared with
// a known role.
const QUuid kAdmin = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-0000000000a0}"));
const QUuid kSales = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-0000000000a1}"));

// The order counts: the combo puts an unselected row first, so the role at position i here sits at
// combo index i + 1. SALES, at position 1, is therefore index 2.
const std::vector<RoleSummary> kRoles {
    { kAdmin, QStringLiteral("ADMIN"), QStringLiteral("Yönetici") },
    { kSales, QStringLiteral("SALES"), QStringLiteral("Satış") },
};

// Each test gets its own fixture, so texts typed into one dialog never reach another test. Members
// are built in the order written and destroyed in reverse: the application comes first and the
// dialog goes before the service that records its messages.
class UserDialogTest : public ::testing::Test {
protected:
    QApplication& app = erp::testing::ui_app(); // before any widget
    ScriptedDialogService dialogs;
    UserDialog dialog { kRoles };
};

} // namespace

TEST_F(UserDialogTest, StartsEmptyWithTheRolesInTheirOrder)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Kullanıcı"));
    EXPECT_EQ(dialog.size(), QSize(520, 380));
    auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    // itemAt gives the rows from top to bottom, so comparing the whole list checks the label
    // texts, their number and their order. Each row needs a QLabel in the label role, since the
    // cast is used without a null check.
    for (int row = 0; row < form->rowCount(); ++row) {
        labels
            << qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    }
    EXPECT_EQ(labels,
        (QStringList { "Kullanıcı Adı:", "Görünen Ad:", "E-posta:", "Geçici Parola:", "Rol:" }));
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Geçici Parola:")->echoMode(), QLineEdit::Password);
    // Compared with a fresh QLineEdit instead of a number, so the check follows whatever default
    // Qt has.
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->maxLength(), QLineEdit().maxLength())
        << "no limit";
    EXPECT_TRUE(form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->inputMask().isEmpty());
    EXPECT_EQ(find_button(dialog, "Kaydet")->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(find_button(dialog, "Vazgeç")->text(), QStringLiteral("Vazgeç"));

    QComboBox* roles = form_field<QComboBox>(dialog, "Rol:");
    ASSERT_EQ(roles->count(), 3);
    EXPECT_EQ(roles->itemText(0), QStringLiteral("Rol seçilmedi"));
    EXPECT_EQ(roles->itemText(1), QStringLiteral("ADMIN · Yönetici"));
    EXPECT_EQ(roles->itemText(2), QStringLiteral("SALES · Satış"));
    EXPECT_EQ(roles->currentIndex(), 0);
    // Index 0 gives an empty optional, not a null id. data() can be read before the dialog is
    // opened or saved.
    EXPECT_FALSE(dialog.data().role_id);
}

// Each case fills the three required texts and presses save. Email and role stay untouched
// throughout, so the accepted case also shows that neither is required.
TEST_F(UserDialogTest, RefusesMissingRequiredFieldsAndStaysOpen)
{
    struct Case {
        const char* username;
        const char* display_name;
        const char* password;
        bool accepted;
    };
    // User name and display name count as missing when they hold only blanks, while the password
    // is missing only when it has no characters at all.
    for (const Case& c : { Case { "   ", "Ad", "x", false }, Case { "ali", " ", "x", false },
             Case { "ali", "Ali", "", false },
             // A password of one blank is filled; the business rules judge it.
             Case { "ali", "Ali", " ", true } }) {
        // A new dialog and a cleared call list for each case, so the result and the single
        // expected warning belong to this case alone.
        UserDialog fresh(kRoles);
        dialogs.clear();
        form_field<QLineEdit>(fresh, "Kullanıcı Adı:")->setText(QString::fromUtf8(c.username));
        form_field<QLineEdit>(fresh, "Görünen Ad:")->setText(QString::fromUtf8(c.display_name));
        form_field<QLineEdit>(fresh, "Geçici Parola:")->setText(QString::fromUtf8(c.password));
        // open() shows the dialog and returns at once, which lets the next line click the button;
        // exec() would block here.
        fresh.open();
        find_button(fresh, "Kaydet")->click();
        EXPECT_EQ(fresh.result() == QDialog::Accepted, c.accepted) << c.username << c.password;
        if (c.accepted) {
            EXPECT_TRUE(dialogs.calls().empty());
        } else {
            ASSERT_EQ(dialogs.calls().size(), 1U);
            EXPECT_EQ(dialogs.calls()[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Kullanıcı"));
            EXPECT_EQ(dialogs.calls()[0].text,
                QStringLiteral("Kullanıcı adı, görünen ad ve parola zorunludur."));
            // result() is 0 both while a dialog is open and after a cancel, so visibility is what
            // shows that the refusal left it open.
            EXPECT_TRUE(fresh.isVisible());
            EXPECT_EQ(form_field<QLineEdit>(fresh, "Kullanıcı Adı:")->text(),
                QString::fromUtf8(c.username));
        }
    }
}

// Reads data() without saving, so the required-field check plays no part. Blanks at both ends
// survive in user name, display name and password.
TEST_F(UserDialogTest, TheCommandCarriesTheTextsAsTypedAndTheChosenRole)
{
    form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("  Mehmet.Öz "));
    form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral(" Mehmet Öz "));
    form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral(" Gizli-Parola1 "));
    form_field<QComboBox>(dialog, "Rol:")->setCurrentIndex(2);
    const auto command = dialog.data();
    EXPECT_EQ(command.username, QStringLiteral("  Mehmet.Öz "));
    EXPECT_EQ(command.display_name, QStringLiteral(" Mehmet Öz "));
    EXPECT_EQ(command.email, QString()) << "an empty field gives empty text";
    EXPECT_EQ(command.password, QStringLiteral(" Gizli-Parola1 "));
    EXPECT_EQ(command.role_id, kSales);

    dialog.open();
    find_button(dialog, "Vazgeç")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
