#include "vendors/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "vendors/VendorDialog.h"
#include "vendors/VendorWorkspace.h"

namespace k7::vendors {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0401"), [](QWidget* p) { return new VendorWorkspace(p); });
    lists::RegisterRecordDialog(QStringLiteral("Vendor"), lists::dialogOf<VendorDialog>());
}

} // namespace k7::vendors
