#pragma once
#include "platform/store/Store.h"

namespace k7::test {

// Copies a result's value into `out`; false (out untouched) when it failed.
template <class T>
bool take(const Result<T>& r, T& out)
{
    if (r)
        out = r.value();
    return r.ok();
}

// The value, or `fallback` when the call failed.
template <class T>
T valueOr(const Result<T>& r, T fallback)
{
    return r ? r.value() : fallback;
}

} // namespace k7::test
