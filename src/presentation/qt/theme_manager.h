#pragma once

#include "presentation/qt/theme_definition.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>

namespace erp::presentation {

// Applies a design to the application (the property "erpTheme" and the style sheet) and tells
// the self-painted widgets and the main window of every change. The most recently constructed
// manager is the active one of the process.
class ThemeManager : public QObject {
    Q_OBJECT

public:
    // Without an application the running one is styled, if any. The initial theme is applied
    // without signalling; an unknown name throws as set_theme does.
    explicit ThemeManager(QApplication* application = nullptr,
        const QString& initial_theme = QStringLiteral("corporate"), QObject* parent = nullptr);
    ~ThemeManager() override;

    QString theme_name() const { return theme_name_; }
    // A copy: changing it changes nothing here.
    ThemeDefinition theme() const { return theme_; }

    // Applies one of the four designs by name. Throws std::invalid_argument
    // "Bilinmeyen tema: {name}" for any other name and leaves everything as it was.
    void set_theme(const QString& name, bool emit_signal = true);

Q_SIGNALS:
    // Delivered synchronously; receivers asking the manager already see the new theme.
    void themeChanged(const erp::presentation::ThemeDefinition& theme);

private:
    QPointer<QApplication> application_;
    QString theme_name_;
    ThemeDefinition theme_;
};

// The active manager, or nullptr before the first one is built (or after it is gone).
ThemeManager* active_theme_manager();

} // namespace erp::presentation
