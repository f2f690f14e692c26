/*
 * Starts child programs from a process whose environment has been changed for a package, and
 * checks that they see PATH, LD_LIBRARY_PATH and QT_PLUGIN_PATH as they were before. A test saves
 * the variables, sets up a folder of its own and runs the launcher's preparation on it. Shell
 * scripts named like the real programs then write down what reached them, and the test compares
 * that with the start values. The environment belongs to the whole process, so the saving object
 * has to outlive every change a test makes to these three variables.
 */
#include "infrastructure/platform/child_environment.h"
#include "infrastructure/platform/compose_runner.h"
#include "infrastructure/platform/dump_tools.h"
#include "support/ui_app.h"
#include "velkordin_launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

using namespace erp::infrastructure::platform;

namespace {

// The variables the launcher changes, put back as they were when the test ends.
class SavedVariables {
public:
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so
    // std::nullopt marks the unset case.
    SavedVariables()
    {
        for (const char* name : kNames) {
            saved_.emplace_back(name,
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                : std::nullopt);
        }
    }
    ~SavedVariables()
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                // Putting back an empty value would leave the variable set, which a child can tell
                // apart from unset.
                qunsetenv(name);
            }
        }
        // The start values are process-wide too. AnUnpackagedRunChangesNothing expects
        // start_values_changed() to be false, so nothing may stay behind from an earlier test.
        forget_start_values();
    }
    // A copy would restore the variables a second time, at the end of its own life.
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

    // Compares names by text, not by pointer. std::nullopt means unset at the start, and also a
    // name that is not in kNames.
    std::optional<QByteArray> value(const char* name) const
    {
        for (const auto& [saved, value] : saved_) {
            if (qstrcmp(saved, name) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    static constexpr const char* kNames[] = { "PATH", "LD_LIBRARY_PATH", "QT_PLUGIN_PATH" };

private:
    // The pointers refer to the literals in kNames, which live as long as the program.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// A stand-in program in `folder` that writes its arguments and the three variables (or
// "unset") into `record`, one per line.
void write_recorder(const QString& folder, const char* name, const QString& record)
{
    QFile script(QDir(folder).filePath(QString::fromLatin1(name)));
    // ASSERT_TRUE needs a function returning void, and a failure leaves this function, not the
    // calling test.
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The output goes to a ".part" file that mv renames when complete, so recorded() can't read
    // half a record. mv is itself looked up on the PATH, which must therefore still hold the
    // system's folders.
    script.write(
        "#!/bin/sh\n{ echo \"$*\"; echo \"${PATH-unset}\"; echo \"${LD_LIBRARY_PATH-unset}\";"
        " echo \"${QT_PLUGIN_PATH-unset}\"; } > \""
        + QFile::encodeName(record) + ".part\" && mv \"" + QFile::encodeName(record) + ".part\" \""
        + QFile::encodeName(record) + "\"\n");
    script.close();
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

// The lines a recorder wrote, waiting for a detached one for a while.
QStringList recorded(const QString& record)
{
    QElapsedTimer clock;
    clock.start();
    // Existence is enough to wait for, because the rename makes the whole record appear at once.
    // After ten seconds the open below fails and the result is an empty list.
    while (!QFile::exists(record) && clock.elapsed() < 10'000) {
        QThread::msleep(20);
    }
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Empty parts are dropped, the one after the last newline among them. Callers check for four
    // lines before they index.
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Uses the same word as the recorder script, so a saved value can be compared directly with a
// recorded line.
QString text_or_unset(const std::optional<QByteArray>& value)
{
    return value ? QString::fromLocal8Bit(*value) : QStringLiteral("unset");
}

// A package folder and a folder of stand-in programs first on the PATH the program started
// with; the launcher's preparation done on top.
struct Packaged {
    // Declared first, so it reads the variables before the constructor body changes them and
    // restores them after the folders are gone.
    SavedVariables saved;
    QTemporaryDir package;
    QTemporaryDir bin;
    QString start_path;

    Packaged()
    {
        qunsetenv("QT_PLUGIN_PATH");
        start_path = bin.path() + QLatin1Char(':') + QString::fromLocal8Bit(qgetenv("PATH"));
        qputenv("PATH", start_path.toLocal8Bit());
        // The preparation changes nothing for an empty folder, as AnUnpackagedRunChangesNothing
        // shows; this one is given a plugins folder.
        QDir(package.path()).mkdir(QStringLiteral("plugins"));
        erp::launcher::prepare_packaged_runtime(package.path());
    }
};

TEST(ChildEnvironment, ChildrenGetTheVariablesTheProgramStartedWith)
{
    Packaged packaged;
    const QString lib = QDir(packaged.package.path()).filePath(QStringLiteral("lib"));
    // Both assertions prove that the preparation had an effect. Otherwise the checks below would
    // pass with nothing to undo.
    ASSERT_TRUE(qEnvironmentVariable("LD_LIBRARY_PATH").startsWith(lib));
    ASSERT_TRUE(start_values_changed());

    const QProcessEnvironment child = child_environment();
    EXPECT_EQ(child.value(QStringLiteral("PATH")), packaged.start_path);
    // The machine running the test may or may not have LD_LIBRARY_PATH set, so its presence is
    // compared with the saved state.
    EXPECT_EQ(child.contains(QStringLiteral("LD_LIBRARY_PATH")),
        packaged.saved.value("LD_LIBRARY_PATH").has_value());
    EXPECT_FALSE(child.value(QStringLiteral("LD_LIBRARY_PATH")).contains(lib));
    EXPECT_FALSE(child.contains(QStringLiteral("QT_PLUGIN_PATH")));
    // Anything else is the process's own, a variable taken out since included.
    qputenv("ERP_CHILD_TEST", "1");
    EXPECT_EQ(child_environment().value(QStringLiteral("ERP_CHILD_TEST")), "1");
    qunsetenv("ERP_CHILD_TEST");
    EXPECT_FALSE(child_environment().contains(QStringLiteral("ERP_CHILD_TEST")));

    // The dump tools too, with the password beside.
    const ToolCommand dump
        = DumpTools::host(QStringLiteral("postgresql://erp_user:p@127.0.0.1/erp")).dump_command();
    EXPECT_EQ(dump.environment.value(QStringLiteral("PATH")), packaged.start_path);
    EXPECT_FALSE(dump.environment.contains(QStringLiteral("QT_PLUGIN_PATH")));
    EXPECT_EQ(dump.environment.value(QStringLiteral("PGPASSWORD")), "p");

    // Programs are looked for on the PATH the program started with.
    QFile tool(QDir(packaged.package.path()).filePath(QStringLiteral("lib/erp-araci")));
    // The folder has to exist before the file in it can be opened for writing.
    ASSERT_TRUE(QDir(packaged.package.path()).mkdir(QStringLiteral("lib")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    // The package's lib folder is not on the start PATH, so the name alone gives an empty string;
    // passing that folder as well finds the tool.
    EXPECT_EQ(find_program(QStringLiteral("erp-araci")), QString());
    EXPECT_EQ(find_program(QStringLiteral("erp-araci"), { QFileInfo(tool).absolutePath() }),
        QFileInfo(tool).absoluteFilePath());
}

TEST(ChildEnvironment, AnUnpackagedRunChangesNothing)
{
    SavedVariables saved;
    QTemporaryDir unpackaged;
    erp::launcher::prepare_packaged_runtime(unpackaged.path());
    EXPECT_FALSE(start_values_changed());
    EXPECT_EQ(child_environment().toStringList(),
        QProcessEnvironment::systemEnvironment().toStringList());
}

TEST(ChildEnvironment, ComposeAndTheDesktopOpenerStartOutsideThePackagesPaths)
{
    Packaged packaged;
    const QString compose_record = packaged.bin.filePath(QStringLiteral("compose.txt"));
    write_recorder(packaged.bin.path(), "docker", compose_record);
    QFile compose(QDir(packaged.package.path()).filePath(QStringLiteral("docker-compose.yml")));
    ASSERT_TRUE(compose.open(QIODevice::WriteOnly));
    compose.close();
    ASSERT_TRUE(ComposeRunner().start_database(packaged.package.path()));
    const QStringList started = recorded(compose_record);
    // Stops the test before the indexing below if no record appeared in time.
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started[1], packaged.start_path);
    EXPECT_EQ(started[2], text_or_unset(packaged.saved.value("LD_LIBRARY_PATH")));
    EXPECT_EQ(started[3], "unset");

    // Files and addresses opened anywhere in the program go through the desktop's opener.
    const QString open_record = packaged.bin.filePath(QStringLiteral("open.txt"));
    write_recorder(packaged.bin.path(), "xdg-open", open_record);
    {
        QObject owner;
        open_urls_with_desktop(&owner);
        const QString file = packaged.package.filePath(QStringLiteral("Teklif 12.pdf"));
        EXPECT_TRUE(QDesktopServices::openUrl(QUrl::fromLocalFile(file)));
        const QStringList opened = recorded(open_record);
        ASSERT_EQ(opened.size(), 4);
        // The opener gets a plain path with its space kept, not a file URL.
        EXPECT_EQ(opened[0], file);
        EXPECT_EQ(opened[1], packaged.start_path);
        EXPECT_EQ(opened[2], text_or_unset(packaged.saved.value("LD_LIBRARY_PATH")));
        EXPECT_EQ(opened[3], "unset");
        // Otherwise recorded() would find the first record at once and return it for the second
        // call.
        QFile::remove(open_record);

        EXPECT_TRUE(open_with_desktop(QUrl(QStringLiteral("https://erp.example/indir?s=1 2"))));
        // A web address arrives percent-encoded, the space as %20. value(0) gives an empty string
        // if no record came.
        EXPECT_EQ(recorded(open_record).value(0), "https://erp.example/indir?s=1%202");
    }
}

TEST(ChildEnvironment, WithoutAnOpenerQtsOwnWayIsTaken)
{
    SavedVariables saved;
    QTemporaryDir empty;
    // With one empty folder as the whole PATH, no xdg-open can be found.
    qputenv("PATH", QFile::encodeName(empty.path()));
    erp::testing::ui_app();
    QObject owner;
    open_urls_with_desktop(&owner);
    EXPECT_FALSE(open_with_desktop(QUrl::fromLocalFile(empty.filePath(QStringLiteral("a.pdf")))));
    // Handed on to Qt's own way (offscreen: nobody opens it), not back to the handler.
    EXPECT_TRUE(
        QDesktopServices::openUrl(QUrl::fromLocalFile(empty.filePath(QStringLiteral("a.pdf")))));
}

} // namespace
