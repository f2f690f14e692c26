/*
 * Turns a caught error into the shared report of a failed operation; report_failure then chooses
 * the box and its text.
 */
#include "presentation/qt/widgets/error_display.h"

#include "presentation/qt/widgets/failure_guard.h"

namespace erp::presentation {

void show_error(QWidget* parent, const QString& title, const std::exception& error)
{
    report_failure(parent, Failure::operation(title), error);
}

void show_error(QWidget* parent, const QString& title, const std::exception_ptr& error)
{
    report_failure(parent, Failure::operation(title), error);
}

} // namespace erp::presentation
