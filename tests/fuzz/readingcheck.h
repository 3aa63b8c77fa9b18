// SPDX-License-Identifier: MIT
#pragma once

#include "pictureoptions.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

// What every reader of a picture's options owes any text: a value and no
// rule, or no value and its one rule, the same whatever the text, on one
// line so that a failure message stays one line. A plain second reading of
// the rule must give the same value; show prints a value for the message.
template <typename T, typename Show>
void CheckReading(const QString &text, const Reading<T> &read, const std::optional<T> &plain,
                  const QString &rule, Show show)
{
    const char *fault = nullptr;
    if (read.value != plain)
        fault = "the reader and the plain reading disagree";
    else if (read.value && !read.rule.isEmpty())
        fault = "a value comes with a rule";
    else if (!read.value && read.rule != rule)
        fault = "the rule is not the reader's one rule";
    else if (rule.isEmpty() || rule.contains(u'\n') || rule.contains(u'\r'))
        fault = "the rule is not one line of text";
    if (!fault)
        return;
    std::fprintf(stderr, "\"%s\": %s: the reader says %s (\"%s\"), the plain reading %s\n",
                 qPrintable(text), fault, qPrintable(read.value ? show(*read.value) : "nothing"),
                 qPrintable(read.rule), qPrintable(plain ? show(*plain) : "nothing"));
    std::abort();
}

// Ends the run when a value read lies outside what its option allows.
inline void CheckInRange(const QString &text, bool inRange, const char *what)
{
    if (inRange)
        return;
    std::fprintf(stderr, "\"%s\": %s out of range\n", qPrintable(text), what);
    std::abort();
}
