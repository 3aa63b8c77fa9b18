// SPDX-License-Identifier: MIT
#pragma once

// How brulomka-render ends, for a single picture and a batch alike.
inline constexpr int ExitWritten = 0;
// A picture could not be written, or a batch was stopped.
inline constexpr int ExitNotWritten = 1;
// The command line, or a line of a batch, was wrong.
inline constexpr int ExitBadUsage = 2;
