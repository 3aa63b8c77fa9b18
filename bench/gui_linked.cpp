// SPDX-License-Identifier: MIT
// A program that loads Qt GUI and its libraries, as brulomka-render does, and
// ends at once: the least any call of a command built on Qt GUI costs.
// brulomka-bench-render-call weighs convert against it too.

#include <QGuiApplication>

int main()
{
    // A call into Qt GUI, so that the linker keeps the library.
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? 1 : 0;
}
