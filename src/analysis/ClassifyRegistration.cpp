/*
 * Registers both classification windows with the registry under their form names; each factory
 * builds a ClassificationWindow of its kind under the given parent.
 */
#include "analysis/ClassifyRegistration.h"

#include "analysis/ClassificationWindow.h"
#include "core/WindowRegistry.h"

namespace k7::analysis {

void registerClassifyWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0302"),
                       [](QWidget* p) { return new ClassificationWindow(ClassifyKind::Client, p); });
    registry.setWindow(QStringLiteral("frm0402"),
                       [](QWidget* p) { return new ClassificationWindow(ClassifyKind::Vendor, p); });
}

} // namespace k7::analysis
