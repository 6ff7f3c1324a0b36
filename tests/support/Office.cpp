#include "support/Office.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace k7::test {

namespace {

// A start on a loaded machine has taken minutes, so the wait for LibreOffice
// ends when LibreOffice does; one alive but silent this long is hung (ctest
// stops a test program at 600 s).
constexpr qint64 HungMs = 480000;

struct Server {
    std::unique_ptr<QTemporaryDir> dir;  // profile, office.log and the CSV files
    std::unique_ptr<QProcess> process;
    QString pipe;
    int conversions = 0;
};

Server& server()
{
    static Server s;
    return s;
}

QString officeProgram()
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return office;
}

QString officeLog()
{
    QFile f(server().dir->filePath(QStringLiteral("office.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
}

// Whether the office process has ended; *why then says how.
bool officeEnded(QString* why)
{
    QProcess& p = *server().process;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(0))
        return false;
    *why = QStringLiteral("LibreOffice ended (exit code %1): %2").arg(p.exitCode()).arg(officeLog());
    return true;
}

// office.py with `args`, waited for as long as LibreOffice lives; its error
// output when it fails.
bool script(const QStringList& args, QString* error)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(K7_OFFICE_SCRIPT)} + args);
    if (!py.waitForStarted(HungMs)) {
        *error = QStringLiteral("office.py did not start: ") + py.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (py.state() != QProcess::NotRunning && !py.waitForFinished(250)) {
        QString why;
        const bool ended = officeEnded(&why);
        if (ended || clock.elapsed() > HungMs) {
            py.kill();
            py.waitForFinished();
            *error = ended ? why : QStringLiteral("LibreOffice gave no answer in %1 s").arg(HungMs / 1000);
            return false;
        }
    }
    if (py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0) {
        // Never an empty text: the caller takes an empty one for success.
        *error = QStringLiteral("office.py %1 %2: %3")
                     .arg(py.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed, signal")
                                                                 : QStringLiteral("ended with exit code"))
                     .arg(py.exitCode())
                     .arg(QString::fromUtf8(py.readAllStandardError()));
        return false;
    }
    return true;
}

// The profile says that this version has run in it before: a new profile has
// LibreOffice run its graphics self-test at every start, seconds of processor
// time before it takes a connection.
bool writeProfile(const QString& profile, QString* error)
{
    QFile f(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!QDir().mkpath(profile + QStringLiteral("/user")) || !f.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("no LibreOffice profile in ") + profile;
        return false;
    }
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
            "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
            "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
            "oor:op=\"fuse\"><value>99.9</value></prop></item>\n"
            "</oor:items>\n");
    return f.flush();
}

bool start(QString* error)
{
    Server& s = server();
    QString why;
    if (s.process && !officeEnded(&why))
        return true;
    const QString office = officeProgram();
    if (office.isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed (scripts/deps --test installs it)");
        return false;
    }
    s.process.reset();
    s.dir = std::make_unique<QTemporaryDir>();
    const QString profile = s.dir->filePath(QStringLiteral("profile"));
    if (!s.dir->isValid()) {
        *error = QStringLiteral("no temporary folder for LibreOffice: ") + s.dir->errorString();
        return false;
    }
    if (!writeProfile(profile, error))
        return false;
    // A name of this start alone: an office that another program left behind
    // under the same process id can never answer in its place.
    s.pipe = QStringLiteral("k7office%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    s.process = std::make_unique<QProcess>();
    s.process->setProcessChannelMode(QProcess::MergedChannels);
    s.process->setStandardOutputFile(s.dir->filePath(QStringLiteral("office.log")));
    // A process group of its own: stop() ends the soffice.bin that oosplash starts too.
    s.process->setChildProcessModifier([] { ::setsid(); });
    s.process->start(office, {QStringLiteral("--headless"), QStringLiteral("--invisible"),
                              QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                              QStringLiteral("-env:UserInstallation=file://") + profile,
                              QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(s.pipe)});
    if (!s.process->waitForStarted(HungMs)) {
        *error = QStringLiteral("LibreOffice did not start: ") + s.process->errorString();
        s.process.reset();
        return false;
    }
    return true;
}

} // namespace

QString Office::firstSheetAsCsv(const QString& xlsx, QString* error)
{
    if (!start(error))
        return QString();
    // Into the office's own folder under a name of this conversion alone.
    Server& s = server();
    const QString csv = s.dir->filePath(QStringLiteral("%1.csv").arg(++s.conversions));
    if (!script({QStringLiteral("convert"), s.pipe, QFileInfo(xlsx).absoluteFilePath(), csv}, error))
        return QString();
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("LibreOffice wrote no ") + csv;
        return QString();
    }
    const QString text = QString::fromUtf8(f.readAll());
    f.remove();
    return text;
}

void Office::stop()
{
    Server& s = server();
    if (!s.process)
        return;
    if (s.process->state() != QProcess::NotRunning) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(K7_OFFICE_SCRIPT), QStringLiteral("stop"), s.pipe});
        if (!py.waitForFinished(30000))
            py.kill();
        py.waitForFinished();
        if (!s.process->waitForFinished(30000)) {
            // oosplash is not reaped yet, so its group is still ours to end.
            ::kill(-static_cast<pid_t>(s.process->processId()), SIGKILL);
            s.process->waitForFinished();
        }
    }
    s.process.reset();
    s.dir.reset();
}

::testing::AssertionResult calcShows(const QString& xlsx, const QStringList& texts)
{
    QString error;
    const QString csv = Office::firstSheetAsCsv(xlsx, &error);
    if (!error.isEmpty())
        return ::testing::AssertionFailure()
               << "LibreOffice did not convert " << xlsx.toStdString() << ": " << error.toStdString();
    QStringList missing;
    for (const QString& text : texts)
        if (!csv.contains(text))
            missing << text;
    if (missing.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "LibreOffice shows no \"" << missing.join(QStringLiteral("\", \"")).toStdString()
                                         << "\" in the first sheet of " << xlsx.toStdString() << ":\n"
                                         << csv.toStdString();
}

} // namespace k7::test
