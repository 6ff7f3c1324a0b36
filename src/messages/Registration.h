#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::messages {

// The activity log viewer (`frmViewLog`) and the toolbar hook of the
// message window. The message window itself is kept by the shell.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::messages
