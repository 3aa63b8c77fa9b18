// SPDX-License-Identifier: MIT
#include "comparison.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr double budgetMicroseconds = 1'000'000;
constexpr int minRepetitions = 15;
constexpr int maxRepetitions = 3001;

double TimeOnce(const Side &side)
{
    if (side.prepare)
        side.prepare();
    const auto start = std::chrono::steady_clock::now();
    side.run();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(stop - start).count();
}

double Median(std::vector<double> samples)
{
    const auto middle = samples.begin() + samples.size() / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

} // namespace

Medians Compare(const Side &a, const Side &b)
{
    // The first runs also warm caches and fonts up; they are not kept.
    const double estimate = TimeOnce(a) + TimeOnce(b);
    const int repetitions =
        std::clamp(static_cast<int>(budgetMicroseconds / estimate), minRepetitions, maxRepetitions);
    std::vector<double> timesA, timesB;
    for (int i = 0; i < repetitions; ++i) {
        timesA.push_back(TimeOnce(a));
        timesB.push_back(TimeOnce(b));
    }
    return {Median(timesA), Median(timesB)};
}
