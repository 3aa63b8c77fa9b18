// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The descriptor of this process that a path names, directly or through
// symbolic links, as /dev/stdout, /dev/fd/3 and /proc/self/fd/3 do; nothing
// for any other path.
std::optional<int> DescriptorNamed(const QString &path);
