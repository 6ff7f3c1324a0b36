/*
 * Maps window names to factories that build the admin dialogs for a given parent widget, and
 * registers the list delete routine for groups. The system and flow windows take the rights string
 * held by the current session, and frm0803 and frm0804 open the same lookup catalogue with 0 and
 * 1.
 */
#include "admin/Registration.h"

#include "admin/AdminUi.h"
#include "admin/FlowEditor.h"
#include "admin/data/GroupStore.h"
#include "admin/LookupCatalogue.h"
#include "admin/SystemDialog.h"
#include "core/WindowRegistry.h"
#include "lists/ListDefinition.h"
#include "platform/session/Session.h"

namespace k7::admin {

void registerWindows(core::WindowRegistry& registry)
{
    RegisterRecordDialogs();
    registry.setWindow(QStringLiteral("frmSystem"),
                       [](QWidget* p) { return new SystemDialog(Session::current().strRights, p); });
    registry.setWindow(QStringLiteral("frmFlow"),
                       [](QWidget* p) { return new FlowEditor(Session::current().strRights, p); });
    registry.setWindow(QStringLiteral("frm0803"), [](QWidget* p) { return new LookupCatalogue(0, p); });
    registry.setWindow(QStringLiteral("frm0804"), [](QWidget* p) { return new LookupCatalogue(1, p); });
    // The record dialogs of the organisation lists.
    RegisterRecordDialogs();
    registerDeleteRoutines();
}

void registerDeleteRoutines()
{
    // The list's key arrives as a variant and is passed on as text.
    lists::RegisterDeleteRoutine(QStringLiteral("dt_deleteGroup"), [](Database& db, const QVariant& key, DbError* e) {
        return GroupStore::DeleteGroupRows(db, key.toString(), e);
    });
}

} // namespace k7::admin
