#pragma once

class QLineEdit;
class QPlainTextEdit;
class QValidator;
class QWidget;

namespace k7::ui {

// What a user may type into a text box. Text a window sets itself (a
// stored value) is never cut by these limits: a box that takes less than
// its column shows a longer stored text whole and saves it whole, while
// the user can lengthen it no further.

// Keeps what is typed or pasted into `box` to at most `limit` characters
// (beyond the text the box was given, when that is longer). A second call
// sets another limit; a number box keeps none.
void limitTyping(QLineEdit* box, int limit);
// The limit set by limitTyping; 0 when none.
int typingLimit(const QLineEdit* box);
// Letters typed into `box` turn to capitals.
void typeCapitals(QLineEdit* box);
// What `box` accepts besides its limit (a pattern of digits, say); the box
// takes ownership of `pattern`.
void acceptTyped(QLineEdit* box, QValidator* pattern);

// A box or cell of digits only takes a full-width digit (typed in a
// Chinese input method's full-width mode) as its plain digit, as the number
// reader does, instead of dropping it.
// typePlainDigits: a key press of a full-width digit reaches `box` as the
// key of its plain digit. Install it after the box's own key filter (which
// then sees the plain digit) or on a box whose input mask takes digits.
void typePlainDigits(QWidget* box);
// acceptDigits: `box` (a combo box's too) takes digits only, as a pattern
// (acceptTyped); full-width ones, typed, committed by an input method or
// pasted, become plain. A text set in code stands as given.
void acceptDigits(QLineEdit* box);

// Makes `box` a number box: its text is read as a number, so whatever is
// typed or pasted stays whole, however long, for its reader to take or to
// refuse naming the field; cutting it would make another number. A typing
// limit set before is lifted and one set later is not kept; its key filter
// (a digit or amount box, a pattern) stays.
void markNumberBox(QLineEdit* box);
bool isNumberBox(const QLineEdit* box);

// The same for a multi-line box: text typed or pasted beyond `limit` is cut
// off and the cursor goes to the end. A second call sets another limit.
void limitText(QPlainTextEdit* box, int limit);
// The limit set by limitText; 0 when none.
int textLimit(const QPlainTextEdit* box);

} // namespace k7::ui
