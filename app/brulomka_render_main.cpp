#include "rendercommand.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The picture needs fonts but no screen: it must draw on headless machines.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brulomka-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRULOMKA_VERSION));
    return RunRenderCommand(QGuiApplication::arguments());
}
