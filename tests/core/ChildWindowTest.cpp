// The child-window protocol (toolbar state on activation, keystrokes, Esc)
// and the registers that keep one window per key.
#include "core/ChildWindow.h"
#include "core/WindowRegisters.h"
#include "platform/session/Session.h"
#include "platform/commandbar/CommandBar.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace k7;
using namespace k7::core;

namespace {

// A ChildWindow that records every command the protocol lets through, can be told to refuse
// closing, counts closes, and drops its key from the template register when closed. The rights are
// set in the session before initToolbar; "0100" is what the tests use for read-only.
class Dummy : public ChildWindow {
public:
    Dummy(const QString& key, const QString& rights, const QString& mask = QStringLiteral("111111111111"))
        : key(key)
    {
        setWindowTitle(key);
        Session::current().strRights = rights;
        initToolbar(mask);
    }
    QString key;
    std::vector<ToolbarKey> ran;
    bool refuse = false;
    int closes = 0;
    std::function<void()> onPrint;

protected:
    // Records the key before anything else; Print also runs onPrint when one is set, which one
    // test uses to put up a modal dialog.
    void runCommand(ToolbarKey k) override
    {
        ran.push_back(k);
        if (k == ToolbarKey::Print && onPrint)
            onPrint();
    }
    bool canClose() override { return !refuse; }
    // Unregistering here is what lets a closed template window be made anew; CloseTemplateWindow
    // with an unknown key changes nothing.
    void closed() override
    {
        ++closes;
        CloseTemplateWindow(key);
    }
};

// Installs its own session and clears both registers before each test. Both factories count the
// windows they make: template windows take the requested id as key, and order windows take
// orderKey.
class ChildWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Session::install(&session);
        templateRegister().clear();
        documentRegister().clear();
        windowFactories().templateWindow = [this](const QString& id) {
            ++made;
            return static_cast<QWidget*>(new Dummy(id, "1111"));
        };
        windowFactories().orderWindow = [this] {
            ++made;
            return static_cast<QWidget*>(new Dummy(orderKey, "1111"));
        };
        main.show();
    }
    void TearDown() override
    {
        // The factories capture this fixture and the session pointer refers to one of its members,
        // so both are reset before the fixture is gone.
        windowFactories() = {};
        Session::install(nullptr);
    }
    bool on(const char* tool) { return main.commandBar()->tool("ToolBar", tool)->isEnabled(); }
    QMdiArea* area() { return main.mdiArea(); }
    // Null when no sub-window is active or its widget is not a Dummy.
    Dummy* active() { return area()->activeSubWindow() ? dynamic_cast<Dummy*>(area()->activeSubWindow()->widget()) : nullptr; }

    Session session;
    shell::MainWindow main;
    int made = 0;
    QString orderKey;
};

// A has full rights and b "0100", so activating b disables New, leaves Edit on and shows the
// read-only caption; reactivating a restores both.
TEST_F(ChildWindowTest, ToolbarFollowsTheActiveChildAndClearsWithTheLast)
{
    auto* a = new Dummy("A", "1111");
    auto* b = new Dummy("B", "0100");
    ShowChildWindow(a);
    EXPECT_TRUE(on("mnuNew"));
    ShowChildWindow(b);
    EXPECT_EQ(active(), b);
    EXPECT_FALSE(on("mnuNew"));
    EXPECT_TRUE(on("mnuEdit"));
    EXPECT_EQ(main.commandBar()->tool("StatusBar", "mnuLock")->caption(), "您的权限被设定成只读");

    area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    EXPECT_TRUE(on("mnuNew"));
    EXPECT_TRUE(main.commandBar()->tool("StatusBar", "mnuLock")->caption().isEmpty());

    // Closing the window behind leaves the front one's state.
    b->closeChild();
    EXPECT_TRUE(on("mnuNew"));
    a->setToolbarMask("000010000100");  // a new mode of the active window
    EXPECT_FALSE(on("mnuNew"));
    EXPECT_TRUE(on("mnuFilter"));
    a->closeChild();
    // closeChild defers deletion; flushing DeferredDelete events removes the sub-window before the
    // empty-list check, after which every listed tool is off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area()->subWindowList().isEmpty());
    for (const char* t : {"mnuNew", "mnuFilter", "mnuRefresh", "mnuEdit"})
        EXPECT_FALSE(on(t)) << t;
}

