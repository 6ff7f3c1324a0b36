// Bands and tools by name over the Qt menu bar, toolbar and status bar.
#include "platform/commandbar/CommandBar.h"

#include <QStyle>
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace k7;

namespace {

// Each test gets a fresh main window and a CommandBar over it with four bands, two of which hold a
// tool named mnuSame, so every lookup must be scoped to a band.
class CommandBarTest : public ::testing::Test {
protected:
    // Bands are added before any tool, because addTool into a band that does not exist returns
    // null, as the first test checks. The first tool's last field names the popup band menuA, and
    // that is what ties the menu bar entry to that popup.
    void SetUp() override
    {
        bar = new CommandBar(&window);
        bar->addBand("menuMain", BandKind::MenuBar, "窗口菜单");
        bar->addBand("menuA", BandKind::Popup);
        bar->addBand("ToolBar", BandKind::ToolBar, "工具栏");
        bar->addBand("StatusBar", BandKind::StatusBar, "状态栏");
        bar->addTool("menuMain", {"menuA", "甲(&A)", ToolKind::Button, "", 0, "", {}, "menuA"});
        bar->addTool("menuA", {"mnuOne", "一", ToolKind::Button, "menuA", 0, "", {}, {}});
        bar->addTool("menuA", {"", "", ToolKind::Separator, "", 0, "", {}, {}});
        // This has the same name as the tool given to ToolBar below. The two must stay distinct
        // Tool objects, each with its own caption and category.
        bar->addTool("menuA", {"mnuSame", "菜单", ToolKind::Button, "menuA", 0, "", {}, {}});
        bar->addTool("ToolBar", {"mnuSame", "工具", ToolKind::Button, "ToolBar", StyleIconCaption, "提示",
                                 window.style()->standardIcon(QStyle::SP_FileIcon), {}});
        bar->addTool("ToolBar", {"txtEmpty", "", ToolKind::Label, "", 0, "", {}, {}});
        // This label is given an icon but the caption-only style, so the style test can see the
        // icon appear only once the style asks for it. Its button is clicked in the signal test
        // and must stay silent.
        bar->addTool("StatusBar", {"mnuNote", "", ToolKind::Label, "", StyleCaption, "",
                                   window.style()->standardIcon(QStyle::SP_MessageBoxWarning), {}});
        bar->addTool("StatusBar", {"mnuUser", "用户", ToolKind::Button, "StatusBar", StyleCaption, "", {}, {}});
    }
    QMainWindow window;
    CommandBar* bar = nullptr;
};

TEST_F(CommandBarTest, BandsAndToolsAreFoundByNameWithinTheirBand)
{
    // The popup counts as a band alongside the three that wrap the window's bars. The menu bar and
    // status bar bands are the window's own bars.
    EXPECT_EQ(bar->bands().size(), 4u);
    EXPECT_EQ(bar->band("menuMain")->widget(), window.menuBar());
    EXPECT_EQ(bar->band("StatusBar")->widget(), window.statusBar());
    EXPECT_NE(bar->band("menuA")->menu(), nullptr);
    Tool* inMenu = bar->tool("menuA", "mnuSame");
    Tool* inBar = bar->tool("ToolBar", "mnuSame");
    ASSERT_TRUE(inMenu && inBar);
    EXPECT_NE(inMenu, inBar);
    EXPECT_EQ(inMenu->caption(), "菜单");
    EXPECT_EQ(inBar->category(), "ToolBar");
    EXPECT_EQ(inBar->tooltip(), "提示");
    EXPECT_EQ(bar->tool("menuA", "nothing"), nullptr);
    // A lookup needs both names: a tool name known in another band is not found under an unknown
    // band.
    EXPECT_EQ(bar->tool("nothing", "mnuOne"), nullptr);
    EXPECT_EQ(bar->addTool("nothing", {"x", "x", ToolKind::Button, "", 0, "", {}, {}}), nullptr);
    // The unnamed separator still counts as a tool and sits at index 1, between the two buttons.
    EXPECT_EQ(bar->band("menuA")->tools().size(), 3u);
    EXPECT_EQ(bar->band("menuA")->tools()[1]->kind(), ToolKind::Separator);
}

TEST_F(CommandBarTest, OneClickSignalCarriesTheTool)
{
    // Four clicks are made but only three signals are expected, because the status bar label's
    // click must emit nothing. The recorded order matches the click order.
    QSignalSpy spy(bar, &CommandBar::toolClicked);
    bar->tool("menuA", "mnuOne")->action()->trigger();
    bar->tool("ToolBar", "mnuSame")->action()->trigger();
    bar->tool("StatusBar", "mnuUser")->button()->click();
    bar->tool("StatusBar", "mnuNote")->button()->click();  // a label is not a command
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].value<Tool*>(), bar->tool("menuA", "mnuOne"));
    EXPECT_EQ(spy[1][0].value<Tool*>(), bar->tool("ToolBar", "mnuSame"));
    EXPECT_EQ(spy[2][0].value<Tool*>(), bar->tool("StatusBar", "mnuUser"));
}

