#pragma once
#include "platform/workbook/Workbook.h"

#include <QString>

namespace k7::core {

// Writes the logo of a "Company", "Vendor" or "Client" to the temporary
// folder; the path, or empty when there is no logo (or it cannot be written).
QString SaveIconToTemp(const QString& strKind, const QString& strKey);

// Places a picture file at a cell ("A1") at `intHeight` × `intWidth` points;
// a missing or unreadable picture leaves the sheet as it was, silently.
void InsertExcelPicture(xl::Worksheet& sheet, const QString& strCell, const QString& strPath, int intHeight,
                        int intWidth);

} // namespace k7::core
