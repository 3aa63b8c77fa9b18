// SPDX-License-Identifier: MIT
// The window on a screen whose ratio of device pixels to pixels no 65536th
// divides, as a factor of 1.1 is: Qt rounds a widget's own ratio down to
// such a part, and the copies drawn at it lie a hair off where
// brulomka-render draws them.

#include "shadowpicture.h"
#include "tapplication.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QTest>

class TestForm1Ratio : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsTheCommandsAtTheScreensRatio();
};

void TestForm1Ratio::pictureIsTheCommandsAtTheScreensRatio()
{
    auto *application = static_cast<TApplication *>(QCoreApplication::instance());
    application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ShadowPicture pressed;
    pressed.Text = QStringLiteral("Brulomka");
    pressed.Height = 60;
    pressed.FrontColor = clRed;
    pressed.Scale = 1.1;
    Form1->Edit1->setText(pressed.Text);
    Form1->SpinEdit1->SetValue(pressed.Height);
    Form1->ColorBox1->SetSelected(pressed.FrontColor);
    QTest::keyClick(Form1, Qt::Key_T, Qt::AltModifier);
    QVERIFY(Form1->Image1->Picture()->Image() == RenderShadowPicture(pressed));
    delete Form1;
    Form1 = nullptr;
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.1");
    TApplication application(argc, argv);
    TestForm1Ratio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_ratio.moc"
