// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The caller's environment without its desktop, platform, scaling or locale,
// so that a program a test starts sees what it sees on a fresh machine.
QProcessEnvironment CleanEnvironment();

// A test killed by CTest's timeout or by a crash must leave no X server,
// program or tool behind.
void DieWithTheTest(QProcess &process);

// Asked to end first, so that it can clean up as on a desktop; killed when it
// lingers, so that a hung one cannot hold up the test.
void Stop(QProcess &process);

// A file's text, or nothing when it cannot be read: for failure messages.
QString ReadText(const QString &path);
