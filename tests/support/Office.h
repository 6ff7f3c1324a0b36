#pragma once
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace k7::test {

// LibreOffice for the tests that open our workbooks in a spreadsheet program.
// Its start costs seconds, so a test program starts it once, at the first
// conversion, and talks to it through office.py; TestMain closes it at the end.
// The test command installs it (scripts/deps --test): without it the checks fail.
class Office {
public:
    // Opens `xlsx` in Calc and saves its first sheet as CSV (comma, double
    // quote, UTF-8); the CSV's text, or a null string with *error set.
    static QString firstSheetAsCsv(const QString& xlsx, QString* error);
    static void stop();
};

// Passes when the first sheet of `xlsx`, as LibreOffice Calc shows it, holds
// each of `texts`: EXPECT_TRUE(calcShows(path, {"a", "b"})).
::testing::AssertionResult calcShows(const QString& xlsx, const QStringList& texts);

class OfficeShutdown : public ::testing::Environment {
public:
    void TearDown() override { Office::stop(); }
};

} // namespace k7::test
