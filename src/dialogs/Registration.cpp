/*
 * Points the core's export progress factory at a lambda that builds an ExportProgressWindow for
 * the registry's owner.
 */
#include "dialogs/Registration.h"

#include "core/WindowRegistry.h"
#include "core/output/GridExport.h"
#include "dialogs/ProgressWindow.h"

namespace k7::dialogs {

void registerWindows(core::WindowRegistry& registry)
{
    core::exportProgressFactory() = [owner = registry.owner()] {
        return std::make_unique<ExportProgressWindow>(owner);
    };
}

} // namespace k7::dialogs
