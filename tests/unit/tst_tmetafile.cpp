// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"
#include "picturecomparison.h"
#include "playedmetafile.h"
#include "tbitmap.h"
#include "tmetafile.h"

#include <QPainter>
#include <QTest>

#include <climits>

namespace {

struct Drawing
{
    QString text;
    int height;
    double pixelRatio;
    TColor background;
};

QImage OnBitmap(const Drawing &drawing)
{
    TBitmap bitmap(PictureWidth, PictureHeight, drawing.pixelRatio,
                   drawing.background == clNone ? afPremultiplied : afIgnored);
    DrawShadowText(bitmap.Canvas(), drawing.text, drawing.height, clRed,
                   {QPoint(), QSize(PictureWidth, PictureHeight), drawing.background});
    return bitmap.Image();
}

void Record(TMetafile &metafile, const Drawing &drawing)
{
    DrawShadowText(metafile.Canvas(), drawing.text, drawing.height, clRed,
                   {QPoint(), QSize(PictureWidth, PictureHeight), drawing.background});
}

} // namespace

Q_DECLARE_METATYPE(Drawing)

class TestTMetafile : public QObject
{
    Q_OBJECT

private slots:
    void playsAsTheBitmapDraws_data();
    void playsAsTheBitmapDraws();
    void recordingStaysAtThePicture_data();
    void recordingStaysAtThePicture();
    void aClearOfTheWholePictureHidesWhatCameBefore();
    void transparentBackgroundRecordsNothing();
    void marksPiledOnOnePlaceAreRecordedOnce();
};

void TestTMetafile::playsAsTheBitmapDraws_data()
{
    QTest::addColumn<Drawing>("drawing");

    const QString sem = QStringLiteral("sem píš");
    QTest::newRow("sem píš 40") << Drawing{sem, 40, 1, clWhite};
    QTest::newRow("cut at the right edge") << Drawing{QStringLiteral("Brulomka"), 200, 1, clWhite};
    QTest::newRow("scale 1.5") << Drawing{QStringLiteral("Tieň"), -120, 1.5, clWhite};
    QTest::newRow("scale 2 on yellow") << Drawing{sem, 60, 2, clYellow};
    QTest::newRow("transparent") << Drawing{sem, 60, 1, clNone};
    QTest::newRow("empty text") << Drawing{QString(), 60, 1, clWhite};
    QTest::newRow("a block over everything")
        << Drawing{QString::fromUtf8("█"), INT_MAX, 1, clWhite};
    QTest::newRow("accents reaching in from below")
        << Drawing{QString::fromUtf8("ŤÅ"), 20000, 1, clWhite};
    QTest::newRow("tiny letters filling the picture")
        << Drawing{QStringLiteral("ă").repeated(700), -1, 1, clWhite};
    QTest::newRow("smallest height") << Drawing{sem, INT_MIN, 1, clWhite};
    // Its strokes are a fifteenth of a pixel wide, finer than the detail
    // left out, but each leaves a trace.
    QTest::newRow("hairline strokes") << Drawing{QString(QChar(0x20E6)), -1, 1, clNone};
}

// Each copy's outlines, filled as recorded, leave what the bitmap's canvas
// leaves, but for the antialiasing along their edges: Qt, playing them,
// works out how much of an edge pixel they cover less closely than the
// canvas does, a few levels off in most of them.
void TestTMetafile::playsAsTheBitmapDraws()
{
    QFETCH(Drawing, drawing);

    TMetafile metafile(PictureWidth, PictureHeight, drawing.pixelRatio);
    Record(metafile, drawing);
    const QImage bitmap = OnBitmap(drawing);
    const QImage played = PlayedMetafile(metafile);
    QCOMPARE(played.size(), bitmap.size());
    const EdgeDifferences found = CompareAlongEdges(bitmap, played, 8, 1);
    QVERIFY2(found.offEdges == 0 && found.differing * 20 <= found.edgePixels,
             qPrintable(QStringLiteral("%1 differ, %2 off the edges, of %3")
                            .arg(found.differing)
                            .arg(found.offEdges)
                            .arg(found.edgePixels)));
}

void TestTMetafile::recordingStaysAtThePicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");

    for (const int height : {INT_MIN, -1000000, 1, 60, 200, 20000, INT_MAX}) {
        for (const char *text : {"█", "ŤÅ", "Brulomka Brulomka"})
            QTest::addRow("%s at %d", text, height) << QString::fromUtf8(text) << height;
    }
}

// However large the glyphs, what is recorded lies within a pixel of the
// picture, so a program that edits the drawing finds nothing beyond it.
void TestTMetafile::recordingStaysAtThePicture()
{
    QFETCH(QString, text);
    QFETCH(int, height);

    TMetafile metafile(PictureWidth, PictureHeight);
    Record(metafile, {text, height, 1, clWhite});
    const QRectF near = QRectF(0, 0, PictureWidth, PictureHeight).adjusted(-1, -1, 1, 1);
    for (const TMetafile::Fill &fill : metafile.Fills()) {
        const QRectF bounds = fill.outline.controlPointRect();
        QVERIFY2(near.contains(bounds), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(bounds.x())
                                                       .arg(bounds.y())
                                                       .arg(bounds.width())
                                                       .arg(bounds.height())));
    }
}

void TestTMetafile::aClearOfTheWholePictureHidesWhatCameBefore()
{
    const Drawing first{QStringLiteral("Brulomka"), 80, 1, clWhite};
    const Drawing second{QStringLiteral("sem píš"), 40, 1, clWhite};
    TMetafile again(PictureWidth, PictureHeight);
    Record(again, first);
    Record(again, second);
    TMetafile once(PictureWidth, PictureHeight);
    Record(once, second);
    QCOMPARE(again.Fills().size(), once.Fills().size());
    QCOMPARE(PlayedMetafile(again), PlayedMetafile(once));
}

// Transparent is nothing drawn: only the copies are recorded.
void TestTMetafile::transparentBackgroundRecordsNothing()
{
    TMetafile metafile(PictureWidth, PictureHeight);
    Record(metafile, {QStringLiteral("sem píš"), 60, 1, clNone});
    QCOMPARE(metafile.Fills().size(), std::size_t{16});
    for (const TMetafile::Fill &fill : metafile.Fills())
        QVERIFY(fill.color == QColor(Qt::red) || fill.color == QColor(0xC0, 0xC0, 0xC0));
}

// However many marks a text piles on one letter, the recording holds what
// one of them shows, and a file written from it stays as small.
void TestTMetafile::marksPiledOnOnePlaceAreRecordedOnce()
{
    const QString acute = QStringLiteral("\u0301");
    TMetafile once(PictureWidth, PictureHeight);
    Record(once, {u'a' + acute, 200, 1, clWhite});
    TMetafile piled(PictureWidth, PictureHeight);
    Record(piled, {u'a' + acute.repeated(5000), 200, 1, clWhite});
    QCOMPARE(piled.Fills().size(), once.Fills().size());
    for (std::size_t i = 0; i < once.Fills().size(); ++i)
        QCOMPARE(piled.Fills()[i].outline.elementCount(), once.Fills()[i].outline.elementCount());
    QCOMPARE(PlayedMetafile(piled), PlayedMetafile(once));
}

QTEST_MAIN(TestTMetafile)
#include "tst_tmetafile.moc"
