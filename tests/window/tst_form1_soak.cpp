// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"
#include "residentmemory.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr int warmUpPresses = 1000;
constexpr int soakPresses = 10000;

// What the user types between presses: texts with and without diacritics,
// and the empty one.
const QStringList texts{QStringLiteral("sem píš"), QStringLiteral("Brulomka"), QString(),
                        QStringLiteral("Ťažký kôň úpel"), QStringLiteral("x")};

QImage Expected(const QString &text, int height, TColor color)
{
    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), text, height, color);
    return bitmap.Image();
}

int TypedHeight(int i)
{
    // Through the whole range and beyond it, in an order unlike the texts'.
    return i * 37 % 230;
}

// Typed as a person types, after Tab has selected the box's whole text.
void TypeInto(QWidget *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    QWidget *field = QApplication::focusWidget();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

} // namespace

// Many presses in one window, each after changing the text, the height and
// the colour, must not use up memory.
class TestForm1Soak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void manyPresses();

private:
    // Sets the controls for press number i and presses the button.
    void Press(int i);
};

void TestForm1Soak::initTestCase()
{
    auto *application = static_cast<TApplication *>(QCoreApplication::instance());
    application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestForm1Soak::cleanupTestCase()
{
    delete Form1;
    Form1 = nullptr;
}

void TestForm1Soak::Press(int i)
{
    TypeInto(Form1->Edit1, texts[i % texts.size()]);
    TypeInto(Form1->SpinEdit1, QString::number(TypedHeight(i)));
    Form1->ColorBox1->setCurrentIndex(i % Form1->ColorBox1->count());
    // The click takes the focus from the size box, which brings its number into range.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // The picture area repaints as the message loop would between presses.
    QCoreApplication::processEvents();
}

void TestForm1Soak::manyPresses()
{
    for (int i = 0; i < warmUpPresses; ++i)
        Press(i);
    const qint64 pid = QCoreApplication::applicationPid();
    const qint64 before = ResidentKiB(pid);
    QVERIFY(before > 0);
    for (int i = warmUpPresses; i < warmUpPresses + soakPresses; ++i)
        Press(i);
    const qint64 after = ResidentKiB(pid);
    qInfo("%d presses after %d to warm up: resident %lld kB before, %lld kB after, growth %lld kB",
          soakPresses, warmUpPresses, before, after, after - before);

    const int last = warmUpPresses + soakPresses - 1;
    QCOMPARE(Form1->Image1->Picture()->Image(),
             Expected(texts[last % texts.size()], std::clamp(TypedHeight(last), 1, 200),
                      Form1->ColorBox1->Selected()));
    VERIFY_MEMORY_HELD(before, after);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestForm1Soak test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_soak.moc"
