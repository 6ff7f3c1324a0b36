#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::clients {

// The client dialog of the generic list "Client"; the sales opportunity
// dialog under the program "ClientChance".
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::clients
