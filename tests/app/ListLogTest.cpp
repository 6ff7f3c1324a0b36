// The log of every list window, as a user meets it on the demo database:
// each list opened from its menu command, a row made current, Ctrl+L pressed.
// The viewer gets the program the window logs under and, where the window's
// records are logged by key, that row's key; where the window logs without a
// key, none, so that the viewer lists the window's own rows.
#include "airing/AiringQueries.h"
#include "analysis/AnalysisDemoDrive.h"
#include "core/Hooks.h"
#include "dialogs/ListFeed.h"
#include "dialogs/ListWindow.h"
#include "messages/LogViewer.h"
#include "shell/Commands.h"
#include "support/ModalCloser.h"

#include <QSet>
#include <QTableView>
#include <map>

namespace k7::test {
namespace {

// What a window's Part gives the viewer: the program, and the column whose
// text of the current row is the key: empty for none, "*" for the list's own
// key column (the generic lists, whose definitions name it), "List_ID" of
// the run-down query being its run-down's key.
struct LogOfList {
    const char* program;
    const char* keyColumn;
};

// By the window's name and the program it opens with.
const std::map<QString, LogOfList>& expectedLogs()
{
    static const std::map<QString, LogOfList> table = [] {
        std::map<QString, LogOfList> t = {
            {"frm0203/Source", {"Source", "Daypart_ID"}},
            {"frm0204/TimeAdd", {"TimeAdd", "ID"}},
            {"frm0205/TimeMaintenance", {"TimeMaintenance", "ID"}},
            {"frm0208/TimeActive", {"TimeActive", "Daypart_ID"}},
            {"frm0209/TimeUse", {"TimeUse", "Daypart_ID"}},
            {"frm0210/AdList", {"AdList", "List_ID"}},
            {"frm0211/AdListQuery", {"AdListQuery", "List_ID"}},
            {"frm0213/AdPosQuery", {"AdPosQuery", ""}},
            {"frm0301/CRM", {"CRM", "Client_ID"}},
            {"frm0302/ClientAnalysis", {"ClientAnalysis", ""}},
            {"frm0304/ClientContactAnalysis", {"ClientContactAnalysis", ""}},
            {"frm0306/SendMail", {"SendMail", "Client_ID"}},
            {"frm0307/Caption", {"Caption", ""}},
            {"frm0308/ClientChance", {"ClientChance", "Client_ID"}},
            {"frm0309/ClientProctect", {"ClientProctect", "Client_ID"}},
            {"frm0310/ClientBelong", {"ClientBelong", "Client_ID"}},
            {"frm0311/ClientConflict", {"ClientConflict", "Client_ID"}},
            {"frm0401/VRM", {"VRM", "Vendor_ID"}},
            {"frm0402/VendorAnalysis", {"VendorAnalysis", ""}},
            {"frm0404/VendorContactAnalysis", {"VendorContactAnalysis", ""}},
            {"frm0406/SendMail", {"SendMail", "Vendor_ID"}},
            {"frm0407/Caption", {"Caption", ""}},
            {"frm0408/VendorCheck", {"VendorCheck", "Vendor_ID"}},
            {"frm0409/VendorConflict", {"VendorConflict", "Vendor_ID"}},
            {"frm0501/TimeOrder", {"TimeOrder", "Keep_ID"}},
            {"frm0502/Order", {"Order", "Order_ID"}},
            {"frm0503/MediaOrder", {"MediaOrder", "Purchase_ID"}},
            {"frm0504/Monitor", {"Monitor", "Order_ID"}},
            {"frm0505/OrderConflict", {"OrderConflict", "Order_ID"}},
            {"frm0506/TimeAudit", {"TimeAudit", "Order_ID"}},
            {"frmClientAccount/Account", {"Account", ""}},
            // The lines lists log their loads and prints without a key.
            {"frm0602/ReceiveQuery", {"ReceiveQuery", ""}},
            {"frm0608/PayQuery", {"PayQuery", ""}},
            {"frm0603/Alter", {"Alter", "Alter_ID"}},
            {"frm0604/BadAccount", {"BadAccount", "Bad_ID"}},
            {"frm0605/Receive", {"Receive", "Balance_ID"}},
            {"frm0611/ClientInvoice", {"ClientInvoice", "Invoice_ID"}},
            {"frm0612/VendorApply", {"VendorApply", "App_ID"}},
            {"frm0613/Pay", {"Pay", "Balance_ID"}},
            {"frm0607/ReceiveAnalysis", {"ReceiveAnalysis", ""}},
            {"frm0610/PayAnalysis", {"PayAnalysis", ""}},
            // Both catalogues log under the editor's program.
            {"frm0803/Summary", {"Summary", "Table_ID"}},
            {"frm0804/Summary", {"Summary", "Table_ID"}},
        };
        for (const char* report : {"frm0704/ReachUser", "frm0705/ReachDept", "frm0706/ReachCompany", "frm0707/SalesDay",
                                   "frm0708/SalesWeek", "frm0709/SalesMonth", "frm0712/SalesPackageMonth",
                                   "frm0713/SalesPakcageTime", "frm0714/SalesProjectAnalysis",
                                   "frm0715/SalesCompanyAnalysis", "frm0717/SalesClientAnalysis",
                                   "frm0718/SalesPerformanceAnylysis", "frm0719/SalesDetailAnalysis"}) {
            const QString name = QString::fromLatin1(report);
            t.emplace(name, LogOfList{report + 8, ""});
        }
        for (const char* generic : {"Company", "Dept", "Client", "Product", "Material", "Market", "Media", "Vendor",
                                    "Ratecard", "Package", "ReceiveAnalysis1", "PayAlter", "PayAnalysis1", "GoalUser",
                                    "GoalDept", "GoalCompany", "Group", "User", "News"})
            t.emplace(QStringLiteral("frmTemplate/") + QLatin1String(generic), LogOfList{generic, "*"});
        return t;
    }();
    return table;
}

class ListLogs : public AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
    void beforeSignIn() override
    {
        // Lists read their rows as they open.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_System SET DisplayMode = 0")));
        // Every row in sight, so that each list has one to make current.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_User SET Flag_City = 1, Flag_Media = 1, Flag_Media_Type = 1, "
                                             "Flag_Daypart = 1 WHERE User_ID = 'ana'")));
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct Seen {
        QString name;          // window name / program
        QString program, key;  // what Ctrl+L gave the viewer
        QString expectedKey;   // the current row's text of the expected key column
        bool hasRow = false;
        int viewerRows = -1;   // what the viewer lists, 显示 pressed when it waits
        QStringList logged;    // "program|key" of every row the window wrote
    };

    // A row made current, Print, then Ctrl+L and the viewer as it would open.
    Seen pressLog(dialogs::ListWindow* list)
    {
        Seen s;
        s.name = list->objectName() + QLatin1Char('/') + list->programId();
        grid::Grid* g = list->grid();
        if (g->rowCount() == 0)  // a list that waits for its first refresh
            closingModalBoxes([&] {
                QTest::keyClick(g->view(), Qt::Key_F5);
                settle();
            });
        list->feed()->fetchAll();
        for (int r = 0; r < g->rowCount() && !s.hasRow; ++r)
            if (g->rowKind(r) == grid::RowKind::Data) {
                const QList<int> shown = g->visibleColumns();
                g->setCurrentCell(r, shown.value(1, shown.value(0, 0)));
                s.hasRow = true;
            }
        const auto it = expectedLogs().find(s.name);
        if (s.hasRow && it != expectedLogs().end()) {
            const QString column = QString::fromLatin1(it->second.keyColumn);
            if (auto* rundown = qobject_cast<airing::RundownQuery*>(list))
                s.expectedKey = rundown->rundownKey() ? QString::number(rundown->rundownKey()) : QString();
            else if (column == QLatin1String("*"))
                s.expectedKey = list->currentKey();
            else if (!column.isEmpty())
                s.expectedKey = g->text(g->currentRow(), column);
        }
        closingModalBoxes([&] {
            QTest::keyClick(g->view(), Qt::Key_P, Qt::ControlModifier);
            settle();
        });
        bool asked = false;
        core::hooks().showLog = [&](QWidget* parent, const QString& program, const QString& key) {
            asked = true;
            s.program = program;
            s.key = key;
            messages::LogViewer viewer(parent, program, key);
            if (viewer.filtersChanged())
                viewer.show_();
            s.viewerRows = viewer.logGrid()->rowCount();
        };
        QTest::keyClick(g->view(), Qt::Key_L, Qt::ControlModifier);
        settle();
        core::hooks().showLog = nullptr;
        if (!asked)
            s.program = QStringLiteral("(no viewer)");
        s.logged = rows(QStringLiteral("SELECT Program_ID, \"key\" FROM Log ORDER BY Program_ID, \"key\""));
        return s;
    }
};
K7_DB_TEST_SUITE(ListLogs);

