// The receivables list as a user meets it on the demo database: opened from
// the finance menu of the wired program, the details of a line, the rights
// of the buttons and a payment reminder written from the template.
#include "analysis/AnalysisDemoDrive.h"
#include "finance/ReceivablesWindow.h"
#include "finance/ReminderDialog.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace k7::receivables::test {
namespace {

class ReceivablesDemoDrive : public k7::test::AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
};

int rowOfLine(const grid::Grid& g, qint64 id)
{
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.rowKind(r) == grid::RowKind::Data && g.value(r, "ID").toLongLong() == id)
            return r;
    return -1;
}

TEST_P(ReceivablesDemoDrive, ListDetailsAndReminderFromTheFinanceMenu)
{
    session().intDisplayMode = 0;
    auto* tool = main->commandBar()->tool("menuFinance", "mnuReceiveQuery");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isEnabled());
    tool->action()->trigger();
    auto* w = qobject_cast<ReceivablesWindow*>(main->mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    grid::Grid& g = *w->grid();
    const int car = rowOfLine(g, 7);
    ASSERT_GE(car, 0);
    ASSERT_GE(rowOfLine(g, 2001), 0);
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);

    // The car dealer's line: its adjustment, invoice application and receipts.
    g.setCurrentCell(car, 3);
    // Rows with the totals row: the demo's adjustments and invoice applications
    // of this line include the finance documents' and receipts' demo ones.
    const int expected[] = {3, 3, 4};
    for (int tab = 1; tab <= 3; ++tab) {
        w->tabs()->setCurrentIndex(tab);
        EXPECT_EQ(w->detailGrid(tab)->rowCount(), expected[tab - 1]) << tab;
    }
    // The receipts' totals row: every write-off of the line.
    EXPECT_EQ(Money::fromVariant(w->detailGrid(3)->value(3, "Cost")),
              Money::fromVariant(db().scalar("SELECT SUM(Cost) FROM fa_Client_Balance_Detail WHERE ID = 7")));
    w->tabs()->setCurrentIndex(0);

    // The analysts' group reads and prints but may not audit.
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdAudit")->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdBalance")->isEnabled());

    // The reminder for the overdue production fee.
    w->findChild<QRadioButton*>("optStatus0")->click();
    g.setChecked(rowOfLine(g, 2001), 0, true);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<ReminderDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->contactBox()->setEditText("赵经理");
        EXPECT_EQ(d->telBox()->text(), "020-38001000");
        d->faxBox()->setText("020-38001009");  // the client has none
        d->dateBox()->setDate(QDate::currentDate().addDays(3));
        d->findChild<QPushButton*>("cmdOk")->click();
        if (d->isVisible())
            d->reject();
    });
    w->findChild<QPushButton*>("cmdBalance")->click();
    ASSERT_EQ(seams.desktop.opened.size(), 1) << seams.messages.texts().join('|').toStdString();
}

K7_DB_TEST_SUITE(ReceivablesDemoDrive);

} // namespace
} // namespace k7::receivables::test
