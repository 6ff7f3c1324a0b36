#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/SalesReportWindows.h"
#include "reports/AirtimeWindow.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerPeriodWindows(registry);
    registerAirtimeWindow(registry);
}

} // namespace k7::reports
