#pragma once
#include "platform/money/Money.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace k7 {

// How a failed expectation shows a Held value.
template <class T>
void PrintTo(const Held<T>& h, std::ostream* os)
{
    if (h.isHeld())
        *os << ::testing::PrintToString(*h);
    else
        *os << "unread";
}
} // namespace k7
