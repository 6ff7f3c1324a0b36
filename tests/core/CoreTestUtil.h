#pragma once
#include "core/Settings.h"
#include "platform/session/Session.h"

#include <QTemporaryDir>

namespace k7::test {

// Points the session's settings file at `settings` (in a temporary folder).
inline void writeSettingsFile(Session& s, const QTemporaryDir& dir, const ConnectionSettings& settings)
{
    s.strAppPath = dir.path() + QLatin1Char('/');
    s.strIniFile = dir.filePath(QStringLiteral("config_R4.ini"));
    core::WriteConnectionSettings(settings, s.strIniFile);
}

} // namespace k7::test
