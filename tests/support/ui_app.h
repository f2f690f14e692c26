#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace erp::testing {

// The process's one QApplication for screen tests, made on the first call (the platform is
// whatever QT_QPA_PLATFORM says; ctest runs them offscreen). The per-user settings store is
// redirected to a temporary folder first, so tests never touch the real one. (Linking this
// helper also puts a dialog service in place that fails the test instead of opening a box
// nobody would close.)
QApplication& ui_app();

// Where screenshots go: $TEST_OUTPUT, else /tmp/erp-screens; created on demand.
QString screenshot_dir();

// Grabs the widget into "<screenshot_dir>/<name>.png" (for looking, not for asserting).
void save_screenshot(QWidget& widget, const QString& name);

} // namespace erp::testing
