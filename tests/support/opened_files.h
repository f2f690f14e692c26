#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace erp::testing {

// Takes the desktop's "open this file" requests while it lives, instead of the desktop.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    QStringList paths;

    // From now on the desktop has no program for files: each request is refused (the handler
    // names no slot, so the desktop's call answers false) and nothing is recorded.
    void have_no_program() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "no_program"); }

public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

} // namespace erp::testing
