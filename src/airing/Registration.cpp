#include "airing/Registration.h"

#include "airing/MakeupRegistration.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerWindows(core::WindowRegistry& registry)
{
    (void)registry;
    registerMakeupWindows(registry);
}

} // namespace k7::airing
