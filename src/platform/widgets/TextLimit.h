#pragma once

class QPlainTextEdit;

namespace k7::ui {

// Keeps `box` to at most `limit` characters, the column's width: text typed
// or pasted beyond it is cut off and the cursor goes to the end. A second
// call sets another limit.
void limitText(QPlainTextEdit* box, int limit);
// The limit set by limitText; 0 when none.
int textLimit(const QPlainTextEdit* box);

} // namespace k7::ui
