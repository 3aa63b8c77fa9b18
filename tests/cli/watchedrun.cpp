// SPDX-License-Identifier: MIT
#include "watchedrun.h"

#include "filecontents.h"
#include "residentmemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A NULL-terminated array of C strings pointing into bytes.
std::vector<char *> Pointers(QList<QByteArray> &bytes)
{
    std::vector<char *> pointers;
    for (QByteArray &each : bytes)
        pointers.push_back(each.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Writes lines of "y" until the reader goes away; returns how much it wrote.
qint64 Feed(int descriptor)
{
    const QByteArray lines = QByteArray("y\n").repeated(32 * 1024);
    qint64 fed = 0;
    for (;;) {
        const ssize_t written = ::write(descriptor, lines.constData(), size_t(lines.size()));
        if (written > 0)
            fed += written;
        else if (errno != EINTR)
            break;
    }
    ::close(descriptor);
    return fed;
}

} // namespace

WatchedRun RunWatched(const QStringList &arguments, const QString &workDir, StandardInput input,
                      qint64 ceilingKiB)
{
    WatchedRun run;
    // All the child needs is made before the fork: between fork and exec it
    // may only make system calls.
    QList<QByteArray> argumentBytes{QFile::encodeName(RenderProgram())};
    for (const QString &argument : arguments)
        argumentBytes << argument.toUtf8();
    QList<QByteArray> environmentBytes;
    for (const QString &variable : Environment(true).toStringList())
        environmentBytes << variable.toUtf8();
    const std::vector<char *> argv = Pointers(argumentBytes);
    const std::vector<char *> envp = Pointers(environmentBytes);
    const QByteArray directory = QFile::encodeName(workDir);
    const QTemporaryDir outputs;
    const QString outputPath = outputs.filePath(QStringLiteral("stdout"));
    const QString errorPath = outputs.filePath(QStringLiteral("stderr"));
    const int output =
        ::open(QFile::encodeName(outputPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int error =
        ::open(QFile::encodeName(errorPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    int pipe[2] = {-1, -1};
    if (input == StandardInput::Endless
            ? ::pipe2(pipe, O_CLOEXEC) != 0
            : (pipe[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0) {
        run.result.standardError = "cannot make the standard input";
        return run;
    }
    // The feeder learns that the command stopped reading from a failed write.
    std::signal(SIGPIPE, SIG_IGN);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(pipe[0], STDIN_FILENO) >= 0 && ::dup2(output, STDOUT_FILENO) >= 0 &&
            ::dup2(error, STDERR_FILENO) >= 0 && ::chdir(directory.constData()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipe[0]);
    ::close(output);
    ::close(error);
    if (pid < 0) {
        ::close(pipe[1]);
        run.result.standardError = "cannot start the command";
        return run;
    }
    std::atomic<qint64> fed = 0;
    std::thread feeder;
    if (input == StandardInput::Endless)
        feeder = std::thread([&fed, descriptor = pipe[1]] { fed = Feed(descriptor); });

    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid || (ended < 0 && errno != EINTR))
            break;
        if (!run.stopped && ResidentKiB(pid) > ceilingKiB) {
            ::kill(pid, SIGKILL);
            run.stopped = true;
        }
        QThread::msleep(5);
    }
    if (feeder.joinable())
        feeder.join();
    run.bytesFed = fed;
    run.peakKiB = usage.ru_maxrss;
    run.result.exitedNormally = WIFEXITED(status);
    run.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    run.result.standardOutput = ReadFile(outputPath);
    run.result.standardError = ReadFile(errorPath);
    return run;
}
