// SPDX-License-Identifier: MIT
// brulomka's six controls as a Qt Widgets program would make them in code,
// without a stored layout, translations or controls of its own: the label,
// the text box, the size box, the colour box, the button and the white
// picture, where brulomka places them, in a window of its client size.
// brulomka-bench-startup weighs brulomka's start-up against it.

#include "tcolor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brulomka"));
    window.resize(505, 345);

    auto *label = new QLabel(QStringLiteral("Text na brulomka"), &window);
    label->setGeometry(8, 8, 88, 13);
    auto *edit = new QLineEdit(QStringLiteral("sem píš"), &window);
    edit->setGeometry(8, 32, 233, edit->sizeHint().height());
    label->setBuddy(edit);
    auto *size = new QSpinBox(&window);
    size->setRange(1, 200);
    size->setGeometry(256, 32, 49, size->sizeHint().height());
    auto *colors = new QComboBox(&window);
    for (const TColorName &name : ColorNames())
        colors->addItem(QString::fromLatin1(name.identifier));
    colors->setCurrentIndex(colors->findText(QStringLiteral("clMaroon")));
    colors->setGeometry(320, 32, 33, colors->sizeHint().height());
    auto *button = new QPushButton(QStringLiteral("&Tieňuj"), &window);
    button->setGeometry(368, 32, 73, 25);
    QPixmap white(497, 273);
    white.fill(Qt::white);
    auto *picture = new QLabel(&window);
    picture->setPixmap(white);
    picture->setGeometry(8, 72, 497, 273);

    window.show();
    return application.exec();
}