// The menu bar entry is the popup's own menu action. So its caption becomes the popup title, and
// hiding it hides that action in the bar.
TEST_F(CommandBarTest, MenuBarEntryOpensItsPopupAndFollowsCaptionAndVisibility)
{
    Tool* entry = bar->tool("menuMain", "menuA");
    EXPECT_EQ(entry->action(), bar->band("menuA")->menu()->menuAction());
    EXPECT_TRUE(window.menuBar()->actions().contains(entry->action()));
    entry->setCaption("短(&S)");
    entry->setVisible(false);
    EXPECT_EQ(bar->band("menuA")->menu()->title(), "短(&S)");
    EXPECT_FALSE(entry->action()->isVisible());
    EXPECT_FALSE(entry->isVisible());
}

// Menu tools keep their state on their QAction and status bar tools on their button. The tag comes
// back exactly as given.
TEST_F(CommandBarTest, SettersReachTheQtObjects)
{
    Tool* t = bar->tool("menuA", "mnuOne");
    t->setCaption("新");
    t->setVisible(false);
    t->setEnabled(false);
    t->setTag("1010");
    EXPECT_EQ(t->action()->text(), "新");
    EXPECT_FALSE(t->action()->isVisible());
    EXPECT_FALSE(t->action()->isEnabled());
    EXPECT_EQ(t->tag(), "1010");

    Tool* user = bar->tool("StatusBar", "mnuUser");
    user->setCaption("当前用户:张三");
    user->setEnabled(false);
    EXPECT_EQ(user->button()->text(), "当前用户:张三");
    EXPECT_FALSE(user->button()->isEnabled());
}

TEST_F(CommandBarTest, DisplayStylesOfToolbarButtonsAndStatusLabels)
{
    Tool* t = bar->tool("ToolBar", "mnuSame");
    // The toolbar band's widget is cast to QToolBar to reach the button it made for the tool's
    // action, and every style change is checked on that button.
    auto* button = qobject_cast<QToolButton*>(static_cast<QToolBar*>(bar->band("ToolBar")->widget())->widgetForAction(t->action()));
    ASSERT_NE(button, nullptr);
    const struct {
        int style;
        Qt::ToolButtonStyle qt;
    } cases[] = {{StyleCaption, Qt::ToolButtonTextOnly}, {StyleIcon, Qt::ToolButtonIconOnly},
                 {StyleIconCaption, Qt::ToolButtonTextUnderIcon}};
    for (const auto& c : cases) {
        t->setStyle(c.style);
        EXPECT_EQ(t->style(), c.style);
        EXPECT_EQ(button->toolButtonStyle(), c.qt) << c.style;
    }
    // A caption-only label shows no icon; icon and caption shows both.
    Tool* note = bar->tool("StatusBar", "mnuNote");
    // Under the caption-only style the label's icon is null, although one was given in SetUp.
    // Switching to icon and caption brings it back.
    EXPECT_TRUE(note->button()->icon().isNull());
    note->setStyle(StyleIconCaption);
    EXPECT_FALSE(note->button()->icon().isNull());
    EXPECT_EQ(note->button()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// The window list tool fills its menu from the area's subwindows only when the menu is about to
// show. Entries are titled as the subwindows, in the order they were added, and choosing one
// activates it without reaching toolClicked.
TEST(CommandBarWindowList, ListsTheOpenChildWindowsAndActivatesTheChosenOne)
{
    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    CommandBar bar(&window);
    bar.setWindowArea(area);
    bar.addBand("menuWindows", BandKind::Popup);
    Tool* list = bar.addTool("menuWindows", {"mnuList", "窗口列表", ToolKind::WindowList, "", 0, "", {}, {}});
    QSignalSpy spy(&bar, &CommandBar::toolClicked);
    for (const char* title : {"甲", "乙"}) {
        auto* w = new QWidget;
        w->setWindowTitle(title);
        area->addSubWindow(w)->show();
    }
    window.show();
    QMenu* menu = list->action()->menu();
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow fills the menu the way opening it would, without popping it up.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "甲");
    menu->actions()[0]->trigger();
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), "甲");
    EXPECT_EQ(spy.count(), 0);  // its clicks are not routed
}

} // namespace
