// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include <sys/types.h>

// How a run of brulomka-render ended and what it left.
struct Result
{
    bool exitedNormally = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    // What the command left in out.png, for Render().
    QByteArray written;

    bool ExitedWith(int code) const { return exitedNormally && exitCode == code; }
    // Exit code 0 and silence: a script treats anything on standard error as trouble.
    bool Succeeded() const { return ExitedWith(0) && standardError.isEmpty(); }
};

// The program under test.
QString RenderProgram();

// For failure messages.
QString Describe(const Result &result);

// A script reads a failure as the one line on standard error.
bool IsOneLine(const QByteArray &text);

// The command must not depend on the caller's desktop, its platform or its
// locale. Without a runtime directory it runs as under cron, ssh or in a
// container; with one, all runs share the test's.
QProcessEnvironment Environment(bool runtimeDirectory);

// The command as a person or a script starts it, in a directory of the test's choosing.
class Command
{
public:
    Command(QStringList arguments, QString workDir);

    Command &Input(QByteArray input);

    // Runs the command through the shell with this redirection of its standard output,
    // such as ">&-".
    Command &Redirect(QString redirect);

    // An argument of bytes as they are, UTF-8 or not, after the others.
    Command &RawArgument(const QByteArray &bytes);

    Command &Set(const QString &name, const QString &value);

    // As when started by cron, ssh or in a container, which give no session runtime directory.
    Command &WithoutRuntimeDirectory();

    // Run by this user and group instead of the test's; it takes root to change them.
    Command &AsUser(uid_t user, gid_t group);

    // Another copy of the program, such as one beside a qt.conf of the test's.
    Command &Program(QString path);

    Result Run() const;

private:
    QString program_ = RenderProgram();
    QStringList arguments_;
    QString workDir_;
    QByteArray input_;
    QString redirect_;
    QList<QByteArray> rawArguments_;
    bool runtimeDirectory_ = true;
    std::optional<std::pair<uid_t, gid_t>> user_;
    QProcessEnvironment extraEnvironment_;
};

// The arguments, writing to out.png.
QStringList WithOutput(QStringList arguments);

// Draws in a directory of its own and keeps what was written to out.png.
Result Render(const QStringList &arguments);
