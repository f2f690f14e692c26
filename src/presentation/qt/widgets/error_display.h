#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace erp::presentation {

// The screens' report of a failed operation, through the dialog service: the program's own
// errors (ErpError and its kinds) as a warning box with their text, anything else as a
// critical box "İşlem tamamlanamadı: {text}".
void show_error(QWidget* parent, const QString& title, const std::exception& error);
// The same for an error caught by `catch (...)`.
void show_error(QWidget* parent, const QString& title, const std::exception_ptr& error);

} // namespace erp::presentation
