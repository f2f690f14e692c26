#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace erp::presentation {

// A page that reads its data again each time it comes into view (a tab chosen, a page opened
// again from the sidebar), but not when the window itself is restored or uncovered. The read
// runs once the events waiting now are done; the construction's first read and the first show
// fall together into one. Parented to the page.
class RefreshOnShow : public QObject {
public:
    RefreshOnShow(QWidget* page, std::function<void()> refresh);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    std::function<void()> refresh_;
    bool pending_ = false;
};

} // namespace erp::presentation
