// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

// What the drawing targets draw, from any bytes: the first four are the
// height, the next four the colour, the rest the text as UTF-16 code units,
// so unpaired surrogates, control characters, combining marks, right-to-left
// runs and emoji all come up.
struct ShadowInput
{
    std::int32_t height = 0;
    TColor color = 0;
    QString text;
};

inline ShadowInput ReadShadowInput(const std::uint8_t *data, std::size_t size)
{
    ShadowInput input;
    const auto take = [&](auto &value) {
        const std::size_t n = std::min(size, sizeof value);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
    };
    take(input.height);
    take(input.color);
    input.text = QString(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(input.text.data(), data, size / 2 * sizeof(QChar));
    return input;
}

// Qt gets a command line of its own: it would take away arguments it knows
// from libFuzzer's. The application lives until the process ends.
inline void StartOffscreenApplication(char *program)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QGuiApplication *application = new QGuiApplication(qtArgc, qtArgv);
    Q_UNUSED(application);
}
