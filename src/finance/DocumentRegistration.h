#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

// The adjustment and bad-debt lists (frm0603, frm0604), and the line picker
// and receivables-list hand-over of the document dialogs.
void registerDocumentWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
