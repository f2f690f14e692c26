// Pictures of every module page as a user sees it: the program signed in over the generated
// agency, its main window at each screen size, in each of the four designs, every page of the
// sidebar opened in turn and saved as a PNG (offscreen).
//
//   screens_tour --size=small|medium|large --out=FOLDER [--window=1366x768,1440x900]
//
// ERP_BENCH_DATABASE_URL and ERP_BENCH_ADMIN_PASSWORD as for agency_bench; scripts/bench tour
// sets all of that up. Message boxes are written to standard error instead of waiting.

#include "agency.h"
#include "offscreen_screen.h"
#include "reporting_dialogs.h"
#include "infrastructure/background_backup.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/application.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/module_titles.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/background_read.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace ui = erp::presentation;

// The page's reads done and what they set off laid out and painted.
void settle()
{
    // Reads come first: their results are what posts the layout and paint events that the rounds
    // below work off.
    ui::wait_for_reads();
    // Handling one event can post others, such as a layout request that leads to a repaint, so a
    // single pass may stop halfway. The number of rounds is fixed; the loop does not test whether
    // the queue is empty.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Objects handed to deleteLater() are not freed by processEvents() when no event loop is
    // running, so they are flushed here and do not pile up from page to page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Süreçler / Standartlar" -> "surecler-standartlar".
QString file_name_of(const QString& title)
{
    QString ascii;
    for (const QChar c : title.toLower()) {
        switch (c.unicode()) {
        case u'ç': ascii += u'c'; break;
        case u'ğ': ascii += u'g'; break;
        case u'ı': ascii += u'i'; break;
        case u'ö': ascii += u'o'; break;
        case u'ş': ascii += u's'; break;
        case u'ü': ascii += u'u'; break;
        case 0x0307: break; // the dot that lowering "İ" leaves
        // Spaces, punctuation and letters outside ASCII that have no case above all become a dash.
        default: ascii += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'-');
        }
    }
    // Splitting and joining collapses runs of dashes and drops them at the ends:
    // "surecler---standartlar" becomes "surecler-standartlar". Titles that reduce to the same text
    // would share one file name.
    return ascii.split(u'-', Qt::SkipEmptyParts).join(u'-');
}

std::vector<QSize> sizes_of(const std::string& list)
{
    std::vector<QSize> sizes;
    for (const QString& item : QString::fromStdString(list).split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u'x');
        // toInt() gives 0 for text that is no number, so a malformed item is dropped without a
        // message: "1366x768,wide" yields one size. The separator is a lower-case x.
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0) {
            sizes.emplace_back(parts[0].toInt(), parts[1].toInt());
        }
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    std::string size = "small";
    std::string out;
    std::string windows = "1366x768,1440x900";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A match at position 0 means the argument starts with the option, and 7 is the length of
        // "--size=". A repeated option overrides the earlier one; unknown arguments are ignored.
        if (argument.rfind("--size=", 0) == 0) {
            size = argument.substr(7);
        } else if (argument.rfind("--out=", 0) == 0) {
            out = argument.substr(6);
        } else if (argument.rfind("--window=", 0) == 0) {
            windows = argument.substr(9);
        }
    }
    const std::vector<QSize> window_sizes = sizes_of(windows);
    if (out.empty() || window_sizes.empty()) {
        std::fprintf(stderr,
            "usage: screens_tour --size=small|medium|large --out=FOLDER [--window=WxH,...]\n");
        return 2;
    }
    const int scale = bench::scale_of(size);
    const std::string url = bench::environment("ERP_BENCH_DATABASE_URL");
    qputenv("DATABASE_URL", QByteArray::fromStdString(url));

    // Declared before the application object, so the folder is deleted only after that object is
    // gone.
    QTemporaryDir platform_folder;
    // Qt picks its platform plugin while QApplication is being constructed, so this has to come
    // first.
    bench::choose_offscreen_platform(platform_folder);
    QApplication qt(argc, argv);
    bench::ReportingDialogs dialogs;
    ui::install_dialog_service(&dialogs);
    {
        // The block closes this database object before the program itself is built.
        erp::core::Settings settings;
        settings.database_url = QString::fromStdString(url);
        erp::infrastructure::database::Database database(settings);
        bench::prepare(database, url, scale);
    }

    ui::QtApplication program(qt);
    if (!program.login(QStringLiteral("admin"), bench::password(), std::nullopt).accepted) {
        std::fprintf(stderr, "the login was refused\n");
        return 1;
    }
    program.start_local_application();
    // A backup still running could otherwise overlap the first pictures.
    erp::infrastructure::BackgroundBackup::wait_for_running();
    settle();
    ui::MainWindow* window = program.main_window();

    const QDir folder(QString::fromStdString(out));
    folder.mkpath(QStringLiteral("."));
    int saved = 0;
    for (const ui::Theme design : ui::SELECTABLE_THEMES) {
        const QString design_name = ui::theme_value(design);
        program.apply_theme(design_name);
        settle();
        for (const QSize& window_size : window_sizes) {
            // A maximized or full-screen window does not take its size from resize(), so it goes
            // back to the normal state first.
            window->showNormal();
            window->resize(window_size);
            settle();
            const QStringList titles
                = QStringList { ui::module_titles::kDashboard } + window->sidebar_modules();
            for (const QString& title : titles) {
                window->open_module(title);
                settle();
                // The name carries the requested size, as in "1366x768-surecler-standartlar.png"
                // after the design, not the size of the grabbed picture.
                const QString path = folder.filePath(QStringLiteral("%1-%2x%3-%4.png")
                        .arg(design_name)
                        .arg(window_size.width())
                        .arg(window_size.height())
                        .arg(file_name_of(title)));
                // A failed save is reported and the tour goes on, so the final count covers only
                // the files written.
                if (window->grab().save(path)) {
                    ++saved;
                } else {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
                }
            }
        }
    }
    std::printf("%d pictures in %s\n", saved, qPrintable(folder.absolutePath()));
    return 0;
}
