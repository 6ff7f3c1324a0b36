#pragma once
// The receivables (frm0607) and payables (frm0610) analyses: grouped
// analyses summing the money still open on audited lines.
#include "analysis/GroupedAnalysisWindow.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::analysis {

GroupedAnalysisSpec ReceivableAnalysisSpec();
GroupedAnalysisSpec PayableAnalysisSpec();

void registerReceivableAnalysis(core::WindowRegistry& registry);
void registerPayableAnalysis(core::WindowRegistry& registry);

} // namespace k7::analysis
