// The vendor audit and the vendor name conflict query: the audit flag with
// its log rows and rights, the lists of both windows, their sort memory and
// the conflict query's words and log rows.
#include "ReadBack.h"
#include "analysis/VendorCheckWindows.h"
#include "core/RowScopes.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace k7;
using namespace k7::analysis;

// Each test starts from five seeded vendors, with all vendors visible and rights "1000", which the
// rights table below marks as allowed to change.
class VendorCheck : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "me";
        session().strRights = "1000";
        session().intDisplayMode = 0;
        session().blnAllVendors = true;
        // Vendors are cleared first so only the five rows below exist; grades A and B are added so
        // Vendor_Level values have rows to match.
        ASSERT_TRUE(db().exec("DELETE FROM sms_Vendor"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Vendor_Level (Vendor_Level) VALUES ('A'), ('B')"));
        // 1 audited; 2, 3, 4 awaiting audit; 5 inactive.
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Vendor_Level, Add_Invoice, Checked_Flag, "
                              "Is_Active) VALUES (1, '甲abc台', 'B', '北京', 1, 1), (2, 'xdefy', 'A', '上海', 0, 1), "
                              "(3, 'O''Neil abc', 'A', '', 0, 1), (4, '无关', 'B', '', 0, 1), "
                              "(5, 'abc旧', 'A', '', 0, 0)"));
    }
    // Collects one column's text in grid order, unsorted, so order checks see exactly what the
    // grid shows.
    QStringList column(const dialogs::ListWindow& w, const char* key)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, QString::fromLatin1(key));
        return out;
    }
    // Returns -1 when no row holds the name.
    int rowOf(const dialogs::ListWindow& w, const QString& name)
    {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->text(r, "Vendor_Name") == name)
                return r;
        return -1;
    }
    // Rows come back joined by '|' and ordered by key, then description, e.g. "2|编辑|设定已审核[xdefy]",
    // so the expected lists are stable.
    QStringList logs(const QString& program)
    {
        return rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = ? ORDER BY \"key\", Description",
                    {program});
    }
};
K7_DB_TEST_SUITE(VendorCheck);

TEST_P(VendorCheck, TickedPendingVendorsMoveToAuditedWithOneLogRowEach)
{
    VendorAuditWindow w;
    // Tab 0 lists audited vendors; constructing the window reads it at once, so only vendor 1
    // shows.
    EXPECT_EQ(w.tabs()->tabText(0), "已审供应商");
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"甲abc台"}));
    w.tabs()->setCurrentIndex(1);
    // By grade, then as the database gives them; the inactive vendor never.
    ASSERT_EQ(column(w, "Vendor_Level"), (QStringList{"A", "A", "B"}));

    // With nothing ticked, setChecked only shows a message and writes nothing.
    w.setChecked();
    EXPECT_EQ(seams.messages.texts().last(), "请选择要设定的供应商!");
    w.toggleMark(rowOf(w, "O'Neil abc"));
    w.toggleMark(rowOf(w, "xdefy"));
    // A No answer leaves the database unchanged and keeps the ticks.
    seams.messages.answers = {ui::Answer::No};
    w.setChecked();
    EXPECT_EQ(rows("SELECT Vendor_ID FROM sms_Vendor WHERE Checked_Flag = 1"), (QStringList{"1"}));
    EXPECT_TRUE(w.isMarked(rowOf(w, "xdefy")));

    seams.messages.answers = {ui::Answer::Yes};
    w.setChecked();
    // The confirmation question is the second-to-last message shown, and the success notice is the
    // last.
    EXPECT_EQ(seams.messages.shown.at(seams.messages.shown.size() - 2).text,
              "您确定要将所选择的供应商设为已审核状态吗?");
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    // The pending tab is read again after the save, so only vendor 4 remains.
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"无关"}));
    EXPECT_EQ(logs("VendorCheck"), (QStringList{"2|编辑|设定已审核[xdefy]", "3|编辑|设定已审核[O'Neil abc]"}));
    w.tabs()->setCurrentIndex(0);
    EXPECT_GE(rowOf(w, "xdefy"), 0);
    EXPECT_GE(rowOf(w, "O'Neil abc"), 0);

    // Back to awaiting audit from tab 0.
    w.toggleMark(rowOf(w, "甲abc台"));
    w.setUnchecked();
    // Vendor 1 joins 4 and 5 at flag 0; 2 and 3 stay audited from the step above.
    EXPECT_EQ(rows("SELECT Vendor_ID FROM sms_Vendor WHERE Checked_Flag = 0 ORDER BY Vendor_ID"),
              (QStringList{"1", "4", "5"}));
    EXPECT_EQ(logs("VendorCheck").first(), "1|编辑|设定未审核[甲abc台]");
}

