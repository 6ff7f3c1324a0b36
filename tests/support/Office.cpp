#include "support/Office.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace k7::test {

namespace {

struct Server {
    std::unique_ptr<QTemporaryDir> profile;
    std::unique_ptr<QProcess> process;
    QString pipe;
    bool converted = false;  // a conversion has run since the start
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

// office.py with `args`; its error output when it fails.
bool script(const QStringList& args, int waitMs, QString* error)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(K7_OFFICE_SCRIPT)} + args);
    if (!py.waitForFinished(waitMs)) {
        py.kill();
        py.waitForFinished();
        *error = QStringLiteral("office.py %1 took longer than %2 s").arg(args.value(0)).arg(waitMs / 1000);
        return false;
    }
    if (py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0) {
        *error = QString::fromUtf8(py.readAllStandardError());
        return false;
    }
    return true;
}

bool start(QString* error)
{
    Server& s = server();
    if (s.process && s.process->state() != QProcess::NotRunning)
        return true;
    s.profile = std::make_unique<QTemporaryDir>();
    s.pipe = QStringLiteral("k7office%1").arg(QCoreApplication::applicationPid());
    s.process = std::make_unique<QProcess>();
    s.converted = false;
    s.process->start(officeProgram(),
                     {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                      QStringLiteral("--nologo"),
                      QStringLiteral("-env:UserInstallation=file://") + s.profile->filePath(QStringLiteral("profile")),
                      QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(s.pipe)});
    if (!s.process->waitForStarted(30000)) {
        *error = QStringLiteral("LibreOffice did not start: ") + s.process->errorString();
        s.process.reset();
        return false;
    }
    return true;
}

} // namespace

bool Office::available()
{
    return !officeProgram().isEmpty();
}

QString Office::firstSheetAsCsv(const QString& xlsx, QString* error)
{
    if (!start(error))
        return QString();
    const QFileInfo in(xlsx);
    const QString csv = in.absoluteDir().filePath(in.completeBaseName() + QStringLiteral(".csv"));
    QFile::remove(csv);
    // The first conversion also waits for LibreOffice to come up. On a busy
    // machine that one has written an empty or partial file, so right after
    // the start the file is converted twice and the second is read; an empty
    // file later is asked for once more.
    const int warmUp = server().converted ? 0 : 1;
    server().converted = true;
    for (int attempt = 0; attempt < 2 + warmUp; ++attempt) {
        if (!script({QStringLiteral("convert"), server().pipe, in.absoluteFilePath(), csv}, 240000, error))
            return QString();
        QFile f(csv);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("LibreOffice wrote no ") + csv;
            return QString();
        }
        const QByteArray text = f.readAll();
        if (attempt < warmUp) {
            f.close();
            QFile::remove(csv);
            continue;
        }
        if (!text.isEmpty())
            return QString::fromUtf8(text);
    }
    return QString();
}

void Office::stop()
{
    Server& s = server();
    if (!s.process)
        return;
    QString ignored;
    script({QStringLiteral("stop"), s.pipe}, 30000, &ignored);
    if (!s.process->waitForFinished(30000)) {
        s.process->kill();
        s.process->waitForFinished();
    }
    s.process.reset();
    s.profile.reset();
}

} // namespace k7::test
