#pragma once
// The figures every benchmark reports: medians of timings and of paired ratios.
#include <QElapsedTimer>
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

// The milliseconds `work` takes.
template <typename Work>
double elapsedMs(Work&& work)
{
    QElapsedTimer w;
    w.start();
    work();
    return double(w.nsecsElapsed()) / 1e6;
}

// The times of paired rounds: each side's, and the ratio of every pair.
struct PairedTimes {
    std::vector<double> first, second, ratios;
    double medianFirst() const { return median(first); }
    double medianSecond() const { return median(second); }
    double medianRatio() const { return median(ratios); }
};

// `rounds` paired rounds of two sides, each returning its own time, the side
// that goes first alternating; `each(round, firstTime, secondTime)` sees every
// round before the next (to check the two sides agree, or print the round).
template <typename First, typename Second, typename Each>
PairedTimes pairedRounds(int rounds, First&& first, Second&& second, Each&& each)
{
    PairedTimes t;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        alternate(r, [&] { a = first(); }, [&] { b = second(); });
        each(r, a, b);
        t.first.push_back(a);
        t.second.push_back(b);
        t.ratios.push_back(a / b);
    }
    return t;
}

} // namespace k7::bench
