// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// What brulomka-render is asked to draw; the defaults are the window's at start.
struct Picture
{
    QString text = QStringLiteral("sem píš");
    int height = 1;
    QString color = QStringLiteral("clMaroon");
    // Device pixels per pixel, as on a dense screen.
    double scale = 1;
    // Drawn at scale 1 and blown up to the scale, as a program that ignored
    // the screen's density would show it.
    bool enlarged = false;
    // The fontconfig configuration both programs draw with; empty for the system's.
    QString fonts{};
};

// For failure messages, which name the picture rather than show it.
QString Describe(const Picture &picture);

// The window must show what brulomka-render writes for the same inputs, so
// the two programs cannot drift apart; each is drawn once a run.
QString Render(const Picture &picture, QImage &image);
