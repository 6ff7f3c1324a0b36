#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::outreach {

// The mail lists (frm0306, frm0406) and the label lists (frm0307, frm0407).
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::outreach
