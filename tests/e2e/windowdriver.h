// SPDX-License-Identifier: MIT
#pragma once

#include "toolrun.h"
#include "virtualscreen.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// The window program as a person starts it.
inline const QString windowProgram = QStringLiteral(BRULOMKA);

// The ways a person presses the button.
enum class Press
{
    Click,
    AltT,
    LetterT,
    Space,
    Enter
};

// A running brulomka and its window, driven by real X input, so that the test
// sees what a person's keys, mouse and clipboard make of it. Each call returns
// what went wrong, or an empty string.
class Window
{
public:
    explicit Window(const VirtualScreen &screen) : screen_(screen) {}
    ~Window();

    // For the next Open, on top of the screen's environment.
    void Set(const QString &name, const QString &value) { extraEnvironment_.insert(name, value); }

    // A scale other than 1 stands for a dense screen, as Qt's own factor gives
    // one. Locale variables such as LANG=en_US.UTF-8 take the place of the C locale.
    QString Open(double scale = 1, const QStringList &locale = {});

    QString Id() const { return id_; }

    // Asks the window to close as a window manager's close button does, and
    // waits for the program to end, as it must, with exit code 0.
    QString Close();

    // Without a window manager the window is its client area, where the
    // program put it.
    QString Geometry(QRect &geometry) const;
    QProcess &Process() { return program_; }
    // For a window that never came: whether the program still runs, what it
    // said and which windows the server has.
    QString Whereabouts() const;

    QString StandardError() const;

    ToolRun Xdotool(const QStringList &arguments) const;

    QString Xdo(const QStringList &arguments) const { return Xdotool(arguments).Problem(); }

    QString Keys(const QString &keys) const
    {
        return Xdo(QStringList{"key"} + keys.split(u' ', Qt::SkipEmptyParts));
    }

    // A character the keyboard lacks after all still gets a key bound just
    // before it; the pause gives the program a chance to read the new map. It
    // stays well within the colour box's type-ahead interval.
    QString Type(const QString &text) const { return Xdo({"type", "--delay", "50", "--", text}); }

    // Typing refuses some characters a person can still paste.
    QString Paste(const QString &text);

    // Puts the text on the clipboard, where xclip serves it until the next
    // text or the window's end.
    QString SetClipboard(const QString &text);

    // The point is in the layout's pixels; xdotool moves in the screen's.
    // Button 3 opens a context menu.
    QString ClickAt(QPoint point, int button = 1) const;

    // Gives the focus to another program's window and then back, as a person
    // who switches programs does.
    QString LeaveAndComeBack() const;

    QString PressButton(Press press) const;

    // What the X server shows of the window, as a screenshot would.
    QString Grab(QImage &image) const;

    // The whole screen, with the popups the window opens.
    QString GrabScreen(QImage &image) const;

    QString GrabPicture(QImage &picture) const;

    // The picture once it has stopped changing: as soon as it shows the
    // expected one, else once something else has held still for a while, or
    // whatever it shows at the deadline.
    QString WaitForPicture(const QImage &before, const QImage &expected, QImage &seen) const;

    // The expected picture, which a backlog of input may take long to reach,
    // or whatever the picture shows at the deadline.
    QString WaitUntilShown(const QImage &expected, int deadlineMs, QImage &seen) const;

    // Copies the focused box's whole text to the clipboard with the keys a
    // person uses, and reads it from there.
    QString CopyOut(QString &copied);

    // What the clipboard gives another program that asks for it in target,
    // such as image/png, or TARGETS for the list of what it offers; fails
    // while nothing offers it.
    QString ReadClipboard(const QString &target, QByteArray &data) const;

    // The picture the clipboard offers as PNG, as soon as it offers one.
    QString WaitForClipboardPicture(QImage &picture) const;

    // Another window of the program's with that title, once it shows, given
    // the focus as a window manager would give it. The title is plain words,
    // with no character special to a regular expression.
    QString FocusNewWindow(const QString &title, QString &found) const;

    // The focus back on the window, as a window manager gives it when a
    // dialog over it closes.
    QString FocusAgain() const { return Xdo({"windowfocus", "--sync", id_}); }

    QImage WhitePicture() const;

private:
    // A tool such as xwininfo or xclip, on the window's screen.
    ToolRun RunOnScreen(const QString &tool, const QStringList &arguments) const;

    // A screenshot of one X window, or of the root window for the screen.
    QString Import(const QString &window, QImage &image) const;

    // The search waits for the window; a program that ends first ends the wait.
    QString FindWindow(QString &found);

    // Rounded as Qt rounds the window and brulomka-render its picture, so at
    // a scale of 1.5 the half pixels at the far edges fall inside.
    QRect DevicePictureArea() const;

    const VirtualScreen &screen_;
    QProcess program_;
    std::unique_ptr<QProcess> clipboard_;
    QString runtime_;
    QProcessEnvironment extraEnvironment_;
    QString id_;
    double scale_ = 1;
};
