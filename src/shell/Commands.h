#pragma once
#include <QString>
#include <vector>

namespace k7::shell {

// How a command opens what it opens.
enum class Way {
    List,     // one child window of its kind, brought to the front when open
    Modal,    // a fresh dialog each time (a QDialog)
    Generic,  // the generic list of a program (target: the program ID)
    Action,   // a command of the main window itself (target: its name)
    None,     // chosen, does nothing
};

// A place of a command on the home page's chart, with its caption there.
struct TilePlace {
    int row = 0, column = 0;
    const char* caption = nullptr;
};

// One command of the menu bar, toolbar or status bar: the band (= the
// tool's category), the tool's name, its caption, how it opens (way and
// target: a window name, a program ID or an action), the catalogue program
// whose rights govern it ("" when every user has it), whether a separator
// comes before it in its menu, and its home-page tiles.
struct Command {
    const char* band;
    const char* tool;
    const char* caption;
    Way way;
    const char* target;
    const char* program = "";
    bool separatorBefore = false;
    TilePlace tiles[2] = {};

    QString bandName() const { return QLatin1String(band); }
    QString toolName() const { return QLatin1String(tool); }
    QString captionText() const { return QString::fromUtf8(caption); }
    QString targetName() const { return QLatin1String(target); }
    QString programId() const { return QLatin1String(program); }
};

// Every command, menus in menu order. The menus, the routing and the home
// page's tiles are made from this one table; the catalogue
// (sys_Program_List) holds one row per command that has a program.
const std::vector<Command>& Commands();
const Command* FindCommand(const QString& band, const QString& tool);

} // namespace k7::shell
