/*
 * Maps each of the three ownership window object names to a factory that builds the matching
 * window under the parent widget it is given.
 */
#include "ownership/Registration.h"

#include "core/WindowRegistry.h"
#include "ownership/OwnershipWindows.h"

namespace k7::ownership {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0309"), [](QWidget* p) { return new ProtectionAudit(p); });
    registry.setWindow(QStringLiteral("frm0310"), [](QWidget* p) { return new OwnerAssignment(p); });
    registry.setWindow(QStringLiteral("frm0311"), [](QWidget* p) { return new ConflictQuery(p); });
}

} // namespace k7::ownership
