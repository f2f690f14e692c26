/*
 * Hands a local file to the desktop and warns the user on refusal, so a caller that gets false
 * need not show a message of its own.
 */
#include "presentation/qt/widgets/desktop_open.h"

#include "presentation/qt/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace erp::presentation {

bool open_in_desktop(QWidget* parent, const QString& title, const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return true;
    }
    dialogs().warning(parent, title,
        QStringLiteral("Dosyayı açacak bir program bulunamadı: %1")
            .arg(QDir::toNativeSeparators(path)));
    return false;
}

} // namespace erp::presentation
