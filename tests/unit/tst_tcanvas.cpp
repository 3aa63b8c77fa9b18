// SPDX-License-Identifier: MIT
#include "fontface.h"
#include "tbitmap.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

namespace {

const QColor white(255, 255, 255);

bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The rows and columns that hold ink, as a rectangle; null when there is none.
QRect InkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(line[x]))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

void UseBlackText(TCanvas &canvas, int height)
{
    canvas.Brush.SetStyle(bsClear);
    canvas.Font.SetName(QStringLiteral("Arial"));
    canvas.Font.SetStyle(fsBold);
    canvas.Font.SetHeight(height);
    canvas.Font.SetColor(clBlack);
}

QImage TextPicture(int width, int height, int fontHeight, const QString &text)
{
    TBitmap bitmap(width, height);
    UseBlackText(bitmap.Canvas(), fontHeight);
    bitmap.Canvas().TextOut(10, 10, text);
    return bitmap.Image();
}

QString Hebrew(int letters)
{
    QString text;
    for (int i = 0; i < letters; ++i)
        text += QChar(0x05D0 + i % 27);
    return text;
}

} // namespace

Q_DECLARE_METATYPE(TFontStyles)

class TestTCanvas : public QObject
{
    Q_OBJECT

private slots:
    void rectangleCoversItsPixels_data();
    void rectangleCoversItsPixels();
    void heightFollowsTheFontHeightRule_data();
    void heightFollowsTheFontHeightRule();
    void clearBrushKeepsTheBackground();
    void solidBrushFillsTheCells();
    void everyChangeIsAnnounced();
    void onlyWhatCanBeSeenIsShaped_data();
    void onlyWhatCanBeSeenIsShaped();
    void longTextShapedWholeDrawsAsItsEnd_data();
    void longTextShapedWholeDrawsAsItsEnd();
    void textStaysOnOneLine();
    void tabTakesTheFaceAdvance_data();
    void tabTakesTheFaceAdvance();
    void copiesLookAlikeWherever_data();
    void copiesLookAlikeWherever();
    void preparedCopiesDrawAsCopiesOneByOne_data();
    void preparedCopiesDrawAsCopiesOneByOne();
    void fontChangeTakesAnotherFace_data();
    void fontChangeTakesAnotherFace();
    void hugeHeightsDrawTheFaceOutline_data();
    void hugeHeightsDrawTheFaceOutline();
    void scriptNoFontCanShapeShowsBoxes();
    void joiningScriptsAreJoined_data();
    void joiningScriptsAreJoined();
    void bracketsRightToLeftAreMirrored_data();
    void bracketsRightToLeftAreMirrored();
};

void TestTCanvas::rectangleCoversItsPixels_data()
{
    QTest::addColumn<bool>("clearBrush");
    QTest::addColumn<bool>("colourAfterClear");
    QTest::addColumn<double>("pixelRatio");

    QTest::newRow("solid brush") << false << false << 1.0;
    QTest::newRow("clear brush") << true << false << 1.0;
    QTest::newRow("colour turns a clear brush solid") << true << true << 1.0;
    QTest::newRow("two device pixels per pixel") << false << false << 2.0;
}

void TestTCanvas::rectangleCoversItsPixels()
{
    QFETCH(bool, clearBrush);
    QFETCH(bool, colourAfterClear);
    QFETCH(double, pixelRatio);

    TBitmap bitmap(40, 30, pixelRatio);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.SetColor(clBlue);
    canvas.Brush.SetColor(clRed);
    if (clearBrush)
        canvas.Brush.SetStyle(bsClear);
    if (colourAfterClear)
        canvas.Brush.SetColor(clRed);
    canvas.Rectangle(5, 4, 25, 20);

    const QImage &image = bitmap.Image();
    const auto at = [&](double x, double y) {
        return image.pixelColor(int(x * pixelRatio), int(y * pixelRatio));
    };
    const double lastDevicePixel = 1 - 1 / pixelRatio;
    const QColor inside = clearBrush && !colourAfterClear ? white : QColor(255, 0, 0);
    QCOMPARE(at(5, 4), QColor(0, 0, 255));
    QCOMPARE(at(24 + lastDevicePixel, 19 + lastDevicePixel), QColor(0, 0, 255));
    QCOMPARE(at(5 + lastDevicePixel, 12), QColor(0, 0, 255));
    QCOMPARE(at(6, 5), inside);
    QCOMPARE(at(23 + lastDevicePixel, 18 + lastDevicePixel), inside);
    QCOMPARE(at(25, 12), white);
    QCOMPARE(at(12, 20), white);
    QCOMPARE(at(4 + lastDevicePixel, 3 + lastDevicePixel), white);
}

