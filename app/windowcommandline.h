// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// brulomka --help and --version, answered before the window's application
// object exists, so that they work without a display. Returns the exit code
// when the command line asks for either; otherwise the window starts.
std::optional<int> AnswerHelpOrVersion(int argc, char *argv[]);
