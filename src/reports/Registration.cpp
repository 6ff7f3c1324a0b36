#include "reports/Registration.h"

#include "core/WindowRegistry.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry&)
{
}

} // namespace k7::reports
