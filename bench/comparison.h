// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// One side of a ratio: prepare runs untimed before every timed run.
struct Side
{
    std::function<void()> prepare;
    std::function<void()> run;
};

// The median times of the two sides, in microseconds.
struct Medians
{
    double a;
    double b;
};

// Times both sides in turns, so that load from other users of the machine
// falls on both alike and cancels out of the ratio; enough repetitions for a
// steady median, few enough that a run of a whole table stays within seconds.
Medians Compare(const Side &a, const Side &b);
