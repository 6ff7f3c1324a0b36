#pragma once

namespace k7::ui {

// Message boxes, file and colour dialogs and the desktop's file opening as
// the program shows them; called once at start, before any window.
void installWidgetSeams();

} // namespace k7::ui
