/*
 * Turns stored attachment names into harmless local file names, judges whether a file would start
 * as a program, and writes copies into one private temporary folder per run. The folder lives in a
 * function-local static, is created on demand by privateCopyFolder() and removed by removeCopies()
 * at application shutdown; writePrivateCopy() joins the folder, the cleaned name and
 * writeWholeFile().
 */
#include "media/data/MaterialFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

namespace k7::media {

namespace {

std::unique_ptr<QTemporaryDir>& copyFolder()
{
    // One folder per process; reset() destroys the QTemporaryDir, which removes the folder with
    // its contents.
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

void removeCopies()
{
    copyFolder().reset();
}

} // namespace

QString safeFileName(const QString& storedName)
{
    // Only the last part of whatever folder separators the name holds.
    QString name = storedName;
    // Whichever separator comes last wins: for "../..evil" the cut leaves "..evil", the loop below
    // makes it ".evil", and dropping the leading dot gives "evil".
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    QString out;
    for (QChar c : name)
        out += (c.unicode() < 0x20 || c == QLatin1Char(':') || c.unicode() == 0x7F) ? QLatin1Char('_') : c;
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' ')))
        out.remove(0, 1);
    // A name that cleans down to nothing, such as "..", which becomes "." and then "", comes back
    // as "file".
    return out.isEmpty() ? QStringLiteral("file") : out;
}

bool runsAsProgram(const QString& fileName, const QByteArray& head)
{
    static const char* const kEndings[] = {
        "desktop", "exe", "com", "bat", "cmd", "msi", "msp", "scr", "pif", "lnk", "cpl", "hta", "reg",
        "vbs", "vbe", "js", "jse", "wsf", "wsh", "ps1", "psm1", "jar", "sh", "bash", "csh", "ksh", "zsh",
        "run", "bin", "appimage", "py", "pyw", "pl", "rb", "php", "application", "flatpakref", "url", "elf"};
    // suffix() is the text after the last dot, lowercased, so "report.PDF.EXE" matches "exe"; a
    // name ending in a dot has an empty suffix and matches no ending.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const char* e : kEndings)
        if (suffix == QLatin1String(e))
            return true;
    // Programs and scripts under a harmless name still show what they are.
    return head.startsWith("\x7f" "ELF") || head.startsWith("MZ") || head.startsWith("#!")
        || head.startsWith("[Desktop Entry]");
}

QString privateCopyFolder()
{
    auto& folder = copyFolder();
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/k7velm-XXXXXX"));
        // A folder that could not be made is dropped, so the next call tries again.
        if (!folder->isValid()) {
            folder.reset();
            return {};
        }
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Removal at shutdown is registered only when an application object exists.
        if (QCoreApplication::instance())
            qAddPostRoutine(removeCopies);
    }
    return folder->path();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file of that name untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString writePrivateCopy(const QString& stamp, const QString& storedName, const QByteArray& bytes, QString* error)
{
    const QString folder = privateCopyFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("临时文件夹不能建立!");
        return {};
    }
    // The stamp goes in front as given; only the stored name is cleaned.
    const QString path = QDir(folder).filePath(stamp + safeFileName(storedName));
    if (!writeWholeFile(path, bytes, error))
        return {};
    // Owner only, and never executable whatever the umask left.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

} // namespace k7::media
