/*
 * Ties the release notes to the installed version and checks when they count as unread. A version
 * string in the settings carries the state: the fixture removes it, one test writes it directly,
 * and the dialog writes it when constructed. A new version therefore has to bring new expected
 * texts here along with the new number.
 */
#include "core/version.h"
#include "presentation/qt/release_notes.h"
#include "support/ui_app.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace erp::presentation {
namespace {

class ReleaseNotesTest : public ::testing::Test {
protected:
    ReleaseNotesTest()
    {
        testing::ui_app();
        // Without this the version stored by an earlier test or run would remain, and the checks
        // that expect unread notes at the start would fail.
        store().remove(QStringLiteral("updates/last_seen_version"));
    }

    // Each call opens the settings anew under the same organisation and application name;
    // instances within one process see each other's changes at once.
    static QSettings store()
    {
        return QSettings(QStringLiteral("Velkordin Medya"), QStringLiteral("Velkordin ERP"));
    }
};

TEST_F(ReleaseNotesTest, VersionLabelAndLatestRelease)
{
    EXPECT_EQ(version_label(), QStringLiteral("Velkordin ERP • Sürüm 0.12.9"));
    EXPECT_EQ(LATEST_RELEASE.version, core::version());
    EXPECT_EQ(LATEST_RELEASE.title, QStringLiteral("İş, cari ve ödeme akışı düzenlendi"));
    ASSERT_EQ(LATEST_RELEASE.changes.size(), 7);
    EXPECT_EQ(LATEST_RELEASE.changes.front(),
        QStringLiteral("İptal edilen veya yanlış açılan işin bağlı cari alacağı otomatik "
                       "kapatılır."));
    EXPECT_EQ(LATEST_RELEASE.changes.back(),
        QStringLiteral("Yenilikler alanı yalnızca son kurulan güncellemenin notlarını "
                       "gösterir."));
}

TEST_F(ReleaseNotesTest, UnreadUntilTheInstalledVersionWasSeen)
{
    EXPECT_TRUE(has_unread_release());
    // An older version still leaves the notes unread, so a stored value alone is not enough.
    store().setValue(QStringLiteral("updates/last_seen_version"), QStringLiteral("0.12.8"));
    EXPECT_TRUE(has_unread_release());
    store().setValue(QStringLiteral("updates/last_seen_version"), core::version());
    EXPECT_FALSE(has_unread_release());
}

TEST_F(ReleaseNotesTest, OpeningTheDialogMarksTheNotesSeen)
{
    ASSERT_TRUE(has_unread_release());
    ReleaseNotesDialog dialog;
    // Construction alone marks the notes seen; show() comes only later.
    EXPECT_FALSE(has_unread_release());
    EXPECT_EQ(store().value(QStringLiteral("updates/last_seen_version")).toString(),
        QStringLiteral("0.12.9"));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yenilikler"));
    EXPECT_EQ(dialog.size(), QSize(640, 430));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        texts.append(label->text());
    }
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Velkordin ERP • Sürüm 0.12.9"));
    EXPECT_EQ(texts[1], QStringLiteral("Sürüm 0.12.9 — İş, cari ve ödeme akışı düzenlendi"));
    // The third label holds all changes in one text, one per line with its bullet, so index 1 is
    // the second change.
    const QStringList lines = texts[2].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1],
        QStringLiteral("• Tahsilatı bulunan iş, tahsilat geri alınmadan iptal "
                       "edilemez veya silinemez."));

    dialog.show();
    auto* close = dialog.findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Kapat"));
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    testing::save_screenshot(dialog, QStringLiteral("release-notes"));
}

} // namespace
} // namespace erp::presentation
