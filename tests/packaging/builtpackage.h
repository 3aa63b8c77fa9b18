// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The Debian package CPack makes of this build tree.
struct BuiltPackage
{
    QString path;
    // Empty when the package was made, else what went wrong.
    QString problem;
};

// Into a folder of its own, so that a package built at the same time
// elsewhere from this build does not meet this one.
BuiltPackage BuildPackage(const QString &folder);
