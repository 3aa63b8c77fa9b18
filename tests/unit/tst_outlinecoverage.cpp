// SPDX-License-Identifier: MIT
#include "outlinecoverage.h"

#include <QPolygonF>
#include <QTest>

#include <cmath>
#include <limits>

// Each pixel's coverage against the area of the pixel the outlines take,
// worked out by Qt's polygon clipping.
class TestOutlineCoverage : public QObject
{
    Q_OBJECT

private slots:
    void coversTheAreaInside_data();
    void coversTheAreaInside();
    void followsCurves();
    void wholeRowsAwayAlike();
    void movedAsTheOutlinesMoved_data();
    void movedAsTheOutlinesMoved();
    void outlinesOnTopOfOneAnotherLeaveNothingBeside();
    void asManyOutlinesOnTopOfOneAnotherAsWrapThirtyTwoBitsCover();
    void oddOutlinesCoverNothingOrAreCut_data();
    void oddOutlinesCoverNothingOrAreCut();
};

namespace {

QPainterPath Polygon(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QPainterPath Rectangle(QPointF from, QPointF to)
{
    return Polygon({from, QPointF(to.x(), from.y()), to, QPointF(from.x(), to.y())});
}

double Area(const QPolygonF &polygon)
{
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

double AreaInPixel(const QPainterPath &outlines, int x, int y)
{
    QPainterPath pixel;
    pixel.addRect(x, y, 1, 1);
    double area = 0;
    for (const QPolygonF &piece : outlines.intersected(pixel).toFillPolygons())
        area += Area(piece);
    return area;
}

} // namespace

void TestOutlineCoverage::coversTheAreaInside_data()
{
    QTest::addColumn<QPainterPath>("outlines");
    QTest::addColumn<QSize>("size");

    QTest::newRow("square on whole pixels") << Rectangle({2, 2}, {6, 6}) << QSize(8, 8);
    QTest::newRow("edges between pixels") << Rectangle({1.25, 2.5}, {5.75, 6.625}) << QSize(8, 8);
    QTest::newRow("slanted edges") << Polygon({{0.5, 0.5}, {7.5, 1.7}, {3.2, 7.9}}) << QSize(8, 8);
    QTest::newRow("an edge along many pixels of a row")
        << Polygon({{0, 3.2}, {60.5, 3.9}, {0.3, 4.8}}) << QSize(64, 8);
    QTest::newRow("over many rows") << Polygon({{1, 0.5}, {7, 70.3}, {2.5, 69}}) << QSize(8, 72);
    QTest::newRow("reaching past every edge")
        << Rectangle({-100, -50}, {3.5, 60}) + Rectangle({5.5, -20}, {300, 4.25}) << QSize(8, 8);
    QTest::newRow("in a pixel of its own") << Rectangle({3.1, 3.2}, {3.7, 3.9}) << QSize(8, 8);
    // Filled by the non-zero rule, as glyphs are. Where both cover part of
    // one pixel, their areas add up, as in Qt's own filling.
    QPainterPath overlapping = Rectangle({1, 1}, {5, 5});
    overlapping.addPath(Rectangle({3.25, 2.5}, {7, 7}));
    QTest::newRow("overlapping, turning the same way") << overlapping << QSize(8, 8);
    QPainterPath ring = Rectangle({0.5, 0.5}, {7.5, 7.5});
    ring.addPath(Polygon({{2.25, 2.25}, {2.25, 5.75}, {5.75, 5.75}, {5.75, 2.25}}));
    QTest::newRow("a hole turning the other way") << ring << QSize(8, 8);
}

// Qt's clipping follows curves too coarsely to tell: the area of a circle
// in each pixel is summed over thin columns of it instead.
void TestOutlineCoverage::followsCurves()
{
    const QPointF centre(10.3, 9.7);
    const double radius = 7.6;
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    const QImage coverage = FlatOutlines(circle).Coverage(QPointF(), QSize(21, 20));
    constexpr int columns = 2000;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 21; ++x) {
            double area = 0;
            for (int c = 0; c < columns; ++c) {
                const double dx = x + (c + 0.5) / columns - centre.x();
                if (std::abs(dx) >= radius)
                    continue;
                const double half = std::sqrt(radius * radius - dx * dx);
                const double top = std::max<double>(y, centre.y() - half);
                const double bottom = std::min<double>(y + 1, centre.y() + half);
                area += std::max(0.0, bottom - top) / columns;
            }
            // Lines within a twentieth of a pixel of a curve leave out at
            // most two thirds of that along each pixel they cross.
            const int found = coverage.pixelColor(x, y).alpha();
            QVERIFY2(std::abs(found - 255 * area) <= 9,
                     qPrintable(QStringLiteral("at %1, %2: %3 for %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(found)
                                    .arg(255 * area)));
        }
    }
}

void TestOutlineCoverage::coversTheAreaInside()
{
    QFETCH(QPainterPath, outlines);
    QFETCH(QSize, size);

    const QImage coverage = FlatOutlines(outlines).Coverage(QPointF(), size);
    QCOMPARE(coverage.size(), size);
    QPainterPath winding = outlines;
    winding.setFillRule(Qt::WindingFill);
    winding = winding.simplified();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double expected = 255 * AreaInPixel(winding, x, y);
            const int found = coverage.pixelColor(x, y).alpha();
            // Curves are followed by lines to within a twentieth of a pixel.
            QVERIFY2(
                std::abs(found - expected) <= 1.5,
                qPrintable(
                    QStringLiteral("at %1, %2: %3 for %4").arg(x).arg(y).arg(found).arg(expected)));
        }
    }
}

