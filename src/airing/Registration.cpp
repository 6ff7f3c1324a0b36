/*
 * Gathers the airing module's window registrations. registerWindows hands the same registry to
 * each group's registration function in turn, so one call here makes every group's windows
 * available to the host.
 */
#include "airing/Registration.h"

#include "airing/AuditWindow.h"
#include "airing/ConflictWindow.h"
#include "airing/QueryRegistration.h"
#include "airing/ResourceRegistration.h"
#include "airing/MakeupRegistration.h"
#include "airing/MonitorWindow.h"
#include "airing/RundownRegistration.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerWindows(core::WindowRegistry& registry)
{
    registerQueryWindows(registry);
    registerRundownWindows(registry);
    registerMakeupWindows(registry);
    registerResourceWindows(registry);
    registerConflictWindows(registry);
    registerAuditWindows(registry);
    registerMonitorWindows(registry);
}

} // namespace k7::airing
