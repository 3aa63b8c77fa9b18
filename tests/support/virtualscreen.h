// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// An X server of a test's own, on a display it picks itself, with no window
// manager. It ends with the object, or with the test when that is killed.
class VirtualScreen
{
public:
    // The server, and the programs the test starts on its display, get this
    // environment; size is Xvfb's WIDTHxHEIGHTxDEPTH.
    VirtualScreen(QProcessEnvironment environment, QString size);
    ~VirtualScreen();

    // Returns what went wrong, or an empty string once the server takes
    // connections. What it says goes to log.
    QString Start(const QString &log);

    QString Display() const { return display_; }

    // The environment with the server's display.
    QProcessEnvironment Environment() const;

private:
    QProcessEnvironment environment_;
    QString size_;
    QProcess xvfb_;
    QString display_;
};
