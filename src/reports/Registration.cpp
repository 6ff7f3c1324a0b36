#include "reports/Registration.h"

#include "core/WindowRegistry.h"
#include "reports/AirtimeWindow.h"
#include "reports/SalesReportWindows.h"

namespace k7::reports {

void registerWindows(core::WindowRegistry& registry)
{
    registerAirtimeWindow(registry);
    registerPeriodWindows(registry);
}

} // namespace k7::reports