// Six keys are typed into a read-only window; only three of them reach runCommand, in typing
// order.
TEST_F(ChildWindowTest, TypedToolbarKeysRunOnlyWhatTheStateAllows)
{
    auto* w = new Dummy("A", "0100");  // read-only
    ShowChildWindow(w);
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_F5);
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(w->ran, (std::vector<ToolbarKey>{ToolbarKey::Edit, ToolbarKey::Refresh, ToolbarKey::Log}));
    EXPECT_TRUE(w->isReadOnly());

    // Esc closes the window, unless its own rules refuse.
    w->refuse = true;
    // With canClose refusing, Esc leaves the single sub-window in place; once allowed, closed()
    // runs exactly once.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(area()->subWindowList().size(), 1);
    w->refuse = false;
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->closes, 1);
}

// Ctrl+W is also the sub-window's close key. Forward and Back, typed in the
// window (in a box of it too) or sent by the toolbar, reach the window, which
// stays open; a shortcut of the window's own controls still wins.
TEST_F(ChildWindowTest, ProtocolKeysWinOverTheSubWindowsShortcuts)
{
    auto* w = new Dummy("A", "1111");
    auto* box = new QLineEdit(w);
    box->setAccessibleName("框");
    auto* own = new QWidget(w);
    int ownRuns = 0;
    auto* ownAction = new QAction(own);
    ownAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ownAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(ownAction, &QAction::triggered, [&ownRuns] { ++ownRuns; });
    own->addAction(ownAction);
    own->setFocusPolicy(Qt::StrongFocus);
    ShowChildWindow(w);
    w->resize(300, 200);
    // Shortcuts resolve only in the active top-level window, so the test waits for the main window
    // to become active before typing.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    bool closesOnCtrlW = false;
    // The check asserts that the sub-window itself binds Ctrl+W, so the test really exercises that
    // clash.
    for (const QAction* a : frame->actions())
        closesOnCtrlW = closesOnCtrlW || a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W));
    ASSERT_TRUE(closesOnCtrlW) << "the sub-window's close key the protocol shares";

    auto toolbar = [&](const char* tool) { main.commandBar()->tool("ToolBar", tool)->action()->trigger(); };
    box->setFocus();
    // Traced: Ctrl+W in the box gives Forward and Ctrl+B gives Back, Ctrl+W in the window gives
    // Forward, then the toolbar's Forward and Back follow, five commands in all.
    QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    toolbar("mnuForward");
    toolbar("mnuBack");
    // A close would only be deferred, so the posted deletions are flushed before counting
    // sub-windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(area()->subWindowList().size(), 1);
    EXPECT_EQ(w->ran, (std::vector<ToolbarKey>{ToolbarKey::Forward, ToolbarKey::Back, ToolbarKey::Forward,
                                               ToolbarKey::Forward, ToolbarKey::Back}));

    // Ctrl+D is Filter, but inside the control that has it as its own key, the control's.
    own->setFocus();
    // own's action has WidgetWithChildrenShortcut context, so with focus in own it runs once; from
    // the box the same keys reach the window as Filter instead.
    QTest::keyClick(own, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ownRuns, 1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(w->ran.back(), ToolbarKey::Filter);
}

