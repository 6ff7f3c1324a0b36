/*
 * Hands the registry the report windows of the analysis menu, one group at a time, each through
 * its own register function.
 */
#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/SalesPerformanceWindow.h"
#include "reports/AirtimeWindow.h"
#include "reports/SalesReportWindows.h"
#include "reports/PackageSalesWindow.h"
#include "reports/SalesAnalysisWindows.h"
#include "reports/SalesDetailWindow.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerAirtimeWindow(registry);
    registerPeriodWindows(registry);
    registerPerformanceWindow(registry);
    registerPackageWindows(registry);
    registerSalesAnalysisWindows(registry);
    registerSalesDetailWindow(registry);
}

} // namespace k7::reports
