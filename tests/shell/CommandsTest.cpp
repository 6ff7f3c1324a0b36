// The command table against the catalogue that comes with the database, and
// the menus, routes and home-page tiles made from it.
#include "platform/commandbar/CommandBar.h"
#include "shell/Commands.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "support/TestDb.h"

#include <QSet>

using namespace k7;
using namespace k7::shell;

namespace {

// Joins band and tool with a slash, the same "band/tool" form the catalogue query builds with
// Band_ID || '/' || Menu_ID, so a command's place and a catalogue row's place compare as plain
// strings.
QString place(const QString& band, const QString& tool) { return band + QLatin1Char('/') + tool; }

} // namespace

class CommandTable : public test::DbTest {};
K7_DB_TEST_SUITE(CommandTable);

// Checks both ways: every catalogue row with a place must find a command there with the same
// program, and every command with a program id must be catalogued at that same place.
TEST_P(CommandTable, MatchesTheCatalogueBothWays)
{
    Recordset rs;
    // The rows are read by column position below (0 program, 1 name, 2 band, 3 menu), so this
    // column order must not change.
    ASSERT_TRUE(db().select("SELECT Program_ID, Program_Name, Band_ID, Menu_ID FROM sys_Program_List", {}, rs));
    // With no rows, every loop below would pass without checking anything, so an empty catalogue
    // fails here.
    ASSERT_FALSE(rs.empty());
    QSet<QString> catalogued;
    for (int r = 0; r < rs.size(); ++r) {
        const QString program = rs.text(r, 0), name = rs.text(r, 1), band = rs.text(r, 2), tool = rs.text(r, 3);
        catalogued.insert(program);
        // A row with neither band nor menu has no place, so instead the test checks that no
        // command in the table claims that program.
        if (band.isEmpty() && tool.isEmpty()) {
            // A program that only carries rights or log rows has no command.
            for (const Command& c : Commands())
                EXPECT_NE(c.programId(), program) << c.tool;
            continue;
        }
        // FindCommand gives nullptr when nothing sits at the place; the ASSERT ends the test
        // there, so c is never dereferenced when null.
        const Command* c = FindCommand(band, tool);
        ASSERT_NE(c, nullptr) << "no command for " << program.toStdString() << " at " << place(band, tool).toStdString();
        EXPECT_EQ(c->programId(), program) << place(band, tool).toStdString();
        // Rows with an empty name do not pin the caption; only named rows are compared.
        if (!name.isEmpty()) {
            EXPECT_EQ(c->captionText(), name) << program.toStdString();
        }
    }
    // Second direction: commands that are not in the catalogue, or that the catalogue places
    // elsewhere.
    for (const Command& c : Commands()) {
        // A command without a program id has no catalogue row, so it is skipped.
        if (c.programId().isEmpty())
            continue;
        EXPECT_TRUE(catalogued.contains(c.programId())) << "not in the catalogue: " << c.program;
        // The database builds the place with the same slash form, so it compares directly with
        // place() on the command's band and tool.
        const QString where = db().scalar("SELECT Band_ID || '/' || Menu_ID FROM sys_Program_List WHERE Program_ID = ?",
                                          {c.programId()})
                                  .toString();
        EXPECT_EQ(where, place(c.bandName(), c.toolName())) << c.program;
    }
}

// Runs on the table alone, with no database: every band/tool place appears once, so FindCommand
// can't be ambiguous, and each program id belongs to one command.
TEST(CommandTableShape, OnePlacePerCommandAndTile)
{
    QSet<QString> places, tiles, programs;
    for (const Command& c : Commands()) {
        EXPECT_FALSE(places.contains(place(c.bandName(), c.toolName()))) << "twice: " << c.tool;
        places.insert(place(c.bandName(), c.toolName()));
        if (!c.programId().isEmpty()) {
            EXPECT_FALSE(programs.contains(c.programId())) << "program twice: " << c.program;
            programs.insert(c.programId());
        }
        // Commands opened as a list, a modal dialog or a generic window must name what they open.
        if (c.way == Way::List || c.way == Way::Modal || c.way == Way::Generic) {
            EXPECT_FALSE(c.targetName().isEmpty()) << c.tool;
        }
        for (const TilePlace& t : c.tiles) {
            // A tile place without a caption is not checked for a cell.
            if (!t.caption)
                continue;
            // The "row,column" key finds two tiles on the same cell.
            const QString cell = QStringLiteral("%1,%2").arg(t.row).arg(t.column);
            EXPECT_FALSE(tiles.contains(cell)) << "two tiles at " << cell.toStdString();
            tiles.insert(cell);
            // The chart is 12 by 12; tiles sit on its even rows and columns.
            EXPECT_TRUE(t.row >= 2 && t.row <= 10 && t.row % 2 == 0 && t.column >= 2 && t.column <= 10 && t.column % 2 == 0)
                << t.caption;
        }
    }
}

// Installs its own Session for each test and installs nullptr in TearDown, so the member session
// is not left installed after the fixture is gone.
class CommandMenus : public ::testing::Test {
protected:
    Session session;
    ui::ScopedSeams seams;
    void SetUp() override { Session::install(&session); }
    void TearDown() override { Session::install(nullptr); }
};

TEST_F(CommandMenus, EveryCommandIsOnTheBarWithItsCaptionAndEveryTileOpensItsCommand)
{
    // Building the main window builds its command bar, which the loop then looks up by each
    // command's band and tool.
    MainWindow main;
    CommandBar& bar = *main.commandBar();
    for (const Command& c : Commands()) {
        const Tool* t = bar.tool(c.bandName(), c.toolName());
        ASSERT_NE(t, nullptr) << c.band << "/" << c.tool;
        EXPECT_EQ(t->category(), c.bandName()) << c.tool;
        // The about command's caption is left out because it carries the program's name.
        if (c.toolName() != QLatin1String("mnuAbout")) {  // the about box names the program
            EXPECT_EQ(t->caption(), c.captionText()) << c.tool;
        }
    }
    // Separators stand where the table puts them, one before each marked command.
    for (const Band* b : bar.bands()) {
        // Only pop-up bands are checked for separators.
        if (b->kind() != BandKind::Popup)
            continue;
        const auto tools = b->tools();
        for (size_t i = 0; i < tools.size(); ++i) {
            const Command* c = FindCommand(b->name(), tools[i]->name());
            if (!c)
                continue;
            // True only when the tool right before is a separator; the first tool of a band never
            // counts as having one.
            const bool after = i > 0 && tools[i - 1]->kind() == ToolKind::Separator;
            EXPECT_EQ(after, c->separatorBefore) << tools[i]->name().toStdString();
        }
    }
    // Each tile runs a command of the table at the tile's place.
    QSet<QString> seen;
    // Each home tile must resolve to a command and match one of that command's own tile places.
    for (const HomeTile& tile : HomePage::tiles()) {
        const Command* c = FindCommand(tile.band, tile.tool);
        ASSERT_NE(c, nullptr) << tile.caption.toStdString();
        // A tile counts as listed only if caption, row and column all match the same place; a
        // place without a caption never matches.
        bool listed = false;
        for (const TilePlace& p : c->tiles)
            listed = listed || (p.caption && QString::fromUtf8(p.caption) == tile.caption && p.row == tile.row
                                && p.column == tile.column);
        EXPECT_TRUE(listed) << tile.caption.toStdString();
        seen.insert(tile.caption);
    }
    // The three tiles named here must be among the page's tiles, whatever else it shows.
    EXPECT_TRUE(seen.contains("录入订单") && seen.contains("订单审核") && seen.contains("客户登记"));
}
