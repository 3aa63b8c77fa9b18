// SPDX-License-Identifier: MIT
#include "rendercommand.h"

#include "filecontents.h"

#include <QProcess>
#include <QTemporaryDir>

#include <utility>

#include <grp.h>
#include <unistd.h>

QString RenderProgram()
{
    return QStringLiteral(BRULOMKA_RENDER);
}

QString Describe(const Result &result)
{
    return QStringLiteral("%1 %2, standard error: \"%3\"")
        .arg(result.exitedNormally ? QStringLiteral("exit code")
                                   : QStringLiteral("no normal exit, code"))
        .arg(result.exitCode)
        .arg(QString::fromUtf8(result.standardError));
}

bool IsOneLine(const QByteArray &text)
{
    return text.size() > 1 && text.endsWith('\n') && text.count('\n') == 1;
}

QProcessEnvironment Environment(bool runtimeDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    if (runtimeDirectory) {
        static const QTemporaryDir runtime;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    return environment;
}

Command::Command(QStringList arguments, QString workDir)
    : arguments_(std::move(arguments)), workDir_(std::move(workDir))
{
}

Command &Command::Input(QByteArray input)
{
    input_ = std::move(input);
    return *this;
}

Command &Command::Redirect(QString redirect)
{
    redirect_ = std::move(redirect);
    return *this;
}

Command &Command::RawArgument(const QByteArray &bytes)
{
    rawArguments_ << bytes;
    return *this;
}

Command &Command::Set(const QString &name, const QString &value)
{
    extraEnvironment_.insert(name, value);
    return *this;
}

Command &Command::WithoutRuntimeDirectory()
{
    runtimeDirectory_ = false;
    return *this;
}

Command &Command::AsUser(uid_t user, gid_t group)
{
    user_ = {user, group};
    return *this;
}

Command &Command::Program(QString path)
{
    program_ = std::move(path);
    return *this;
}

Result Command::Run() const
{
    QProcess process;
    if (user_) {
        process.setChildProcessModifier([user = *user_] {
            // Run as the test instead, it would not show what the user sees.
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.second) != 0 ||
                ::setuid(user.first) != 0)
                ::_exit(126);
        });
    }
    process.setWorkingDirectory(workDir_);
    QProcessEnvironment environment = Environment(runtimeDirectory_);
    environment.insert(extraEnvironment_);
    process.setProcessEnvironment(environment);
    if (redirect_.isEmpty() && rawArguments_.isEmpty()) {
        process.start(program_, arguments_);
    } else {
        // QProcess would encode the arguments as UTF-8; the shell's printf
        // passes any byte.
        QString script = QStringLiteral("exec \"$0\" \"$@\"");
        for (const QByteArray &bytes : rawArguments_) {
            script += QStringLiteral(" \"$(printf '");
            for (const char byte : bytes)
                script += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
            script += QStringLiteral("')\"");
        }
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), script + u' ' + redirect_, program_} +
                          arguments_);
    }
    Result result;
    if (!process.waitForStarted(-1)) {
        result.standardError = process.errorString().toUtf8();
        return result;
    }
    process.write(input_);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

QStringList WithOutput(QStringList arguments)
{
    return arguments << QStringLiteral("--output") << QStringLiteral("out.png");
}

Result Render(const QStringList &arguments)
{
    const QTemporaryDir directory;
    Result result = Command(WithOutput(arguments), directory.path()).Run();
    result.written = ReadFile(directory.filePath(QStringLiteral("out.png")));
    return result;
}
