// SPDX-License-Identifier: MIT
#include "accessibilitybus.h"

#include "childprocess.h"
#include "timeouts.h"

#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>

#include <utility>

AccessibilityBus::AccessibilityBus(QProcessEnvironment environment, QString directory)
    : environment_(std::move(environment)), directory_(std::move(directory))
{
    // The AT-SPI bus puts its socket into the runtime directory of the bus
    // that starts it.
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory_);
}

AccessibilityBus::~AccessibilityBus()
{
    QDBusConnection::disconnectFromBus(atSpiConnection_);
    QDBusConnection::disconnectFromBus(sessionAddress_);
    // Its AT-SPI bus launcher ends once the session bus is gone.
    Stop(daemon_);
}

QString AccessibilityBus::Start(const QString &log)
{
    DieWithTheTest(daemon_);
    daemon_.setProcessEnvironment(environment_);
    daemon_.setStandardErrorFile(log);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {"--session", "--nofork", "--print-address=1",
                   "--address=unix:path=" + QDir(directory_).filePath(QStringLiteral("bus"))});
    if (!daemon_.waitForStarted(startTimeoutMs))
        return QStringLiteral("cannot start dbus-daemon: %1").arg(daemon_.errorString());
    QByteArray address;
    QElapsedTimer clock;
    clock.start();
    // It prints its address once it takes connections.
    while (!address.contains('\n')) {
        if (daemon_.state() != QProcess::Running || clock.elapsed() > startTimeoutMs)
            return QStringLiteral("dbus-daemon gave no address: %1").arg(ReadText(log));
        daemon_.waitForReadyRead(startPollMs);
        address += daemon_.readAllStandardOutput();
    }
    sessionAddress_ = QString::fromUtf8(address.trimmed());

    // Asking the session bus for the AT-SPI bus starts it, as it does on a
    // desktop; Qt only looks for one that is already there.
    const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, sessionAddress_);
    const QDBusMessage reply =
        session.call(QDBusMessage::createMethodCall(
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, startTimeoutMs);
    const QString atSpiAddress = reply.arguments().value(0).toString();
    if (reply.type() != QDBusMessage::ReplyMessage || atSpiAddress.isEmpty())
        return QStringLiteral("the session bus gave no AT-SPI bus (scripts/install-deps installs "
                              "at-spi2-core): %1")
            .arg(reply.errorMessage());
    atSpiConnection_ = sessionAddress_ + QStringLiteral(" AT-SPI");
    if (!QDBusConnection::connectToBus(atSpiAddress, atSpiConnection_).isConnected())
        return QStringLiteral("cannot connect to the AT-SPI bus at %1").arg(atSpiAddress);
    return {};
}

QDBusConnection AccessibilityBus::Connection() const
{
    return QDBusConnection(atSpiConnection_);
}
