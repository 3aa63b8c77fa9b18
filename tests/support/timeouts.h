// SPDX-License-Identifier: MIT
#pragma once

// Generous, for a loaded machine: these only bound how long a hung tool, a
// program that does not end, or a server that does not come up is waited for.
inline constexpr int toolTimeoutMs = 30000;
inline constexpr int startTimeoutMs = 30000;
// How often a server that is coming up is asked whether it is there.
inline constexpr int startPollMs = 100;
