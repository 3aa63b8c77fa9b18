// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QTest>

// What a soak test reads of a process's memory.

// AddressSanitizer holds freed memory back in quarantine, so resident memory
// grows under it whatever the program does.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MemoryIsSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool MemoryIsSanitized = true;
#else
inline constexpr bool MemoryIsSanitized = false;
#endif
#else
inline constexpr bool MemoryIsSanitized = false;
#endif

// The most resident memory may grow in a soak once warmed up.
inline constexpr qint64 AllowedGrowthKiB = 1024;

// The kilobytes process pid holds in memory, or -1 when it cannot be read.
inline qint64 ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Fails the calling test function when the memory a soak's process holds
// grew by more than it may; under AddressSanitizer, whose quarantine grows it
// anyway, the test function is skipped instead.
#define VERIFY_MEMORY_HELD(before, after)                                                          \
    do {                                                                                           \
        if (MemoryIsSanitized)                                                                     \
            QSKIP("resident memory says nothing under AddressSanitizer");                          \
        QVERIFY2(                                                                                  \
            (after) - (before) < AllowedGrowthKiB,                                                 \
            qPrintable(QStringLiteral("resident memory grew by %1 kB").arg((after) - (before))));  \
    } while (false)
