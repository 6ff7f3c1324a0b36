// The compact cell store keeps every value as it was given, through
// overwrites (and the pool's compaction), inserts, moves and sorts.
#include "platform/database/Database.h"
#include "platform/grid/GridCells.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/PodArray.h"

#include <QDate>
#include <QSignalSpy>
#include <cstring>
#include <gtest/gtest.h>

using namespace k7::grid;

TEST(GridCells, ValuesComeBackWithTheirTypes)
{
    const QVariant values[] = {QVariant(), QVariant(7), QVariant(qlonglong(1) << 40), QVariant(-2.5), QVariant(true),
                               QVariant(QStringLiteral("客户甲")), QVariant(QStringLiteral("")), QVariant(QString()),
                               QVariant(QDate(2026, 12, 14)), QVariant(qulonglong(1) << 63)};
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

// A NULL that a typed column hands over (PostgreSQL's numbers, dates) is
// stored empty, as SQLite's untyped NULL is, and shows nothing, not a zero.
TEST(GridCells, TypedNullsAreEmpty)
{
    const QVariant nulls[] = {QVariant(QMetaType::fromType<double>(), nullptr),
                              QVariant(QMetaType::fromType<qlonglong>(), nullptr),
                              QVariant(QMetaType::fromType<int>(), nullptr), QVariant(QMetaType::fromType<QDate>(), nullptr)};
    CellStore s;
    s.resize(std::size(nulls));
    for (size_t i = 0; i < std::size(nulls); ++i) {
        SCOPED_TRACE(i);
        s.set(i, QVariant(1));
        s.set(i, nulls[i]);
        EXPECT_FALSE(s.get(i).isValid());
    }
    GridModel m;
    m.setColumns({Column{.key = "Cost", .type = DataType::Number, .format = "#,##0.00"}});
    m.setRowCount(1);
    m.setValue(0, 0, nulls[0]);
    EXPECT_EQ(m.text(0, 0), "");
}

// A value a cursor hands over without a variant reads back as the variant
// the cursor would have given, type included; kinds the store cannot take
// are refused and leave the cell as it was.
TEST(GridCells, ViewsFromACursorReadBackAsTheirVariants)
{
    const auto view = [](k7::FieldView::Kind kind, std::uint64_t bits, QStringView text = {}) {
        k7::FieldView v;
        v.kind = kind;
        v.bits = bits;
        v.text = text;
        return v;
    };
    const double half = -0.5;
    std::uint64_t halfBits = 0;
    std::memcpy(&halfBits, &half, sizeof half);
    const QString chinese = QStringLiteral("客户😀甲");
    const struct {
        k7::FieldView view;
        QVariant expected;
    } cases[] = {
        {view(k7::FieldView::Int, std::uint64_t(std::int64_t(-7))), QVariant(-7)},
        {view(k7::FieldView::LongLong, std::uint64_t(std::int64_t(-1) << 40)), QVariant(-(qlonglong(1) << 40))},
        {view(k7::FieldView::ULongLong, std::uint64_t(1) << 63), QVariant(qulonglong(1) << 63)},
        {view(k7::FieldView::Double, halfBits), QVariant(-0.5)},
        {view(k7::FieldView::Bool, 1), QVariant(true)},
        {view(k7::FieldView::Text, 0, chinese), QVariant(chinese)},
        {view(k7::FieldView::Text, 0, QStringView(u"")), QVariant(QStringLiteral(""))},
        {view(k7::FieldView::NullText, 0), QVariant(QMetaType::fromType<QString>())},
    };
    CellStore s;
    s.resize(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(s.setView(i, cases[i].view)) << i;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.get(i).typeId(), cases[i].expected.typeId());
        EXPECT_EQ(s.get(i).isNull(), cases[i].expected.isNull());
        EXPECT_EQ(s.get(i), cases[i].expected);
    }
    double d = 0;
    EXPECT_TRUE(s.number(2, d));
    EXPECT_EQ(d, 9223372036854775808.0);
    EXPECT_FALSE(s.setView(0, view(k7::FieldView::Other, 5)));
    EXPECT_EQ(s.get(0), QVariant(-7));
}

