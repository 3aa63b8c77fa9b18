// SPDX-License-Identifier: MIT
#include "builtpackage.h"

#include "toolrun.h"

#include <QDir>

BuiltPackage BuildPackage(const QString &folder)
{
    const ToolRun pack =
        RunTool(QStringLiteral(CPACK_COMMAND),
                {"--config", QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), "-B", folder});
    if (!pack.Succeeded())
        return {{}, pack.Describe()};
    const ToolRun architecture = RunTool(QStringLiteral("dpkg"), {"--print-architecture"});
    if (!architecture.Succeeded())
        return {{}, architecture.Describe()};
    // The name is put together here, not looked up in the folder: version 1.0 on amd64 gives
    // brulomka_1.0_amd64.deb. dpkg ends its answer with a newline, which trimmed() takes off.
    return {
        QDir(folder).filePath(QStringLiteral("brulomka_%1_%2.deb")
                                  .arg(QStringLiteral(BRULOMKA_VERSION),
                                       QString::fromLatin1(architecture.standardOutput).trimmed())),
        {}};
}
