/*
 * Registers the run-down query window and the published details query window under their form
 * identifiers; each factory builds its window on the given parent.
 */
#include "airing/QueryRegistration.h"

#include "airing/AiringQueries.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerQueryWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0211"), [](QWidget* p) { return new RundownQuery(p); });
    registry.setWindow(QStringLiteral("frm0213"), [](QWidget* p) { return new PublishedQuery(p); });
}

} // namespace k7::airing
