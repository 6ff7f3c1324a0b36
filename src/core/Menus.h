#pragma once
#include <QStringList>

class QWidget;

namespace k7 {
class CommandBar;
}

namespace k7::core {

// The top-level entries of the menu bar that follow the group's rights.
const QStringList& RightsGovernedBands();

// Shows the catalogue's commands the group `strGroupID` has rights on, with
// the catalogue's captions and the rights string as tag; hides the others
// and every governed top-level entry without a shown command. One read.
// False when the catalogue could not be read (governed entries stay hidden).
bool ApplyMenuRights(CommandBar& bar, QWidget* parent = nullptr);

// "当前用户:" and "当前组:" texts of the status bar.
void ApplyStatusBarNames(CommandBar& bar);

} // namespace k7::core
