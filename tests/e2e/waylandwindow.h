// SPDX-License-Identifier: MIT
#pragma once

#include "accessibilitybus.h"
#include "assistivetechnology.h"
#include "headlesscompositor.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

// A running brulomka and its window on a Wayland compositor of the test's
// own. The compositor gives a test no input, so the window is used as
// assistive technology uses it, over AT-SPI. Each call returns what went
// wrong, or an empty string.
class WaylandWindow
{
public:
    WaylandWindow(const HeadlessCompositor &compositor, const AccessibilityBus &bus);
    ~WaylandWindow();

    // Returns once the window shows its white picture area in one place and
    // its controls are on the AT-SPI bus.
    QString Open();

    // Places and sizes are the output's device pixels.

    // The title and the application id of the window's xdg-shell toplevel,
    // and where it lies with its decoration, as the compositor has them.
    QString Toplevel(QString &title, QString &applicationId, QRect &frame) const;

    // Where the client area of that size lies, as the picture area in it shows.
    QRect ClientArea(QSize size) const;

    // The control of that AT-SPI role and name, such as the text box, gets
    // the text as assistive technology gives it.
    QString SetText(const QString &role, const QString &name, const QString &text) const;

    // The button's Press action.
    QString Press() const;

    QString GrabClientArea(QSize size, QImage &image) const;

    QString GrabPicture(QImage &picture) const;

    // The expected picture, as soon as the window shows it, or whatever it
    // shows at the deadline.
    QString WaitForPicture(const QImage &expected, QImage &seen) const;

    // The whole output, for a person to look at; says where it went.
    QString SaveScreen() const;

    // For a window that does not come: whether the program still runs, what
    // it said and what the compositor shows.
    QString Whereabouts() const;

private:
    const HeadlessCompositor &compositor_;
    const AccessibilityBus &bus_;
    const AssistiveTechnology technology_;
    QProcess program_;
    QString output_;
    AccessibleObject root_;
    QRect pictureArea_;
};
