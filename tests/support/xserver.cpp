// SPDX-License-Identifier: MIT
#include "xserver.h"

#include <QList>

// Xlib's macros (None, Bool, Status, KeyPress...) would clash with Qt's
// names, so it is kept to this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

using Connection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

Connection Open(const QString &display)
{
    return {XOpenDisplay(display.toLocal8Bit().constData()), &XCloseDisplay};
}

} // namespace

QString SendDeleteWindow(const QString &display, unsigned long window)
{
    const Connection connection = Open(display);
    if (!connection)
        return QStringLiteral("cannot open display %1").arg(display);
    Display *x = connection.get();
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);

    // A window manager sends it only to a window that lists it; one that
    // does not would be killed instead.
    Atom *listed = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(x, window, &listed, &count)) {
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || listed[i] == deleteWindow;
        XFree(listed);
    }
    if (!takesDelete)
        return QStringLiteral("the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS");

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(x, window, False, NoEventMask, &event))
        return QStringLiteral("XSendEvent failed");
    XSync(x, False);
    return {};
}

QString AddKeys(const QString &display, const QString &characters)
{
    const Connection connection = Open(display);
    if (!connection)
        return QStringLiteral("cannot open display %1").arg(display);
    Display *x = connection.get();
    int first = 0;
    int last = 0;
    XDisplayKeycodes(x, &first, &last);
    int perKey = 0;
    const std::unique_ptr<KeySym, decltype(&XFree)> map(
        XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perKey), &XFree);
    if (!map)
        return QStringLiteral("cannot read the keyboard map");
    const auto isFree = [&](int code) {
        for (int level = 0; level < perKey; ++level) {
            if (map.get()[(code - first) * perKey + level] != NoSymbol)
                return false;
        }
        return true;
    };

    int code = last;
    for (const char32_t character : characters.toUcs4()) {
        // Latin-1 has keysyms of the same number; the rest of Unicode has them
        // above 0x1000000.
        const KeySym keysym = character < 0x100 ? character : 0x1000000 | character;
        if (XKeysymToKeycode(x, keysym) != 0)
            continue;
        while (code >= first && !isFree(code))
            --code;
        // One free key stays for whatever xdotool has to bind itself.
        int freeBelow = 0;
        for (int below = code - 1; below >= first; --below)
            freeBelow += isFree(below);
        if (code < first || freeBelow == 0)
            return QStringLiteral("the keyboard has no free key for U+%1")
                .arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'));
        // Both levels, so Shift makes no difference.
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(x, code, 2, both, 1);
        --code;
    }
    XSync(x, False);
    return {};
}
