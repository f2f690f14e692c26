// What each layer of src/ may include: read from the #include lines of every source file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// One include line as found in the text. The rules decide by name and angled, and by file where
// the place matters; line serves only the message.
struct Include {
    QString file; // relative to src/
    int line = 0;
    QString name; // as written between the quotes or brackets
    bool angled = false;
};

QString source_root()
{
    // Built from a path fixed at compile time, so the tests can be started from any working
    // directory.
    return QDir(QStringLiteral(ERP_SOURCE_DIR)).filePath(QStringLiteral("src"));
}

// Reads the files as plain text without a preprocessor, so an include inside an inactive #if block
// is counted as well.
std::vector<Include> includes_under(const QString& folder)
{
    // Captures the opening mark and the name: "# include <QtWidgets/QLabel>" gives "<" and
    // "QtWidgets/QLabel". The anchor at the start of the line keeps out directives behind a "//".
    static const QRegularExpression directive(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    std::vector<Include> result;
    const QDir root(source_root());
    QDirIterator files(root.filePath(folder), { QStringLiteral("*.h"), QStringLiteral("*.cpp") },
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // An unreadable file fails the test instead of being passed over, since its includes
            // would otherwise count as allowed. The remaining files are still read.
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        QTextStream stream(&file);
        int number = 0;
        while (!stream.atEnd()) {
            const QString text = stream.readLine();
            // Counted before the match, so the first line of a file is 1, as editors show it.
            ++number;
            const QRegularExpressionMatch match = directive.match(text);
            if (match.hasMatch()) {
                // The path is stored relative to src/ with forward slashes, the form that the
                // folder comparisons in the rules expect.
                result.push_back(Include { root.relativeFilePath(path), number,
                    match.captured(2).trimmed(), match.captured(1) == QLatin1String("<") });
            }
        }
    }
    return result;
}

// Every header name of the Qt Widgets module ("QPushButton", "qpushbutton.h", ...).
const QSet<QString>& widgets_headers()
{
    // The folder is listed once, at the first call, and the set is kept for the rest of the run. A
    // missing folder would give an empty set, and bare names such as <QPushButton> would then go
    // unnoticed.
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const QDir folder(QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath))
                              .filePath(QStringLiteral("QtWidgets")));
        for (const QString& name : folder.entryList(QDir::Files)) {
            found.insert(name);
        }
        return found;
    }();
    return names;
}

// Accepts three spellings: the whole module, a header with the module prefix, and a bare header
// name. So <QtWidgets>, <QtWidgets/QLabel> and <QPushButton> count, while <QString> does not, and
// neither does a quoted name.
bool is_widgets(const Include& include)
{
    if (!include.angled) {
        return false;
    }
    if (include.name.startsWith(QStringLiteral("QtWidgets/"))
        || include.name == QStringLiteral("QtWidgets")) {
        return true;
    }
    return !include.name.contains(QLatin1Char('/')) && widgets_headers().contains(include.name);
}

// The slash in the prefix keeps out other names that merely begin with the same letters.
bool is_pqxx(const Include& include)
{
    return include.angled
        && (include.name.startsWith(QStringLiteral("pqxx/"))
            || include.name == QStringLiteral("pqxx"));
}

// The slash is added before comparing, so "application/x.h" belongs to the folder "application"
// but "applications.h" does not. A quoted name without its folder is not recognised, so the rules
// depend on includes being written from src/.
bool is_project(const Include& include, const char* folder)
{
    return !include.angled
        && include.name.startsWith(QString::fromLatin1(folder) + QLatin1Char('/'));
}

// The test is a plain function pointer, so it takes functions and lambdas without captures;
// whatever a rule needs must come from the Include itself.
struct Rule {
    const char* what;
    bool (*breaks)(const Include&);
};

// "file:line: includes <name> (what)" for each include that breaks a rule of the layer.
QStringList offences(const QStringList& folders, const std::vector<Rule>& rules)
{
    QStringList found;
    for (const QString& folder : folders) {
        for (const Include& include : includes_under(folder)) {
            // Every rule is asked, without stopping at the first hit, so one include can give
            // several lines.
            for (const Rule& rule : rules) {
                if (rule.breaks(include)) {
                    // Gives, for example, "src/core/y.h:5: includes <QtWidgets/QLabel> (Qt
                    // Widgets)". Two tests below cut the file path back out of this text, so the
                    // "src/" at the start and the colon after the path must stay.
                    found << QStringLiteral("src/%1:%2: includes %3%4%5 (%6)")
                                 .arg(include.file)
                                 .arg(include.line)
                                 .arg(include.angled ? QStringLiteral("<") : QStringLiteral("\""),
                                     include.name,
                                     include.angled ? QStringLiteral(">") : QStringLiteral("\""),
                                     QString::fromLatin1(rule.what));
                }
            }
        }
    }
    return found;
}

