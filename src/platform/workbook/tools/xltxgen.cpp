// Turns the readable source of a workbook template into the .xltx the program opens.
#include "platform/workbook/TemplateSource.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// Takes exactly a source path and an output path. Exits with 2 on wrong arguments and 1 when the
// source can't be read, built or saved, printing the error text after the source path.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: k7_xltxgen source.json out.xltx\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString error;
    auto wb = k7::xl::buildFromSource(in.readAll(), &error);
    if (!wb || !wb->save(QString::fromLocal8Bit(argv[2]), &error, true)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
