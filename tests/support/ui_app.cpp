#include "support/ui_app.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace erp::testing {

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
        return new QApplication(argc, argv);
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
