#pragma once
#include <QString>

namespace k7::core {

// The settings file's reversible scrambling of the connection password.
// Not encryption: it only keeps the password from being read at a glance;
// the file itself is kept readable by its owner only.
QString ScrambleText(const QString& text);
QString UnscrambleText(const QString& text);

} // namespace k7::core
