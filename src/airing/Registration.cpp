#include "airing/Registration.h"

#include "core/WindowRegistry.h"

namespace k7::airing {

void registerWindows(core::WindowRegistry& registry)
{
    (void)registry;
}

} // namespace k7::airing
