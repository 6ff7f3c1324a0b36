// The compact cell store keeps every value as it was given, through
// overwrites (and the pool's compaction), inserts, moves and sorts.
#include "platform/grid/GridCells.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace k7::grid;

TEST(GridCells, ValuesComeBackWithTheirTypes)
{
    const QVariant values[] = {QVariant(), QVariant(7), QVariant(qlonglong(1) << 40), QVariant(-2.5), QVariant(true),
                               QVariant(QStringLiteral("客户甲")), QVariant(QStringLiteral("")), QVariant(QString()),
                               QVariant(QDate(2026, 12, 14))};
    CellStore s;
    s.resize(std::size(values));
    for (size_t i = 0; i < std::size(values); ++i)
        s.set(i, values[i]);
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.get(i).typeId(), values[i].typeId());
        EXPECT_EQ(s.get(i), values[i]);
    }
    EXPECT_TRUE(s.get(7).toString().isNull());  // a null text stays null
    double d = 0;
    EXPECT_TRUE(s.number(3, d));
    EXPECT_EQ(d, -2.5);
    EXPECT_FALSE(s.number(5, d));
}

TEST(GridCells, OverwritesInsertsMovesAndPermutationsKeepTheRightTexts)
{
    CellStore s;
    s.resize(100);
    for (int round = 0; round < 50; ++round)  // enough dead text to compact several times
        for (size_t i = 0; i < 100; ++i)
            s.set(i, QString("r%1-%2").arg(i).arg(round));
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(s.get(i).toString(), QString("r%1-49").arg(i));

    s.insert(10, 2);
    EXPECT_FALSE(s.get(10).isValid());
    EXPECT_EQ(s.get(12).toString(), "r10-49");
    s.erase(0, 10);
    EXPECT_EQ(s.get(2).toString(), "r10-49");
    s.move(2, 0);
    EXPECT_EQ(s.get(0).toString(), "r10-49");
    std::vector<int> perm(s.size());
    for (size_t i = 0; i < perm.size(); ++i)
        perm[i] = int(perm.size() - 1 - i);
    const QVariant last = s.get(s.size() - 1);
    s.permute(perm);
    EXPECT_EQ(s.get(0), last);
    EXPECT_EQ(s.get(s.size() - 1).toString(), "r10-49");
}
