#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/SalesPerformanceWindow.h"
#include "reports/SalesReportWindows.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerPeriodWindows(registry);
    registerPerformanceWindow(registry);
}

} // namespace k7::reports
