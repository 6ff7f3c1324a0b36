/*
 * Reads and writes the program's settings file through IniFile and keeps its connection section in
 * step with ConnectionSettings. The connection password is scrambled when written and unscrambled
 * when read. ReadLengthValue parses a leading number and keeps it only inside the 16-bit signed
 * range.
 */
#include "core/Settings.h"

#include "core/Scramble.h"
#include "platform/ini/IniFile.h"

#include <cmath>

namespace k7::core {

QString ReadIni(const QString& section, const QString& key, const QString& file)
{
    QString v = IniFile(file).read(section, key, QStringLiteral("N"));
    if (v == QLatin1String("N"))
        return QString();
    return v.left(255);
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file)
{
    IniFile(file).write(section, key, value);  // a failed write is not reported
}

int ReadLengthValue(const QString& value)
{
    const QString t = value.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digitsStart = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    const QString number = t.left(i);
    // No digit before the point gives 0, as do "." and "-."; ".5" passes this test but then rounds
    // to 0.
    if (i == digitsStart || number == QLatin1String(".") || number.endsWith(QLatin1String("-.")))
        return 0;
    bool ok = false;
    const double d = number.toDouble(&ok);
    if (!ok)
        return 0;
    // Examples: "2.5" gives 2, "3.5" gives 4, "12abc" gives 12.
    const double r = std::nearbyint(d);  // default rounding: half to even
    // Values outside the 16-bit signed range read as 0, e.g. "40000".
    if (r > 32767 || r < -32768)
        return 0;
    return static_cast<int>(r);
}

ConnectionSettings ReadConnectionSettings(const QString& iniFile, const QString& appPath)
{
    ConnectionSettings s;
    Dialect::driverFromName(ReadIni(QStringLiteral("Connection"), QStringLiteral("Driver"), iniFile), &s.driver);
    s.server = ReadIni(QStringLiteral("Connection"), QStringLiteral("Server Name"), iniFile);
    s.database = ReadIni(QStringLiteral("Connection"), QStringLiteral("Database Name"), iniFile);
    s.user = ReadIni(QStringLiteral("Connection"), QStringLiteral("User Name"), iniFile);
    // A missing or empty stored password unscrambles to an empty one.
    s.password = UnscrambleText(ReadIni(QStringLiteral("Connection"), QStringLiteral("User Password"), iniFile));
    s.baseDir = appPath;
    return s;
}

void WriteConnectionSettings(const ConnectionSettings& s, const QString& iniFile)
{
    WriteIni(QStringLiteral("Connection"), QStringLiteral("Server Name"), s.server, iniFile);
    WriteIni(QStringLiteral("Connection"), QStringLiteral("Database Name"), s.database, iniFile);
    WriteIni(QStringLiteral("Connection"), QStringLiteral("User Name"), s.user, iniFile);
    WriteIni(QStringLiteral("Connection"), QStringLiteral("User Password"), ScrambleText(s.password), iniFile);
    WriteIni(QStringLiteral("Connection"), QStringLiteral("Driver"), Dialect::driverName(s.driver), iniFile);
}

QString DatabaseLine(const QString& iniFile)
{
    // Without the file the line is left empty rather than naming an empty database and server.
    if (!IniFile(iniFile).exists())
        return QString();
    return QStringLiteral("数据库\"%1\"在服务器\"%2\"上")
        .arg(ReadIni(QStringLiteral("Connection"), QStringLiteral("Database Name"), iniFile),
             ReadIni(QStringLiteral("Connection"), QStringLiteral("Server Name"), iniFile));
}

} // namespace k7::core
