#pragma once
#include <QString>

class QWidget;

namespace k7 {
class CommandBar;
}

namespace k7::core {

// Positions of the 12-character toolbar state (1-based as written).
enum class ToolbarCommand {
    New = 1, Edit, Delete, Save, Filter, Find, Lock, Forward, Back, Refresh, Print, ReadOnly
};

inline const QString kNoToolbar = QStringLiteral("000000000000");
inline const QString kNoRights = QStringLiteral("0000");
inline const QString kReadOnlyNotice = QStringLiteral("您的权限被设定成只读");

// The group's rights on a program: Change, Read, Print, Lock as "1"/"0";
// "0000" when there is no row or the read fails (reported by the read).
QString GetProgramRights(const QString& programId, QWidget* parent = nullptr);

// Character i is "1" when it is "1" in both texts, over `length` characters.
QString AndFlags(const QString& a, const QString& b, int length);

// The state a window's mask and rights give, without applying it.
QString ToolbarStateFor(const QString& mask, const QString& rights);

// ToolbarStateFor, applied to the toolbar; returns the state.
QString ApplyToolbarRights(const QString& mask, const QString& rights);

// Enables the toolbar's governed commands and sets the read-only notice.
void SetToolbarState(CommandBar& bar, const QString& state);
// The same on the main window's bar (nothing when there is none).
void SetToolbarState(const QString& state);
void ClearToolbar();

// True when `state` allows `command` (Edit also through the read-only position).
bool StateAllows(const QString& state, ToolbarCommand command);

} // namespace k7::core
