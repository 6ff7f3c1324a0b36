/*
 * Registers frm0210 with a factory that builds a new RundownList on the given parent widget.
 */
#include "airing/RundownRegistration.h"

#include "airing/RundownList.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerRundownWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0210"), [](QWidget* p) { return new RundownList(p); });
}

} // namespace k7::airing
