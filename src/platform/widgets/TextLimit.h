#pragma once

class QPlainTextEdit;

namespace k7::ui {

// Keeps `box` to at most `limit` characters, the column's width: text typed
// or pasted beyond it is cut off and the cursor goes to the end.
void limitText(QPlainTextEdit* box, int limit);

} // namespace k7::ui
