// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

// A Wayland compositor of a test's own: weston with its headless backend,
// which draws its one output into memory. It places the windows itself and
// has no input devices. It ends with the object, or with the test when that
// is killed.
class HeadlessCompositor
{
public:
    // The socket goes into runtime, which must be the test's own and mode
    // 0700, as a session's runtime directory is. size is the output's in
    // the desktop's pixels; at a scale of 2 it has twice as many device
    // pixels each way, and its clients draw twice as densely.
    HeadlessCompositor(QProcessEnvironment environment, QString runtime, QSize size, int scale);
    ~HeadlessCompositor();

    // Returns what went wrong, or an empty string once clients can connect.
    // What weston says goes to log.
    QString Start(const QString &log);

    int Scale() const { return scale_; }

    // The environment of a client of the compositor.
    QProcessEnvironment Environment() const;

    // The whole output as weston draws it, in device pixels.
    QString Screenshot(QImage &image) const;

    // weston's own account of what it shows: each window's place on the
    // output, its title and its application id.
    QString SceneGraph(QString &text) const;

private:
    QProcessEnvironment environment_;
    QString runtime_;
    QSize size_;
    int scale_;
    QProcess weston_;
};
