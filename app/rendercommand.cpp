// SPDX-License-Identifier: MIT
#include "rendercommand.h"

#include "colorargument.h"
#include "failureline.h"
#include "fontface.h"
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
};

// A failure that ends the command, with its exit code and one line for the user.
struct Failure
{
    int exitCode;
    QString message;
};

std::optional<Failure> ReadRequest(const QStringList &arguments, Request &request)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws a line of text with a silver shadow band rising to the upper "
                       "right, as the Brulomka window does, and writes the picture as PNG."));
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
        QStringLiteral("output"), QStringLiteral("The PNG file to write, - for standard output."),
        QStringLiteral("FILE"));
    parser.addOptions(
        {textOption, textFileOption, heightOption, colorOption, scaleOption, outputOption});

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
    for (const QCommandLineOption &option :
         {textOption, textFileOption, heightOption, colorOption, scaleOption, outputOption}) {
        const QStringList values = parser.values(option);
        if (std::any_of(values.begin(), values.end(), HoldsUndecodableBytes))
            return Failure{
                exitBadUsage,
                QStringLiteral("--%1 is not valid UTF-8").arg(option.names().constFirst())};
    }
    if (parser.isSet(textOption) && parser.isSet(textFileOption))
        return Failure{exitBadUsage,
                       QStringLiteral("--text and --text-file cannot be used together")};

    if (parser.isSet(textOption)) {
        request.text = parser.value(textOption);
    } else if (parser.isSet(textFileOption)) {
        if (auto problem = ReadTextFile(parser.value(textFileOption), request.text))
            return Failure{exitBadUsage, *problem};
    }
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
        const ShadowPicture picture{request.text, request.height, request.color, request.scale};
        if (auto reason = WriteShadowPicture(picture, PictureFormat::Png, request.output))
            failure =
                Failure{exitNotWritten,
                        QStringLiteral("cannot write %1: %2").arg(Quoted(request.output), *reason)};
    }
    if (!failure)
        return exitWritten;
    PrintFailure(failure->message);
    return failure->exitCode;
}
