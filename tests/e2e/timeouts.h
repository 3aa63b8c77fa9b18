// SPDX-License-Identifier: MIT
#pragma once

// Generous, for a loaded machine: this only bounds how long a hung tool or a
// program that does not end is waited for.
inline constexpr int toolTimeoutMs = 30000;