void TestTCanvas::heightFollowsTheFontHeightRule_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("em");

    // Arial's cell is 2288 units high, 2048 of them the em.
    QTest::newRow("cell of 100") << 100 << 100 * 2048 / 2288.0;
    QTest::newRow("cell of 23") << 23 << 23 * 2048 / 2288.0;
    QTest::newRow("characters of 100") << -100 << 100.0;
    QTest::newRow("characters of 5") << -5 << 5.0;
    QTest::newRow("default") << 0 << 16.0;
}

void TestTCanvas::heightFollowsTheFontHeightRule()
{
    QFETCH(int, height);
    QFETCH(double, em);

    // A capital H stands on the baseline, 1854 units below the cell's top,
    // and is 1409 units high.
    const QRect ink = InkBounds(TextPicture(300, 200, height, QStringLiteral("H")));
    const double baseline = 10 + 1854 / 2048.0 * em;
    QVERIFY2(qAbs(ink.bottom() + 1 - baseline) <= 1, qPrintable(QString::number(ink.bottom())));
    QVERIFY2(qAbs(ink.top() - (baseline - 1409 / 2048.0 * em)) <= 1,
             qPrintable(QString::number(ink.top())));
}

void TestTCanvas::clearBrushKeepsTheBackground()
{
    TBitmap bitmap(200, 100);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.SetColor(clLime);
    canvas.Brush.SetColor(clLime);
    canvas.Rectangle(0, 0, 200, 100);
    UseBlackText(canvas, 40);
    canvas.TextOut(10, 10, QStringLiteral("o o"));

    QCOMPARE(bitmap.Image().pixelColor(11, 11), QColor(0, 255, 0));
    QVERIFY(!InkBounds(bitmap.Image()).isNull());
}

void TestTCanvas::solidBrushFillsTheCells()
{
    TBitmap bitmap(300, 100);
    TCanvas &canvas = bitmap.Canvas();
    UseBlackText(canvas, 40);
    canvas.Brush.SetColor(clYellow);
    canvas.TextOut(10, 10, QStringLiteral("o o"));

    const QImage &image = bitmap.Image();
    QCOMPARE(image.pixelColor(10, 10), QColor(255, 255, 0));
    QCOMPARE(image.pixelColor(10, 49), QColor(255, 255, 0));
    QCOMPARE(image.pixelColor(9, 10), white);
    QCOMPARE(image.pixelColor(10, 50), white);
    QCOMPARE(image.pixelColor(290, 30), white);
}

void TestTCanvas::everyChangeIsAnnounced()
{
    TBitmap bitmap(100, 50);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    TCanvas &canvas = bitmap.Canvas();
    canvas.Rectangle(0, 0, 10, 10);
    QCOMPARE(changes, 1);
    const QImage before = bitmap.Image();
    canvas.TextOut(20, 0, QString());
    QCOMPARE(changes, 1);
    QCOMPARE(bitmap.Image(), before);
    canvas.TextOut(20, 0, QStringLiteral("a"));
    QCOMPARE(changes, 2);
}

