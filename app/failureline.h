// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// What brulomka-render says when it fails: one line on standard error, read
// by scripts and shown on terminals. A value the user gave could break the
// line or carry a terminal's control sequences; these keep it one line and
// inert.

// A value the user gave, in double quotes, with a backslash or a quote in it
// escaped and what is not printable shown as an escape: \n, \r, \t, or the
// code point as \u{1B}.
QString Quoted(QStringView value);

// "brulomka-render: message" and a line break on standard error. What is not
// printable in the message is shown as an escape, as in a Quoted value, for
// a value that others quoted, such as Qt in its message for an unknown
// option; a Quoted value stays as it is.
void PrintFailure(QStringView message);
