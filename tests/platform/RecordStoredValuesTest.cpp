// What is loaded, judged unchanged and written back is the stored value: a
// property of the declared records, held here once over every column kind
// and every odd form a column may hold (written by an older version, another
// tool or a hand), on both engines. Each odd value goes the whole way: the
// row written by hand, the load through the declared table, the box and the
// grid cell that show it and hand it back, the judgement, and the statement,
// which must write back exactly what was stored. The same value typed into
// a new record, or over a row that no longer holds it, is refused naming its
// field.
#include "platform/grid/GridRecords.h"
#include "platform/store/RecordTable.h"
#include "platform/widgets/RecordBinding.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace k7;

namespace {

struct Odd {
    Held<qint64> id = 0;
    QString text, raw, optional;
    Held<int> whole = 0;     // an int over a BIGINT column
    Held<qint64> count = 0;  // a qint64 over a column today held to INTEGER
    Held<int> small = 0;     // SMALLINT today
    QString typedWhole;      // a whole number kept as the text typed
    Held<double> real = 0;
    QString numberText;
    Money amount, percent;
    bool flag = false;
    QString day, time;
    Held<QDate> dayDate;
    Held<QTime> timeTime;
    Held<QDateTime> stamp;
};

const RecordTable<Odd>& oddTable()
{
    static const RecordTable<Odd> t(QStringLiteral("t_Odd"), {
        col(&Odd::id, "Odd_ID", Integer()).key(),
        col(&Odd::text, "Text_Col", Text(5)).named(u"名称"),
        col(&Odd::raw, "Raw_Col", RawText(5)).named(u"原文"),
        col(&Odd::optional, "Opt_Col", OptionalText(5)).named(u"代号"),
        col(&Odd::whole, "Whole_Col", Integer()).named(u"整数"),
        col(&Odd::count, "Count_Col", Integer()).named(u"次数"),
        col(&Odd::small, "Small_Col", Integer(NumberRange::smallInt())).named(u"小数目"),
        col(&Odd::typedWhole, "Typed_Col", Integer()).named(u"单位数"),
        col(&Odd::real, "Real_Col", Real()).named(u"比率"),
        col(&Odd::numberText, "Number_Col", NumberText()).named(u"说明"),
        col(&Odd::amount, "Amount_Col", Amount()).named(u"折让金额"),
        col(&Odd::percent, "Percent_Col", Percent(9, 4)).named(u"佣金"),
        col(&Odd::flag, "Flag_Col", Flag()),
        col(&Odd::day, "Day_Col", Date()).named(u"日期"),
        col(&Odd::dayDate, "DayDate_Col", Date()).named(u"截止"),
        col(&Odd::time, "Time_Col", Time()).named(u"时间"),
        col(&Odd::timeTime, "TimeTime_Col", Time()).named(u"开始时间"),
        col(&Odd::stamp, "Stamp_Col", DateTime()).named(u"时刻"),
    });
    return t;
}

class RecordStoredValues : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Columns wider than the declaration takes today, as an older
        // version's or another tool's may be.
        ASSERT_TRUE(db().exec(
            "CREATE TABLE t_Odd (Odd_ID INTEGER NOT NULL PRIMARY KEY, Text_Col VARCHAR(10) NULL, "
            "Raw_Col VARCHAR(10) NULL, Opt_Col VARCHAR(10) NULL, Whole_Col BIGINT NULL, Count_Col BIGINT NULL, "
            "Small_Col INTEGER NULL, Typed_Col BIGINT NULL, Real_Col REAL NULL, Number_Col REAL NULL, "
            "Amount_Col NUMERIC(18,2) NULL, Percent_Col NUMERIC(18,4) NULL, Flag_Col INTEGER NULL, "
            "Day_Col VARCHAR(10) NULL, DayDate_Col VARCHAR(10) NULL, Time_Col VARCHAR(6) NULL, "
            "TimeTime_Col VARCHAR(6) NULL, Stamp_Col TIMESTAMP NULL)"));
    }
    bool sqlite() const { return GetParam() == "sqlite"; }
    // Every stored value as the engine holds it, its kind included.
    QStringList fingerprint()
    {
        QStringList out;
        for (const RecordColumn<Odd>& c : oddTable().columns()) {
            const QString sql = sqlite()
                                    ? QStringLiteral("SELECT typeof(%1) || ':' || COALESCE(CAST(%1 AS TEXT), 'NULL') "
                                                     "FROM t_Odd WHERE Odd_ID = 1")
                                    : QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT), 'NULL') FROM t_Odd WHERE Odd_ID = 1");
            Recordset rs;
            EXPECT_TRUE(db().select(sql.arg(c.name), {}, rs));
            out << c.name + QLatin1Char('=') + (rs.empty() ? QString() : rs.value(0, 0).toString());
        }
        return out;
    }
    QVariant raw(const QString& column)
    {
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("SELECT %1 FROM t_Odd WHERE Odd_ID = 1").arg(column), {}, rs));
        return rs.empty() ? QVariant() : rs.value(0, 0);
    }
    Odd load()
    {
        const SqlFragment q = oddTable().select({QStringLiteral("Odd_ID = ?"), {1}});
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs));
        return rs.empty() ? Odd() : oddTable().read(rs, 0);
    }
};
K7_DB_TEST_SUITE(RecordStoredValues);

