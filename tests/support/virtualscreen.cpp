// SPDX-License-Identifier: MIT
#include "virtualscreen.h"

#include "childprocess.h"
#include "timeouts.h"

#include <QElapsedTimer>

#include <utility>

VirtualScreen::VirtualScreen(QProcessEnvironment environment, QString size)
    : environment_(std::move(environment)), size_(std::move(size))
{
}

VirtualScreen::~VirtualScreen()
{
    Stop(xvfb_);
}

QString VirtualScreen::Start(const QString &log)
{
    DieWithTheTest(xvfb_);
    xvfb_.setProcessEnvironment(environment_);
    xvfb_.setStandardErrorFile(log);
    // With -displayfd the server picks a free display itself and writes its
    // number once it takes connections.
    xvfb_.start(QStringLiteral("Xvfb"),
                {"-displayfd", "1", "-screen", "0", size_, "-nolisten", "tcp", "-noreset"});
    if (!xvfb_.waitForStarted(startTimeoutMs))
        return QStringLiteral("cannot start Xvfb (scripts/install-deps installs it): %1")
            .arg(xvfb_.errorString());
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n')) {
        if (xvfb_.state() != QProcess::Running || clock.elapsed() > startTimeoutMs)
            return QStringLiteral("Xvfb gave no display number: %1").arg(ReadText(log));
        xvfb_.waitForReadyRead(startPollMs);
        number += xvfb_.readAllStandardOutput();
    }
    display_ = u':' + QString::fromLatin1(number.trimmed());
    return {};
}

QProcessEnvironment VirtualScreen::Environment() const
{
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}
