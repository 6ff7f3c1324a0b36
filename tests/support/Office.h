#pragma once
#include <QString>
#include <gtest/gtest.h>

namespace k7::test {

// LibreOffice for the tests that open our workbooks in a spreadsheet program.
// Its start costs many seconds, so a test program starts it once, at the first
// conversion, and talks to it through office.py; TestMain closes it at the end.
class Office {
public:
    // False when LibreOffice is not installed: the caller skips.
    static bool available();
    // Opens `xlsx` in Calc and saves its first sheet as CSV (comma, double
    // quote, UTF-8) beside it; the CSV's text, or empty with *error set.
    static QString firstSheetAsCsv(const QString& xlsx, QString* error);
    static void stop();
};

class OfficeShutdown : public ::testing::Environment {
public:
    void TearDown() override { Office::stop(); }
};

} // namespace k7::test
