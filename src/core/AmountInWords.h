#pragma once
#include "platform/money/Money.h"

#include <QString>

namespace k7::core {

// An amount in Chinese capital numerals with 元, 角 and 分, as bills print
// it; "" when the integer part has more than 12 digits, the mark's text
// (Money::unreadText()) for an amount that is not held.
QString AmountInWords(const Money& amount);

} // namespace k7::core
