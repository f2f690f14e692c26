#include "presentation/qt/theme_manager.h"

#include "presentation/qt/theme_style_sheet.h"
#include "presentation/qt/themes.h"

#include <QApplication>
#include <QPointer>
#include <stdexcept>

namespace erp::presentation {

namespace {

QPointer<ThemeManager>& active_manager()
{
    static QPointer<ThemeManager> manager;
    return manager;
}

} // namespace

ThemeManager::ThemeManager(QApplication* application, const QString& initial_theme, QObject* parent)
    : QObject(parent)
    , application_(
          application ? application : qobject_cast<QApplication*>(QApplication::instance()))
    , theme_name_(QStringLiteral("corporate"))
    , theme_(THEMES.at(theme_name_))
{
    active_manager() = this;
    set_theme(initial_theme, false);
}

ThemeManager::~ThemeManager() = default;

void ThemeManager::set_theme(const QString& name, bool emit_signal)
{
    const auto found = THEMES.find(name);
    if (found == THEMES.end()) {
        throw std::invalid_argument((QStringLiteral("Bilinmeyen tema: ") + name).toStdString());
    }
    // Built before anything changes, so a bad record leaves the current theme in place.
    const QString style_sheet = build_qss(found->second);
    theme_name_ = name;
    theme_ = found->second;
    if (application_) {
        application_->setProperty("erpTheme", theme_name_);
        application_->setStyleSheet(style_sheet);
    }
    if (emit_signal) {
        // A copy of its own, so a receiver that re-themes cannot change what later ones get.
        const ThemeDefinition copy = theme_;
        Q_EMIT themeChanged(copy);
    }
}

ThemeManager* active_theme_manager()
{
    return active_manager().data();
}

} // namespace erp::presentation
