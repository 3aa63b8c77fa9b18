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

namespace {

constexpr int warmUpPresses = 1000;
constexpr int soakPresses = 10000;

// What the user changes between presses: texts short and long, with and
// without diacritics, and the empty one.
const QStringList texts{QStringLiteral("sem píš"),
                        QStringLiteral("Brulomka"),
                        QString(),
                        QStringLiteral("Ťažký kôň úpel"),
                        QStringLiteral("x"),
                        QStringLiteral("Žltý kvet ").repeated(200)};

QImage Expected(const QString &text, int height, TColor color)
{
    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), text, height, color);
    return bitmap.Image();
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
    Form1->Edit1->setText(texts[i % texts.size()]);
    // Steps through the whole range, 200 included, in an order unlike the texts'.
    Form1->SpinEdit1->SetValue(1 + i * 37 % 200);
    Form1->ColorBox1->setCurrentIndex(i % Form1->ColorBox1->count());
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
    QCOMPARE(
        Form1->Image1->Picture()->Image(),
        Expected(texts[last % texts.size()], 1 + last * 37 % 200, Form1->ColorBox1->Selected()));
    if (MemoryIsSanitized)
        QSKIP("resident memory says nothing under AddressSanitizer");
    QVERIFY2(after - before < AllowedGrowthKiB,
             qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(after - before)));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestForm1Soak test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_soak.moc"
