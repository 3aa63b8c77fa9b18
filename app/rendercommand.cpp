// SPDX-License-Identifier: MIT
#include "rendercommand.h"

#include "batchrun.h"
#include "exitcodes.h"
#include "failureline.h"
#include "fontface.h"
#include "picturerequest.h"
#include "rawarguments.h"
#include "shadowpicture.h"
#include "textfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace {

// A failure that ends the command, with its exit code and one line for the user.
struct Failure
{
    int exitCode;
    QString message;
};

// What the command line asks for: one picture, or a batch of them with the
// command line's values as every line's defaults.
struct Invocation
{
    std::optional<PictureRequest> single;
    std::optional<QString> batch;
    RequestValues defaults;
};

std::optional<Failure> ReadInvocation(const QStringList &arguments, Invocation &invocation)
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
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("Write in this format whatever the file is called: png, jpeg, webp "
                       "(lossless), bmp, tiff, svg or pdf. SVG and PDF hold the text as "
                       "outlines, sharp at any size."),
        QStringLiteral("NAME"));
    const QCommandLineOption backgroundOption(
        QStringLiteral("background"),
        QStringLiteral("What the picture is cleared to: a colour as --color takes it, or "
                       "transparent, which JPEG and BMP cannot hold (default clWhite)."),
        QStringLiteral("COLOUR"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("The picture's size in pixels before --scale, each side from 1 to "
                       "16384, the text at its usual place (default 497x273)."),
        QStringLiteral("WxH"));
    const QCommandLineOption fitOption(
        QStringLiteral("fit"),
        QStringLiteral("Make the picture just large enough for the whole text and its band, "
                       "with 10 pixels around them, at most 16384 on a side."));
    const QCommandLineOption batchOption(
        QStringLiteral("batch"),
        QStringLiteral("Write a picture for every line of FILE (- for standard input), each a "
                       "JSON object of these options' names without dashes and their values, "
                       "\"output\" among them; the other options give the defaults."),
        QStringLiteral("FILE"));
    const QList<QCommandLineOption> options{
        textOption,   textFileOption,   heightOption, colorOption, scaleOption, outputOption,
        formatOption, backgroundOption, sizeOption,   fitOption,   batchOption};
    parser.addOptions(options);

    if (!parser.parse(arguments))
        return Failure{ExitBadUsage, parser.errorText()};
    // Qt's options do not apply to a program without a screen, so --help-all
    // adds none.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(ExitWritten);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return Failure{ExitBadUsage,
                       QStringLiteral("unexpected argument %1; the text goes after --text")
                           .arg(Quoted(parser.positionalArguments().constFirst()))};
    for (const QCommandLineOption &option : options) {
        const QStringList values = parser.values(option);
        if (std::any_of(values.begin(), values.end(), HoldsUndecodableBytes))
            return Failure{
                ExitBadUsage,
                QStringLiteral("--%1 is not valid UTF-8").arg(option.names().constFirst())};
    }
    if (parser.isSet(textOption) && parser.isSet(textFileOption))
        return Failure{ExitBadUsage,
                       QStringLiteral("--text and --text-file cannot be used together")};
    if (parser.isSet(batchOption)) {
        // Each line has a text and an output of its own.
        for (const QCommandLineOption &own : {textOption, textFileOption, outputOption})
            if (parser.isSet(own))
                return Failure{ExitBadUsage, QStringLiteral("--%1 cannot be used with --batch")
                                                 .arg(own.names().constFirst())};
    }

    const auto value = [&parser](const QCommandLineOption &option) -> std::optional<QString> {
        if (!parser.isSet(option))
            return std::nullopt;
        return parser.value(option);
    };
    RequestValues &values = invocation.defaults;
    values.Text = value(textOption);
    values.Height = value(heightOption);
    values.Color = value(colorOption);
    values.Scale = value(scaleOption);
    values.Output = value(outputOption);
    values.Format = value(formatOption);
    values.Background = value(backgroundOption);
    values.Size = value(sizeOption);
    values.Fit = parser.isSet(fitOption);
    if (parser.isSet(batchOption)) {
        // The defaults are checked before any line is read, as far as they
        // go without a line's output.
        RequestValues checked = values;
        checked.Output = QStringLiteral("-");
        if (RequestReading reading = ReadPictureRequest(checked, OptionNaming::CommandLine);
            !reading.Request)
            return Failure{ExitBadUsage, reading.Problem};
        invocation.batch = parser.value(batchOption);
        return std::nullopt;
    }

    RequestReading reading = ReadPictureRequest(values, OptionNaming::CommandLine);
    if (!reading.Request)
        return Failure{ExitBadUsage, reading.Problem};
    // Last, so that a pipe or a FIFO is waited for, and a long file read,
    // only for a command line that is right otherwise.
    if (parser.isSet(textFileOption)) {
        if (auto problem = ReadTextFile(parser.value(textFileOption), reading.Request->Text))
            return Failure{ExitBadUsage, *problem};
    }
    invocation.single = reading.Request;
    return std::nullopt;
}

} // namespace

int RunRenderCommand(const QStringList &arguments)
{
    Invocation invocation;
    std::optional<Failure> failure = ReadInvocation(arguments, invocation);
    if (!failure && !FontFace::AnyInstalled())
        failure = Failure{ExitNotWritten, QStringLiteral("no font could be found")};
    if (!failure && invocation.batch)
        return RunBatch(*invocation.batch, invocation.defaults);
    if (!failure) {
        const PictureRequest &request = *invocation.single;
        if (auto reason = WriteShadowPicture(request.Picture(), request.Format, request.Output))
            failure =
                Failure{ExitNotWritten,
                        QStringLiteral("cannot write %1: %2").arg(Quoted(request.Output), *reason)};
    }
    if (!failure)
        return ExitWritten;
    PrintFailure(failure->message);
    return failure->exitCode;
}