TEST_P(ListLogs, CtrlLOfEveryListOpensTheLogItsWindowWrites)
{
    std::vector<Seen> seen;
    for (const shell::Command& c : shell::Commands()) {
        if ((c.way != shell::Way::List && c.way != shell::Way::Generic) || c.bandName() == QLatin1String("ToolBar"))
            continue;
        Tool* t = main->commandBar()->tool(c.bandName(), c.toolName());
        if (!t || !t->isEnabled())
            continue;
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Log")));
        closingModalBoxes([&] {
            t->action()->trigger();
            settle();
        });
        QMdiSubWindow* sub = main->mdiArea()->currentSubWindow();
        if (auto* list = sub ? qobject_cast<dialogs::ListWindow*>(sub->widget()) : nullptr)
            seen.push_back(pressLog(list));
        main->closeChildWindows();
        settle();
    }
    QSet<QString> walked;
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.name.toStdString());
        walked.insert(s.name);
        const auto it = expectedLogs().find(s.name);
        if (it == expectedLogs().end()) {
            ADD_FAILURE() << "a list without its log in the table";
            continue;
        }
        const QString program = QString::fromLatin1(it->second.program);
        EXPECT_EQ(s.program, program);
        EXPECT_EQ(s.key, s.expectedKey);
        // The window's own rows are under the program the viewer opens on.
        int keyless = 0;
        for (const QString& row : s.logged) {
            EXPECT_EQ(row.section(QLatin1Char('|'), 0, 0).toLower(), program.toLower()) << row.toStdString();
            if (row.section(QLatin1Char('|'), 1).isEmpty())
                ++keyless;
        }
        // Opened without a key, the viewer lists them all.
        if (!*it->second.keyColumn) {
            EXPECT_GE(s.viewerRows, keyless);
        }
    }
    // The walk reached every list of the table (each has a menu command), the
    // lines lists with rows to make current.
    for (const auto& [name, log] : expectedLogs())
        EXPECT_TRUE(walked.contains(name)) << name.toStdString();
    for (const Seen& s : seen)
        if (s.name.startsWith(QLatin1String("frm0602")) || s.name.startsWith(QLatin1String("frm0608"))) {
            EXPECT_TRUE(s.hasRow) << s.name.toStdString();
            EXPECT_GE(s.viewerRows, 2) << s.name.toStdString();  // its load and its print
        }
}

} // namespace
} // namespace k7::test
