#include "analysis/Registration.h"

#include "analysis/ClassifyRegistration.h"
#include "core/WindowRegistry.h"

namespace k7::analysis {

void registerWindows(core::WindowRegistry& registry)
{
    registerClassifyWindows(registry);
}

} // namespace k7::analysis