// A form with a box per column, as the dialogs make them.
struct Form {
    QWidget root;
    std::map<QString, QWidget*> boxes;
    Form()
    {
        for (const RecordColumn<Odd>& c : oddTable().columns()) {
            QWidget* w = c.type.kind == ColumnKind::Flag ? static_cast<QWidget*>(new QCheckBox(&root))
                                                         : static_cast<QWidget*>(new QLineEdit(&root));
            w->setProperty("column", c.name);
            boxes[c.name] = w;
        }
    }
    QString text(const QString& column) const
    {
        auto* box = qobject_cast<QLineEdit*>(boxes.at(column));
        return box ? box->text() : QString();
    }
};

} // namespace

TEST_P(RecordStoredValues, WhatWasStoredIsWrittenBackAsStoredAndTypedAnewIsRefused)
{
    const QString unread = Money::unreadText();
    const struct Case {
        const char* column;
        QVariant stored;
        bool sqliteOnly;   // a value the other engine's column cannot hold
        QString shown;     // what a box shows
        bool refused;      // refused as it stands (else written otherwise than it stands: blanks)
    } cases[] = {
        // One character over the width, blanks around it too.
        {"Text_Col", QStringLiteral("abcdef"), false, QStringLiteral("abcdef"), true},
        {"Text_Col", QStringLiteral(" abcd "), false, QStringLiteral(" abcd "), false},
        {"Raw_Col", QStringLiteral("abcdef"), false, QStringLiteral("abcdef"), true},
        {"Opt_Col", QStringLiteral("abcdef"), false, QStringLiteral("abcdef"), true},
        // Beyond today's range: held by a wider member, or not held at all.
        {"Whole_Col", qlonglong(3000000000LL), false, unread, true},
        {"Whole_Col", qlonglong(-3000000000LL), false, unread, true},
        {"Count_Col", qlonglong(3000000000LL), false, QStringLiteral("3000000000"), true},
        {"Small_Col", 40000, false, QStringLiteral("40000"), true},
        {"Typed_Col", qlonglong(3000000000LL), false, QStringLiteral("3000000000"), true},
        // Text or a fraction in a number column.
        {"Whole_Col", QStringLiteral("abc"), true, unread, true},
        {"Whole_Col", 2.5, true, unread, true},
        {"Typed_Col", QStringLiteral("abc"), true, QStringLiteral("abc"), true},
        {"Real_Col", QStringLiteral("abc"), true, unread, true},
        {"Number_Col", QStringLiteral("abc"), true, QStringLiteral("abc"), true},
        // Beyond what an amount may be today; beyond the money type.
        {"Amount_Col", QStringLiteral("100000000000000.00"), false, QStringLiteral("100000000000000.00"), true},
        {"Amount_Col", QStringLiteral("-100000000000000.00"), false, QStringLiteral("-100000000000000.00"), true},
        {"Amount_Col", QStringLiteral("1000000000000000.00"), false, unread, true},
        {"Amount_Col", 1e20, true, unread, true},
        {"Amount_Col", std::numeric_limits<double>::infinity(), true, unread, true},
        {"Amount_Col", QStringLiteral("abc"), true, unread, true},
        {"Percent_Col", QStringLiteral("100000.0000"), false, QStringLiteral("10000000.00"), true},
        {"Percent_Col", QStringLiteral("10000000000000.0000"), false, unread, true},
        // Days and times that are none, with blanks, or all blanks.
        {"Day_Col", QStringLiteral("2026-02-30"), false, QStringLiteral("2026-02-30"), true},
        {"Day_Col", QStringLiteral(" 20260230"), false, QStringLiteral("20260230"), true},
        {"Day_Col", QStringLiteral(" 20261231"), false, QStringLiteral("20261231"), false},
        {"Day_Col", QStringLiteral("        "), false, QString(), false},
        {"DayDate_Col", QStringLiteral("2026-02-30"), false, unread, true},
        {"DayDate_Col", QStringLiteral("        "), false, unread, true},
        {"Time_Col", QStringLiteral(" 0930 "), false, QStringLiteral("0930"), false},
        {"TimeTime_Col", QStringLiteral("2560"), false, unread, true},
        {"Stamp_Col", QStringLiteral("tomorrow"), true, unread, true},
    };
    for (const Case& c : cases) {
        if (c.sqliteOnly && !sqlite())
            continue;
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + QStringLiteral(" = ") + c.stored.toString()).toStdString());
        const RecordColumn<Odd>& declared = *oddTable().column(column);
        ASSERT_TRUE(db().exec("DELETE FROM t_Odd"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Odd (Odd_ID, Text_Col, Raw_Col, Whole_Col, Count_Col, Small_Col, "
                              "Typed_Col, Real_Col, Number_Col, Amount_Col, Percent_Col, Flag_Col, Day_Col, "
                              "DayDate_Col, Time_Col, TimeTime_Col, Stamp_Col) "
                              "VALUES (1, 'ab', 'ab', 1, 2, 3, 4, 0.5, 6, 7, 0.1, 1, '20261231', '20261231', "
                              "'0930', '0930', ?)",
                              {QDateTime(QDate(2026, 12, 31), QTime(10, 0))}));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE t_Odd SET %1 = ? WHERE Odd_ID = 1").arg(column), {c.stored}));
        const QStringList before = fingerprint();
        const QVariant storedRaw = raw(column);

        const Odd loaded = load();

        // The box shows it, and hands it back while it still shows it.
        Form form;
        ui::RecordBinding<Odd> binding(oddTable(), &form.root);
        binding.fill(loaded);
        EXPECT_EQ(form.text(column), c.shown);
        Odd collected;
        ASSERT_TRUE(binding.collect(collected).ok());
        // The grid cell shows it and hands it back the same way.
        Odd celled = loaded;
        declared.put(celled, grid::cellValue(declared.type, declared.get(loaded)));

        // Judged against the row, each passes and binds what is stored.
        for (const Odd* record : std::initializer_list<const Odd*>{&loaded, &collected, &celled}) {
            const auto judged = oddTable().judge(*record, db());
            ASSERT_TRUE(judged.ok()) << judged.error().text.toStdString();
            EXPECT_EQ(judged->valueOf(column), storedRaw);
        }
        const auto judged = oddTable().judge(loaded, db());
        const SqlFragment update = judged->update({});
        ASSERT_TRUE(db().exec(update.text, update.params));
        // The odd value, and every other column, as stored before.
        EXPECT_EQ(fingerprint(), before);

        if (!c.refused) {
            // Blanks a new record is given go where it is written.
            const auto fresh = oddTable().judge(loaded);
            ASSERT_TRUE(fresh.ok());
            EXPECT_EQ(fresh->valueOf(column).toString(), c.stored.toString().trimmed());
            continue;
        }
        // Typed anew, it is refused naming the field.
        const auto typed = oddTable().judge(loaded);
        ASSERT_FALSE(typed.ok());
        EXPECT_EQ(typed.error().field, declared.name);
        EXPECT_TRUE(typed.error().text.startsWith(declared.field())) << typed.error().text.toStdString();
        if (declared.get(loaded).typeId() != QMetaType::QString && c.shown == unread) {
            EXPECT_EQ(typed.error().text, declared.field() + unread + QStringLiteral(",请重新输入!"));
        }
        // Over a row that holds something else now, it is refused too.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE t_Odd SET %1 = NULL WHERE Odd_ID = 1").arg(column)));
        const auto changed = oddTable().judge(loaded, db());
        ASSERT_FALSE(changed.ok());
        EXPECT_EQ(changed.error().field, declared.name);
    }
}

