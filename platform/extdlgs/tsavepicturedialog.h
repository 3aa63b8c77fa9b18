// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The dialog in which the user chooses where a picture goes and in which
// format: the desktop's own file dialog where it has one, Qt's otherwise.
class TSavePictureDialog
{
public:
    // The dialog is modal over owner.
    explicit TSavePictureDialog(QWidget *owner) : owner_(owner) {}

    // One name filter a format, such as "JPEG (*.jpg *.jpeg)". A name chosen
    // without an extension gets the first extension of the filter chosen.
    QStringList Filter;
    // The filter chosen, counted from 1 as the class library counts it.
    int FilterIndex = 1;
    // The file proposed, and once Execute returns true the file chosen, with
    // its folder.
    QString FileName;
    // Where the dialog opens when FileName names no folder of its own.
    QString InitialDir;

    // Shows the dialog until the user chooses a file or gives up; returns
    // whether a file was chosen. An existing file is chosen only once the user
    // has agreed to replace it.
    bool Execute();

private:
    QWidget *owner_;
};
