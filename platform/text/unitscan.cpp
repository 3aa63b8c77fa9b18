// SPDX-License-Identifier: MIT
#include "unitscan.h"

#include <cstdint>
#include <cstring>

namespace {

// Sixteen units at a time, in one AVX2 register where the processor has it
// (the function is compiled for it too, and chosen at load time) or in two
// SSE2 ones. Lanes are signed, so units from U+8000 on count as below
// U+0020.
using Lanes = std::int16_t __attribute__((vector_size(32)));
using UnsignedLanes = std::uint16_t __attribute__((vector_size(32)));
using Words = std::uint64_t __attribute__((vector_size(32)));
constexpr int laneCount = sizeof(Lanes) / sizeof(char16_t);

// The tests build the SSE2 one alone too, which an AVX2 processor never runs.
#if defined(__x86_64__) && !defined(BRULOMKA_NO_VECTOR_CLONES)
#define BRULOMKA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BRULOMKA_VECTOR_CLONES
#endif

// The scans are cloned here, behind the functions the header declares:
// clang resolves a cloned function only for callers that see its clones.
BRULOMKA_VECTOR_CLONES
qsizetype ScanWhileWithin(const char16_t *units, qsizetype from, qsizetype end, char16_t low,
                          char16_t high)
{
    qsizetype at = from;
    // Shifted by low, the units inside are those from 0 to high - low, read
    // without sign: shifted once more by half the range, signed lanes hold
    // them as one interval.
    const auto shift = std::uint16_t(low + 0x8000);
    const auto top = std::int16_t(std::uint16_t(high - low - 0x8000));
    for (; at + laneCount <= end; at += laneCount) {
        UnsignedLanes v;
        std::memcpy(&v, units + at, sizeof v);
        const Words outside = Words(Lanes(v - shift) > top);
        if (outside[0] | outside[1] | outside[2] | outside[3])
            break;
    }
    while (at < end && units[at] >= low && units[at] <= high)
        ++at;
    return at;
}

BRULOMKA_VECTOR_CLONES
qsizetype ScanWhileInEarlyScripts(const char16_t *units, qsizetype from, qsizetype end)
{
    qsizetype at = from;
    for (; at + laneCount <= end; at += laneCount) {
        Lanes v;
        std::memcpy(&v, units + at, sizeof v);
        // ( and ) differ in the lowest bit; with bit 5 set, [ and ] are { and }.
        const Lanes folded = v | 0x20;
        const Words beyond = Words((v < 0x20) | (v >= 0x590) | (v == 0x85) | ((v & ~1) == 0x28) |
                                   (folded == 0x7B) | (folded == 0x7D));
        if (beyond[0] | beyond[1] | beyond[2] | beyond[3])
            break;
    }
    while (at < end && IsInEarlyScripts(units[at]))
        ++at;
    return at;
}

} // namespace

qsizetype FirstOutside(const char16_t *units, qsizetype from, qsizetype end, char16_t low,
                       char16_t high)
{
    return ScanWhileWithin(units, from, end, low, high);
}

qsizetype FirstBeyondEarlyScripts(const char16_t *units, qsizetype from, qsizetype end)
{
    return ScanWhileInEarlyScripts(units, from, end);
}
