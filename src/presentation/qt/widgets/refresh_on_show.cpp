/*
 * Runs a page's refresh callback from the event loop, once after construction and again after a
 * show the program itself causes, merging requests that arrive before it runs.
 */
#include "presentation/qt/widgets/refresh_on_show.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace erp::presentation {

RefreshOnShow::RefreshOnShow(QWidget* page, std::function<void()> refresh)
    : QObject(page)
    , refresh_(std::move(refresh))
{
    page->installEventFilter(this);
    schedule();
}

bool RefreshOnShow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        schedule();
    }
    return QObject::eventFilter(watched, event);
}

void RefreshOnShow::schedule()
{
    if (pending_) {
        return;
    }
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so a show during refresh_ queues another read instead of being
        // dropped.
        pending_ = false;
        refresh_();
    });
}

} // namespace erp::presentation