// A text's masks in pictures of other heights start at other rows: moved
// with the image by whole rows, the same outlines cover exactly alike.
void TestOutlineCoverage::wholeRowsAwayAlike()
{
    QPainterPath circle;
    circle.addEllipse(QPointF(10.3, 9.7), 7.6, 7.6);
    const QImage coverage = FlatOutlines(circle).Coverage(QPointF(), QSize(21, 20));
    for (const int rows : {1, 3, 16, 21, 37, 1000}) {
        const QImage taller = FlatOutlines(circle).Coverage(QPointF(), QSize(21, 20 + rows), -rows);
        QCOMPARE(taller.copy(0, rows, 21, 20), coverage);
    }
    QCOMPARE(FlatOutlines(circle).Coverage(QPointF(), QSize(21, 17), 3),
             coverage.copy(0, 3, 21, 17));
}

void TestOutlineCoverage::movedAsTheOutlinesMoved_data()
{
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("a quarter right, half down") << QPointF(0.25, 0.5);
    QTest::newRow("three quarters right") << QPointF(0.75, 0);
    QTest::newRow("whole and half pixels back") << QPointF(-3.5, -7);
}

// The copies of a text a fraction of a pixel apart are covered from lines
// followed once: moved with them, they cover as the moved outlines do.
void TestOutlineCoverage::movedAsTheOutlinesMoved()
{
    QFETCH(QPointF, offset);

    QPainterPath outlines;
    outlines.addEllipse(QPointF(10.3, 9.7), 7.6, 7.6);
    outlines.addRect(QRectF(2.1, 3.3, 15.2, 4.45));
    outlines.setFillRule(Qt::WindingFill);
    const QImage moved = FlatOutlines(outlines).Coverage(offset, QSize(26, 24));
    QCOMPARE(moved, FlatOutlines(outlines.translated(offset)).Coverage(QPointF(), QSize(26, 24)));
    // And not as they lay before.
    QVERIFY(moved != FlatOutlines(outlines).Coverage(QPointF(), QSize(26, 24)));
}

// A letter with a thousand marks stacked on it: whatever the rounding of
// each, nothing is left of them to the right.
void TestOutlineCoverage::outlinesOnTopOfOneAnotherLeaveNothingBeside()
{
    QPainterPath stacked;
    for (int i = 0; i < 1300; ++i)
        stacked.addEllipse(QPointF(50.3 + i * 1e-3, 60.1 - i * 1e-3), 41.7, 50.3);
    const QImage coverage = FlatOutlines(stacked).Coverage(QPointF(), QSize(500, 120));
    for (int y = 0; y < 120; ++y) {
        for (int x = 95; x < 500; ++x)
            QCOMPARE(coverage.pixelColor(x, y).alpha(), 0);
    }
    QCOMPARE(coverage.pixelColor(50, 60).alpha(), 255);
}

// 2^12 squares on one another sum to 2^32 times a pixel's parts: what
// adds them up in 32 bits would find nothing inside.
void TestOutlineCoverage::asManyOutlinesOnTopOfOneAnotherAsWrapThirtyTwoBitsCover()
{
    QPainterPath stacked;
    for (int i = 0; i < 4096; ++i)
        stacked.addRect(2, 2, 4, 4);
    const QImage coverage = FlatOutlines(stacked).Coverage(QPointF(), QSize(8, 8));
    QCOMPARE(coverage.pixelColor(3, 3).alpha(), 255);
    QCOMPARE(coverage.pixelColor(7, 3).alpha(), 0);
}

void TestOutlineCoverage::oddOutlinesCoverNothingOrAreCut_data()
{
    QTest::addColumn<QPainterPath>("outlines");
    QTest::addColumn<int>("covered");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("nothing") << QPainterPath() << 0;
    QTest::newRow("a line") << Polygon({{1, 1}, {6, 6}}) << 0;
    QTest::newRow("not a number") << Polygon({{1, 1}, {nan, 6}, {6, 6}}) << 0;
    QTest::newRow("infinitely far") << Polygon({{1, 1}, {infinity, 6}, {6, 6}}) << 0;
    QPainterPath beside = Polygon({{1, 1}, {nan, 6}, {6, 6}});
    beside.addPath(Rectangle({2, 2}, {4, 4}));
    QTest::newRow("beside one not a number") << beside << 4 * 255;
    QTest::newRow("far beyond the edges") << Rectangle({-1e30, -1e30}, {1e30, 1e30}) << 64 * 255;
    // Its edge crosses each row over far more columns than an int counts.
    QTest::newRow("an edge far wider than the image")
        << Polygon({{0.5, 0}, {1e11, 10}, {0.5, 10}}) << -1;
    QTest::newRow("a curve far out") << [] {
        QPainterPath path(QPointF(0, 0));
        path.cubicTo(1e12, 4, -1e12, 8, 0, 8);
        path.closeSubpath();
        return path;
    }() << -1;
}

void TestOutlineCoverage::oddOutlinesCoverNothingOrAreCut()
{
    QFETCH(QPainterPath, outlines);
    QFETCH(int, covered);

    const QImage coverage = FlatOutlines(outlines).Coverage(QPointF(), QSize(8, 8));
    int sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            sum += coverage.pixelColor(x, y).alpha();
    }
    if (covered >= 0)
        QCOMPARE(sum, covered);
}

QTEST_GUILESS_MAIN(TestOutlineCoverage)
#include "tst_outlinecoverage.moc"
