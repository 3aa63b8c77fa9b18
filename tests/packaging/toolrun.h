#pragma once

#include "childprocess.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a tool to its end, as a packager or an installer runs it.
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
};

ToolRun RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = CleanEnvironment());