// A window asked to close while its dialog (a stack object) is open stays,
// whoever asks; once the dialog is gone it closes as before.
TEST_F(ChildWindowTest, AWindowStaysOpenWhileItsDialogIsUp)
{
    // A plain widget as a second sub-window, to see that closing another sub-window is held too.
    auto* home = new QWidget;  // a sub-window that is no child window
    ShowChildWindow(home);
    auto* w = new Dummy("A", "1111");
    ShowChildWindow(w);
    QPointer<Dummy> alive(w);
    QPointer<QMdiSubWindow> frame(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QPointer<QMdiSubWindow> homeFrame(qobject_cast<QMdiSubWindow*>(home->parentWidget()));
    QAction* systemClose = nullptr;
    for (QAction* a : frame->systemMenu()->actions())
        if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            systemClose = a;
    ASSERT_NE(systemClose, nullptr);

    QStringList stayed, asked;
    // dialog.exec() blocks inside onPrint, so the zero-delay timer runs inside the dialog's own
    // loop, while the dialog is the active modal widget.
    w->onPrint = [&] {
        QDialog dialog(w);
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
            const std::pair<const char*, std::function<void()>> requests[] = {
                {"its sub-window", [&] { frame->close(); }},
                {"the window itself", [&] { w->close(); }},
                {"Esc", [&] { QTest::keyClick(w, Qt::Key_Escape); }},
                {"the system menu", [&] { systemClose->trigger(); }},
                {"the other sub-window", [&] { homeFrame->close(); }},
                {"closing all (re-login)", [&] { main.closeChildWindows(); }},
                {"the main window", [&] { main.close(); }},
            };
            for (const auto& [name, ask] : requests) {
                asked << name;
                ask();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // A request counts as stayed only if the window, both frames still exist and
                // closed() never ran, so every request must leave everything open.
                if (alive && frame && homeFrame && w->closes == 0)
                    stayed << name;
            }
            // Rejecting ends exec(), letting onPrint and the Ctrl+P key click return.
            dialog.reject();
        });
        dialog.exec();
    };
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(stayed, asked);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(main.isVisible());

    // With the dialog gone, the same close requests succeed and deferred deletion leaves no
    // sub-windows.
    w->closeChild();
    homeFrame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(area()->subWindowList().isEmpty());
}

TEST_F(ChildWindowTest, GenericListsOpenOncePerProgram)
{
    EXPECT_TRUE(OpenTemplateWindow("Client"));
    EXPECT_TRUE(OpenTemplateWindow("Media"));
    EXPECT_TRUE(OpenTemplateWindow("Dept"));
    EXPECT_EQ(made, 3);
    // Any letter case finds the open window and brings it to the front.
    for (const char* id : {"client", "CLIENT", "Client"}) {
        EXPECT_TRUE(OpenTemplateWindow(id));
        EXPECT_EQ(active()->key, "Client");
    }
    EXPECT_EQ(made, 3);

    // The middle one closed: the others are still found, it is made anew.
    dynamic_cast<Dummy*>(templateRegister().find("MEDIA"))->closeChild();
    EXPECT_EQ(templateRegister().size(), 2);
    OpenTemplateWindow("Dept");
    EXPECT_EQ(active()->key, "Dept");
    EXPECT_EQ(made, 3);
    OpenTemplateWindow("Media");
    EXPECT_EQ(made, 4);
    EXPECT_EQ(templateRegister().size(), 3);

    CloseTemplateWindow("Unknown");  // no change, no complaint
    EXPECT_EQ(templateRegister().size(), 3);
}

TEST_F(ChildWindowTest, EditorsAreKeyedByNumberAndMode)
{
    orderKey = "o1";
    // A window is keyed by number and mode: "o1" in mode 0 and "O1" in mode 1 are two windows,
    // while the number matches in any case.
    EXPECT_TRUE(OpenOrderWindow("o1", 0));
    EXPECT_TRUE(OpenOrderWindow("O1", 1));
    EXPECT_EQ(made, 2);
    QWidget* first = documentRegister().find(documents::kOrder, "O1", 0);
    EXPECT_TRUE(OpenOrderWindow("o1", 0));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(area()->activeSubWindow()->widget(), first);

    // Removing mode 1 leaves the mode 0 entry of the same number.
    documentRegister().remove(documents::kOrder, "o1", 1);
    EXPECT_EQ(documentRegister().find(documents::kOrder, "O1", 0), first);
    EXPECT_EQ(documentRegister().find(documents::kOrder, "O1", 1), nullptr);

    // A new order registers itself after its first save.
    auto* fresh = new Dummy("N2", "1111");
    ShowChildWindow(fresh);
    // Registered as "n2" by hand, it is found as "N2" and brought to the front without the factory
    // making a window.
    documentRegister().add(documents::kOrder, "n2", 0, fresh);
    OpenOrderWindow("o1", 0);
    EXPECT_TRUE(OpenOrderWindow("N2", 0));
    EXPECT_EQ(area()->activeSubWindow()->widget(), fresh);
    EXPECT_EQ(made, 2);

    // No purchase editor yet: nothing opens.
    EXPECT_FALSE(OpenPurchaseWindow("P1", 0));
}

} // namespace