// A column switches between looking its texts up (few distinct ones) and
// storing them as they come (hardly any repeat); every cell keeps its own
// text through both, and through overwrites that compact the pool.
TEST(GridCells, TextsThatRepeatOrNotKeepTheirValuesAcrossTheSwitch)
{
    const auto textOf = [](size_t i) {
        // Unique names, then a few levels, then unique again.
        if (i < 3000 || i >= 40000)
            return QString("客户%1广告有限公司").arg(i);
        return QString("级别%1").arg(i % 5);
    };
    CellStore s;
    s.resize(50000);
    for (size_t i = 0; i < s.size(); ++i)
        s.setText(i, textOf(i));
    for (size_t i = 0; i < 2000; ++i)
        s.setText(i * 7, QString("改%1").arg(i % 3));
    for (size_t i = 0; i < s.size(); ++i) {
        const QString expected = i % 7 == 0 && i / 7 < 2000 ? QString("改%1").arg((i / 7) % 3) : textOf(i);
        ASSERT_EQ(s.textView(i), expected) << i;
    }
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

// Sorting reads texts in place from the pool and numbers as doubles; cells of
// other kinds in the column, empty cells and equal keys must still land right.
TEST(GridCells, SortOrdersMixedCellsAndKeepsEqualKeysInTheirOrder)
{
    GridModel m;
    m.setColumns({Column{.key = "Name"}, Column{.key = "Amount", .type = DataType::Number}});
    const QVariant names[] = {"b", QVariant(), 10, "b", "a", QString("")};
    const QVariant amounts[] = {1.5, QVariant(), "x", 4, qlonglong(-3), 0.25};
    m.setRowCount(int(std::size(names)));
    for (int r = 0; r < m.rowCount(); ++r) {
        m.setValue(r, 0, names[r]);
        m.setValue(r, 1, amounts[r]);
    }
    // Rows as (name, amount) texts, to see order and that cells moved together.
    const auto rows = [&] {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, 0).toString() + "|" + m.value(r, 1).toString();
        return out;
    };
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(rows(), (QStringList{"|", "|0.25", "10|x", "a|-3", "b|1.5", "b|4"}));
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(rows(), (QStringList{"b|1.5", "b|4", "a|-3", "10|x", "|", "|0.25"}));
    m.sort(1, Qt::AscendingOrder);  // a text among numbers goes first, an empty cell counts as 0
    EXPECT_EQ(rows(), (QStringList{"10|x", "a|-3", "|", "|0.25", "b|1.5", "b|4"}));
    m.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(rows(), (QStringList{"b|4", "b|1.5", "|0.25", "|", "a|-3", "10|x"}));
    EXPECT_EQ(m.value(2, 0).typeId(), QMetaType::QString);  // the empty text stays a text
}

TEST(GridCells, TextsStoredWithoutAVariant)
{
    CellStore s;
    s.resize(3);
    s.setText(0, u"客户乙");
    s.setText(1, QStringView());
    s.set(2, 5);
    EXPECT_EQ(s.get(0), QVariant(QStringLiteral("客户乙")));
    EXPECT_EQ(s.textView(0), u"客户乙");
    EXPECT_EQ(s.get(1).typeId(), QMetaType::QString);
    EXPECT_TRUE(s.get(1).toString().isEmpty());
    EXPECT_TRUE(s.textView(2).isNull());
    s.setText(2, u"x");  // a number overwritten by a text
    EXPECT_EQ(s.get(2), QVariant("x"));
}

// A reader fills rows before they exist for the views: the views must hear of
// exactly the rows filled, and nothing may be left past the last one.
TEST(GridCells, RowsFilledFromAReaderAreAnnouncedOnce)
{
    GridModel m;
    m.setColumns({Column{.key = "Name"}, Column{.key = "Amount", .type = DataType::Number}});
    m.setRowCount(1);
    m.setValue(0, 0, "first");
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    const QStringList source{"甲", "乙", "丙"};
    int read = 0;
    const int n = m.appendRowsWhile(5, [&](int row) {
        if (read == source.size())
            return false;
        EXPECT_EQ(m.rowCount(), 1);  // not shown while filling
        m.setValue(row, 0, source[read]);
        m.setValue(row, 1, read * 1.5);
        ++read;
        return true;
    });
    EXPECT_EQ(n, 3);
    ASSERT_EQ(m.rowCount(), 4);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    EXPECT_EQ(m.value(0, 0), QVariant("first"));
    EXPECT_EQ(m.value(3, 0), QVariant("丙"));
    EXPECT_EQ(m.value(3, 1), QVariant(3.0));
    // Past the last row nothing is kept, and a reader with nothing adds nothing.
    m.setValue(4, 0, "stray");
    EXPECT_EQ(m.appendRowsWhile(5, [](int) { return false; }), 0);
    EXPECT_EQ(inserted.count(), 1);
    m.setRowCount(5);
    EXPECT_FALSE(m.value(4, 0).isValid());
}