void TestTCanvas::onlyWhatCanBeSeenIsShaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");

    QTest::newRow("long Latin text") << QStringLiteral("Brulomka ").repeated(500) << 20;
    QTest::newRow("tiny characters") << QStringLiteral("sem píš ").repeated(500) << 2;
    QTest::newRow("combining marks") << QString::fromUtf8("e\u0301\u0323").repeated(3000) << 12;
    // Right-to-left text reads from its end on the left: a cut in its
    // middle would show the wrong letters.
    QTest::newRow("right-to-left run") << QStringLiteral("abc ") + Hebrew(900) << 20;
    QTest::newRow("right-to-left and then Latin")
        << QStringLiteral("abc ") + Hebrew(500) + QStringLiteral(" xyz").repeated(500) << 20;
    // A character outside the basic plane is two units, neither of them a
    // letter of either direction.
    QTest::newRow("right-to-left run with an emoji")
        << QStringLiteral("abc") + Hebrew(100) + QString::fromUtf8("😀") + Hebrew(800) << 20;
    // Arabic digits, and European ones among right-to-left letters, are
    // reordered with them.
    QTest::newRow("Arabic digits")
        << QStringLiteral("abc ") + QString::fromUtf8("٢ ").repeated(300) + QString::fromUtf8("١ ")
        << 20;
    QTest::newRow("European numbers among right-to-left letters")
        << QStringLiteral("abc ") + (Hebrew(3) + QStringLiteral(" 12.5, -7% ")).repeated(200) +
               QStringLiteral("xyz")
        << 20;
    // Paired, the brackets take the direction of the Latin letters inside;
    // alone, the first one would take the direction of the Hebrew around it.
    QTest::newRow("brackets paired across the cut")
        << Hebrew(3) + QStringLiteral(" (") + Hebrew(3) + QStringLiteral("a").repeated(300) +
               Hebrew(3) + QStringLiteral(") xyz")
        << 40;
    // Past 63 brackets open, the algorithm pairs none in the run, those
    // before the cut neither: alone, the first pair would take the
    // direction of the Hebrew around it.
    QTest::newRow("brackets paired before the stack of them overflows")
        << Hebrew(2) + QStringLiteral(" (") + Hebrew(2) + QStringLiteral("a").repeated(120) +
               Hebrew(2) + QStringLiteral(") aaaaa") + QStringLiteral("(").repeated(80)
        << 10;
    // At the end of the part before a cut, white space and the controls
    // after it take the paragraph's level; in the whole text the spaces at
    // the isolate's end are right to left and lie before its letters.
    QTest::newRow("spaces at the end of an isolate before a cut")
        << QChar(0x2067) + QStringLiteral("a").repeated(147) + QStringLiteral("  ") +
               QString(2, QChar(0x2069)) + QStringLiteral("Brulomka").repeated(60)
        << 12;
    // Qt follows a paragraph with an isolate in it apart from one without:
    // the signs after the closed override take the paragraph's direction
    // in the whole text.
    QTest::newRow("an override closed, an isolate after the cut")
        << QString::fromUtf8("لا") + QChar(0x202E) + QChar(0x202C) +
               QStringLiteral("%").repeated(147) + QString(100, QChar(0x061C)) +
               QStringLiteral("aaaaaa") + QChar(0x2067)
        << 12;
    // Only an isolate initiator after the override ends the run there.
    QTest::newRow("an isolate, an override closed, another isolate after the cut")
        << QString(QChar(0x2066)) + QChar(0x2069) + QString::fromUtf8("لا") + QChar(0x202E) +
               QChar(0x202C) + QStringLiteral("%").repeated(147) + QString(100, QChar(0x061C)) +
               QStringLiteral("aaaaaa") + QChar(0x2067)
        << 12;
    // An embedding that holds a letter ends the paragraph's run: the
    // brackets after it overflow a stack of their own.
    QTest::newRow("brackets paired before an embedding, too many open after it")
        << Hebrew(2) + QStringLiteral(" (") + Hebrew(2) + QStringLiteral("a").repeated(120) +
               Hebrew(2) + QStringLiteral(") aaaaa") + QChar(0x202A) + QStringLiteral("x") +
               QChar(0x202C) + QStringLiteral("(").repeated(80)
        << 10;
    QTest::newRow("isolate closed in view")
        << QString::fromUtf8("a \u2067") + Hebrew(5) + QString::fromUtf8("\u2069 ") +
               QStringLiteral("Brulomka ").repeated(200)
        << 20;
    QTest::newRow("isolate left open")
        << QString::fromUtf8("a \u2067") + Hebrew(5) + QStringLiteral(" Brulomka").repeated(200)
        << 20;
    // Right-to-left runs that reach the end of the text, of which the end
    // shows first: their middle is left out.
    QTest::newRow("Arabic to the end")
        << QStringLiteral("abc ") + QString::fromUtf8("مرحبا بالعالم ").repeated(150) << 30;
    QTest::newRow("Hebrew with points and numbers in an isolate left open")
        << QString::fromUtf8("\u2067") +
               (Hebrew(7) + QString::fromUtf8("\u05B8 ") + QStringLiteral("12, ")).repeated(150)
        << 20;
    // Neutrals after a right-to-left letter, a tab among them or not, are
    // right to left before the run or embedding that follows them: they
    // and the letters before them join the run, and its middle is kept.
    for (const int letters : {10, 16, 22, 28}) {
        QTest::addRow("Arabic and neutrals before an embedding left open, %d", letters)
            << QString::fromUtf8("لا").repeated(letters) + QStringLiteral(",,") + QChar(0x202B) +
                   QString::fromUtf8("مرحبا").repeated(200)
            << 12;
        QTest::addRow("Arabic, a tab and neutrals before Arabic to the end, %d", letters)
            << QString::fromUtf8("لا").repeated(letters) + QString::fromUtf8("	😀😀😀😀😀") +
                   QString::fromUtf8("مرحبا").repeated(200)
            << 12;
    }
    // Spaces before a forced line break keep what follows on the one
    // baseline out of view.
    QTest::newRow("spaces before a line separator")
        << QStringLiteral("aa") + QStringLiteral(" ").repeated(300) + QChar(QChar::LineSeparator) +
               QStringLiteral("bb")
        << 12;
    // Right-to-left letters beyond the basic plane, which Qt reorders only
    // beside a bidirectional character of the basic plane, here after the
    // cut: such a text is shaped whole.
    QTest::newRow("Phoenician letters and a mark before Latin, Arabic after")
        << QStringLiteral("aaaaaa") + QString::fromUcs4(U"\U00010900").repeated(139) +
               QChar(0x064E) + QStringLiteral("Brulomka").repeated(6) +
               QString::fromUtf8("مرحبا").repeated(54)
        << 16;
    // The spaces at the start take the script of the first letter after
    // them, here Hebrew; were the kept end to start at a right-to-left mark,
    // common to all scripts, they would take that of the Devanagari after
    // it, which no installed font has, and be drawn as its boxes.
    QTest::newRow("spaces, a right-to-left run ending in marks, Devanagari")
        << QStringLiteral(" ").repeated(150) + Hebrew(140) + QString(77, QChar(0x200F)) +
               QString::fromUtf8("क्ष").repeated(78)
        << 12;
    // Qt counts a character of no script, here one the Hebrew block leaves
    // unassigned, as common to all scripts too.
    QTest::newRow("spaces, a run starting and ending in unassigned letters, Devanagari")
        << QStringLiteral(" ").repeated(150) + QChar(0x05FF) + Hebrew(140) +
               QString(80, QChar(0x05FF)) + QString::fromUtf8("क्ष").repeated(78)
        << 12;
    // Right-to-left runs ended by a left-to-right letter show their end
    // first just the same, and what follows them lies to their right.
    QTest::newRow("right-to-left run ended by a letter")
        << QStringLiteral("abc ") + Hebrew(900) + QStringLiteral("x") << 20;
    QTest::newRow("right-to-left run and numbers ended by a word")
        << QStringLiteral("abc ") + Hebrew(900) + QStringLiteral(" 12.5% Brulomka").repeated(100)
        << 20;
    QTest::newRow("two right-to-left runs")
        << QStringLiteral("abc ") + Hebrew(900) + QStringLiteral(" x ") + Hebrew(900) +
               QStringLiteral(" y")
        << 20;
    // Paired, the brackets are left to right for the letter inside; the
    // first one alone would be right to left, between Hebrew letters: a
    // bracket open before the run keeps all of it.
    QTest::newRow("brackets paired around a right-to-left run")
        << Hebrew(3) + QStringLiteral(" (\t") + Hebrew(900) + QStringLiteral(" y) z") << 20;
    // Neutrals after the run, more than are shaped to find how far they
    // reach, lie to its right and are left out.
    QTest::newRow("right-to-left run and many spaces")
        << QStringLiteral("abc ") + Hebrew(600) + QString::fromUtf8("\u05B8") +
               QStringLiteral(" ").repeated(5000)
        << 20;
    QTest::newRow("right-to-left run and many spaces before a letter")
        << QStringLiteral("abc ") + Hebrew(600) + QStringLiteral(" ").repeated(5000) +
               QStringLiteral("x")
        << 20;
    // Left-to-right text in an embedding or isolate left open: one run read
    // in order, unless anything else follows it up to the end.
    QTest::newRow("Latin in a right-to-left isolate left open")
        << QString::fromUtf8("\u2067") + QStringLiteral("sem píš ").repeated(300) +
               QStringLiteral("x")
        << 20;
    QTest::newRow("Latin in a right-to-left embedding left open, after Latin")
        << QString::fromUtf8("ab (c \u202B") + QStringLiteral("Brulomka 12 ").repeated(200) +
               QStringLiteral("x")
        << 20;
    QTest::newRow("Latin in an isolate left open, a space at the end")
        << QString::fromUtf8("\u2067") + QStringLiteral("sem píš ").repeated(300) << 20;
    QTest::newRow("Latin in an isolate left open, Hebrew at the end")
        << QString::fromUtf8("\u2067") + QStringLiteral("sem píš ").repeated(300) + Hebrew(3) << 20;
    QTest::newRow("Latin in an isolate left open, a bracket at the end")
        << QString::fromUtf8("\u2067") + QStringLiteral("sem píš ").repeated(300) +
               QStringLiteral("(x")
        << 20;
    QTest::newRow("Latin in an isolate left open after Hebrew")
        << Hebrew(3) + QString::fromUtf8("\u2067") + QStringLiteral("sem píš ").repeated(300) +
               QStringLiteral("x")
        << 20;
    QTest::newRow("emoji with skin tones")
        << QStringLiteral("a") + QString::fromUtf8("👍🏽").repeated(400) << 20;
    // Shaping joins nothing across a space: scripts that are shaped are cut
    // at one, before a word.
    QTest::newRow("Devanagari words") << QString::fromUtf8("नमस्ते दुनिया ").repeated(300) << 40;
    QTest::newRow("Thai words") << QString::fromUtf8("สวัสดี ชาวโลก ").repeated(300) << 40;
    QTest::newRow("Arabic and Latin words")
        << QString::fromUtf8("مرحبا abc بالعالم xyz ").repeated(200) << 30;
    QTest::newRow("Devanagari words before Latin")
        << QString::fromUtf8("नमस्ते ").repeated(100) + QStringLiteral("Brulomka ").repeated(200)
        << 40;
    QTest::newRow("Arabic words") << QStringLiteral("abc ") +
                                         QString::fromUtf8("مرحبا بالعالم ").repeated(100) +
                                         QStringLiteral("xyz ").repeated(100)
                                  << 30;
}

