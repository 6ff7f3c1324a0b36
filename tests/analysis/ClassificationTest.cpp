// The client and vendor classification analyses on both databases: the
// default scheme's count per month and source, the narrowing conditions, the
// log rows, and the frame around them (keys, F5 after a header sort, print).
#include "AnalysisFixture.h"
#include "ReadBack.h"
#include "analysis/ClassificationWindow.h"
#include "analysis/FieldChooser.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "support/Office.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::analysis;

namespace {

// The grid's data rows as "cell|cell|..." from column 1 on.
QStringList gridRows(grid::Grid* g, bool sorted = true)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->columnCount(); ++c)
            cells << g->text(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    // Without an order in the scheme the rows come in no given order.
    if (sorted)
        out.sort();
    return out;
}

} // namespace

class Classify : public test::AnalysisTest {
protected:
    // Filter with `act` on the dialog before 确定.
    void confirm(ClassificationWindow& w, const std::function<void(ClassifyDialog*)>& act = {})
    {
        ClassifyDialog* d = w.dialog();
        QTimer::singleShot(0, d, [d, act] {
            if (act)
                act(d);
            d->cmdOk->click();
        });
        QTest::keyClick(w.grid()->view(), Qt::Key_D, Qt::ControlModifier);
    }
    int logRows(const char* program, const char* action)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT COUNT(*) FROM Log WHERE Program_ID=? AND Action_Name=?", {program, action}, rs));
        return rs.value(0, 0).toInt();
    }
    ui::ScopedSeams seams;
};
K7_DB_TEST_SUITE(Classify);

TEST_P(Classify, DefaultSchemeCountsPerMonthAndSourceOfThisMonth)
{
    for (ClassifyKind kind : {ClassifyKind::Client, ClassifyKind::Vendor}) {
        SCOPED_TRACE(int(kind));
        ClassificationWindow w(kind);
        EXPECT_EQ(w.toolbarState(), "000010000100");
        // Refresh before the first Filter reads nothing and logs nothing.
        QTest::keyClick(w.grid()->view(), Qt::Key_F5);
        EXPECT_EQ(w.grid()->rowCount(), 0);
        const char* program = kind == ClassifyKind::Client ? "ClientAnalysis" : "VendorAnalysis";
        EXPECT_EQ(logRows(program, "浏览"), 0);

        confirm(w);
        EXPECT_EQ(w.grid()->headerText(0, 1), "登记月份");
        EXPECT_EQ(w.grid()->headerText(0, w.grid()->columnCount() - 1), "数量");
        EXPECT_EQ(gridRows(w.grid()), (QStringList{"2013-01|展会|2", "2013-01|电话|2"}));
        EXPECT_EQ(logRows(program, "浏览"), 1);
        EXPECT_EQ(w.toolbarState().mid(5, 1), "1");  // Find with rows

        // Province, city and owner narrow the count; a run logs once more.
        confirm(w, [](ClassifyDialog* d) {
            d->cboProvince->setCurrentIndex(1);
            d->cboCity->setCurrentIndex(1);  // 南京
        });
        EXPECT_EQ(gridRows(w.grid()), QStringList{"2013-01|电话|1"});
        confirm(w, [](ClassifyDialog* d) {
            d->cboProvince->setCurrentIndex(0);
            d->cboCity->setCurrentIndex(0);
            d->pick = [](PickKind) { return std::make_optional(std::make_pair(QStringLiteral("bob"), QStringLiteral("鲍"))); };
            d->cmdOwner->click();
        });
        EXPECT_EQ(gridRows(w.grid()), (QStringList{"2013-01|展会|1", "2013-01|电话|1"}));
        EXPECT_EQ(logRows(program, "浏览"), 3);

        // Nothing matches: the header row only, Find and Print off.
        confirm(w, [](ClassifyDialog* d) { d->cboPeriod->setCurrentIndex(9); });  // 去年, Bob has none
        EXPECT_EQ(w.grid()->rowCount(), 0);
        EXPECT_EQ(w.toolbarState(), "000010000100");
        ASSERT_TRUE(db().exec("DELETE FROM Log"));
        w.close();
    }
}

// F5 after a header sort reads the rows again in the scheme's order; the
// popup and the keys follow the toolbar state; Ctrl+P exports the grid and
// logs "打印" with the window's description.
TEST_P(Classify, FrameRefreshSortsByTheSchemeAndPrintExports)
{
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    ClassificationWindow w(ClassifyKind::Client);
    // Before any run: Ctrl+F and Ctrl+P do nothing, Ctrl+L needs no gate.
    QTest::keyClick(w.grid()->view(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    EXPECT_EQ(logRows("ClientAnalysis", "打印"), 0);

    confirm(w, [](ClassifyDialog* d) {
        d->cboPeriod->setCurrentIndex(0);  // 全部
        FieldChooser* f = d->chooser();
        f->editShown(5, false);  // the source off: one row per month
        f->editPlace(0, "1");
    });
    const QStringList schemeOrder{"2012-12|1", "2013-01|4"};
    EXPECT_EQ(gridRows(w.grid(), false), schemeOrder);
    const int count = w.grid()->columnByKey("Num");
    w.grid()->sortByColumn(count, Qt::DescendingOrder);
    EXPECT_EQ(gridRows(w.grid(), false), (QStringList{"2013-01|4", "2012-12|1"}));
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(gridRows(w.grid(), false), schemeOrder);

    // The popup over a data row: Open, New and Delete off, Filter on.
    w.grid()->setCurrentCell(1, 1);
    QMenu* menu = w.gridMenu();
    const auto item = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
    ASSERT_TRUE(item("mnuNew"));
    EXPECT_EQ(item("mnuNew")->text(), "新增...");
    EXPECT_FALSE(item("mnuNew")->isEnabled());
    EXPECT_FALSE(item("mnuDelete")->isEnabled());
    EXPECT_TRUE(item("mnuFilter")->isEnabled());
    EXPECT_TRUE(item("mnuPrint")->isEnabled());

    QTest::keyClick(w.grid()->view(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(logRows("ClientAnalysis", "打印"), 1);
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Description FROM Log WHERE Action_Name='打印'", {}, rs));
    EXPECT_EQ(rs.text(0, 0), "输出客户分类分析报表");
    const QJsonObject book = test::readBack(seams.desktop.opened[0]);
    const QString sheet = book["sheets"].toArray().first().toString();
    QStringList cells;
    for (int row = 1; row <= 8; ++row)
        for (char col : {'A', 'B', 'C', 'D'})
            cells << test::cellOf(book, sheet, QString(QChar(col)) + QString::number(row)).value("v").toVariant().toString();
    EXPECT_TRUE(cells.contains("登记月份")) << cells.join(',').toStdString();
    EXPECT_TRUE(cells.contains("2012-12")) << cells.join(',').toStdString();
    EXPECT_TRUE(cells.contains("4")) << cells.join(',').toStdString();
    EXPECT_TRUE(test::calcShows(seams.desktop.opened[0], {"2013-01"}));
}
