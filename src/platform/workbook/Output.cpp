#include "platform/workbook/Output.h"

#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace k7::xl {

QString templatePath(const QString& baseName)
{
    QString app = Session::current().strAppPath;
    if (app.isEmpty())
        app = QCoreApplication::applicationDirPath();
    return QDir(app).filePath(QStringLiteral("Template/") + baseName + QStringLiteral(".xltx"));
}

QString missingTemplateText(const QString& what, const QString& path)
{
    return what + QStringLiteral("模板文件\"") + QDir::toNativeSeparators(path) + QStringLiteral("\"丢失!\n\r") +
           QStringLiteral("请咨询系统管理员!");
}

std::unique_ptr<Workbook> openTemplate(const QString& what, const QString& baseName, QString* message)
{
    const QString path = templatePath(baseName);
    std::unique_ptr<Workbook> wb = QFile::exists(path) ? Workbook::open(path) : nullptr;
    if (!wb && message)
        *message = missingTemplateText(what, path);
    return wb;
}

QString saveAndOpen(Workbook& wb, const QString& baseName, QString* error)
{
    QString dir = Session::current().strTempPath;
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    // Only a safe part of the caller's name goes into the file name.
    QString base = baseName;
    base.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+")), QStringLiteral("_"));
    base = base.left(40);
    if (base.isEmpty())
        base = QStringLiteral("workbook");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path;
    for (int n = 0;; ++n) {
        path = QDir(dir).filePath(QStringLiteral("%1_%2%3.xlsx")
                                      .arg(base, stamp, n ? QStringLiteral("_%1").arg(n) : QString()));
        // Made here, not only tested for: another program saving in the same
        // second cannot take the same name.
        QFile reserve(path);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (QFile::exists(path))
            continue;
        if (error)
            *error = reserve.errorString();
        return {};
    }
    if (!wb.save(path, error)) {
        QFile::remove(path);
        return {};
    }
    // Written is done: without a program to open it the user learns where it is.
    ui::showWrittenFile(nullptr, path);
    return path;
}

} // namespace k7::xl
