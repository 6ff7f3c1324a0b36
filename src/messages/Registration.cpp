#include "messages/Registration.h"

#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "messages/LogViewer.h"
#include "messages/MessageHooks.h"

namespace k7::messages {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frmViewLog"), [](QWidget* parent) { return new LogViewer(parent); });
    messageHooks().setToolbarState = [](const QString& state) { core::SetToolbarState(state); };
}

} // namespace k7::messages
