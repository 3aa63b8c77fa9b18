// SPDX-License-Identifier: MIT
#include "rendercommand.h"

#include "colorargument.h"
#include "failureline.h"
#include "fontface.h"
#include "pictureoptions.h"
#include "rawarguments.h"
#include "shadowpicture.h"
#include "strtoint.h"
#include "textfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace {

constexpr int exitWritten = 0;
constexpr int exitNotWritten = 1;
constexpr int exitBadUsage = 2;

constexpr double smallestScale = 0.1;
constexpr double largestScale = 16;

struct Request
{
    QString text = QStringLiteral("sem píš");
    int height = 1;
    TColor color = clMaroon;
    double scale = 1;
    QString output;
    PictureFormat format = PictureFormat::Png;
    TColor background = clWhite;
    std::optional<QSize> size;
    bool fit = false;
};

// A failure that ends the command, with its exit code and one line for the user.
struct Failure
{
    int exitCode;
    QString message;
};

// The options that choose what kind of picture is written.
struct PictureOptions
{
    QCommandLineOption format{
        QStringLiteral("format"),
        QStringLiteral("Write in this format whatever the file is called: png, jpeg, webp "
                       "(lossless), bmp, tiff, svg or pdf. SVG and PDF hold the text as "
                       "outlines, sharp at any size."),
        QStringLiteral("NAME")};
    QCommandLineOption background{
        QStringLiteral("background"),
        QStringLiteral("What the picture is cleared to: a colour as --color takes it, or "
                       "transparent, which JPEG and BMP cannot hold (default clWhite)."),
        QStringLiteral("COLOUR")};
    QCommandLineOption size{
        QStringLiteral("size"),
        QStringLiteral("The picture's size in pixels before --scale, each side from 1 to "
                       "16384, the text at its usual place (default 497x273)."),
        QStringLiteral("WxH")};
    QCommandLineOption fit{
        QStringLiteral("fit"),
        QStringLiteral("Make the picture just large enough for the whole text and its band, "
                       "with 10 pixels around them, at most 16384 on a side.")};

    QList<QCommandLineOption> All() const { return {format, background, size, fit}; }

    // After the rest of the request, whose output and scale they depend on.
    std::optional<Failure> Read(const QCommandLineParser &parser, Request &request) const;
};

std::optional<Failure> PictureOptions::Read(const QCommandLineParser &parser,
                                            Request &request) const
{
    const auto badValue = [](const QString &option, const QString &rule, const QString &value) {
        return Failure{exitBadUsage,
                       QStringLiteral("%1 %2, not %3").arg(option, rule, Quoted(value))};
    };
    if (parser.isSet(format)) {
        const Reading<PictureFormat> named = ReadFormatArgument(parser.value(format));
        if (!named.value)
            return badValue(QStringLiteral("--format"), named.rule, parser.value(format));
        request.format = *named.value;
    } else {
        const Reading<PictureFormat> named = ReadOutputFormat(request.output);
        if (!named.value)
            return badValue(QStringLiteral("--output"), named.rule, request.output);
        request.format = *named.value;
    }
    if (parser.isSet(background)) {
        const Reading<TColor> color = ReadBackgroundArgument(parser.value(background));
        if (!color.value)
            return badValue(QStringLiteral("--background"), color.rule, parser.value(background));
        request.background = *color.value;
        if (request.background == clNone && !InfoOf(request.format).HoldsTransparency)
            return Failure{exitBadUsage,
                           QStringLiteral("--background transparent needs a format that holds "
                                          "transparency, which %1 does not")
                               .arg(InfoOf(request.format).Name.toUpper())};
    }
    request.fit = parser.isSet(fit);
    if (parser.isSet(size)) {
        if (request.fit)
            return Failure{exitBadUsage,
                           QStringLiteral("--size and --fit cannot be used together")};
        const Reading<QSize> read = ReadSizeArgument(parser.value(size));
        if (!read.value)
            return badValue(QStringLiteral("--size"), read.rule, parser.value(size));
        const QSize pixels = DeviceSize(*read.value, request.scale);
        if (pixels.isEmpty() || std::max(pixels.width(), pixels.height()) > LargestPictureSide)
            return Failure{exitBadUsage,
                           QStringLiteral("--size %1 at --scale %2 makes %3x%4 pixels, and a "
                                          "picture has from 1 to %5 on a side")
                               .arg(parser.value(size), QString::number(request.scale))
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(LargestPictureSide)};
        request.size = read.value;
    }
    return std::nullopt;
}

