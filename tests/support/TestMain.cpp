// One QApplication for every test executable (offscreen), then gtest.
#include "core/Passwords.h"
#include "support/Office.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A test program holds the tests of a whole folder; each k7_test call of the
// folder is a part of it, run alone with --k7-part=<name> (one ctest entry
// each). <program>.parts, written by CMake beside the program, holds a line
// "part<TAB>source" for every source of every part.

// googletest's pattern: '*' any run of characters, '?' any one character.
bool globMatches(const char* pattern, const char* name)
{
    if (*pattern == '\0')
        return *name == '\0';
    if (*pattern == '*')
        return globMatches(pattern + 1, name) || (*name != '\0' && globMatches(pattern, name + 1));
    return *name != '\0' && (*pattern == '?' || *pattern == *name) && globMatches(pattern + 1, name + 1);
}

bool anyMatches(const std::string& patterns, const std::string& name)
{
    size_t from = 0;
    while (true) {
        const size_t to = patterns.find(':', from);
        const std::string one = patterns.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (globMatches(one.c_str(), name.c_str()))
            return true;
        if (to == std::string::npos)
            return false;
        from = to + 1;
    }
}

// Whether --gtest_filter (positive patterns, then '-' and the negative ones) takes `name`.
bool filterTakes(const std::string& filter, const std::string& name)
{
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return (positive.empty() || anyMatches(positive, name)) && (negative.empty() || !anyMatches(negative, name));
}

// The value of --k7-part=<name>, taken out of the arguments.
QString takePart(int& argc, char** argv)
{
    static const char flag[] = "--k7-part=";
    QString part;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
            part = QString::fromLocal8Bit(argv[i] + sizeof flag - 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return part;
}

// Narrows the filter to the tests of `part` (all tests when empty). Every test
// must come from a source of some part: one that came from none would be run
// by no ctest entry. False, with the reason printed, when that or the part fails.
bool selectPart(const QString& part)
{
    QFile file(QCoreApplication::applicationFilePath() + QStringLiteral(".parts"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (part.isEmpty())
            return true;
        std::fprintf(stderr, "--k7-part: %s cannot be read\n", qPrintable(file.fileName()));
        return false;
    }
    QMultiHash<QString, QString> partsOf;  // source (from the project root) -> part
    bool partKnown = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QString name = QString::fromUtf8(line.left(tab));
        partsOf.insert(QString::fromUtf8(line.mid(tab + 1)), name);
        partKnown = partKnown || name == part;
    }
    if (!part.isEmpty() && !partKnown) {
        std::fprintf(stderr, "--k7-part: %s is no part of this program (%s)\n", qPrintable(part),
                     qPrintable(file.fileName()));
        return false;
    }
    // A test's file is the path its compiler was given: absolute or relative.
    const auto partsOfFile = [&partsOf](const QString& path) {
        const QString clean = QDir::cleanPath(path);
        for (auto it = partsOf.constKeyValueBegin(); it != partsOf.constKeyValueEnd(); ++it)
            if (clean == it->first || clean.endsWith(QLatin1Char('/') + it->first))
                return partsOf.values(it->first);
        return QList<QString>();
    };

    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string selected;
    int inPart = 0;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        std::vector<std::string> taken;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            const std::string name = std::string(test.test_suite_name()) + "." + test.name();
            const QList<QString> parts = partsOfFile(QString::fromLocal8Bit(test.file()));
            if (parts.isEmpty()) {
                std::fprintf(stderr, "%s (%s) belongs to no k7_test of this folder: list its source there\n",
                             name.c_str(), test.file());
                return false;
            }
            if (part.isEmpty() || !parts.contains(part))
                continue;
            ++inPart;
            if (filterTakes(userFilter, name))
                taken.push_back(name);
        }
        // A whole suite by its name: gtest prints the filter, and it stays short.
        if (!taken.empty() && int(taken.size()) == suite.total_test_count())
            taken = {std::string(suite.name()) + ".*"};
        for (const std::string& name : taken)
            selected += (selected.empty() ? "" : ":") + name;
    }
    if (part.isEmpty())
        return true;
    if (inPart == 0) {
        std::fprintf(stderr, "--k7-part: %s has no tests\n", qPrintable(part));
        return false;
    }
    // Nothing of the part passes the user's filter: a pattern that matches no test name.
    GTEST_FLAG_SET(filter, selected.empty() ? std::string("-*") : selected);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Accounts made by tests hash at the least cost; PasswordCostTest keeps the standard one.
    k7::core::SetPasswordHashCost(k7::core::LeastPasswordHashCost());
    const QString part = takePart(argc, argv);
    QApplication app(argc, argv);
    // Named as its own program was: temporary folders and titles carry the name.
    if (!part.isEmpty())
        QCoreApplication::setApplicationName(part);
    ::testing::InitGoogleTest(&argc, argv);
    if (!selectPart(part))
        return 1;
    ::testing::AddGlobalTestEnvironment(new k7::test::TemplateCleanup);
    ::testing::AddGlobalTestEnvironment(new k7::test::OfficeShutdown);
    return RUN_ALL_TESTS();
}
