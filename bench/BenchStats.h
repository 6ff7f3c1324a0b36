#pragma once
// The figures every benchmark reports: medians of timings and of paired ratios.
#include <algorithm>
#include <vector>

namespace k7::bench {

// The middle value; with an even count, the mean of the two middle ones.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs both sides of one paired round, the side that goes first alternating
// with the round so neither always meets a warm or a cold cache.
template <typename A, typename B>
void alternate(int round, A&& first, B&& second)
{
    if (round % 2) {
        second();
        first();
    } else {
        first();
        second();
    }
}

} // namespace k7::bench
