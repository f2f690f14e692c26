/*
 * Checks which widgets ResponsiveWindowManager counts as the program's own dialogs, how it fits
 * and centres them in an area, and that it does so unasked once installed as an event filter. The
 * first two tests call its functions directly on widgets that are not shown. The last one shows
 * real windows and has to let the event loop run before it looks at sizes and positions.
 */
#include "presentation/qt/release_notes.h"
#include "presentation/qt/responsive_window_manager.h"
#include "support/ui_app.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace erp::presentation {

// A dialog of the program's own, as every screen dialog is.
class SampleDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;
};

namespace {

class DialogSizingTest : public ::testing::Test {
protected:
    // Runs before each test body, so the application exists before any widget is made.
    DialogSizingTest() { testing::ui_app(); }
};

void expect_centred(const QWidget& dialog, const QRect& area)
{
    // Uses the frame, so a title bar counts towards the centre. Centres are whole pixels, hence
    // the tolerance of one over both axes together: an offset of 1,0 passes, 1,1 adds up to 2 and
    // fails.
    const QPoint offset = dialog.frameGeometry().center() - area.center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
}

TEST_F(DialogSizingTest, OnlyTheProgramsOwnDialogsCount)
{
    SampleDialog own;
    ReleaseNotesDialog notes;
    QDialog plain;
    QDialog marked;
    // Same class as `plain`; this property alone makes the difference between the two results
    // below.
    marked.setProperty("erpOwnDialog", true);
    QMessageBox box;
    QInputDialog input;
    QFileDialog files;
    QWidget widget;
    EXPECT_TRUE(ResponsiveWindowManager::is_own_dialog(&own));
    EXPECT_TRUE(ResponsiveWindowManager::is_own_dialog(&notes));
    EXPECT_TRUE(ResponsiveWindowManager::is_own_dialog(&marked));
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(&plain));
    // Qt's ready-made dialogs derive from QDialog too, yet they do not count. Nor does a widget
    // that is no dialog, and null gives false.
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(&box));
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(&input));
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(&files));
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(&widget));
    EXPECT_FALSE(ResponsiveWindowManager::is_own_dialog(nullptr));
}

TEST_F(DialogSizingTest, FitsToTheLargestValuesOfTheArea)
{
    struct Case {
        QSize size, minimum;
        QRect area;
        QSize fitted, fitted_minimum;
    };
    // The limits are 96% of the area's width and 94% of its height, but at least 320 by 240. In
    // the second case 94% of 728 is 684.32, so the height and its minimum of 850 both drop to 684,
    // while 1200 stays below the limit of 1311. In the third the limits would be 288 by 188, so
    // the floor applies and the dialog ends up larger than its area.
    const Case cases[] = {
        { { 800, 600 }, { 0, 0 }, { 0, 0, 1920, 1040 }, { 800, 600 }, { 0, 0 } },
        { { 1200, 900 }, { 1100, 850 }, { 0, 0, 1366, 728 }, { 1200, 684 }, { 1100, 684 } },
        { { 400, 300 }, { 350, 260 }, { 0, 0, 300, 200 }, { 320, 240 }, { 320, 240 } },
        { { 1600, 1000 }, { 200, 100 }, { 100, 40, 1000, 700 }, { 960, 658 }, { 200, 100 } },
        // 0.94 * 2150 is 2020.999... in doubles; the whole part of the product is 2021.
        { { 3000, 2200 }, { 0, 0 }, { 0, 0, 3840, 2150 }, { 3000, 2021 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SampleDialog dialog;
        dialog.setMinimumSize(c.minimum);
        dialog.resize(c.size);
        ResponsiveWindowManager::fit_to_area(&dialog, c.area);
        EXPECT_EQ(dialog.size(), c.fitted);
        // A widget cannot be smaller than its minimum size, so a minimum above the limit has to
        // come down with it.
        EXPECT_EQ(dialog.minimumSize(), c.fitted_minimum);
        expect_centred(dialog, c.area);
    }
}

TEST_F(DialogSizingTest, ShownDialogsAreFittedToTheScreen)
{
    ResponsiveWindowManager manager;
    qApp->installEventFilter(&manager);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The same limits in whole numbers: an area of 800 by 600 gives 768 by 564.
    const QSize largest(
        std::max(320, area.width() * 96 / 100), std::max(240, area.height() * 94 / 100));

    SampleDialog dialog;
    // Larger than the screen both ways, so the fit has to shrink it.
    dialog.resize(area.width() + 400, area.height() + 300);
    dialog.show();
    // The flags are checked straight after show(), without an event loop in between, so they must
    // be set by the time it returns.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The added buttons must not cost the dialog its title bar or its close button.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    // The size may arrive later, so this waits up to a second. The result is dropped because the
    // next check reports the actual size.
    static_cast<void>(QTest::qWaitFor([&] { return dialog.size() == largest; }, 1000));
    EXPECT_EQ(dialog.size(), largest);
    expect_centred(dialog, area);

    // Moved away and shown again: back in the centre.
    dialog.hide();
    dialog.move(area.topLeft());
    dialog.show();
    QTest::qWait(20);
    expect_centred(dialog, area);

    QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"), QStringLiteral("Tamam"));
    box.resize(area.width() + 200, 100);
    box.show();
    QTest::qWait(20);
    // Even wider than the screen, a message box gets neither the extra button nor the grip.
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(box.isSizeGripEnabled());

    // A dialog gone before the fit runs is not touched.
    auto doomed = std::make_unique<SampleDialog>();
    doomed->show();
    // Destroyed before the event loop runs again, so work queued by show() finds the dialog gone.
    doomed.reset();
    QTest::qWait(20);
    qApp->removeEventFilter(&manager);
}

} // namespace
} // namespace erp::presentation

#include "dialog_sizing_test.moc"
