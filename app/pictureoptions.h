// SPDX-License-Identifier: MIT
#pragma once

#include "pictureformat.h"
#include "tcolor.h"

#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

// The values that choose what kind of picture is written, as text gives
// them: on the command line, or wherever else a picture is asked for.

// What a reader makes of a value: the value, or else the rule the text broke,
// worded to follow the option's name ("takes ...").
template <typename T> struct Reading
{
    std::optional<T> value;
    QString rule;
};

// "WIDTHxHEIGHT" in decimal digits, such as "640x200", each from 1 to the
// largest picture side.
Reading<QSize> ReadSizeArgument(QStringView text);

// A colour as ReadColorArgument reads it, or "transparent" in any case,
// which is clNone.
Reading<TColor> ReadBackgroundArgument(QStringView text);

// A format's name or one of its extensions, in any case: "png", "jpg", …
Reading<PictureFormat> ReadFormatArgument(QStringView text);

// The format an output file's name asks for by its extension, in any case;
// PNG for standard output ("-") and a name without one.
Reading<PictureFormat> ReadOutputFormat(QStringView fileName);
