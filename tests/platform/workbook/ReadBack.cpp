#include "ReadBack.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace k7::test {

namespace {

constexpr int ReadMs = 120000;

// One reader for the whole program, started at the first book: starting
// Python and loading openpyxl costs more than reading a book. Never deleted:
// its input closes when the program ends, and it ends with it.
QProcess* reader(QString* error)
{
    static QProcess* p = nullptr;
    if (p && p->state() == QProcess::Running)
        return p;
    delete p;
    p = new QProcess;
    p->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(K7_READBACK_SCRIPT), QStringLiteral("--serve")});
    if (!p->waitForStarted(ReadMs)) {
        *error = p->errorString();
        delete p;
        p = nullptr;
    }
    return p;
}

} // namespace

QJsonObject readBack(const QString& path)
{
    QString error;
    QProcess* p = reader(&error);
    if (p) {
        p->write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
        QElapsedTimer clock;
        clock.start();
        bool waiting = true;
        while (!p->canReadLine() && waiting)
            waiting = clock.elapsed() < ReadMs && p->waitForReadyRead(int(ReadMs - clock.elapsed()));
        if (p->canReadLine()) {
            QJsonParseError parse;
            const QJsonObject book = QJsonDocument::fromJson(p->readLine(), &parse).object();
            if (parse.error != QJsonParseError::NoError)
                error = QStringLiteral("an answer that is no JSON: ") + parse.errorString();
            else if (book.contains(QLatin1String("k7_error")))
                error = book.value(QLatin1String("k7_error")).toString();
            else
                return book;
        } else {
            // Dead or hung: the next book starts another.
            p->kill();
            p->waitForFinished();
            error = QStringLiteral("no answer; ") + QString::fromUtf8(p->readAllStandardError());
        }
    }
    ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": " << error.toStdString();
    return {};
}

QJsonObject cellOf(const QJsonObject& book, const QString& sheet, const QString& cell)
{
    return book.value(QLatin1String("data")).toObject().value(sheet).toObject().value(QLatin1String("cells"))
        .toObject().value(cell).toObject();
}

} // namespace k7::test