std::string report(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

const Rule kWidgets { "Qt Widgets", is_widgets };
const Rule kPqxx { "libpqxx", is_pqxx };
// Covers the domain folder as well, so a layer barred from the application layer is barred from
// the domain too.
const Rule kApplication { "the application layer",
    [](const Include& i) { return is_project(i, "application") || is_project(i, "domain"); } };
const Rule kInfrastructure { "the infrastructure layer",
    [](const Include& i) { return is_project(i, "infrastructure"); } };
const Rule kPresentation { "the presentation layer",
    [](const Include& i) { return is_project(i, "presentation"); } };

} // namespace

TEST(LayersTest, SourcesAndWidgetsHeadersAreFound)
{
    // Guards the rules below against passing because nothing was read.
    EXPECT_TRUE(widgets_headers().contains(QStringLiteral("QPushButton")))
        << QLibraryInfo::path(QLibraryInfo::HeadersPath).toStdString();
    // QString belongs to QtCore; finding it here would mean that the set reaches beyond the
    // widgets module and the rules report too much.
    EXPECT_FALSE(widgets_headers().contains(QStringLiteral("QString")));
    for (const char* folder :
        { "core", "domain", "application", "infrastructure", "presentation" }) {
        // A misspelt or moved folder yields no includes and therefore no offences, which would
        // look like a pass.
        EXPECT_FALSE(includes_under(QString::fromLatin1(folder)).empty()) << folder;
    }
}

