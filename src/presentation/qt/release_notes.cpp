/*
 * Holds the notes of the running version, shows them in a dialog and remembers per user which
 * version was last seen. has_unread_release compares that stored version with core::version(), and
 * constructing ReleaseNotesDialog writes the same value, so the two must keep using one key and
 * one store.
 */
#include "presentation/qt/release_notes.h"

#include "core/version.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

const QString kLastSeenKey = QStringLiteral("updates/last_seen_version");

// RememberedLogin's default constructor opens the same organisation and application names, so both
// share one store and are kept apart by their key prefixes.
QSettings user_settings()
{
    return QSettings(QStringLiteral("Velkordin Medya"), QStringLiteral("Velkordin ERP"));
}

} // namespace

// The version follows the program by itself, but the title and changes are fixed text and have to
// be replaced together with a new release.
const Release LATEST_RELEASE {
    .version = core::version(),
    .title = QStringLiteral("İş, cari ve ödeme akışı düzenlendi"),
    .changes = {
        QStringLiteral("İptal edilen veya yanlış açılan işin bağlı cari alacağı otomatik kapatılır."),
        QStringLiteral("Tahsilatı bulunan iş, tahsilat geri alınmadan iptal edilemez veya silinemez."),
        QStringLiteral("İş iptali ve yanlış kayıt iptali için açıklama yazılması zorunludur."),
        QStringLiteral("Yanlış kayıt silinmez; işlemi yapan kullanıcı ve neden geçmişte korunur."),
        QStringLiteral("Ödeme Merkezi ekrana her girişte güncel cari bakiyeleri otomatik yeniler."),
        QStringLiteral("İş detayında cari hesap üzerindeki güncel etki açıkça gösterilir."),
        QStringLiteral("Yenilikler alanı yalnızca son kurulan güncellemenin notlarını gösterir."),
    },
};

QString version_label()
{
    return QStringLiteral("Velkordin ERP • Sürüm ") + core::version();
}

bool has_unread_release()
{
    // Tests for difference, not for newer: a stored "1.2.0" under a running "1.1.0" counts as
    // unread. A missing key reads as an empty string, so a first run is unread as well.
    return user_settings().value(kLastSeenKey).toString() != core::version();
}

ReleaseNotesDialog::ReleaseNotesDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Yenilikler"));
    resize(640, 430);
    auto* layout = new QVBoxLayout(this);

    // Style sheets, not fonts: the application style sheet sets every widget's font size.
    QLabel* version = plain_label(version_label(), this);
    version->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 700;"));
    layout->addWidget(version);

    QLabel* heading = plain_label(QStringLiteral("Sürüm ") + LATEST_RELEASE.version
            + QStringLiteral(" — ") + LATEST_RELEASE.title,
        this);
    heading->setObjectName(QStringLiteral("releaseHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 700;"));
    heading->setContentsMargins(0, 12, 0, 0);
    layout->addWidget(heading);

    QStringList lines;
    for (const QString& change : LATEST_RELEASE.changes) {
        lines.append(QStringLiteral("• ") + change);
    }
    // The changes become one label with a line per entry, so two of them read "• A\n• B" and wrap
    // together.
    QLabel* body = plain_label(lines.join(QLatin1Char('\n')), this);
    body->setObjectName(QStringLiteral("releaseChanges"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch factor of 1 gives this label the spare height, which keeps the button at the
    // bottom when the dialog grows.
    layout->addWidget(body, 1);

    // Styled as the kit's secondary button, at the right end like the program's other dialogs.
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("secondary"));
    close->setMinimumHeight(38);
    // The widgets are children of the dialog and go away with it; accept just closes it with a
    // result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);

    QSettings settings = user_settings();
    settings.setValue(kLastSeenKey, core::version());
    // Writes the change out at once instead of waiting for the settings object to be destroyed.
    settings.sync();
}

} // namespace erp::presentation
