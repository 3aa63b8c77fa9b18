// SPDX-License-Identifier: MIT
#pragma once

#include "childprocess.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a tool to its end, as a packager or an installer runs it, or as
// a test drives a desktop with xdotool and its kind.
struct ToolRun
{
    QString command;
    bool started = false;
    bool exitedNormally = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool Succeeded() const { return started && exitedNormally && exitCode == 0; }
    // The command, how it ended and what it said, for a failure message.
    QString Describe() const;
    // Empty when it succeeded, else Describe(): for helpers that return what went wrong.
    QString Problem() const { return Succeeded() ? QString() : Describe(); }
};

// Long enough for cpack or apt-get on a busy machine; CTest's timeout is the
// real limit.
inline constexpr int longToolTimeoutMs = 300'000;

// The tool gets input on its standard input; one that has not ended after
// timeoutMs is killed.
ToolRun RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = CleanEnvironment(),
                const QByteArray &input = {}, int timeoutMs = longToolTimeoutMs);
