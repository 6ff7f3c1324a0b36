/*
 * Turns a user group's four rights flags into the twelve-position toolbar state and applies it to
 * the command bar. GetProgramRights reads the rights through the session's AccessStore.
 * ToolbarStateFor then ANDs a window's mask with the state those rights allow. SetToolbarState
 * enables each governed tool from that state and sets the status bar's read-only notice. The bar
 * belongs to a single MainFrame, created on the first call to mainFrame().
 */
#include "core/Rights.h"

#include "core/AccessStore.h"
#include "core/MainFrame.h"
#include "platform/commandbar/CommandBar.h"
#include "core/StoreCalls.h"
#include "platform/session/Session.h"

namespace k7::core {

MainFrame& mainFrame()
{
    // Function-local static, built on the first call and shared by every later caller;
    // SetToolbarState(state) does nothing until its bar is set.
    static MainFrame frame;
    return frame;
}

QString GetProgramRights(const QString& programId, QWidget* parent)
{
    const auto rights = Reported(parent, [&] { return SessionStore<AccessStore>().programRights(programId); });
    return rights ? rights.value() : kNoRights;
}

QString AndFlags(const QString& a, const QString& b, int length)
{
    QString out(length, QLatin1Char('0'));
    // Positions past the end of either text stay "0", so a short text can only clear flags.
    for (int i = 0; i < length; ++i)
        if (i < a.size() && i < b.size() && a[i] == QLatin1Char('1') && b[i] == QLatin1Char('1'))
            out[i] = QLatin1Char('1');
    return out;
}

QString ToolbarStateFor(const QString& mask, const QString& rights)
{
    const QString m = mask.size() == 12 ? mask : kNoToolbar;
    const QString r = rights.size() == 4 ? rights : kNoRights;
    const QChar change = r[0], print = r[2], lock = r[3];
    // Whoever may change never sees the read-only state.
    const QChar read = change == QLatin1Char('1') ? QLatin1Char('0') : r[1];
    const QChar one = QLatin1Char('1');
    // Example: rights "0110" (no change, read, print, no lock) give "000011011111"; with an
    // all-"1" mask that is the state, and StateAllows still allows Edit through the read-only
    // position.
    const QChar parts[] = {change, change, change, change, one, one, lock, one, one, one, print, read};
    const QString full(parts, 12);
    return AndFlags(m, full, 12);
}

QString ApplyToolbarRights(const QString& mask, const QString& rights)
{
    const QString state = ToolbarStateFor(mask, rights);
    SetToolbarState(state);
    return state;
}

bool StateAllows(const QString& state, ToolbarCommand command)
{
    if (state.size() != 12)
        return false;
    // The enum starts at 1, hence the -1 to index the text.
    auto at = [&](ToolbarCommand c) { return state[static_cast<int>(c) - 1] == QLatin1Char('1'); };
    if (command == ToolbarCommand::Edit)
        return at(ToolbarCommand::Edit) || at(ToolbarCommand::ReadOnly);
    return at(command);
}

void SetToolbarState(CommandBar& bar, const QString& state)
{
    const QString s = state.size() == 12 ? state : kNoToolbar;
    using C = ToolbarCommand;
    const struct {
        const char* tool;
        C command;
    } governed[] = {
        {"mnuNew", C::New},         {"mnuEdit", C::Edit},   {"mnuDelete", C::Delete},   {"mnuSave", C::Save},
        {"mnuFilter", C::Filter},   {"mnuFind", C::Find},   {"mnuLock", C::Lock},       {"mnuUnlock", C::Lock},
        {"mnuForward", C::Forward}, {"mnuBack", C::Back},   {"mnuRefresh", C::Refresh}, {"mnuPrint", C::Print},
    };
    // mnuLock and mnuUnlock both follow the Lock position; a tool the bar does not have is
    // skipped.
    for (const auto& g : governed)
        if (Tool* t = bar.tool(QStringLiteral("ToolBar"), QLatin1String(g.tool)))
            t->setEnabled(StateAllows(s, g.command));
    if (Tool* notice = bar.tool(QStringLiteral("StatusBar"), QStringLiteral("mnuLock"))) {
        const bool readOnly = StateAllows(s, C::ReadOnly);
        notice->setCaption(readOnly ? kReadOnlyNotice : QString());
        notice->setStyle(readOnly ? StyleIconCaption : StyleCaption);
    }
    // The notice's caption and style change its size, so the layout is recalculated once after
    // every change.
    bar.recalcLayout();
}

void SetToolbarState(const QString& state)
{
    if (mainFrame().bar)
        SetToolbarState(*mainFrame().bar, state);
}

void ClearToolbar() { SetToolbarState(kNoToolbar); }

} // namespace k7::core
