// SPDX-License-Identifier: MIT
#pragma once

#include "pictureformat.h"
#include "shadowpicture.h"
#include "tcolor.h"

#include <QSize>
#include <QString>

#include <optional>

// One picture brulomka-render is asked for, with the command's defaults for
// whatever the request leaves out.
struct PictureRequest
{
    QString Text = QStringLiteral("sem píš");
    int Height = 1;
    TColor Color = clMaroon;
    double Scale = 1;
    QString Output;
    PictureFormat Format = PictureFormat::Png;
    TColor Background = clWhite;
    std::optional<QSize> Size;
    bool Fit = false;

    ShadowPicture Picture() const;
};

// The values of a request as text gives them, each by the option's name
// without its dashes: on the command line, or on a line of a batch. An
// option left out has no value.
struct RequestValues
{
    std::optional<QString> Text;
    std::optional<QString> Height;
    std::optional<QString> Color;
    std::optional<QString> Scale;
    std::optional<QString> Output;
    std::optional<QString> Format;
    std::optional<QString> Background;
    std::optional<QString> Size;
    bool Fit = false;
};

// How a message names an option: "--height" on the command line, "height"
// in a batch line's object.
enum class OptionNaming
{
    CommandLine,
    BatchKey
};

struct RequestReading
{
    std::optional<PictureRequest> Request;
    // One line for the user when there is no request: what is wrong, and
    // with which option.
    QString Problem;
};

// Reads every value, in the order a person reads the options, and checks
// them against each other: the format and the background, the size at the
// scale, the size and the fit.
RequestReading ReadPictureRequest(const RequestValues &values, OptionNaming naming);
