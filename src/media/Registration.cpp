/*
 * Binds four resource-menu window names to factories that build each window under a given parent.
 * It also hooks the record dialogs of the generic lists "Media" and "Material" into the list code.
 */
#include "media/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "media/ResourceMonthView.h"
#include "media/ResourceRecordLists.h"
#include "media/TimeSlotWindow.h"

namespace k7::media {

void registerWindows(core::WindowRegistry& registry)
{
    // Each entry only stores a constructor; no window is built until the registry calls it with a
    // parent.
    registry.setWindow(QStringLiteral("frm0201"), [](QWidget* p) { return new TimeSlotWindow(p); });
    registry.setWindow(QStringLiteral("frm0203"), [](QWidget* p) { return new ResourceMonthView(p); });
    registry.setWindow(QStringLiteral("frm0204"), [](QWidget* p) { return new ExtensionList(p); });
    registry.setWindow(QStringLiteral("frm0205"), [](QWidget* p) { return new MaintenanceList(p); });
    lists::RegisterRecordDialog(QStringLiteral("Media"), lists::dialogOf<MediaDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Material"), lists::dialogOf<MaterialDialog>());
}

} // namespace k7::media