std::optional<Failure> ReadRequest(const QStringList &arguments, Request &request)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws a line of text with a silver shadow band rising to the upper "
                       "right, as the Brulomka window does, and writes the picture as PNG, "
                       "JPEG, WebP, BMP, TIFF, SVG or PDF."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption textOption(QStringLiteral("text"),
                                        QStringLiteral("The text to draw (default \"sem píš\")."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption textFileOption(
        QStringLiteral("text-file"),
        QStringLiteral("Read the text from a UTF-8 file of at most %1, - for standard input; "
                       "one final line break is not part of it.")
            .arg(QLatin1String(LongestTextName)),
        QStringLiteral("FILE"));
    const QCommandLineOption heightOption(
        QStringLiteral("height"),
        QStringLiteral("Font height in pixels: positive for the character cell, negative for "
                       "the characters alone, 0 for the default (default 1). Decimal, or "
                       "hexadecimal after $, x or 0x."),
        QStringLiteral("N"));
    const QCommandLineOption colorOption(
        QStringLiteral("color"),
        QStringLiteral("Colour of the front copy: a name from the colour box (clMaroon), "
                       "#RRGGBB, or a colour number (default clMaroon)."),
        QStringLiteral("COLOUR"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Draw at F device pixels per pixel, from 0.1 to 16 (default 1)."),
        QStringLiteral("F"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        QStringLiteral("The file to write, - for standard output. Its extension chooses the "
                       "format: .png, .jpg, .jpeg, .webp, .bmp, .tif, .tiff, .svg or .pdf, in "
                       "any case; PNG without one."),
        QStringLiteral("FILE"));
    const PictureOptions pictureOptions;
    QList<QCommandLineOption> options{textOption,  textFileOption, heightOption,
                                      colorOption, scaleOption,    outputOption};
    options += pictureOptions.All();
    parser.addOptions(options);

    if (!parser.parse(arguments))
        return Failure{exitBadUsage, parser.errorText()};
    // Qt's options do not apply to a program without a screen, so --help-all
    // adds none.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(exitWritten);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return Failure{exitBadUsage,
                       QStringLiteral("unexpected argument %1; the text goes after --text")
                           .arg(Quoted(parser.positionalArguments().constFirst()))};
    for (const QCommandLineOption &option : options) {
        const QStringList values = parser.values(option);
        if (std::any_of(values.begin(), values.end(), HoldsUndecodableBytes))
            return Failure{
                exitBadUsage,
                QStringLiteral("--%1 is not valid UTF-8").arg(option.names().constFirst())};
    }
    if (parser.isSet(textOption) && parser.isSet(textFileOption))
        return Failure{exitBadUsage,
                       QStringLiteral("--text and --text-file cannot be used together")};

    if (parser.isSet(textOption))
        request.text = parser.value(textOption);
    if (parser.isSet(heightOption)) {
        const auto height = TryStrToInt(parser.value(heightOption));
        if (!height)
            return Failure{exitBadUsage,
                           QStringLiteral("--height takes a whole number from -2147483648 to "
                                          "2147483647, decimal or hexadecimal after $, x or 0x, "
                                          "not %1")
                               .arg(Quoted(parser.value(heightOption)))};
        request.height = *height;
    }
    if (parser.isSet(colorOption)) {
        const auto color = ReadColorArgument(parser.value(colorOption));
        if (!color)
            return Failure{exitBadUsage,
                           QStringLiteral("--color takes a colour name such as clMaroon, #RRGGBB "
                                          "or a colour number, not %1")
                               .arg(Quoted(parser.value(colorOption)))};
        request.color = *color;
    }
    if (parser.isSet(scaleOption)) {
        bool ok = false;
        request.scale = parser.value(scaleOption).toDouble(&ok);
        if (!ok || !(request.scale >= smallestScale && request.scale <= largestScale))
            return Failure{exitBadUsage,
                           QStringLiteral("--scale takes a number from 0.1 to 16, not %1")
                               .arg(Quoted(parser.value(scaleOption)))};
    }
    if (!parser.isSet(outputOption))
        return Failure{exitBadUsage,
                       QStringLiteral("--output FILE is needed (- for standard output)")};
    request.output = parser.value(outputOption);
    if (auto problem = pictureOptions.Read(parser, request))
        return problem;
    // Last, so that a pipe or a FIFO is waited for, and a long file read,
    // only for a command line that is right otherwise.
    if (parser.isSet(textFileOption)) {
        if (auto problem = ReadTextFile(parser.value(textFileOption), request.text))
            return Failure{exitBadUsage, *problem};
    }
    return std::nullopt;
}

} // namespace

int RunRenderCommand(const QStringList &arguments)
{
    Request request;
    std::optional<Failure> failure = ReadRequest(arguments, request);
    if (!failure && !FontFace::AnyInstalled())
        failure = Failure{exitNotWritten, QStringLiteral("no font could be found")};
    if (!failure) {
        ShadowPicture picture{request.text, request.height, request.color, request.scale};
        picture.Background = request.background;
        picture.Size = request.size.value_or(picture.Size);
        picture.Fit = request.fit;
        if (auto reason = WriteShadowPicture(picture, request.format, request.output))
            failure =
                Failure{exitNotWritten,
                        QStringLiteral("cannot write %1: %2").arg(Quoted(request.output), *reason)};
    }
    if (!failure)
        return exitWritten;
    PrintFailure(failure->message);
    return failure->exitCode;
}
