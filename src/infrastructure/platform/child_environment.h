#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace erp::infrastructure::platform {

// The packaged program puts its own libraries and plug-ins in front of a few search paths for
// itself. The programs it starts (the dump tools, docker, the desktop's opener of files and
// addresses) belong to the system and get those variables as the program was started with.

// Remembers the variables `names` as they are now (set or unset), before the caller changes
// them; the first value remembered of a name stays.
void remember_start_values(const QStringList& names);

// Forgets every remembered variable: the process's own values are the children's again.
void forget_start_values();

// Whether a remembered variable differs from the process's own now.
bool start_values_changed();

// The process's environment with every remembered variable as the program was started with
// (removed when it was unset then). Everything else, a variable taken out since included, is as
// the process has it now.
QProcessEnvironment child_environment();

// The full path of `name` on the PATH of child_environment(), then in `more_folders`; empty
// when it is in none.
QString find_program(const QString& name, const QStringList& more_folders = {});

// Opens `url` with the desktop's opener (xdg-open, else gio) as a detached child process in
// child_environment(); false when no opener could be started.
bool open_with_desktop(const QUrl& url);

// Makes every QDesktopServices::openUrl of a file or web address of this process go through
// open_with_desktop while `owner` lives, so the files opened from the pages start outside the
// package's paths too. Where no opener starts, Qt's own way is taken.
void open_urls_with_desktop(QObject* owner);

} // namespace erp::infrastructure::platform
