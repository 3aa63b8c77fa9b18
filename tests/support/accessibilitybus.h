// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of a test's own with the AT-SPI bus beside it, as a desktop
// session has them, so that the programs started on it show their controls to
// assistive technology, and the test's own connection to that bus. The
// session bus ends with the object, or with the test when that is killed;
// the AT-SPI bus and its registry, which it started, end with it.
class AccessibilityBus
{
public:
    // The session bus's socket goes into directory.
    AccessibilityBus(QProcessEnvironment environment, QString directory);
    ~AccessibilityBus();

    // Returns what went wrong, or an empty string once the AT-SPI bus takes
    // connections. What the session bus says goes to log.
    QString Start(const QString &log);

    // For DBUS_SESSION_BUS_ADDRESS, so that a program starts on the bus.
    QString SessionAddress() const { return sessionAddress_; }

    // The test's connection to the AT-SPI bus.
    QDBusConnection Connection() const;

private:
    QProcessEnvironment environment_;
    QString directory_;
    QProcess daemon_;
    QString sessionAddress_;
    // The test's connections are named after the session bus, which is this object's own.
    QString atSpiConnection_;
};
