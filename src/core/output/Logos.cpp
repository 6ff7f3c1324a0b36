/*
 * Writes a company, vendor or client icon stored in the database to a temporary file and returns
 * its path, for use with InsertExcelPicture. Any failure gives an empty path; only a failed
 * database read is shown to the user.
 */
#include "core/output/Logos.h"

#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QDir>
#include <QFile>

namespace k7::core {

namespace {

// Only letters, digits, '-' and '_' of the key reach the file name; anything
// else is written as its code, so distinct keys keep distinct names.
QString safeKey(const QString& key)
{
    QString out;
    for (QChar c : key) {
        const ushort u = c.unicode();
        // Each escape is '_' plus four hex digits, which covers any UTF-16 unit. Because '_' is
        // escaped too, 'A/1' becomes 'A_002f1' and no key can spell another key's escape.
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-')
            out += c;
        else
            out += QStringLiteral("_%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

QString SaveIconToTemp(const QString& strKind, const QString& strKey)
{
    Session& s = Session::current();
    Recordset rs;
    DbError err;
    bool read = false;
    if (strKind == QLatin1String("Company")) {
        read = s.db().select(QStringLiteral("SELECT IconFileType, IconFile FROM m_Company WHERE Company_ID = ?"),
                             {strKey}, rs, &err);
    } else if (strKind == QLatin1String("Vendor") || strKind == QLatin1String("Client")) {
        bool isNumber = false;
        const qlonglong id = strKey.trimmed().toLongLong(&isNumber);
        // A vendor or client key must be a whole number, with surrounding spaces allowed;
        // otherwise nothing is queried.
        if (!isNumber)
            return {};
        read = s.db().select(strKind == QLatin1String("Vendor")
                                 ? QStringLiteral("SELECT IconFileType, IconFile FROM sms_Vendor WHERE Vendor_ID = ?")
                                 : QStringLiteral("SELECT IconFileType, IconFile FROM crm_Client WHERE Client_ID = ?"),
                             {id}, rs, &err);
    } else {
        return {};
    }
    if (!read) {
        // No parent is passed, so the message has no owner window.
        ui::critical(nullptr, QStringLiteral("错误"), err.text);
        return {};
    }
    if (rs.empty())
        return {};
    // The stored type must be one a workbook can hold; it never goes into the name as written.
    const xl::PictureType type = xl::pictureTypeForExtension(rs.text(0, QStringLiteral("IconFileType")));
    if (type == xl::PictureType::Unknown)
        return {};
    // Falls back to the system temp directory when the session has none.
    QString dir = s.strTempPath.isEmpty() ? QDir::tempPath() : s.strTempPath;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(strKind + QLatin1Char('_') + safeKey(strKey) + xl::pictureExtension(type));
    QFile f(path);
    // An existing file of the same name is overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const QByteArray bytes = rs.value(0, QStringLiteral("IconFile")).toByteArray();
    // A short write removes the partial file, so no truncated picture stays behind.
    if (f.write(bytes) != bytes.size()) {
        f.close();
        f.remove();
        return {};
    }
    return path;
}

void InsertExcelPicture(xl::Worksheet& sheet, const QString& strCell, const QString& strPath, int intHeight,
                        int intWidth)
{
    const auto cell = xl::parseCell(strCell);
    // A cell reference that parseCell rejects inserts nothing.
    if (!cell)
        return;
    sheet.insertPicture(cell->row, cell->col, strPath, intWidth, intHeight);
}

} // namespace k7::core
