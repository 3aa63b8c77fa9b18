// SPDX-License-Identifier: MIT
#include "toolrun.h"

#include <QProcess>

QString ToolRun::Describe() const
{
    if (!started)
        return QStringLiteral("%1 did not start (scripts/install-deps installs the tools)")
            .arg(command);
    return QStringLiteral("%1: %2 %3\nstandard output: %4\nstandard error: %5")
        .arg(command,
             exitedNormally ? QStringLiteral("exit code") : QStringLiteral("crashed or timed out"))
        .arg(exitCode)
        .arg(QString::fromLocal8Bit(standardOutput).trimmed(),
             QString::fromLocal8Bit(standardError).trimmed());
}

ToolRun RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment, const QByteArray &input, int timeoutMs)
{
    ToolRun run;
    run.command = (QStringList{program} + arguments).join(u' ');
    QProcess process;
    process.setProcessEnvironment(environment);
    DieWithTheTest(process);
    process.start(program, arguments);
    run.started = process.waitForStarted();
    if (!run.started)
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}
