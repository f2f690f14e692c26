#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace erp::presentation {

// Button texts that stay usable for a read-only user ("&" removed, trimmed).
bool is_safe_button_text(const QString& text);

// Locks every data-changing push button that exists inside `page` now: marked with the
// property erp_read_only_locked, disabled, given the read-only tooltip, and disabled again at
// the next turn of the event loop whenever something enables it; the page's actions
// (PageActions) are locked the same way, so their menu entries are too. Buttons made later are
// left to the page's own can_write flag.
void apply_read_only_mode(QWidget* page);

// The lock object of one page; owned by the page.
class ReadOnlyLock : public QObject {
    Q_OBJECT

public:
    explicit ReadOnlyLock(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace erp::presentation
