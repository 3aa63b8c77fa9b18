// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the tests ask of the X server directly, for want of a tool that does it.
// Each returns what went wrong, or an empty string.

// Asks a window to close as a window manager's close button does: a
// WM_DELETE_WINDOW message, which the window must have said it takes.
QString SendDeleteWindow(const QString &display, unsigned long window);

// Gives the keyboard a key for each of the characters it lacks, as a
// keyboard for the language has. Without one, xdotool type binds a spare key
// just before pressing it, and a program that has yet to read the new map
// then drops the character.
QString AddKeys(const QString &display, const QString &characters);
