#pragma once

// Timing helpers shared by the benchmarks: a stopwatch and a median of several runs, so one
// slow start does not count.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tolvi::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `measure(run)` for run 0 to runs - 1; each returns the milliseconds its measured part
// took. Prints the median, the fastest and the slowest.
template <typename Measure> void printMedian(const char* what, int runs, Measure measure) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(measure(run));
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %9.2f ms   min %9.2f ms   max %9.2f ms\n", what,
                times[times.size() / 2], times.front(), times.back());
}

// printMedian of the whole of `work(run)`.
template <typename Work> void timeRuns(const char* what, int runs, Work work) {
    printMedian(what, runs, [&work](int run) {
        const Clock::time_point start = Clock::now();
        work(run);
        return millisecondsSince(start);
    });
}

// Runs `work()` once and prints its time and the text it returns.
template <typename Work> void timeOnce(const char* what, Work work) {
    const Clock::time_point start = Clock::now();
    const auto result = work();
    const double elapsed = millisecondsSince(start);
    std::printf("%-58s once   %9.2f ms   %s\n", what, elapsed, qPrintable(result));
}

} // namespace tolvi::bench
