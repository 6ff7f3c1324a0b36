#include "airing/Registration.h"

#include "airing/QueryRegistration.h"

#include "core/WindowRegistry.h"

namespace k7::airing {

void registerWindows(core::WindowRegistry& registry)
{
    (void)registry;
    registerQueryWindows(registry);
}

} // namespace k7::airing
