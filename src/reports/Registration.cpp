#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/SalesReportWindows.h"
#include "reports/PackageSalesWindow.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerPeriodWindows(registry);
    registerPackageWindows(registry);
}

} // namespace k7::reports
