// The log of every list window, as a user meets it on the demo database:
// each list opened from its menu command, a row made current, Ctrl+L pressed.
// The viewer gets the program the window logs under and, where the window's
// records are logged by key, that row's key; where the window logs without a
// key, none, so that the viewer lists the window's own rows.
#include "admin/GroupList.h"
#include "analysis/AnalysisDemoDrive.h"
#include "core/Hooks.h"
#include "dialogs/ListFeed.h"
#include "dialogs/ListWindow.h"
#include "messages/LogViewer.h"
#include "shell/Commands.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>

namespace k7::test {
namespace {

// What a window's Part gives the viewer: the program, and the column whose
// text of the current row is the key (empty: no key).
struct LogOfList {
    const char* program;
    const char* keyColumn;
};

// By the window's name and the program it opens with.
const std::map<QString, LogOfList>& expectedLogs()
{
    static const std::map<QString, LogOfList> table = {
    };
    return table;
}

// Runs `step`, closing every modal dialog it opens; their names come back.
QStringList closingDialogs(const std::function<void()>& step)
{
    QStringList seen;
    QList<QPointer<QWidget>> closed;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || closed.contains(w))
            return;
        closed << w;
        seen << w->objectName();
        if (auto* d = qobject_cast<QDialog*>(w))
            QTimer::singleShot(0, d, &QDialog::reject);
        else
            w->close();
    });
    poll.start();
    step();
    poll.stop();
    return seen;
}

class ListLogs : public AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
    void beforeSignIn() override
    {
        // Lists read their rows as they open.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_System SET DisplayMode = 0")));
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct Seen {
        QString name;          // window name / program
        QString program, key;  // what Ctrl+L gave the viewer
        QString currentKey;    // the current row's key cell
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
        list->feed()->fetchAll();
        grid::Grid* g = list->grid();
        for (int r = 0; r < g->rowCount() && !s.hasRow; ++r)
            if (g->rowKind(r) == grid::RowKind::Data) {
                const QList<int> shown = g->visibleColumns();
                g->setCurrentCell(r, shown.value(1, shown.value(0, 0)));
                s.hasRow = true;
            }
        const auto it = expectedLogs().find(s.name);
        if (s.hasRow && it != expectedLogs().end() && *it->second.keyColumn)
            s.expectedKey = g->text(g->currentRow(), QString::fromLatin1(it->second.keyColumn));
        s.currentKey = list->currentKey();
        closingDialogs([&] {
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
        closingDialogs([&] {
            t->action()->trigger();
            settle();
        });
        QMdiSubWindow* sub = main->mdiArea()->currentSubWindow();
        if (auto* list = sub ? qobject_cast<dialogs::ListWindow*>(sub->widget()) : nullptr)
            seen.push_back(pressLog(list));
        main->closeChildWindows();
        settle();
    }
    QStringList survey;
    for (const Seen& s : seen)
        survey << s.name + " -> " + s.program + " [" + s.key + "] current key:" + s.currentKey + " row:" +
                      QString::number(s.hasRow) + " viewer:" + QString::number(s.viewerRows) + " logged:" +
                      s.logged.join(',');
    ADD_FAILURE() << survey.join('\n').toStdString();
}

} // namespace
} // namespace k7::test
