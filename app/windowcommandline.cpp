// SPDX-License-Identifier: MIT
#include "windowcommandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

std::optional<int> AnswerHelpOrVersion(int argc, char *argv[])
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-stylesheet, -visual): read as
    // bundled letters they would hold an h or a v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Opens the Brulomka window: type a line of text, pick a font height and a colour, and "
        "press Tieňuj to draw the text with a silver shadow band rising to the upper right. "
        "brulomka-render draws the same picture into a file, PNG, JPEG, WebP, BMP, TIFF, SVG or "
        "PDF, one or a batch of them, without a window. The window "
        "also takes the Qt toolkit's own options, such as -display and -platform."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The toolkit's options are the window's business: unknown here, and
    // none for --help-all to add.
    parser.parse(arguments);
    const bool help = parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"));
    if (!help && !parser.isSet(versionOption))
        return std::nullopt;

    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brulomka"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRULOMKA_VERSION));
    if (help)
        parser.showHelp(0);
    parser.showVersion();
}
