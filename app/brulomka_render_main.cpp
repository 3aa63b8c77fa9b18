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
    // What the platform says while starting, about the desktop session it
    // does not need, would break the promise of one line on failure.
    const QtMessageHandler standardHandler = qInstallMessageHandler(Silence);
    QGuiApplication application(argc, argv);
    qInstallMessageHandler(standardHandler);
    QGuiApplication::setApplicationName(QStringLiteral("brulomka-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRULOMKA_VERSION));
    // From argv itself, after Qt took its own options out, so that bytes that
    // are not UTF-8 are seen as such.
    return RunRenderCommand(DecodeArguments(argc, argv));
}
