// The vendor audit and the vendor name conflict query as a user meets them
// on the demo database: opened from the vendor menu of the wired program.
#include "AnalysisDemoDrive.h"
#include "analysis/VendorCheckWindows.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

using namespace k7;
using namespace k7::analysis;

// Drives the wired main program on the demo database, so the windows are reached through the
// vendor menu under the signed-in group's rights rather than built directly.
class VendorCheckDemo : public test::AnalysisDemoDrive {
protected:
    // Gives the ANA group Change = 1 and Read = 0 on VendorCheck before sign-in; the rights table
    // in VendorCheckTest shows that this pairing is what enables the audit buttons and the store's
    // write.
    void beforeSignIn() override
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Security_Group SET Change = 1, %1 = 0 WHERE Group_ID = 'ANA' "
                                             "AND Program_ID = 'VendorCheck'")
                                  .arg(Dialect::quote("Read"))));
    }
    // Returns nullptr when the menuSMS command is missing or disabled, so the caller's ASSERT_NE
    // catches an entry the rights hide; otherwise it triggers the command and casts the active MDI
    // window's widget to W, which is also nullptr if another window type opened.
    template <class W>
    W* open(const char* command)
    {
        auto* tool = main->commandBar()->tool("menuSMS", command);
        if (!tool || !tool->isEnabled())
            return nullptr;
        tool->action()->trigger();
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // Sorted as strings, so "5" sorts after "21" and "22": a pending list of 5, 21 and 22 reads as
    // {"21", "22", "5"}.
    QStringList ids(const dialogs::ListWindow& w)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, "Vendor_ID");
        out.sort();
        return out;
    }
};
K7_DB_TEST_SUITE(VendorCheckDemo);

TEST_P(VendorCheckDemo, PendingDemoVendorsAreAuditedAndLikeNamesFound)
{
    auto* audit = open<VendorAuditWindow>("mnuVendorCheck");
    ASSERT_NE(audit, nullptr);
    // The demo opens lists empty until F5.
    EXPECT_EQ(audit->grid()->rowCount(), 0);
    QTest::keyClick(audit->grid()->view(), Qt::Key_F5);
    EXPECT_EQ(ids(*audit), (QStringList{"1", "2", "3", "4"}));
    // Tab 1 holds the vendors still awaiting audit.
    audit->tabs()->setCurrentIndex(1);
    ASSERT_EQ(ids(*audit), (QStringList{"21", "22", "5"}));
    // Each pending row except vendor 5 is ticked, so only 21 and 22 are set audited, and 5 is the
    // one left on the tab afterwards.
    for (int r = 0; r < audit->grid()->rowCount(); ++r)
        if (audit->grid()->text(r, "Vendor_ID") != "5")
            audit->toggleMark(r);
    // The one queued Yes answers the confirmation question that the checked button asks before it
    // writes.
    seams.messages.answers = {ui::Answer::Yes};
    audit->checkedButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(ids(*audit), (QStringList{"5"}));
    // One edit row per saved vendor, keyed by vendor ID; vendor 5 gets none because it was not
    // ticked.
    EXPECT_EQ(rows("SELECT \"key\" FROM Log WHERE Program_ID = 'VendorCheck' AND Action_Name = '编辑' ORDER BY 1"),
              (QStringList{"21", "22"}));

    auto* conflict = open<VendorConflictWindow>("mnuVendorConflict");
    ASSERT_NE(conflict, nullptr);
    // Words are separated by a space, and a name matching any of them is listed.
    conflict->keywordBox()->setText("京华 南方");
    conflict->queryButton()->click();
    // The inactive vendor of a like name stays out.
    EXPECT_EQ(ids(*conflict), (QStringList{"1", "21", "22", "3"}));
    QTest::keyClick(conflict->grid()->view(), Qt::Key_F5);
    EXPECT_EQ(ids(*conflict), (QStringList{"1", "21", "22", "3"}));
    // The browse-log count after the query and the F5 reread is pinned at 2.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Log WHERE Program_ID = 'VendorConflict' AND Action_Name = '浏览'"),
              (QStringList{"2"}));
}
