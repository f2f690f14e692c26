#include "support/ui_app.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/responsive_window_manager.h"
#include "presentation/qt/safe_application.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/widgets/background_read.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace erp::testing {

namespace {

using presentation::Confirmation;

// Stands in for the Qt dialog service in screen tests: a box nobody scripted would wait for a
// click forever offscreen, so it fails the test and answers as a user who cancels.
class UnscriptedDialogs final : public presentation::DialogService {
public:
    void information(QWidget*, const QString& title, const QString& text) override
    {
        fail("information", title, text);
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        fail("warning", title, text);
    }
    void critical(QWidget*, const QString& title, const QString& text) override
    {
        fail("critical", title, text);
    }
    bool question(QWidget*, const QString& title, const QString& text) override
    {
        fail("question", title, text);
        return false;
    }
    bool confirm(QWidget*, const Confirmation& confirmation) override
    {
        fail("confirm", confirmation.title, confirmation.text);
        return false;
    }
    std::optional<int> choose_item(
        QWidget*, const QString& title, const QString& label, const QStringList&, int) override
    {
        fail("choose_item", title, label);
        return std::nullopt;
    }
    std::optional<QString> get_text(
        QWidget*, const QString& title, const QString& label, const QString&) override
    {
        fail("get_text", title, label);
        return std::nullopt;
    }
    QString open_file(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        fail("open_file", caption, {});
        return {};
    }
    QString save_file(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        fail("save_file", caption, {});
        return {};
    }

private:
    static void fail(const char* kind, const QString& title, const QString& text)
    {
        ADD_FAILURE() << "unscripted " << kind << " dialog \"" << title.toStdString()
                      << "\": " << text.toStdString() << " (install a ScriptedDialogService)";
    }
};

UnscriptedDialogs& unscripted()
{
    static UnscriptedDialogs service;
    return service;
}

// Installed before main, so it lies under every ScriptedDialogService a test makes, fixture
// members included, and is back in place whenever one goes.
[[maybe_unused]] const bool unscripted_installed
    = (presentation::install_dialog_service(&unscripted()), true);

// After every case, what a case may leave on the one application object goes: the program's
// objects parented to it (a composition root's theme manager and window sizing filter), its
// style sheet and theme property, windows still shown, and the per-user settings. So a case sees
// the same application whichever cases ran before it in the process.
class FreshApplicationPerCase final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (application == nullptr) {
            return;
        }
        presentation::wait_for_reads();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
        }
        for (auto* manager :
            application->findChildren<presentation::ThemeManager*>(Qt::FindDirectChildrenOnly)) {
            delete manager;
        }
        for (auto* manager : application->findChildren<presentation::ResponsiveWindowManager*>(
                 Qt::FindDirectChildrenOnly)) {
            application->removeEventFilter(manager);
            delete manager;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application->setStyleSheet(QString());
        application->setProperty("erpTheme", QVariant());
        QSettings(QStringLiteral("Velkordin Medya"), QStringLiteral("Velkordin ERP")).clear();
    }
};

[[maybe_unused]] const bool fresh_application_installed
    = (::testing::UnitTest::GetInstance()->listeners().Append(new FreshApplicationPerCase), true);

} // namespace

QApplication& ui_app()
{
    static QTemporaryDir settings_dir;
    static int argc = 1;
    static char name[] = "erp_ui_tests";
    static char* argv[] = { name, nullptr };
    // Deliberately never destroyed: at exit Qt's own globals may already be gone, and tearing
    // the application down then would crash after the tests have passed.
    static QApplication* application = [] {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());
        auto* made = new QApplication(argc, argv);
        presentation::use_turkish_locale(); // as the program's SafeApplication does
        // A page gone at a test's end waits for its reads: the fakes they call go next.
        presentation::set_readers_wait_on_destruction(true);
        return made;
    }();
    return *application;
}

QString screenshot_dir()
{
    QString dir = qEnvironmentVariable("TEST_OUTPUT");
    if (dir.isEmpty()) {
        dir = QStringLiteral("/tmp/erp-screens");
    }
    QDir().mkpath(dir);
    return dir;
}

void save_screenshot(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir(screenshot_dir()).filePath(name + QStringLiteral(".png")));
}

} // namespace erp::testing