// Large stores take their memory in mapped blocks (cells, rows, a text pool
// past 2 MB, a text longer than a block): values must survive every growth,
// the move from small blocks to large ones, edits, compaction and sorting.
TEST(GridCells, LargeStoresKeepEveryValueAcrossGrowth)
{
    constexpr int kRows = 300000;  // cells and rows well past the mapped size
    const QString longText(1100000, QChar(u'长'));
    GridModel m;
    m.setColumns({Column{.key = "Name"}, Column{.key = "No", .type = DataType::Number}});
    int read = 0;
    m.appendRowsWhile(kRows, [&](int row) {
        m.setValue(row, 0, row == 1000 ? longText : QStringLiteral("客户%1广告").arg(read));
        m.setValue(row, 1, read);
        ++read;
        return true;
    });
    ASSERT_EQ(m.rowCount(), kRows);
    for (int r : {0, 999, 1001, 150000, kRows - 1})
        ASSERT_EQ(m.value(r, 0).toString(), QStringLiteral("客户%1广告").arg(r));
    EXPECT_EQ(m.value(1000, 0).toString(), longText);

    m.insertRowsAt(0, 3);
    m.setValue(1, 0, "新");
    EXPECT_EQ(m.value(1, 0), QVariant("新"));
    EXPECT_EQ(m.value(3 + 150000, 0).toString(), QStringLiteral("客户150000广告"));
    m.removeRowsAt(0, 3);
    for (int r = 0; r < kRows; r += 2)  // half the texts dead: the pool compacts
        m.setValue(r, 0, QStringLiteral("改%1").arg(r));
    m.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(m.value(0, 1).toInt(), kRows - 1);
    EXPECT_EQ(m.value(0, 0).toString(), QStringLiteral("客户%1广告").arg(kRows - 1));
    EXPECT_EQ(m.value(kRows - 1, 0).toString(), QStringLiteral("改0"));
    EXPECT_EQ(m.value(kRows - 1001, 0).toString(), QStringLiteral("改1000"));
    EXPECT_EQ(m.value(kRows - 1002, 0).toString(), QStringLiteral("客户1001广告"));
}

// Large stores that grow side by side (as a grid's columns do) leave no free
// addresses after each other's blocks: their pages must move to a new block
// with every value kept, on a huge-page boundary.
TEST(GridCells, LargeStoresGrowingSideBySideKeepTheirValues)
{
    PodArray<std::uint64_t> a, b;
    const size_t step = 64 * 1024;
    for (size_t n = step; n <= 3 * 1024 * 1024; n += step) {
        for (PodArray<std::uint64_t>* p : {&a, &b}) {
            const size_t from = p->size();
            p->resize(n);
            for (size_t i = from; i < n; ++i)
                (*p)[i] = i * 2654435761u + (p == &a ? 1 : 2);
        }
    }
    for (const PodArray<std::uint64_t>* p : {&a, &b}) {
        size_t wrong = 0;
        for (size_t i = 0; i < p->size(); ++i)
            wrong += (*p)[i] != i * 2654435761u + (p == &a ? 1 : 2);
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p->data()) % (size_t(2) << 20), 0u);
    }
}

// An array that never held a value has no storage: inserting or erasing
// nothing must not hand memmove a null pointer (the sanitizer build says so).
TEST(GridCells, NothingInsertedIntoOrErasedFromAnEmptyArray)
{
    PodArray<std::uint64_t> a;
    a.insert(0, 0, 7);
    a.erase(0, 0);
    a.resize(0);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    a.insert(0, 2, 7);
    a.erase(1, 0);
    a.erase(0, 1);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], 7u);
}
