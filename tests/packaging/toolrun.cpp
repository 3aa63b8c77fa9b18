/*
 * Runs an external program to its end and gathers its exit and output into one record, which can
 * then describe itself for a failure message.
 */
#include "toolrun.h"

#include <QProcess>

namespace {

// Long enough for cpack or apt-get on a busy machine; CTest's timeout is the
// real limit.
constexpr int toolTimeoutMs = 300'000;

} // namespace

QString ToolRun::Describe() const
{
    if (!started)
        return QStringLiteral("%1 did not start (scripts/install-deps installs the tools)")
            .arg(command);
    // The tool's output is filled in last and in one call, so that a "%1" in it is not taken for a
    // place marker.
    return QStringLiteral("%1: %2 %3\nstandard output: %4\nstandard error: %5")
        .arg(command,
             exitedNormally ? QStringLiteral("exit code") : QStringLiteral("crashed or timed out"))
        .arg(exitCode)
        .arg(QString::fromLocal8Bit(standardOutput).trimmed(),
             QString::fromLocal8Bit(standardError).trimmed());
}

ToolRun RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment)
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
    // A tool that reads standard input meets its end instead of waiting for the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeoutMs)) {
        // A killed process reports CrashExit, so a run that timed out does not count as succeeded.
        process.kill();
        process.waitForFinished();
    }
    run.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}