TEST(LayersTest, CoreIncludesNothingAboveIt)
{
    const QStringList found = offences({ QStringLiteral("core") },
        { kApplication, kInfrastructure, kPresentation, kPqxx, kWidgets });
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(LayersTest, ApplicationIncludesNeitherStorageNorScreens)
{
    // Both folders are checked as one layer, and includes between them are not reported.
    const QStringList found = offences({ QStringLiteral("domain"), QStringLiteral("application") },
        { kInfrastructure, kPresentation, kPqxx, kWidgets });
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(LayersTest, InfrastructureIncludesNoScreensAndLibpqxxOnlyInItsDatabaseFolder)
{
    // Looks at where the include stands as well as at its name: a file in infrastructure/database/
    // may include libpqxx, one in infrastructure/platform/ is reported.
    const Rule pqxx_outside_database { "libpqxx outside infrastructure/database",
        [](const Include& i) {
            return is_pqxx(i) && !i.file.startsWith(QStringLiteral("infrastructure/database/"));
        } };
    const QStringList found = offences(
        { QStringLiteral("infrastructure") }, { kPresentation, kWidgets, pqxx_outside_database });
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(LayersTest, PresentationNeverIncludesLibpqxx)
{
    // Only libpqxx is barred for the whole layer; includes of widgets, the application and
    // infrastructure pass here, and narrower tests below restrict parts of it.
    const QStringList found = offences({ QStringLiteral("presentation") }, { kPqxx });
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

// Pages, dialogs and the screen kit know callables, records and flags: no storage, no session,
// no central client (all of them infrastructure). Only the adapters and the composition root
// (presentation/qt/*.cpp at the top) bind them.
TEST(LayersTest, PagesIncludeNoInfrastructure)
{
    QStringList folders;
    const QDir screens(QDir(source_root()).filePath(QStringLiteral("presentation/qt")));
    // Takes the folders from the disk, so a new page folder is checked without being added here.
    // Files directly in presentation/qt are not in the list, as only directories are asked for.
    for (const QString& folder : screens.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder != QLatin1String("adapters")) {
            folders << QStringLiteral("presentation/qt/") + folder;
        }
    }
    // A wrong path would leave the list empty and the test would pass without having read a file.
    EXPECT_TRUE(folders.contains(QStringLiteral("presentation/qt/widgets")));
    const QStringList found = offences(folders, { kInfrastructure, kPqxx });
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

bool is_service(const Include& include)
{
    if (!is_project(include, "application")) {
        return false;
    }
    // Keeps only what follows the last slash, so "application/cash/cash_service.h" is judged as
    // "cash_service.h". The kind of header is known by this ending alone; a service header named
    // otherwise would not be noticed.
    const QString name = include.name.section(QLatin1Char('/'), -1);
    return name.endsWith(QStringLiteral("_service.h"))
        || name.endsWith(QStringLiteral("_repository.h"))
        || name.endsWith(QStringLiteral("_ledger.h"));
}

// Pages, dialogs and the screen kit know the engine's records, pricing and formatting
// functions only: no service, storage contract or ledger of the application layer, wherever
// they stand under presentation/qt/. Only the adapters and the composition root
// (presentation/qt/application.*) build services.
TEST(LayersTest, PagesIncludeNoApplicationService)
{
    const Rule service { "an application service", is_service };
    QStringList found;
    for (const QString& line : offences({ QStringLiteral("presentation/qt") }, { service })) {
        // From "src/presentation/qt/cash/a.h:7: includes ..." the part before the first colon is
        // taken, and dropping four characters leaves "presentation/qt/cash/a.h".
        const QString file = line.section(QLatin1Char(':'), 0, 0).mid(4); // after "src/"
        // The dot after "application" limits the exception to that one file name with any
        // extension; a file whose name merely starts with the word is still reported.
        if (!file.startsWith(QStringLiteral("presentation/qt/adapters/"))
            && !file.startsWith(QStringLiteral("presentation/qt/application."))) {
            found << line;
        }
    }
    EXPECT_TRUE(found.isEmpty()) << report(found);
    // The adapters do include services, so an empty result here would mean that the rule no longer
    // recognises them and the check above proves nothing.
    EXPECT_FALSE(offences({ QStringLiteral("presentation/qt/adapters") }, { service }).isEmpty())
        << "the rule reads the adapters' service includes";
}

// The page callables and form records are what both kinds of adapter include: no widget, and
// nothing of the project beyond records and other callables or forms.
TEST(LayersTest, PageCallablesAndFormsHoldNoWidget)
{
    // Chooses the files to be judged by their name ending, leaving out those in the adapters
    // folder.
    const auto shared = [](const QString& file) {
        return !file.startsWith(QStringLiteral("presentation/qt/adapters/"))
            && (file.endsWith(QStringLiteral("_callables.h"))
                || file.endsWith(QStringLiteral("_forms.h")));
    };
    // Such a header may include another callables or forms header, but nothing else from the
    // presentation folder.
    const Rule screens { "a screen", [](const Include& i) {
                            return is_project(i, "presentation")
                                && !i.name.endsWith(QStringLiteral("_callables.h"))
                                && !i.name.endsWith(QStringLiteral("_forms.h"));
                        } };
    QStringList found;
    for (const QString& line :
        offences({ QStringLiteral("presentation") }, { kWidgets, kInfrastructure, screens })) {
        const QString file = line.section(QLatin1Char(':'), 0, 0).mid(4); // after "src/"
        if (shared(file)) {
            found << line;
        }
    }
    EXPECT_TRUE(found.isEmpty()) << report(found);
    EXPECT_FALSE(includes_under(QStringLiteral("presentation/qt/cash")).empty());
}

TEST(LayersTest, RulesReadIncludeNamesExactly)
{
    // The first two differ only in brackets and quotes: the same name is a widget header in the
    // one and not in the other.
    const Include widget { QStringLiteral("application/x.h"), 3, QStringLiteral("QWidget"), true };
    const Include quoted { QStringLiteral("application/x.h"), 4, QStringLiteral("QWidget"), false };
    const Include nested { QStringLiteral("core/y.h"), 5, QStringLiteral("QtWidgets/QLabel"),
        true };
    const Include core_widget_free { QStringLiteral("core/y.h"), 6, QStringLiteral("QString"),
        true };
    EXPECT_TRUE(is_widgets(widget));
    EXPECT_FALSE(is_widgets(quoted));
    EXPECT_TRUE(is_widgets(nested));
    EXPECT_FALSE(is_widgets(core_widget_free));
    // The file is left empty because this rule looks only at the name and the brackets.
    EXPECT_TRUE(is_pqxx(Include { {}, 1, QStringLiteral("pqxx/pqxx"), true }));
    EXPECT_TRUE(
        kApplication.breaks(Include { {}, 1, QStringLiteral("domain/identity/user.h"), false }));
    EXPECT_FALSE(kApplication.breaks(Include { {}, 1, QStringLiteral("applications.h"), false }));
    // The last row has a service ending but lies outside the application folder, so the ending
    // alone must not be enough.
    const std::pair<const char*, bool> engine_parts[] = {
        { "application/cash/cash_service.h", true },
        { "application/cash/cash_repository.h", true },
        { "application/cash/cash_ledger.h", true },
        { "application/cash/cash_records.h", false },
        { "application/catalog_quotes/quote_pricing.h", false },
        { "application/common/quantity_text.h", false },
        { "presentation/qt/widgets/row_service.h", false },
    };
    for (const auto& [name, breaks] : engine_parts) {
        EXPECT_EQ(is_service(Include { {}, 1, QString::fromLatin1(name), false }), breaks) << name;
    }
}
