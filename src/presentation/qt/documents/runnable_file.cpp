/*
 * Decides whether opening a file would start something instead of showing it. The extension is
 * checked against a fixed list first, then the MIME database is asked twice, once by name and once
 * by content, and a single hit is enough. Nothing is kept between calls.
 */
#include "presentation/qt/documents/runnable_file.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <array>

namespace erp::presentation {

namespace {

// Extensions that a desktop runs, installs or follows instead of showing (Windows, macOS and
// the free desktops).
constexpr std::array<const char*, 48> kRunnableExtensions { "exe", "com", "bat", "cmd", "msi",
    "msp", "msix", "appx", "scr", "pif", "cpl", "lnk", "url", "website", "vb", "vbs", "vbe", "js",
    "jse", "wsf", "wsh", "ws", "ps1", "psm1", "psd1", "hta", "jar", "reg", "msc", "inf", "scf",
    "application", "appref-ms", "gadget", "sh", "bash", "zsh", "csh", "ksh", "command", "desktop",
    "run", "bin", "appimage", "app", "pkg", "py", "pl" };

// Types of programs, scripts and shortcuts; a type inheriting one of them counts too.
constexpr std::array<const char*, 14> kRunnableTypes { "application/x-executable",
    "application/x-pie-executable", "application/x-sharedlib", "application/x-shellscript",
    "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-msi", "application/x-ms-shortcut", "application/x-bat",
    "application/x-java-archive", "application/x-perl", "text/x-python", "application/x-mswinurl" };

bool runnable_type(const QMimeType& type)
{
    // inherits() is also true for the type itself, so exact matches and descendants need no
    // separate tests.
    for (const char* name : kRunnableTypes) {
        if (type.inherits(QString::fromLatin1(name))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool may_run_as_program(const QString& path)
{
    const QFileInfo file(path);
    // suffix() takes only what follows the last dot, so "rapor.pdf.EXE" gives "exe" and matches;
    // the list is lower case, hence toLower().
    const QString extension = file.suffix().toLower();
    for (const char* runnable : kRunnableExtensions) {
        if (extension == QLatin1String(runnable)) {
            return true;
        }
    }
    const QMimeDatabase types;
    // Two separate lookups, since name and content can disagree: a shell script called "notes.txt"
    // is plain text by name and shows itself only by its content.
    return runnable_type(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension))
        || runnable_type(types.mimeTypeForFile(file, QMimeDatabase::MatchContent));
}

} // namespace erp::presentation
