// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>

// The helpers return what went wrong, or an empty string, so that a case
// reads as its steps; this fails the calling test function with their message.
#define CHECK(expression)                                                                          \
    do {                                                                                           \
        const QString problem_ = (expression);                                                     \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                        \
    } while (false)
