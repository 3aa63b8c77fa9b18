// SPDX-License-Identifier: MIT
#include "filesystempath.h"

QString FileSystemPath(const QString &name)
{
    return name.startsWith(u':') ? QStringLiteral("./") + name : name;
}
