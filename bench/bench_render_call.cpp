// SPDX-License-Identifier: MIT
// One picture by one call of brulomka-render, the whole process from launch
// to exit, against ImageMagick's convert making the same picture: what a
// script that calls a command once per picture pays for each. A second line
// weighs a program that only loads Qt GUI and ends, the least such a call
// can cost, against convert.

#include "comparison.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

extern char **environ;

namespace {

const QByteArray text = QByteArrayLiteral("sem píš");

// Launches the command and waits for it; a failed run would time nothing
// worth keeping, so it ends the bench.
void Call(const QList<QByteArray> &command)
{
    QList<char *> argv;
    for (const QByteArray &argument : command)
        argv.append(const_cast<char *>(argument.constData()));
    argv.append(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "brulomka-bench-render-call: %s failed\n", argv.front());
        std::exit(1);
    }
}

// brulomka-render's default picture at height 40: a white 497 x 273 picture,
// 15 silver copies of the text, each one pixel right of and two above the one
// before it, from (11, 48), and the maroon one at (10, 50), in what fontconfig
// gives for bold Arial. Height 40 is the cell of Liberation Sans, whose em is
// then 36 pixels; with its gravity at the top left, ImageMagick puts the top
// of a text's line at the point, as the command's canvas does.
QList<QByteArray> ConvertCommand(const QString &output)
{
    QList<QByteArray> command{
        "convert",    "-size", "497x273",  "xc:white",  "-font", "Liberation-Sans-Bold",
        "-pointsize", "36",    "-gravity", "NorthWest", "-fill", "silver"};
    for (int i = 1; i <= 15; ++i)
        command << "-annotate"
                << "+" + QByteArray::number(10 + i) + "+" + QByteArray::number(50 - 2 * i) << text;
    // An 8-bit RGB file, as brulomka-render writes, not ImageMagick's 16-bit RGBA.
    command << "-fill"
            << "maroon"
            << "-annotate"
            << "+10+50" << text << "PNG24:" + output.toLocal8Bit();
    return command;
}

} // namespace

int main()
{
    const QTemporaryDir directory;
    const QList<QByteArray> render{QByteArrayLiteral(BRULOMKA_RENDER_PATH),
                                   "--text",
                                   text,
                                   "--height",
                                   "40",
                                   "--color",
                                   "clMaroon",
                                   "--output",
                                   directory.filePath(QStringLiteral("render.png")).toLocal8Bit()};
    const QList<QByteArray> convert =
        ConvertCommand(directory.filePath(QStringLiteral("convert.png")));

    const Medians m = Compare({nullptr, [&] { Call(render); }}, {nullptr, [&] { Call(convert); }});
    std::printf("one picture by one call, brulomka-render vs convert with 16 -annotate: %.2fx "
                "(target <= 0.5x)  [medians %.1f ms vs %.1f ms]\n",
                m.a / m.b, m.a / 1000, m.b / 1000);
    // How much of that any program on Qt GUI pays before it does anything.
    const QList<QByteArray> linked{QByteArrayLiteral(GUI_LINKED_PATH)};
    const Medians floor =
        Compare({nullptr, [&] { Call(linked); }}, {nullptr, [&] { Call(convert); }});
    std::printf("a program that only loads Qt GUI and ends vs convert: %.2fx  [medians %.1f ms "
                "vs %.1f ms]\n",
                floor.a / floor.b, floor.a / 1000, floor.b / 1000);
    return 0;
}
