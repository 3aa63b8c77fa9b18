// SPDX-License-Identifier: MIT
#include "failureline.h"
#include "rawarguments.h"
#include "rendercommand.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

// What Qt says, about the desktop session the platform does not need or
// about a script no installed font can shape, would break the promise of
// nothing on success and one line on failure. A fatal message ends the
// program, though, and is the only word of why: it is that line, and the
// picture was not written.
void OnlyFatalMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg)
        return;
    PrintFailure(message.simplified());
    std::_Exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    // The picture needs fonts but no screen: it must draw on headless machines.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(OnlyFatalMessages);
    // The command takes none of Qt's options (-platform, -reverse, -session
    // …): Qt would take them out of the command line, values of the
    // command's own options included. It sees the program's name alone.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    QGuiApplication::setApplicationName(QStringLiteral("brulomka-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRULOMKA_VERSION));
    // From argv itself, so that bytes that are not UTF-8 are seen as such.
    return RunRenderCommand(DecodeArguments(argc, argv));
}