TEST_P(VendorCheck, AnAuditedVendorIsOfferedByTheAuditedPickList)
{
    const auto offered = [&] {
        // Wraps the VENDOR pick list's SQL as a subquery so only its ID column is compared; vendor
        // 1 is the only audited active vendor at the start.
        const SqlFragment q = core::LookupListSQL(UserContext::fromSession(session()), "VENDOR", {}, 1);
        return rows("SELECT \"供应商代号\" FROM (" + q.text + ") P ORDER BY 1", q.params);
    };
    EXPECT_EQ(offered(), (QStringList{"1"}));
    const VendorCheckStore store(db(), UserContext::fromSession(session()));
    // An empty ID list is refused with the message text and no write.
    EXPECT_EQ(store.setChecked({}, true).error().text, "请选择要设定的供应商!");
    // The set still succeeds when one of the IDs matches no vendor.
    ASSERT_TRUE(store.setChecked({4, 99}, true).ok());
    EXPECT_EQ(offered(), (QStringList{"1", "4"}));
    // Vendor 99 is gone: nothing to update and no log row for it.
    EXPECT_EQ(logs("VendorCheck"), (QStringList{"4|编辑|设定已审核[无关]"}));
}

TEST_P(VendorCheck, ChangeWithoutReadAloneEnablesTheButtonOfTheTabAndTheWrite)
{
    // Change is allowed exactly where the first character is '1' and the second is '0'; "1100"
    // shows that the second flag alone turns it off.
    const struct {
        const char* rights;
        bool mayChange;
    } cases[] = {{"1100", false}, {"0100", false}, {"0010", false}, {"1000", true}, {"1011", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        session().strRights = c.rights;
        VendorAuditWindow w;
        // On tab 0 only the unchecked button can be enabled; on tab 1 only the checked button can;
        // each follows mayChange.
        EXPECT_FALSE(w.checkedButton()->isEnabled());
        EXPECT_EQ(w.uncheckedButton()->isEnabled(), c.mayChange);
        w.tabs()->setCurrentIndex(1);
        EXPECT_EQ(w.checkedButton()->isEnabled(), c.mayChange);
        EXPECT_FALSE(w.uncheckedButton()->isEnabled());
        // The store asks again at write time.
        const Status s = w.store().setChecked({2}, true);
        EXPECT_EQ(s.ok(), c.mayChange);
        if (!c.mayChange) {
            EXPECT_EQ(s.error().kind, StoreError::Kind::Refused);
        }
        // Vendor 2 is reset so each case starts with it pending.
        ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Checked_Flag = 0 WHERE Vendor_ID = 2"));
    }
}

TEST_P(VendorCheck, AHeaderSortOnEitherTabOrdersTheNextReadOfBoth)
{
    VendorAuditWindow w;
    w.tabs()->setCurrentIndex(1);
    // Sorting on tab 1 and then moving vendors 2 and 3 to audited in the database shows that tab
    // 0's next read uses the same descending name order.
    w.grid()->sortByColumn(w.grid()->columnByKey("Vendor_Name"), Qt::DescendingOrder);
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Checked_Flag = 1 WHERE Vendor_ID IN (2, 3)"));
    w.tabs()->setCurrentIndex(0);
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"甲abc台", "xdefy", "O'Neil abc"}));
    // A press on the tick column ticks; elsewhere it does not.
    w.show();
    QTableView* frozen = nullptr;
    for (QTableView* v : w.grid()->findChildren<QTableView*>())
        if (v != w.grid()->view() && v->isVisible())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    // Clicks row 1 of the frozen view's first column.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(1, 0)).center());
    EXPECT_TRUE(w.isMarked(1));
    QTableView* main = w.grid()->view();
    QTest::mouseClick(main->viewport(), Qt::LeftButton, {},
                      main->visualRect(main->model()->index(0, w.grid()->columnByKey("Vendor_Name"))).center());
    EXPECT_FALSE(w.isMarked(0));
    // Reading again clears the ticks.
    w.refresh();
    EXPECT_TRUE(w.markedKeys().isEmpty());
}

