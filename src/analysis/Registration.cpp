/*
 * Registers every analysis window group with the registry, one group per call.
 */
#include "analysis/Registration.h"

#include "analysis/ClassifyRegistration.h"
#include "analysis/ClientAccountWindow.h"
#include "analysis/FinanceAnalysisWindows.h"
#include "analysis/FollowUpWindow.h"
#include "analysis/VendorCheckWindows.h"
#include "core/WindowRegistry.h"

namespace k7::analysis {

void registerWindows(core::WindowRegistry& registry)
{
    registerClassifyWindows(registry);
    registerFollowUpWindows(registry);
    registerAccountWindows(registry);
    registerVendorCheckWindows(registry);
    // The receivable analysis adds frm0607; the vendor checks above add frm0408 and frm0409.
    registerReceivableAnalysis(registry);
    registerPayableAnalysis(registry);
}

} // namespace k7::analysis
