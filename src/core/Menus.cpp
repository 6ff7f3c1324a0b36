/*
 * Applies the group's rights to the menu bar. Every rights-governed top-level entry is hidden
 * first. Then one read of the menu catalogue shows, captions and tags each command it lists with
 * rights. A top-level entry comes back into view only when at least one of its commands is shown.
 */
#include "core/Menus.h"

#include "core/AccessStore.h"
#include "core/StoreCalls.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/session/Session.h"

namespace k7::core {

const QStringList& RightsGovernedBands()
{
    static const QStringList bands = {
        QStringLiteral("menuMaster"), QStringLiteral("menuImplement"), QStringLiteral("menuAnalysis"),
        QStringLiteral("menuSystem"), QStringLiteral("menuSource"),    QStringLiteral("menuFinance"),
        QStringLiteral("menuCRM"),    QStringLiteral("menuSMS"),
    };
    return bands;
}

bool ApplyMenuRights(CommandBar& bar, QWidget* parent)
{
    const QString main = QStringLiteral("menuMain");
    for (const QString& b : RightsGovernedBands())
        if (Tool* entry = bar.tool(main, b))
            entry->setVisible(false);

    // A failed read returns false with the governed entries still hidden.
    const auto entries = Reported(parent, [] { return SessionStore<AccessStore>().menuEntries(); });
    if (!entries)
        return false;
    for (const MenuEntry& e : entries.value()) {
        const QString& band = e.band;
        // An entry without a band, or whose command the bar lacks, is skipped.
        if (band.isEmpty())
            continue;
        const QString& rights = e.rights;
        Tool* command = bar.tool(band, e.menu);
        if (!command)
            continue;
        // "0000" hides the command, and a later entry for the same command overrides it.
        if (rights == QLatin1String("0000")) {
            command->setVisible(false);
            continue;
        }
        command->setCaption(e.programName);
        command->setVisible(true);
        // The rights string is kept as the command's tag.
        command->setTag(rights);
        // Revealing the command's own top-level entry undoes the hiding done at the start.
        if (Tool* entry = bar.tool(main, band))
            entry->setVisible(true);
    }
    return true;
}

void ApplyStatusBarNames(CommandBar& bar)
{
    const Session& s = Session::current();
    // A missing status-bar tool is skipped without a report.
    if (Tool* t = bar.tool(QStringLiteral("StatusBar"), QStringLiteral("mnuUserName")))
        t->setCaption(QStringLiteral("当前用户:") + s.strUserName);
    if (Tool* t = bar.tool(QStringLiteral("StatusBar"), QStringLiteral("mnuGroupName")))
        t->setCaption(QStringLiteral("当前组:") + s.strGroupName);
}

} // namespace k7::core
