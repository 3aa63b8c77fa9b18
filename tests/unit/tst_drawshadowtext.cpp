// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"
#include "tbitmap.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

namespace {

constexpr int width = PictureWidth;
constexpr int height = PictureHeight;

QImage Picture(const QString &text, int fontHeight, TColor front)
{
    TBitmap bitmap(width, height);
    DrawShadowText(bitmap.Canvas(), text, fontHeight, front);
    return bitmap.Image();
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) - qGreen(pixel) > 60;
}
bool IsBand(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGray(pixel) < 240;
}

// The rows and columns of the pixels that pass, as a rectangle.
template <typename Test> QRect Bounds(const QImage &image, Test passes)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (passes(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QSet<QRgb> Colours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

QImage White()
{
    QImage white(width, height, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

} // namespace

class TestDrawShadowText : public QObject
{
    Q_OBJECT

private slots:
    void emptyTextLeavesWhite();
    void pictureDependsOnlyOnTheInputs_data();
    void pictureDependsOnlyOnTheInputs();
    void tallestTextFitsItsCells();
    void bandRisesToTheUpperRightBehindTheFront();
    void textWiderThanTheAreaIsCutAndNotWrapped();
    void silverFrontBlendsIntoTheBand();
    void systemColourResolvesWhenDrawn();
    void frameShowsAnotherPartOfTheDrawing_data();
    void frameShowsAnotherPartOfTheDrawing();
    void backgroundClearsTheWholeFrame_data();
    void backgroundClearsTheWholeFrame();
    void inkBoundsHoldEveryCopy_data();
    void inkBoundsHoldEveryCopy();
};

void TestDrawShadowText::emptyTextLeavesWhite()
{
    TBitmap bitmap(width, height);
    DrawShadowText(bitmap.Canvas(), QStringLiteral("Brulomka"), 100, clRed);
    DrawShadowText(bitmap.Canvas(), QString(), 100, clRed);
    QCOMPARE(bitmap.Image(), White());
}

void TestDrawShadowText::pictureDependsOnlyOnTheInputs_data()
{
    QTest::addColumn<QString>("earlierText");
    QTest::addColumn<int>("earlierHeight");

    QTest::newRow("same inputs again") << QStringLiteral("sem píš") << 40;
    QTest::newRow("a larger text before") << QStringLiteral("WWWWWWWWWW") << 200;
    QTest::newRow("tiny text before") << QStringLiteral("x") << 1;
}

// Whatever ran on the canvas before, and whatever its pen, brush and font
// were left at, the picture is the one a fresh canvas gets.
void TestDrawShadowText::pictureDependsOnlyOnTheInputs()
{
    QFETCH(QString, earlierText);
    QFETCH(int, earlierHeight);

    TBitmap bitmap(width, height);
    TCanvas &canvas = bitmap.Canvas();
    DrawShadowText(canvas, earlierText, earlierHeight, clBlue);
    canvas.Pen.SetColor(clRed);
    canvas.Brush.SetColor(clLime);
    canvas.Font.SetName(QStringLiteral("Courier"));
    canvas.Font.SetStyle(fsItalic);
    DrawShadowText(canvas, QStringLiteral("sem píš"), 40, clMaroon);

    QCOMPARE(bitmap.Image(), Picture(QStringLiteral("sem píš"), 40, clMaroon));
}

void TestDrawShadowText::tallestTextFitsItsCells()
{
    // Accents reach near the top of the cell, descenders near its bottom.
    const QImage picture = Picture(QString::fromUtf8("ÅÉgjpÁ"), 200, clRed);
    const QRect front = Bounds(picture, IsRed);
    QVERIFY2(front.top() >= 50 && front.top() < 50 + 20, qPrintable(QString::number(front.top())));
    QVERIFY2(front.bottom() < 250 && front.bottom() >= 250 - 20,
             qPrintable(QString::number(front.bottom())));
    QVERIFY(front.left() >= 10);

    const QRect band = Bounds(picture, IsBand);
    QVERIFY2(band.top() >= 20 && band.top() < 20 + 20, qPrintable(QString::number(band.top())));
}

void TestDrawShadowText::bandRisesToTheUpperRightBehindTheFront()
{
    const QImage picture = Picture(QStringLiteral("I"), 100, clRed);
    const QRect front = Bounds(picture, IsRed);
    const QRect band = Bounds(picture, IsBand);
    // Fifteen copies, each one pixel right of and two above the one before.
    QCOMPARE(band.right(), front.right() + 15);
    QCOMPARE(band.top(), front.top() - 30);
    // In front, wherever the copies overlap, stands the front colour alone.
    QCOMPARE(picture.pixelColor(front.center()), QColor(255, 0, 0));
}

void TestDrawShadowText::textWiderThanTheAreaIsCutAndNotWrapped()
{
    const QImage picture = Picture(QStringLiteral("W").repeated(100), 40, clRed);
    const QRect front = Bounds(picture, IsRed);
    QCOMPARE(front.right(), width - 1);
    QVERIFY(front.bottom() < 50 + 40);
    QVERIFY(Bounds(picture, [](QRgb p) { return qGray(p) < 250; }).bottom() < 50 + 40);
}

void TestDrawShadowText::silverFrontBlendsIntoTheBand()
{
    const QImage picture = Picture(QStringLiteral("sem píš"), 60, clSilver);
    for (QRgb colour : Colours(picture))
        QVERIFY(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour));
    QVERIFY(Colours(picture).contains(qRgb(192, 192, 192)));
}

void TestDrawShadowText::systemColourResolvesWhenDrawn()
{
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    TBitmap bitmap(width, height);
    for (const QColor &face : {QColor(10, 200, 30), QColor(200, 10, 90)}) {
        palette.setColor(QPalette::Active, QPalette::Button, face);
        QGuiApplication::setPalette(palette);
        DrawShadowText(bitmap.Canvas(), QStringLiteral("I"), 100, clBtnFace);
        QVERIFY(Colours(bitmap.Image()).contains(face.rgb()));
    }
    QGuiApplication::setPalette(original);
}

void TestDrawShadowText::frameShowsAnotherPartOfTheDrawing_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("size");

    QTest::newRow("the picture area") << QPoint() << QSize(width, height);
    QTest::newRow("moved right and down") << QPoint(7, 13) << QSize(300, 100);
    QTest::newRow("wider than the area") << QPoint(3, 0) << QSize(900, 400);
}

// A frame is a window on the drawing: what a large picture shows there.
void TestDrawShadowText::frameShowsAnotherPartOfTheDrawing()
{
    QFETCH(QPoint, origin);
    QFETCH(QSize, size);

    const QString text = QStringLiteral("Brulomka");
    TBitmap large(1000, 500);
    DrawShadowText(large.Canvas(), text, 100, clRed, {QPoint(), QSize(1000, 500), clWhite});
    TBitmap framed(size.width(), size.height());
    DrawShadowText(framed.Canvas(), text, 100, clRed, {origin, size, clWhite});
    QCOMPARE(framed.Image(), large.Image().copy(QRect(origin, size)));
}

void TestDrawShadowText::backgroundClearsTheWholeFrame_data()
{
    QTest::addColumn<TColor>("background");

    QTest::newRow("yellow") << clYellow;
    QTest::newRow("button face") << clBtnFace;
    QTest::newRow("transparent") << clNone;
}

// Cleared to the background, a second picture keeps nothing of the first,
// however transparent.
void TestDrawShadowText::backgroundClearsTheWholeFrame()
{
    QFETCH(TColor, background);

    const ShadowFrame frame{QPoint(), QSize(700, 300), background};
    const TAlphaFormat alpha = background == clNone ? afPremultiplied : afIgnored;
    TBitmap again(700, 300, 1, alpha);
    DrawShadowText(again.Canvas(), QStringLiteral("WWWWWWWWWW"), 200, clBlue, frame);
    DrawShadowText(again.Canvas(), QStringLiteral("sem píš"), 40, clRed, frame);
    TBitmap once(700, 300, 1, alpha);
    DrawShadowText(once.Canvas(), QStringLiteral("sem píš"), 40, clRed, frame);
    QCOMPARE(again.Image(), once.Image());

    const QColor expected = ColorToQColor(background);
    for (const QPoint corner : {QPoint(0, 0), QPoint(699, 0), QPoint(0, 299), QPoint(699, 299)})
        QCOMPARE(once.Image().pixelColor(corner), expected);
}

void TestDrawShadowText::inkBoundsHoldEveryCopy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontHeight");

    QTest::newRow("sem píš 40") << QStringLiteral("sem píš") << 40;
    QTest::newRow("accents and descenders at 200") << QString::fromUtf8("ÅÉgjpÁ") << 200;
    QTest::newRow("characters of 7") << QStringLiteral("Tieň") << -7;
    QTest::newRow("spaces, which have no ink") << QStringLiteral("   ") << 60;
}

// The bounds hold every pixel any copy touches, and the copies reach each of
// their sides.
void TestDrawShadowText::inkBoundsHoldEveryCopy()
{
    QFETCH(QString, text);
    QFETCH(int, fontHeight);

    TBitmap bitmap(1200, 400);
    DrawShadowText(bitmap.Canvas(), text, fontHeight, clRed, {QPoint(), QSize(1200, 400), clWhite});
    const QRect ink =
        Bounds(bitmap.Image(), [](QRgb pixel) { return pixel != qRgb(255, 255, 255); });
    const QRectF bounds = ShadowInkBounds(bitmap.Canvas(), text, fontHeight);
    QCOMPARE(bounds.isNull(), ink.isNull());
    if (ink.isNull())
        return;
    const QRect whole = bounds.toAlignedRect();
    QVERIFY2(whole.contains(ink) && ink.contains(whole.adjusted(1, 1, -1, -1)),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in bounds %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
}

QTEST_MAIN(TestDrawShadowText)
#include "tst_drawshadowtext.moc"
