/*
 * Keeps one service pointer for the whole process, read at each dialogs() call, so an installed
 * service answers from the next dialog on.
 */
#include "presentation/qt/dialogs.h"

#include "presentation/qt/qt_dialog_service.h"

namespace erp::presentation {

namespace {

DialogService*& installed()
{
    static DialogService* service = nullptr;
    return service;
}

} // namespace

DialogService& dialogs()
{
    // Built on the first call, even while another service is installed.
    static QtDialogService qt_service;
    DialogService* service = installed();
    return service ? *service : qt_service;
}

DialogService* install_dialog_service(DialogService* service)
{
    DialogService* previous = installed();
    installed() = service;
    return previous;
}

} // namespace erp::presentation