void TestTCanvas::onlyWhatCanBeSeenIsShaped()
{
    QFETCH(QString, text);
    QFETCH(int, height);

    // On a bitmap wide enough for the whole text nothing can be left out.
    const QImage whole = TextPicture(40000, 273, height, text).copy(0, 0, 497, 273);
    const QImage visible = TextPicture(497, 273, height, text);
    int differing = 0;
    for (int y = 0; y < visible.height(); ++y) {
        for (int x = 0; x < visible.width(); ++x)
            differing += visible.pixel(x, y) != whole.pixel(x, y);
    }
    QCOMPARE(differing, 0);
    QVERIFY(!InkBounds(visible).isNull());
}

void TestTCanvas::longTextShapedWholeDrawsAsItsEnd_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("repeated");

    // Each shaped whole, and each showing the end of what repeats first: a
    // thousand repeats look as tens of thousands do, which reach past what
    // Qt's fixed-point positions hold at the reference size.
    QTest::newRow("an isolate left open with Latin and Hebrew")
        << QString::fromUtf8("Ahoj \u2067") << QString::fromUtf8("abc שלום ");
    QTest::newRow("Arabic without a space") << QStringLiteral("Ahoj ") << QString::fromUtf8("ب");
}

void TestTCanvas::longTextShapedWholeDrawsAsItsEnd()
{
    QFETCH(QString, start);
    QFETCH(QString, repeated);

    const QImage few = TextPicture(497, 273, 60, start + repeated.repeated(1000));
    const QRect ink = InkBounds(few);
    QVERIFY(!ink.isNull());
    const auto many = [&](qsizetype length) {
        return TextPicture(497, 273, 60, start + repeated.repeated(length / repeated.size()));
    };
    // Laid out at a 32nd of the reference size, the advances of these faces
    // (2048 units an em) are still whole 64ths of a pixel.
    QCOMPARE(many(70'000), few);
    // Smaller still, each advance is rounded to one: the glyphs land within
    // a pixel of where they would.
    const QRect farther = InkBounds(many(300'000));
    QVERIFY2((farther.marginsAdded({1, 1, 1, 1}).contains(ink) &&
              ink.marginsAdded({1, 1, 1, 1}).contains(farther)),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(farther.x())
                            .arg(farther.y())
                            .arg(farther.width())
                            .arg(farther.height())));
}

void TestTCanvas::textStaysOnOneLine()
{
    const QImage picture = TextPicture(497, 200, 30, QString::fromUtf8("ab\ncd\u2028ef\r\ngh\tij"));
    const QRect ink = InkBounds(picture);
    QVERIFY(ink.bottom() < 10 + 30);
    QVERIFY(ink.right() > InkBounds(TextPicture(497, 200, 30, QStringLiteral("abcdefgh"))).right());
}

void TestTCanvas::tabTakesTheFaceAdvance_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("between words") << QStringLiteral("ab\tcd");
    QTest::newRow("at the start") << QStringLiteral("\tab");
    QTest::newRow("several") << QStringLiteral("a\t\tb\tcd\te");
    QTest::newRow("around right-to-left letters")
        << QStringLiteral("ab\t") + Hebrew(3) + QStringLiteral("\tcd");
}

// Classic text output expands no tab: the pen moves by the face's own
// advance for it, which this face gives its space.
void TestTCanvas::tabTakesTheFaceAdvance()
{
    QFETCH(QString, text);

    const QImage withTabs = TextPicture(497, 100, 30, text);
    QCOMPARE(withTabs, TextPicture(497, 100, 30, QString(text).replace(u'\t', u' ')));
    QVERIFY(!InkBounds(withTabs).isNull());
}

void TestTCanvas::copiesLookAlikeWherever_data()
{
    QTest::addColumn<QList<QPoint>>("others");
    QTest::addColumn<double>("pixelRatio");

    QTest::newRow("next copy of the band") << QList<QPoint>{{11, 8}} << 1.0;
    QTest::newRow("far away") << QList<QPoint>{{300, 150}} << 1.0;
    QTest::newRow("off the left edge") << QList<QPoint>{{-40, 20}} << 1.0;
    QTest::newRow("half a device pixel away") << QList<QPoint>{{11, 10}} << 1.5;
    QTest::newRow("whole device pixels away") << QList<QPoint>{{12, 8}} << 1.5;
    // Copies that come back to where an earlier one lay within a device
    // pixel, after others that did not.
    QTest::newRow("back to a quarter of a pixel")
        << QList<QPoint>{{11, 8}, {12, 6}, {13, 4}, {14, 2}, {15, 0}} << 1.25;
    QTest::newRow("back to half a pixel") << QList<QPoint>{{11, 9}, {12, 8}, {13, 7}} << 1.5;
    QTest::newRow("more places than are kept")
        << QList<QPoint>{{11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10},
                         {17, 10}, {18, 10}, {19, 10}, {20, 10}, {21, 10}}
        << 1.1;
}

// Further copies of the same text on the same canvas look as each would
// alone.
void TestTCanvas::copiesLookAlikeWherever()
{
    QFETCH(QList<QPoint>, others);
    QFETCH(double, pixelRatio);
    const QString text = QStringLiteral("sem píš");
    const auto drawn = [&](const QList<QPoint> &positions) {
        TBitmap bitmap(497, 273, pixelRatio);
        UseBlackText(bitmap.Canvas(), 60);
        for (const QPoint &position : positions)
            bitmap.Canvas().TextOut(position.x(), position.y(), text);
        return bitmap.Image();
    };
    const QImage first = drawn({QPoint(10, 10)});
    QImage before = first;
    for (qsizetype copy = 0; copy < others.size(); ++copy) {
        const QImage together = drawn(QList<QPoint>{QPoint(10, 10)} + others.first(copy + 1));
        const QImage alone = drawn({others[copy]});
        QVERIFY(alone != first);
        // Black ink over white darkens by the product of what each copy
        // leaves.
        for (int y = 0; y < together.height(); ++y) {
            for (int x = 0; x < together.width(); ++x) {
                const int expected = qGray(before.pixel(x, y)) * qGray(alone.pixel(x, y)) / 255;
                if (qAbs(qGray(together.pixel(x, y)) - expected) > 2)
                    QFAIL(qPrintable(
                        QStringLiteral("copy %1, at %2, %3").arg(copy + 2).arg(x).arg(y)));
            }
        }
        before = together;
    }
}

void TestTCanvas::preparedCopiesDrawAsCopiesOneByOne_data()
{
    QTest::addColumn<QList<QPoint>>("places");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<int>("drawnHeight");

    const QString text = QStringLiteral("sem píš");
    QList<QPoint> band;
    for (int i = 1; i <= 15; ++i)
        band.append(QPoint(10 + i, 50 - 2 * i));
    QTest::newRow("the band at ratio 1") << band << 1.0 << text << text << 60;
    QTest::newRow("four places within a pixel") << band << 1.25 << text << text << 60;
    QTest::newRow("two places within a pixel") << band << 1.5 << text << text << 60;
    QList<QPoint> row;
    for (int i = 0; i < 12; ++i)
        row.append(QPoint(10 + i, 10));
    QTest::newRow("more places than are kept") << row << 1.1 << text << text << 60;
    QTest::newRow("some off the surface")
        << QList<QPoint>{{-300, 10}, {11, 8}, {600, 10}, {12, 300}, {13, 4}} << 1.25 << text << text
        << 60;
    QTest::newRow("another text drawn") << band << 1.25 << text << QStringLiteral("Tieňuj") << 60;
    QTest::newRow("another height drawn") << band << 1.25 << text << text << 61;
    const QString longText = text.repeated(2000);
    QTest::newRow("a long text, the first copy furthest right")
        << QList<QPoint>{{40, 10}, {39, 12}, {10, 50}} << 1.25 << longText << longText << 60;
}

// Preparing the copies changes nothing in what they draw, whichever thread
// fills the masks.
void TestTCanvas::preparedCopiesDrawAsCopiesOneByOne()
{
    QFETCH(QList<QPoint>, places);
    QFETCH(double, pixelRatio);
    QFETCH(QString, prepared);
    QFETCH(QString, drawn);
    QFETCH(int, drawnHeight);

    const auto draw = [&](bool prepare) {
        TBitmap bitmap(497, 273, pixelRatio);
        UseBlackText(bitmap.Canvas(), 60);
        if (prepare)
            bitmap.Canvas().PrepareTextOut(places, prepared);
        bitmap.Canvas().Font.SetHeight(drawnHeight);
        for (const QPoint &place : places)
            bitmap.Canvas().TextOut(place.x(), place.y(), drawn);
        return bitmap.Image();
    };
    QCOMPARE(draw(true), draw(false));
}

void TestTCanvas::fontChangeTakesAnotherFace_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<TFontStyles>("firstStyle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TFontStyles>("style");

    const QString arial = QStringLiteral("Arial");
    QTest::newRow("bold, then regular") << arial << TFontStyles(fsBold) << arial << TFontStyles();
    QTest::newRow("regular, then italic")
        << arial << TFontStyles() << arial << TFontStyles(fsItalic);
    QTest::newRow("bold, then bold italic")
        << arial << TFontStyles(fsBold) << arial << TFontStyles(fsBold | fsItalic);
    QTest::newRow("another face") << arial << TFontStyles(fsBold) << QStringLiteral("DejaVu Serif")
                                  << TFontStyles(fsBold);
}

// The canvas keeps the face it last drew with; a text drawn after the font
// changed must look as on a canvas that never had the first font.
void TestTCanvas::fontChangeTakesAnotherFace()
{
    QFETCH(QString, firstName);
    QFETCH(TFontStyles, firstStyle);
    QFETCH(QString, name);
    QFETCH(TFontStyles, style);
    const QString text = QStringLiteral("Ťažký kôň");
    const auto draw = [&](TCanvas &canvas, const QString &faceName, TFontStyles faceStyle) {
        canvas.Pen.SetColor(clWhite);
        canvas.Brush.SetColor(clWhite);
        canvas.Rectangle(0, 0, 497, 273);
        canvas.Brush.SetStyle(bsClear);
        canvas.Font.SetName(faceName);
        canvas.Font.SetStyle(faceStyle);
        canvas.TextOut(10, 50, text);
    };

    TBitmap changed(497, 273);
    UseBlackText(changed.Canvas(), 60);
    draw(changed.Canvas(), firstName, firstStyle);
    const QImage first = changed.Image().copy();
    draw(changed.Canvas(), name, style);
    TBitmap fresh(497, 273);
    UseBlackText(fresh.Canvas(), 60);
    draw(fresh.Canvas(), name, style);

    QVERIFY(changed.Image() != first);
    QCOMPARE(changed.Image(), fresh.Image());
}

void TestTCanvas::hugeHeightsDrawTheFaceOutline_data()
{
    QTest::addColumn<int>("height");

    QTest::newRow("40") << 40;
    QTest::newRow("20000") << 20000;
    QTest::newRow("70000, beyond the font engine") << 70000;
    QTest::newRow("-1000000") << -1000000;
    QTest::newRow("largest") << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << std::numeric_limits<int>::min();
}

// Compares the picture with the outline itself, placed on the bitmap in double
// precision, at the left edge of an "O" brought into the middle of the bitmap.
// Only pixels wholly inside or outside are compared, with room for the
// rasteriser's coarse coverage steps.
void TestTCanvas::hugeHeightsDrawTheFaceOutline()
{
    QFETCH(int, height);

    const FontFace face(QStringLiteral("Arial"), QFont::Bold, false);
    const QRawFont font = QRawFont::fromFont(face.Font());
    const QPainterPath outline =
        font.pathForGlyph(font.glyphIndexesForString(QStringLiteral("O"))[0]);
    // Where the outline touches its left bound, nearest the middle: the left
    // edge is vertical there, at the same place for every height.
    const QRectF bounds = outline.boundingRect();
    QPointF edge(bounds.left(), bounds.top());
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPointF point = outline.elementAt(i);
        if (point.x() == bounds.left() &&
            qAbs(point.y() - bounds.center().y()) < qAbs(edge.y() - bounds.center().y()))
            edge = point;
    }

    const double scale = face.EmPixels(height) / FontFace::ReferenceSize;
    const int x = qRound(248 - edge.x() * scale);
    const int y = qRound(136 - (face.Ascent() + edge.y()) * scale);
    TBitmap bitmap(497, 273);
    UseBlackText(bitmap.Canvas(), height);
    bitmap.Canvas().TextOut(x, y, QStringLiteral("O"));

    QPainterPath placed = QTransform(scale, 0, 0, scale, x, y + face.Ascent() * scale).map(outline);
    placed.setFillRule(Qt::WindingFill);
    int compared = 0;
    for (int py = 0; py < 273; py += 3) {
        for (int px = 0; px < 497; px += 3) {
            const bool corners[] = {
                placed.contains(QPointF(px, py)), placed.contains(QPointF(px + 1, py)),
                placed.contains(QPointF(px, py + 1)), placed.contains(QPointF(px + 1, py + 1))};
            if (!std::equal(std::begin(corners) + 1, std::end(corners), corners))
                continue; // on the edge, where antialiasing decides
            ++compared;
            const QRgb pixel = bitmap.Image().pixel(px, py);
            QVERIFY2(corners[0] ? qGray(pixel) < 32 : qGray(pixel) > 223,
                     qPrintable(QStringLiteral("at %1, %2").arg(px).arg(py)));
        }
    }
    QVERIFY(compared > 10000);
    QVERIFY(!InkBounds(bitmap.Image()).isNull());
}

void TestTCanvas::scriptNoFontCanShapeShowsBoxes()
{
    if (!QFontDatabase::families(QFontDatabase::Devanagari).isEmpty())
        QSKIP("a font here can shape Devanagari");
    // Qt's own stand-in for such a script would leave a frame too thin to see.
    const QRect ink = InkBounds(TextPicture(300, 200, -100, QStringLiteral("नमस्ते")));
    QVERIFY(!ink.isNull());
    QVERIFY2(ink.height() > 50 && ink.width() > 100,
             qPrintable(QStringLiteral("ink %1 x %2").arg(ink.width()).arg(ink.height())));
}

void TestTCanvas::joiningScriptsAreJoined_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<double>("mostOfApart");

    // Apart, each letter has its isolated form, tails and all; a zero width
    // non-joiner keeps them apart without taking room of its own.
    QTest::newRow("a run of beh") << QString::fromUtf8("ببببببببببببببب") << 0.6;
    QTest::newRow("a run of seen") << QString::fromUtf8("سسسسسسسسسس") << 0.8;
    QTest::newRow("lam and alef make one ligature") << QString::fromUtf8("لا") << 0.7;
    QTest::newRow("a word") << QString::fromUtf8("مرحبا") << 0.9;
}

