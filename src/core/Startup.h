#pragma once
#include <QString>

class QApplication;
class QIcon;
class QLockFile;

namespace k7::core {

// The logon name (at most 49 characters, else ""), from the environment.
QString GetLogonUserName();

// Fixes the session's paths from the program's folder: strAppPath (with a
// trailing "/"), strIniFile, strTempPath, and pre-fills strUserID.
void InitStartupPaths(const QString& programFolder, const QString& tempFolder);

// One copy per logon: true when this process holds the lock.
bool TakeSingleInstanceLock(QLockFile& lock);
QString SingleInstanceLockPath();

// Qt's own Chinese texts (确定/取消) and the Simplified Chinese font.
void InstallChineseUi(QApplication& app);

// The program's own icon, drawn here in the sizes a desktop asks for; set
// on the application so every window carries it.
QIcon ProgramIcon();
void InstallProgramIcon(QApplication& app);

// Connects the core's call points to its dialogs (reconnect, password change).
void InstallCoreDialogs();

} // namespace k7::core
