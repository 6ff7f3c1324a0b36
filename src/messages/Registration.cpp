#include "messages/Registration.h"

#include "core/Hooks.h"
#include "core/WindowRegistry.h"
#include "messages/LogViewer.h"

namespace k7::messages {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frmViewLog"), [](QWidget* parent) { return new LogViewer(parent); });
    // Every list window's Log command opens the viewer.
    core::hooks().showLog = &ShowLogViewer;
}

} // namespace k7::messages
