/*
 * Checks that Qt's own Turkish translation reaches the standard buttons of message and dialog
 * boxes. The test creates the application, loads and installs the translator, then compares button
 * texts before removing it again.
 */
#include "velkordin_launcher.h"
#include "support/ui_app.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(QtTranslation, StandardButtonsReadTurkish)
{
    erp::testing::ui_app();
    const std::unique_ptr<QTranslator> translator = erp::launcher::load_qt_translation();
    ASSERT_NE(translator, nullptr) << "qtbase_tr not found (Qt 6 translations package)";
    // Installed before either box is built, because the buttons take their texts when they are
    // created.
    ASSERT_TRUE(QCoreApplication::installTranslator(translator.get()));

    QMessageBox box;
    box.setStandardButtons(
        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, const char*> cases[] = {
        { QMessageBox::Ok, "Tamam" },
        { QMessageBox::Cancel, "İptal" },
        { QMessageBox::Yes, "Evet" },
        { QMessageBox::No, "Hayır" },
    };
    for (const auto& [button, text] : cases) {
        ASSERT_NE(box.button(button), nullptr);
        // An ampersand in a button's text only marks its shortcut letter, so it is stripped before
        // comparing.
        EXPECT_EQ(box.button(button)->text().remove(QLatin1Char('&')), QString::fromUtf8(text));
    }
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
        QStringLiteral("İptal"));

    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
