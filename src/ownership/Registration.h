#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::ownership {

// The protection audit, owner assignment and conflict query behind the CRM commands.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::ownership