// A flag is yes or no: any stored value but 0 reads yes. A value nobody
// changed that fits its column costs no read of the row.
TEST_P(RecordStoredValues, ValuesThatFitAreJudgedWithoutReadingTheRow)
{
    ASSERT_TRUE(db().exec("INSERT INTO t_Odd (Odd_ID, Text_Col, Flag_Col, Amount_Col) VALUES (1, 'ab', 1, 7)"));
    Odd o = load();
    EXPECT_TRUE(o.flag);
    EXPECT_EQ(o.amount, Money::fromInt(7));
    // The table is gone: a judgement that needed the row would fail.
    ASSERT_TRUE(db().exec("DROP TABLE t_Odd"));
    o.text = QStringLiteral("xy");
    const auto judged = oddTable().judge(o, db());
    ASSERT_TRUE(judged.ok()) << judged.error().text.toStdString();
    EXPECT_EQ(judged->valueOf(QStringLiteral("Text_Col")).toString(), "xy");
    EXPECT_EQ(judged->valueOf(QStringLiteral("Flag_Col")).toInt(), 1);
    EXPECT_EQ(judged->valueOf(QStringLiteral("Amount_Col")).toString(), "7.00");
    // A value refused as it stands must read it: the failed read is the error.
    o.text = QStringLiteral("abcdef");
    const auto refused = oddTable().judge(o, db());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Database);
}
