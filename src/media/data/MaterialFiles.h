#pragma once
#include <QByteArray>
#include <QString>

namespace k7::media {

// A stored file name as a name inside one folder: no folder parts, no "..",
// no control characters; never empty.
QString safeFileName(const QString& storedName);

// True when the desktop would start the file as a program instead of
// showing it: by its name's ending or by how its content begins.
bool runsAsProgram(const QString& fileName, const QByteArray& head);

// The folder of this run's temporary copies: made on first use, readable by
// the user alone, removed with everything in it when the program ends.
// Empty when it cannot be made.
QString privateCopyFolder();

// Writes `bytes` into the private folder as `stamp` + the safe name, for
// the user alone to read and write and never executable. Returns the path,
// or an empty text with `error` set.
QString writePrivateCopy(const QString& stamp, const QString& storedName, const QByteArray& bytes,
                         QString* error);

// Writes `bytes` to `path`, replacing a file of that name; false with
// `error` set when it could not be written completely.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace k7::media
