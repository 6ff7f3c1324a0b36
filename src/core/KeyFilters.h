#pragma once
#include <QString>

namespace k7::core {

// Key filters of text boxes and grid editors: the code passes, or 0 drops it.
int FilterDigitKey(int keyAscii);
int FilterNumberKey(int keyAscii, const QString& currentText);

// "yyyymmdd" of a real date (as long as the session's today).
bool IsDateString(const QString& text);
// "hh:mm" within the broadcast day that starts at the session's strDayStart.
bool IsValidAirTime(const QString& text);
bool IsValidEmail(const QString& text);
// Deletes a file when it can; never reports anything.
void DeleteFileQuiet(const QString& path);

} // namespace k7::core
