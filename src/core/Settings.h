#pragma once
#include "platform/database/Database.h"

#include <QString>

namespace k7::core {

// The settings file as the program reads it: a missing key and the value "N"
// both read as "", values are cut at 255 characters.
QString ReadIni(const QString& section, const QString& key, const QString& file);
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);

// Leading decimal number of a value, rounded half to even; 0 when none.
int ReadLengthValue(const QString& value);

// The connection of section "Connection" ("Driver", "Server Name",
// "Database Name", "User Name", "User Password" unscrambled); a relative
// SQLite file is taken from `appPath`.
ConnectionSettings ReadConnectionSettings(const QString& iniFile, const QString& appPath);
void WriteConnectionSettings(const ConnectionSettings& s, const QString& iniFile);

// "数据库\"<db>\"在服务器\"<server>\"上" of the sign-in dialog; empty without a file.
QString DatabaseLine(const QString& iniFile);

} // namespace k7::core
