// SPDX-License-Identifier: MIT
#include "rawarguments.h"
#include "rendercommand.h"

#include <QGuiApplication>

namespace {

void Silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    // The picture needs fonts but no screen: it must draw on headless machines.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt says, about the desktop session the platform does not need or
    // about a script no installed font can shape, would break the promise of
    // nothing on success and one line on failure.
    qInstallMessageHandler(Silence);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brulomka-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRULOMKA_VERSION));
    // From argv itself, after Qt took its own options out, so that bytes that
    // are not UTF-8 are seen as such.
    return RunRenderCommand(DecodeArguments(argc, argv));
}
