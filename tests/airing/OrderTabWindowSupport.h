#pragma once
// What the tests of the windows on the order tab share: exports land in a
// temporary folder beside the program's templates, and a grid column is
// read as the texts it shows.
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>

namespace k7::test {

// A window test on the database fixture `Db` whose exports go to `tmp`.
template <class Db>
class OrderTabWindowTest : public Db {
protected:
    void SetUp() override
    {
        Db::SetUp();
        ASSERT_TRUE(tmp.isValid());
        this->session().strTempPath = tmp.path();
        this->session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    }
    QTemporaryDir tmp;
};

inline QStringList shownColumn(const grid::Grid* g, const QString& key)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

} // namespace k7::test
