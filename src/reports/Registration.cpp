#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/SalesReportWindows.h"
#include "reports/SalesDetailWindow.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerPeriodWindows(registry);
    registerSalesDetailWindow(registry);
}

} // namespace k7::reports
