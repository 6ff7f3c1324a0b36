#include "ReadBack.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace k7::test {

QJsonObject readBack(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(K7_READBACK_SCRIPT), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject cellOf(const QJsonObject& book, const QString& sheet, const QString& cell)
{
    return book.value(QLatin1String("data")).toObject().value(sheet).toObject().value(QLatin1String("cells"))
        .toObject().value(cell).toObject();
}

} // namespace k7::test
