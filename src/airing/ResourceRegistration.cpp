/*
 * Registers the two resource query windows under their form names; each factory builds a
 * ResourceQueryWindow of the matching kind under the given parent.
 */
#include "airing/ResourceRegistration.h"

#include "airing/ResourceQueries.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerResourceWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0208"),
                       [](QWidget* p) { return new ResourceQueryWindow(ResourceQueryKind::Available, p); });
    registry.setWindow(QStringLiteral("frm0209"),
                       [](QWidget* p) { return new ResourceQueryWindow(ResourceQueryKind::Occupied, p); });
}

} // namespace k7::airing
