/*
 * Makes an already built page read-only by disabling its buttons and page actions, except those
 * whose text is_safe_button_text accepts. Buttons are watched by a ReadOnlyLock event filter,
 * which undoes later enabling; actions are held by a disabled group. Both belong to the page
 * through the lock, so they live as long as it does.
 */
#include "presentation/qt/read_only_mode.h"

#include "presentation/qt/widgets/page_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace erp::presentation {

namespace {

constexpr const char* kLockedProperty = "erp_read_only_locked";

QString read_only_tooltip()
{
    return QStringLiteral("Görüntüleyici rolünde bu işlem kullanılamaz.");
}

} // namespace

bool is_safe_button_text(const QString& text)
{
    static const QStringList safe { QStringLiteral("Detay"), QStringLiteral("Kapat"),
        QStringLiteral("Yenile"), QStringLiteral("Dosyayı Aç"), QStringLiteral("Detay / İncele"),
        QStringLiteral("CSV Dışa Aktar"), QStringLiteral("Detay / Ekstre"),
        QStringLiteral("↻ Yenile") };
    // Mnemonic marks and outer spaces are dropped first, so "&Yenile " is compared as "Yenile".
    // The comparison is case-sensitive.
    const QString plain = QString(text).remove(QLatin1Char('&')).trimmed();
    // The prefix test keeps any text beginning with "Detay" usable, so the wording of a new button
    // decides whether it is locked.
    return safe.contains(plain) || plain.startsWith(QStringLiteral("Detay"));
}

ReadOnlyLock::ReadOnlyLock(QWidget* page)
    : QObject(page)
{
}

bool ReadOnlyLock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        auto* button = qobject_cast<QPushButton*>(watched);
        // Disabling sends EnabledChange as well; this check ends the cycle, since the button is
        // then no longer enabled and no new timer starts.
        if (button != nullptr && button->isEnabled()) {
            // Tied to the button: a button destroyed before the timer fires is not touched.
            QTimer::singleShot(0, button, [button] { button->setEnabled(false); });
        }
    }
    // The event is observed, not consumed, so the button still handles it and repaints.
    return false;
}

void apply_read_only_mode(QWidget* page)
{
    if (page == nullptr) {
        return;
    }
    auto* lock = new ReadOnlyLock(page);
    const auto buttons = page->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (is_safe_button_text(button->text())) {
            continue;
        }
        button->setProperty(kLockedProperty, true);
        button->setEnabled(false);
        button->setToolTip(read_only_tooltip());
        // Installed after the first setEnabled(false), so the filter reacts to later changes
        // rather than to this one.
        button->installEventFilter(lock);
    }
    // The page's actions, which their buttons and menu entries show: an action of a disabled
    // group cannot be enabled again, whatever the selection says.
    QActionGroup* locked = nullptr;
    for (QAction* action : page->findChildren<QAction*>()) {
        if (!action->property(kPageActionProperty).toBool()
            || is_safe_button_text(action->text())) {
            continue;
        }
        if (!locked) {
            locked = new QActionGroup(lock);
            // A group is exclusive by default, which would make checkable actions uncheck one
            // another.
            locked->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
            locked->setEnabled(false);
        }
        locked->addAction(action);
    }
}

} // namespace erp::presentation
