#pragma once

#include <QString>

namespace erp::presentation {

// Whether the desktop's default program for the file at `path` would run it rather than show
// it: a program, a script, an installer or a shortcut, told by its name's extension and by its
// type as read from its name and its first bytes.
bool may_run_as_program(const QString& path);

} // namespace erp::presentation
