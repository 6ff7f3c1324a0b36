#pragma once
#include "support/TestDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <ostream>

inline void PrintTo(const QJsonArray& a, std::ostream* os) { *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

namespace k7::test {

// The workbook as the independent reader (openpyxl) sees it; an empty object
// (and a gtest failure) when it cannot read the file.
QJsonObject readBack(const QString& path);
// One cell of one sheet from readBack().
QJsonObject cellOf(const QJsonObject& book, const QString& sheet, const QString& cell);

} // namespace k7::test
