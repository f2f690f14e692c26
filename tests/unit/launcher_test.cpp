/*
 * Exercises the launcher's start-up steps one at a time: repeated migration tries, the
 * start-failure window, the Compose call, the packaged folders and a refused setting. Waiting is
 * replaced by a policy that writes each pause to a list, so tries and waits can be counted without
 * delay. Docker is replaced by a shell script placed first on PATH, which leaves a file behind as
 * proof of how it was called. Environment variables belong to the whole process, so tests that
 * change PATH keep the old value and put it back at their end.
 */
#include "infrastructure/database/database_errors.h"
#include "infrastructure/platform/child_environment.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"
#include "velkordin_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace erp::launcher;
using namespace std::chrono_literals;

namespace {

struct Recorder {
    int tries = 0;
    std::vector<std::chrono::milliseconds> waits;

    // The returned policy holds a pointer to this Recorder, so the Recorder must live as long as
    // the policy is used.
    RetryPolicy policy()
    {
        RetryPolicy p;
        p.sleep = [this](std::chrono::milliseconds wait) { waits.push_back(wait); };
        return p;
    }
};

TEST(Launcher, MigrationRetriesFifteenTimesThenRaisesTheLastError)
{
    Recorder r;
    try {
        // Numbering the messages shows which error comes out: the text of the fifteenth try, not
        // that of the first.
        retry_upgrade(
            [&] { throw std::runtime_error("deneme " + std::to_string(++r.tries)); }, r.policy());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "deneme 15");
    }
    EXPECT_EQ(r.tries, 15);
    // The wait follows every failure, the fifteenth too.
    EXPECT_EQ(r.waits, std::vector<std::chrono::milliseconds>(15, 2000ms));
}

TEST(Launcher, MigrationSucceedingOnTheThirdTryStopsThere)
{
    Recorder r;
    retry_upgrade(
        [&] {
            if (++r.tries < 3) {
                throw std::runtime_error("veritabanı hazır değil");
            }
        },
        r.policy());
    EXPECT_EQ(r.tries, 3);
    // Tries 1 and 2 fail and are each followed by a wait; the third returns, so nothing is waited
    // for after it.
    EXPECT_EQ(r.waits.size(), 2u);
}

TEST(Launcher, ARefusedDatabaseLoginIsNotTriedAgain)
{
    using erp::infrastructure::database::ConnectionFailure;
    // The two codes of SQLSTATE class 28 mean a refused login, which another try would not change,
    // so they end after one. The other rows use up all fifteen tries.
    const struct {
        const char* sqlstate;
        int tries;
    } rows[] = { { "28P01", 1 }, { "28000", 1 }, { "57P03", 15 }, { "", 15 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sqlstate);
        Recorder r;
        try {
            retry_upgrade(
                [&] {
                    ++r.tries;
                    throw ConnectionFailure(QStringLiteral("reddedildi"), row.sqlstate);
                },
                r.policy());
            FAIL() << "no error";
        } catch (const ConnectionFailure& error) {
            EXPECT_EQ(error.sqlstate(), row.sqlstate);
        }
        EXPECT_EQ(r.tries, row.tries);
        // A refusal leaves at once without a wait, while an ordinary failure gives one wait per
        // try, 15 for 15.
        EXPECT_EQ(r.waits.size(), row.tries == 1 ? 0u : 15u);
    }
}

