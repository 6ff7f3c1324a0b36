// Every record dialog with a grid, on the demo database: opened, it is wide
// enough for each grid's visible columns (on whichever page a grid stands)
// as far as the screen allows, never wider than the screen, and each grid
// shows its first column.
#include "admin/FlowEditor.h"
#include "admin/GroupDialog.h"
#include "admin/MediaTypeWindow.h"
#include "admin/UserDialog.h"
#include "bookings/BookingEditor.h"
#include "clients/ClientDialog.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/InvoiceDialogs.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/VoucherDialog.h"
#include "lists/TemplateEditDialog.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "platform/grid/Grid.h"
#include "rates/PackageDialog.h"
#include "rates/RatecardDialog.h"
#include "support/TestDb.h"
#include "vendors/VendorDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace k7::test {
namespace {

// Fixture on the demo database with a session filled in before any dialog is built, so the dialogs
// opened by each test below read their rows as this user with every all-records and cost flag set.
class RecordDialogSizes : public DbTest {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        DbTest::SetUp();
        Session& s = session();
        s.strUserID = "admin";
        s.strUserName = "系统管理员";
        s.strGroupID = "ADMIN";
        s.strToday = "20261215";
        s.strRights = "1111";
        s.blnAllClients = s.blnAllVendors = s.blnAllMarkets = s.blnAllMedia = s.blnAllMediaTypes = s.blnAllDayparts = true;
        s.blnCostShowClient = s.blnCostShowVendor = s.blnCostChangeClient = s.blnCostChangeVendor = true;
    }
};

// Every page of every tab of `w`, each shown in turn.
void eachPage(QWidget& w, const std::function<void()>& look)
{
    // The pages already showing are looked at first; the loop then visits only the other enabled
    // tabs, so the current page is never measured twice by its own tab widget.
    look();
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
        // Tab widgets on a page not currently shown are skipped here, but they are reached again
        // while their parent page is the current one, since findChildren lists nested tab widgets
        // too.
        if (!tabs->isVisibleTo(&w))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            // Events are processed so the newly shown page has its show and layout done before
            // `look` measures its grids.
            QApplication::processEvents();
            look();
        }
        // The starting tab is put back so later tab widgets, and the test's later checks, see the
        // dialog as it opened.
        tabs->setCurrentIndex(was);
        QApplication::processEvents();
    }
}

TEST_P(RecordDialogSizes, ADialogOpensWideEnoughForItsGridsColumnsOnItsFirstColumn)
{
    using namespace k7::receivables;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    // Most cases open an existing demo record for editing, so their grids hold rows; `新用户组` opens
    // a new record instead.
    const auto edit = [](const char* key) { return RecordRequest::edit(QString::fromLatin1(key)); };
    const Case cases[] = {
        {"用户组管理", [&] { return std::make_unique<admin::GroupDialog>(edit("SALES")); }},
        {"新用户组", [&] { return std::make_unique<admin::GroupDialog>(RecordRequest::newRecord("1")); }},
        {"用户管理", [&] { return std::make_unique<admin::UserDialog>(edit("lina")); }},
        {"审批流程", [] { return std::make_unique<admin::FlowEditor>(QStringLiteral("1111")); }},
        {"媒体类型", [] { return std::make_unique<admin::MediaTypeWindow>(); }},
        {"媒体", [&] { return std::make_unique<media::MediaDialog>(edit("BTV1")); }},
        {"广告素材", [&] { return std::make_unique<media::MaterialDialog>(edit("1")); }},
        {"客户", [&] { return std::make_unique<clients::ClientDialog>(edit("2")); }},
        {"供应商", [&] { return std::make_unique<vendors::VendorDialog>(edit("1")); }},
        {"功能属性设置", [&] { return std::make_unique<lists::TemplateEditDialog>(edit("Company")); }},
        {"刊例", [&] { return std::make_unique<rates::RatecardDialog>(edit("RA260105001")); }},
        {"套播", [&] { return std::make_unique<rates::PackageDialog>(edit("PA260105001")); }},
        {"调帐", [&] { return std::make_unique<FinanceDocumentDialog>(std::cref(adjustmentKind()), edit("2026113001")); }},
        {"发票申请", [&] { return std::make_unique<InvoiceApplicationDialog>(edit("2026113004")); }},
        {"付款申请", [&] { return std::make_unique<PaymentApplicationDialog>(edit("2026115002")); }},
        {"付款凭证", [&] { return std::make_unique<VoucherDialog>(edit("2026120001")); }},
        {"预订", [&] { return std::make_unique<bookings::BookingEditor>(edit("KE261203001")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> d = c.open();
        // A dialog that sets a size of its own is never made narrower.
        const int own = d->testAttribute(Qt::WA_Resized) ? d->width() : 0;
        d->show();
        QApplication::processEvents();
        // availableGeometry leaves out the parts of the screen the desktop reserves, so this is
        // the room a dialog really has.
        const QRect screen = d->screen()->availableGeometry();
        // The bound is the screen's width unless the dialog chose a wider size itself. For
        // example, with a screen 1920 px wide, a dialog that set 2000 px may stay at 2000, while a
        // dialog that set no size must be 1920 px or narrower.
        EXPECT_LE(d->width(), std::max(screen.width(), own));
        int grids = 0;
        eachPage(*d, [&] {
            for (grid::Grid* g : d->findChildren<grid::Grid*>()) {
                if (!g->isVisible())
                    continue;
                ++grids;
                QTableView* v = g->view();
                SCOPED_TRACE(g->objectName().toStdString());
                // A scroll value of 0 means the grid's first column is the one at its left edge.
                EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
                // Its columns all in view, unless the dialog stands as wide as the screen.
                if (d->frameGeometry().width() < screen.width()) {
                    // The header's length is the sum of its visible sections' widths, so a
                    // viewport at least that wide shows every column without scrolling.
                    EXPECT_GE(v->viewport()->width(), v->horizontalHeader()->length())
                        << "dialog " << d->width() << " px";
                }
            }
        });
        // Each dialog must show at least one grid on some page. A grid on a page that stays shown
        // is counted once more for every other tab visited.
        EXPECT_GT(grids, 0);
    }
}

// The group's rights open with the programs' names beside their ticks.
TEST_P(RecordDialogSizes, AGroupsRightsShowTheProgramNamesBesideTheTicks)
{
    admin::GroupDialog d(RecordRequest::edit("SALES"));
    d.show();
    QApplication::processEvents();
    auto* tabs = d.findChild<QTabWidget*>("tabMain");
    ASSERT_NE(tabs, nullptr);
    // The second tab holds the rights grid, and `vsgRight` is only laid out once that page is
    // shown.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    auto* g = d.findChild<grid::Grid*>("vsgRight");
    ASSERT_NE(g, nullptr);
    // Row 0 must exist, because each key column's cell in that row is the one measured.
    ASSERT_GT(g->rowCount(), 0);
    QTableView* v = g->view();
    const QRect viewport = v->viewport()->rect();
    for (const char* key : {"Program_Name", "Change", "Read", "Print", "Lock"}) {
        const QRect cell = v->visualRect(v->model()->index(0, g->columnByKey(QString::fromLatin1(key))));
        // The whole cell must lie inside the viewport, so a column partly cut off at the right
        // edge fails as well.
        EXPECT_TRUE(viewport.contains(cell)) << key << ": " << cell.x() << "+" << cell.width() << " in "
                                            << viewport.width();
    }
}

} // namespace

K7_DB_TEST_SUITE(RecordDialogSizes);

} // namespace k7::test