TEST_P(VendorCheck, ConflictQueryListsNamesHoldingAnyWordAndLogsEachSearch)
{
    VendorConflictWindow w;
    // Opening with no words lists every active vendor by name, leaves out inactive vendor 5, and
    // logs one browse row with empty key and description.
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"O'Neil abc", "xdefy", "无关", "甲abc台"}));
    EXPECT_EQ(logs("VendorConflict"), (QStringList{"|浏览|"}));

    // Outer and doubled spaces are dropped: "abc" matches 1 and 3 and "def" matches 2, while 4
    // matches neither.
    w.keywordBox()->setText(" abc  def ");
    w.queryButton()->click();
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"O'Neil abc", "xdefy", "甲abc台"}));
    // Letters match in either case, on both databases.
    w.keywordBox()->setText("ABC o'neil");
    w.queryButton()->click();
    EXPECT_EQ(column(w, "Vendor_Name"), (QStringList{"O'Neil abc", "甲abc台"}));
    // Runs the "abc def" search again so that it is the last search F5 repeats.
    w.keywordBox()->setText(" abc  def ");
    w.queryButton()->click();
    // F5 reads with the words of the last search, not the box; after a
    // header sort it keeps that order.
    w.keywordBox()->setText("无关");
    w.grid()->sortByColumn(w.grid()->columnByKey("Vendor_ID"), Qt::DescendingOrder);
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    // F5 returns the "abc def" rows, not the "无关" in the box, kept in descending ID order.
    EXPECT_EQ(column(w, "Vendor_ID"), (QStringList{"3", "2", "1"}));
    // Five browse rows: one on open, three from the query clicks and one from F5.
    EXPECT_EQ(logs("VendorConflict").size(), 5);
}

TEST_P(VendorCheck, InDisplayModeOneTheConflictQueryOpensEmptyAndUnlogged)
{
    session().intDisplayMode = 1;
    // Display mode 1 skips both the read and the log at construction; refresh then reads all four
    // active vendors and logs once.
    VendorConflictWindow w;
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_TRUE(logs("VendorConflict").isEmpty());
    w.refresh();
    EXPECT_EQ(w.grid()->rowCount(), 4);
    EXPECT_EQ(logs("VendorConflict"), (QStringList{"|浏览|"}));
}

TEST_P(VendorCheck, PrintExportsEveryVendorNotOnlyTheRowsReadSoFar)
{
    // 250 vendors are more than the rows read so far, so the export has to fetch the rest.
    ASSERT_TRUE(db().exec("DELETE FROM sms_Vendor"));
    std::vector<QVariantList> vendors;
    for (int i = 1; i <= 250; ++i)
        vendors.push_back({i, QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')), 1, 1});
    ASSERT_TRUE(db().insertRows("sms_Vendor", {"Vendor_ID", "Vendor_Name", "Checked_Flag", "Is_Active"}, vendors));
    VendorConflictWindow w;
    w.printReport();
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject book = test::readBack(seams.desktop.opened[0]);
    // The header in row 4, the vendors from row 5 by name.
    EXPECT_EQ(test::cellOf(book, "Template", "B5")["v"].toString(), "V001");
    // Row 5 holds V001, so V250 lands 249 rows later, at B254.
    EXPECT_EQ(test::cellOf(book, "Template", "B254")["v"].toString(), "V250");
    QStringList written = rows("SELECT Action_Name || '|' || Description FROM Log WHERE Program_ID = 'VendorConflict'");
    written.sort();
    // The print adds one row and the open one browse row, both with empty descriptions.
    EXPECT_EQ(written, (QStringList{"打印|", "浏览|"}));
}
