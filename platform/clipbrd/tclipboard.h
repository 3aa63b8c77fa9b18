// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The desktop's clipboard, as the program hands things to other programs.
class TClipboard
{
public:
    // Puts the picture on the clipboard in place of whatever was there, at its
    // own resolution. Other programs are offered it in every image format Qt
    // can write, PNG first. The clipboard keeps its own copy until another
    // program puts something there; when the program ends, a desktop's
    // clipboard manager takes it over, and without one it is gone.
    void Assign(const QImage &picture);
};

// The program's one clipboard, once the application object exists.
TClipboard &Clipboard();
