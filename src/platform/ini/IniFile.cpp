/*
 * Reads and rewrites an INI file line by line, reopening and rescanning the whole file on every
 * call, so nothing but the path lives between calls. readLines turns the bytes into lines,
 * sectionLine and keyLine classify each one, read returns the first match, and write edits the
 * line list in memory and saves it in one piece with CRLF endings.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace k7 {

namespace {
// Decodes UTF-8, drops a leading byte-order mark and turns CRLF into LF. A final newline would
// leave an empty last element, which is removed so that each rewrite does not add a blank line.
// *ok is false only when the file cannot be opened.
QStringList readLines(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A line is a header when, once trimmed, it starts with [ and ends with ]; " [ Main ] " gives the
// name Main.
bool sectionLine(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

// Lines starting with ; or # are never keys. Otherwise the first = splits the line, so "Url=a=b"
// gives key Url and value a=b.
bool keyLine(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}
} // namespace

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::read(const QString& section, const QString& key, const QString& fallback) const
{
    bool ok = false;
    const QStringList lines = readLines(m_path, &ok);
    if (!ok)
        return fallback;
    bool inSection = false;
    for (const QString& line : lines) {
        QString name, k, v;
        if (sectionLine(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Keys above the first header belong to no section and are never found. A later header
        // with the same name turns matching on again.
        if (inSection && keyLine(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    }
    return fallback;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    bool ok = false;
    QStringList lines = readLines(m_path, &ok);
    int sectionStart = -1;
    int sectionEnd = lines.size();
    // The range runs from the first header of the section to the next header, or to the end of the
    // file when none follows.
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionLine(lines[i], &name)) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (name.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = i;
        }
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (sectionStart < 0) {
        // A new section goes at the end of the file, after one blank line unless the file already
        // ends with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        bool replaced = false;
        // A new key goes right after the section's last key line, or after the header when there
        // is none, so comments and blank lines that close the section stay below it.
        int lastKey = sectionStart;
        for (int i = sectionStart + 1; i < sectionEnd; ++i) {
            QString k, v;
            if (keyLine(lines[i], &k, &v)) {
                lastKey = i;
                if (k.compare(key, Qt::CaseInsensitive) == 0) {
                    lines[i] = entry;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            lines.insert(lastKey + 1, entry);
    }
    // The file is owner-only before anything goes in: a new one is made so,
    // an older one is narrowed first, and the save keeps the file's mode.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(m_path)) {
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if ((QFile::permissions(m_path) & others) && !QFile::setPermissions(m_path, ownerOnly))
            return false;
    } else {
        QFile made(m_path);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            return false;
    }
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join(QLatin1String("\r\n")).toUtf8());
    out.write("\r\n");
    return out.commit();
}

} // namespace k7