// Letters of a joining script drawn side by side in their isolated forms
// take far more room than the same letters joined.
void TestTCanvas::joiningScriptsAreJoined()
{
    QFETCH(QString, joined);
    QFETCH(double, mostOfApart);
    if (QFontDatabase::families(QFontDatabase::Arabic).isEmpty())
        QSKIP("no font here draws Arabic");

    QString apart;
    for (const QChar letter : joined)
        apart += QString(letter) + QChar(0x200C);
    apart.chop(1);
    const QRect joinedInk = InkBounds(TextPicture(2000, 100, -30, joined));
    const QRect apartInk = InkBounds(TextPicture(2000, 100, -30, apart));
    QVERIFY(!joinedInk.isNull());
    QVERIFY2(
        joinedInk.width() < mostOfApart * apartInk.width(),
        qPrintable(
            QStringLiteral("joined %1, apart %2").arg(joinedInk.width()).arg(apartInk.width())));
}

void TestTCanvas::bracketsRightToLeftAreMirrored_data()
{
    QTest::addColumn<QString>("text");
    // What it shows, read from left to right: the same glyphs, a bracket
    // that opens facing what it holds.
    QTest::addColumn<QString>("shown");

    const QString shin = QString::fromUtf8("ש"), ayin = QString::fromUtf8("ע");
    QTest::newRow("Latin in brackets in a right-to-left isolate")
        << QStringLiteral("x ") + QChar(0x2067) + shin + QStringLiteral(" (a) ") + ayin +
               QChar(0x2069) + QStringLiteral(" y")
        << QStringLiteral("x ") + ayin + QStringLiteral(" (a) ") + shin + QStringLiteral(" y");
    QTest::newRow("square brackets around Latin in a right-to-left embedding")
        << QChar(0x202B) + shin + QStringLiteral(" [ab] ") + ayin + QChar(0x202C)
        << ayin + QStringLiteral(" [ab] ") + shin;
    QTest::newRow("brackets in a right-to-left override")
        << QChar(0x202E) + QStringLiteral("ab (c) d") + QChar(0x202C) << QStringLiteral("d (c) ba");
}

// Qt draws a bracket at a right-to-left level mirrored only where it shapes
// it: after a Latin letter, it drew the closing bracket of "(a)" facing
// the wrong way.
void TestTCanvas::bracketsRightToLeftAreMirrored()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QCOMPARE(TextPicture(300, 60, 30, text), TextPicture(300, 60, 30, shown));
}

QTEST_MAIN(TestTCanvas)
#include "tst_tcanvas.moc"