TEST(Launcher, AStartFailureIsShownInAWindowWhereADisplayIsThere)
{
    // A display variable alone is not enough: a screenless Qt platform or a smoke test turns the
    // window off again. The row with options has a suffix after the colon, which must not hide the
    // platform name.
    const struct {
        const char* name;
        QStringList variables;
        bool window;
    } rows[] = {
        { "X11", { "DISPLAY=:0" }, true },
        { "Wayland", { "WAYLAND_DISPLAY=wayland-0" }, true },
        { "xcb asked for", { "DISPLAY=:1", "QT_QPA_PLATFORM=xcb" }, true },
        { "no display", {}, false },
        { "offscreen", { "DISPLAY=:0", "QT_QPA_PLATFORM=offscreen" }, false },
        { "minimal with options", { "DISPLAY=:0", "QT_QPA_PLATFORM=minimal:enable_fonts" }, false },
        { "smoke test", { "DISPLAY=:0", "ERP_SMOKE_TEST=1" }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts empty, so the display of the machine running the tests has no influence on the
        // rows.
        QProcessEnvironment environment;
        for (const QString& variable : row.variables) {
            // Splits at the first equals sign only: "DISPLAY=:0" gives the name "DISPLAY" and the
            // value ":0", and a further equals sign would stay in the value.
            environment.insert(
                variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        }
        EXPECT_EQ(can_show_start_failure(environment), row.window);
    }
}

TEST(Launcher, TheStartFailureWindowSaysWhatFailed)
{
    erp::testing::ui_app();
    erp::presentation::ScriptedDialogService boxes;
    // With false as the last argument no box may be asked for; the later call with true must then
    // leave exactly one entry in the summaries.
    report_start_failure(0, nullptr, QStringLiteral("PostgreSQL bağlantısı kurulamadı."),
        QStringLiteral("FATAL:  28P01: password authentication failed"), false);
    EXPECT_TRUE(boxes.calls().empty());
    report_start_failure(
        0, nullptr, QStringLiteral("PostgreSQL bağlantısı kurulamadı."), QString(), true);
    EXPECT_EQ(boxes.summaries(),
        QStringList {
            "critical|Kritik Hata|Uygulama başlatılamadı:\nPostgreSQL bağlantısı kurulamadı." });
}

TEST(Launcher, NoRunnerConfigurationMeansNoMigrationAndNoWait)
{
    QTemporaryDir root;
    Recorder r;
    // The folder is empty, which must count as a normal case: no exception, and no pause asked of
    // the policy.
    EXPECT_NO_THROW(run_migrations(root.path(), r.policy()));
    EXPECT_TRUE(r.waits.empty());
}

TEST(Launcher, ComposeRunsOnlyBesideItsFileAndItsFailureIsIgnored)
{
    // A stand-in docker, first on PATH, that records its arguments and fails.
    QTemporaryDir bin;
    const QString record = bin.filePath("arguments");
    QFile docker(bin.filePath("docker"));
    ASSERT_TRUE(docker.open(QIODevice::WriteOnly));
    // Writes the working folder and the arguments to the record file. The exit status 3 makes the
    // command fail, so the later check shows that the failure is not passed on.
    docker.write("#!/bin/sh\necho \"$PWD $*\" > \"" + record.toUtf8() + "\"\nexit 3\n");
    // Closing writes out the buffered script and drops the write handle; Linux refuses to execute
    // a file that is still open for writing.
    docker.close();
    // A newly created file has no execute permission, and without it the script could not be run
    // as a command.
    docker.setPermissions(docker.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    QTemporaryDir root;
    ensure_database(root.path());
    // The script creates this file whenever it runs, so its absence proves that no command was
    // started.
    EXPECT_FALSE(QFile::exists(record)) << "no docker-compose.yml, no command";

    QFile compose(QDir(root.path()).filePath("docker-compose.yml"));
    ASSERT_TRUE(compose.open(QIODevice::WriteOnly));
    compose.close();
    EXPECT_NO_THROW(ensure_database(root.path()));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The canonical path is used because the temporary folder may be reached through a symbolic
    // link, which the shell's PWD can show resolved.
    EXPECT_EQ(recorded.readAll().trimmed(),
        QDir(root.path()).canonicalPath().toUtf8()
            + " compose -p velkordin_erp_foundation up -d db");
    qputenv("PATH", path);
}

TEST(Launcher, AdminPasswordIsGoneBeforeComposeStarts)
{
    // A stand-in docker that records whether it inherited the password.
    QTemporaryDir bin;
    const QString record = bin.filePath("environment");
    QFile docker(bin.filePath("docker"));
    ASSERT_TRUE(docker.open(QIODevice::WriteOnly));
    // The form without a colon prints "unset" only for a variable that does not exist; one set to
    // nothing would give "[]". The check can therefore tell removal from blanking.
    docker.write(
        "#!/bin/sh\necho \"[${ERP_ADMIN_PASSWORD-unset}]\" > \"" + record.toUtf8() + "\"\n");
    docker.close();
    docker.setPermissions(docker.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    QTemporaryDir root;
    QFile compose(QDir(root.path()).filePath("docker-compose.yml"));
    ASSERT_TRUE(compose.open(QIODevice::WriteOnly));
    compose.close();
    qputenv("ERP_ADMIN_PASSWORD", "Gizli-Parola-42");
    // The temporary Recorder lives until this whole statement ends, so the pointer inside its
    // policy stays valid during the call.
    start_local_database(root.path(), Recorder().policy());
    qputenv("PATH", path);

    EXPECT_FALSE(qEnvironmentVariableIsSet("ERP_ADMIN_PASSWORD"));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "Compose did not run";
    EXPECT_EQ(recorded.readAll().trimmed(), "[unset]");
}

TEST(Launcher, PackagedRuntimePutsItsFoldersFirst)
{
    QTemporaryDir unpackaged;
    const QByteArray path = qgetenv("PATH");
    // This folder has no plugins subfolder, and PATH must come back unchanged.
    prepare_packaged_runtime(unpackaged.path());
    EXPECT_EQ(qgetenv("PATH"), path);

    QTemporaryDir package;
    ASSERT_TRUE(QDir(package.path()).mkdir("plugins"));
    const QByteArray library_path = qgetenv("LD_LIBRARY_PATH");
    qunsetenv("QT_PLUGIN_PATH");
    prepare_packaged_runtime(package.path());
    const QString plugins = QDir(package.path()).filePath("plugins");
    const QString front = QDir(package.path()).filePath("lib") + ":" + plugins;
    // PATH must keep its former content behind the new folders, hence the colon. LD_LIBRARY_PATH
    // may have been empty before, so only its beginning is compared.
    EXPECT_TRUE(qEnvironmentVariable("PATH").startsWith(front + ":"));
    EXPECT_TRUE(qEnvironmentVariable("LD_LIBRARY_PATH").startsWith(front));
    EXPECT_EQ(qEnvironmentVariable("QT_PLUGIN_PATH"), plugins);

    // A plug-in path set by the environment stays.
    qputenv("QT_PLUGIN_PATH", "/elsewhere");
    prepare_packaged_runtime(package.path());
    EXPECT_EQ(qEnvironmentVariable("QT_PLUGIN_PATH"), "/elsewhere");
    qputenv("PATH", path);
    // qgetenv gives an empty value for an unset variable too, so empty is restored as unset.
    if (library_path.isEmpty()) {
        qunsetenv("LD_LIBRARY_PATH");
    } else {
        qputenv("LD_LIBRARY_PATH", library_path);
    }
    erp::infrastructure::platform::forget_start_values();
}

// Runs in the child process of the death test; the value returned by launch becomes the exit
// status that the test compares with 1.
[[noreturn]] void launch_with_a_bad_setting()
{
    setenv("CENTRAL_API_ENABLED", "belki", 1);
    char name[] = "velkordin-erp";
    char* argv[] = { name, nullptr };
    std::exit(launch(1, argv));
}

TEST(Launcher, BadSettingEndsStartUpBeforeAnyWindow)
{
    // In a process of its own (the test program started again for this case alone), so the
    // settings are read there for the first time, whatever ran here before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is a pattern searched for in the child's error output, so the message must
    // name the setting, in lower case.
    EXPECT_EXIT(launch_with_a_bad_setting(), ::testing::ExitedWithCode(1), "central_api_enabled");
}

} // namespace
