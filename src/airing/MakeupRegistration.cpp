/*
 * Binds the window name frm0212 to a factory that creates a PageMakeupWindow under the given
 * parent.
 */
#include "airing/MakeupRegistration.h"

#include "airing/PageMakeupWindow.h"
#include "core/WindowRegistry.h"

namespace k7::airing {

void registerMakeupWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0212"), [](QWidget* p) { return new PageMakeupWindow(p); });
}

} // namespace k7::airing
