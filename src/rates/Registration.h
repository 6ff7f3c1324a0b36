#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::rates {

// The rate card and package editors of the generic lists "Ratecard" and
// "Package", and the rate card quotation print.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::rates
