// SPDX-License-Identifier: MIT
#include "scratch.h"

#include <QDir>
#include <QFile>

QTemporaryDir &Scratch()
{
    static QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("e2e-XXXXXX")));
    return scratch;
}

QString NewRuntimeDirectory()
{
    static int made = 0;
    const QString path = Scratch().filePath(QStringLiteral("runtime-%1").arg(++made));
    // Qt refuses a runtime directory that others can enter.
    if (!QDir().mkpath(path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return path;
}
