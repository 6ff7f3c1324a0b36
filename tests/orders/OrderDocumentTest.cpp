/*
 * These tests run the order document's free helpers and line predicates on documents built in
 * memory, with no database. The helper below makes a document holding only version letters, for
 * the tests of the first free letter. Clearing a version is checked field by field, to show which
 * line fields are emptied and which one is kept.
 */
#include "orders/data/OrderDocument.h"

#include <gtest/gtest.h>

using namespace orders;

namespace {
// Every other version field is left at its default.
OrderDocument withVersions(std::initializer_list<const char*> letters)
{
    OrderDocument doc;
    for (const char* l : letters) doc.versions.push_back(OrderVersion{.version = QString::fromLatin1(l)});
    return doc;
}
} // namespace

TEST(OrderDocument, NextFreeVersionFillsTheFirstGap)
{
    // The result is the lowest letter from A to Z that no version holds: with A, B and D it is C.
    EXPECT_EQ(nextFreeVersion(withVersions({})), "A");
    EXPECT_EQ(nextFreeVersion(withVersions({"A", "B", "D"})), "C");
    EXPECT_EQ(nextFreeVersion(withVersions({"b", "a"})), "C");  // letters compared in capitals
    OrderDocument full;
    for (char c = 'A'; c <= 'Z'; ++c) full.versions.push_back(OrderVersion{.version = QString(QLatin1Char{c})});
    // When all 26 letters are taken, the result is an empty string.
    EXPECT_EQ(nextFreeVersion(full), "");
}

TEST(OrderDocument, ClearingAVersionEmptiesOnlyItsLinesAndKeepsTheRemark)
{
    OrderDocument doc;
    for (const char* v : {"A", "b", "B"}) {
        OrderLine l;
        l.version = QString::fromLatin1(v);
        l.materialId = 7;
        l.length = 15;
        l.lengthName = "15秒";
        l.lengthRemark = "remark";
        l.typeCode = "T1";
        doc.lines.push_back(l);
    }
    // Both "b" and "B" are cleared. The material, length, length name and type code are reset,
    // while the length remark is kept.
    clearVersionInLines(doc, "B");
    EXPECT_EQ(doc.lines[0].version, "A");
    EXPECT_EQ(doc.lines[0].materialId, k7::Held<qint64>(7));
    for (int i : {1, 2}) {
        EXPECT_EQ(doc.lines[i].version, "");
        EXPECT_EQ(doc.lines[i].materialId, k7::Held<qint64>(0));
        EXPECT_EQ(doc.lines[i].length, k7::Held<int>(0));
        EXPECT_EQ(doc.lines[i].lengthName, "");
        EXPECT_EQ(doc.lines[i].typeCode, "");
        EXPECT_EQ(doc.lines[i].lengthRemark, "remark");
    }
    clearVersionInLines(doc, {});
    EXPECT_EQ(doc.lines[0].version, "");
    EXPECT_EQ(doc.lines[0].typeCode, "");
}

TEST(OrderDocument, LineKindsAndSpotTotal)
{
    // A package line with item 0 is a header and not an item; item 2 is an item; a line with a
    // parent order is a group copy.
    OrderLine header{.packageId = "P1", .packageItem = 0};
    OrderLine item{.packageId = "P1", .packageItem = 2};
    OrderLine copy{.parentOrder = "BK241201001"};
    EXPECT_TRUE(header.isPackageHeader());
    EXPECT_FALSE(header.isPackageItem());
    EXPECT_TRUE(item.isPackageItem());
    EXPECT_TRUE(copy.isGroupCopy());
    item.spots = {{"20241201", 2}, {"20241203", 3}};
    // The spot total is the sum over days: 2 + 3 = 5.
    EXPECT_EQ(item.spotTotal(), 5);
}
