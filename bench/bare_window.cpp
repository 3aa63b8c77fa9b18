// SPDX-License-Identifier: MIT
// The least a Qt Widgets program can be with brulomka's window: the same
// caption and client size, shown, and nothing in it. brulomka-bench-startup
// weighs brulomka's start-up against it.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brulomka"));
    window.resize(505, 345);
    window.show();
    return application.exec();
}
