// SPDX-License-Identifier: MIT
#include "tclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void TClipboard::Assign(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}

TClipboard &Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}
