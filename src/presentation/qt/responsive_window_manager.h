#pragma once

#include <QObject>
#include <QRect>

class QDialog;
class QWidget;

namespace erp::presentation {

// Application-wide event filter that keeps the program's own dialogs usable on small screens:
// it gives them minimize and maximize buttons and a size grip, and fits and centres them on
// the available screen area each time they are shown. Qt's ready-made dialogs are left alone.
class ResponsiveWindowManager : public QObject {
    Q_OBJECT

public:
    explicit ResponsiveWindowManager(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // A dialog of the program itself: a QDialog subclass declared in the erp namespace, or any
    // dialog carrying the property "erpOwnDialog" true, and never one of Qt's ready-made kinds.
    static bool is_own_dialog(const QObject* object);

    // Fits the dialog to its screen's available area; nothing without a screen.
    static void fit_to_screen(QWidget* dialog);
    // Limits the dialog's size and minimum to the area's largest values and centres its frame.
    static void fit_to_area(QWidget* dialog, const QRect& available);
};

} // namespace erp::presentation
