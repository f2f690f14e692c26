#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace erp::presentation {

// The notes of one release, changes in display order.
struct Release {
    QString version;
    QString title;
    QStringList changes;
};

// The notes of the installed version.
extern const Release LATEST_RELEASE;

// "Velkordin ERP • Sürüm " followed by the program version.
QString version_label();

// True until the notes of the installed version were opened once by this user (the per-user
// settings store, key "updates/last_seen_version").
bool has_unread_release();

// The "Yenilikler" dialog. Building it marks the installed version's notes as seen.
class ReleaseNotesDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReleaseNotesDialog(QWidget* parent = nullptr);
};

} // namespace erp::presentation
