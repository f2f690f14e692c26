#include "presentation/qt/responsive_window_manager.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace erp::presentation {

namespace {

constexpr const char* kReadyMadeDialogs[] = {
    "QMessageBox",
    "QInputDialog",
    "QFileDialog",
    "QColorDialog",
    "QFontDialog",
    "QProgressDialog",
    "QErrorMessage",
    "QPrintDialog",
    "QPageSetupDialog",
    "QPrintPreviewDialog",
    "QAbstractPrintDialog",
};

} // namespace

ResponsiveWindowManager::ResponsiveWindowManager(QObject* parent)
    : QObject(parent)
{
}

bool ResponsiveWindowManager::is_own_dialog(const QObject* object)
{
    const auto* dialog = qobject_cast<const QDialog*>(object);
    if (!dialog) {
        return false;
    }
    for (const char* name : kReadyMadeDialogs) {
        if (dialog->inherits(name)) {
            return false;
        }
    }
    if (dialog->property("erpOwnDialog").toBool()) {
        return true;
    }
    return QByteArray(dialog->metaObject()->className()).startsWith("erp::");
}

bool ResponsiveWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::Show) && is_own_dialog(watched)) {
        auto* dialog = static_cast<QDialog*>(watched);
        if (type == QEvent::Polish) {
            // The native window may exist already; setWindowFlags would hide and re-create it
            // in the middle of being shown, so the flags are handed to both sides directly.
            Qt::WindowFlags flags = dialog->windowFlags();
            if (!(flags & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint))) {
                // Any button hint replaces the platform's default decoration, so the title
                // bar, its menu and the close button are asked for explicitly too.
                flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            }
            flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
            dialog->overrideWindowFlags(flags);
            if (QWindow* window = dialog->windowHandle()) {
                window->setFlags(flags);
            }
            dialog->setSizeGripEnabled(true);
        } else {
            // After the dialog has taken its own size; the timer dies with the dialog.
            QTimer::singleShot(0, dialog, [dialog] { fit_to_screen(dialog); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResponsiveWindowManager::fit_to_screen(QWidget* dialog)
{
    const QScreen* screen = dialog->screen();
    if (!screen) {
        return;
    }
    fit_to_area(dialog, screen->availableGeometry());
}

void ResponsiveWindowManager::fit_to_area(QWidget* dialog, const QRect& available)
{
    // The whole part of 0.96 and 0.94 of the area, in integers: 0.94 * 2150 in doubles is
    // 2020.999..., one pixel short.
    const int max_width = std::max(320, available.width() * 96 / 100);
    const int max_height = std::max(240, available.height() * 94 / 100);
    dialog->setMinimumSize(
        std::min(dialog->minimumWidth(), max_width), std::min(dialog->minimumHeight(), max_height));
    dialog->resize(std::min(dialog->width(), max_width), std::min(dialog->height(), max_height));
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(available.center());
    dialog->move(frame.topLeft());
}

} // namespace erp::presentation
