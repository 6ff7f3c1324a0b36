#pragma once

class QLineEdit;

namespace k7::core {

// Makes `box` an amount box: a number box (ui::markNumberBox) that takes
// the keys FilterNumberKey passes; what is typed or pasted is never cut, and
// is read whole or refused naming the field when the box is read. With the
// focus it shows the plain form ("###0.00"), without it the grouped form
// ("#,##0.00"); an empty box, or one whose text does not read as an amount
// of that many decimals, stays as it is. The reformatting is an edit like any
// other (a record dialog marks itself changed when the text alters), unless
// `quietReformat` asks it to send no change signal.
void makeAmountBox(QLineEdit* box, int decimals = 2, bool quietReformat = false);

// Makes `box` take digits and Backspace from the keyboard only
// (FilterDigitKey); a full-width digit pressed is its plain digit
// (ui::typePlainDigits). What an input method commits (the full-width
// digits of a Chinese one) and what is pasted stand as given. A box read
// as a number is marked a number box too (ui::markNumberBox): its text is
// read whole or refused naming the field, never cut to its column. A goal's year, kept as
// text, is read so: a digit too many is refused, not cut.
void makeDigitBox(QLineEdit* box);

} // namespace k7::core
