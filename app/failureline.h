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

// Text that may hold a user's value quoted by someone else, such as Qt's
// message for an unknown option, with what is not printable shown as an
// escape. Leaves a Quoted value as it is.
QString Printable(QStringView text);

// "brulomka-render: message" and a line break on standard error, the message
// made Printable.
void PrintFailure(QStringView message);
