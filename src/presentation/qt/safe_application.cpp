/*
 * Sets the Turkish default locale once the QApplication base is built, and wraps event delivery in
 * a catch so that a throwing handler ends in an error box.
 */
#include "presentation/qt/safe_application.h"

#include "presentation/qt/dialogs.h"

#include <QLocale>
#include <exception>

namespace erp::presentation {

SafeApplication::SafeApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    use_turkish_locale();
}

void use_turkish_locale()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

bool SafeApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        dialogs().critical(nullptr, QStringLiteral("Kritik Hata"),
            QStringLiteral("Beklenmeyen hata:\n") + QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs().critical(
            nullptr, QStringLiteral("Kritik Hata"), QStringLiteral("Beklenmeyen hata."));
    }
    // Reached only after a caught exception; a normal delivery has already returned the handler's
    // own result.
    return false;
}

} // namespace erp::presentation
