// SPDX-License-Identifier: MIT
#include "directoryentries.h"
#include "drawnpicture.h"
#include "filecontents.h"
#include "otherreaders.h"
#include "picturecomparison.h"
#include "rendercommand.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>

namespace {

const QStringList redBrulomka{"--text", "Brulomka", "--height", "60", "--color", "clRed"};

// A picture brulomka-render wrote into a folder of the case's.
struct Drawn
{
    Result result;
    QString path;
};

Drawn Draw(const QTemporaryDir &directory, const QStringList &arguments, const QString &name)
{
    const QString path = directory.filePath(name);
    return {Command(arguments + QStringList{"--output", path}, directory.path()).Run(), path};
}

// What every other format is compared with: the PNG of the same command line.
QImage DrawnPng(const QTemporaryDir &directory, const QStringList &arguments)
{
    const Drawn png = Draw(directory, arguments, QStringLiteral("reference.png"));
    return png.result.Succeeded() ? QImage(png.path, "PNG") : QImage();
}

ReadBack ReadBackAs(const QString &extension, const QString &path, QSize size, bool transparent)
{
    if (extension == u"svg")
        return RasteriseSvg(path, size);
    if (extension == u"pdf")
        return RasterisePdf(path, size, transparent);
    return ReadWithImageMagick(path);
}

// How far a picture read back may be off the PNG: how far a channel, how near
// the ink's edges and on what share of the pixels there. A lossless format
// is read back to the pixel; a drawing a third of a pixel off differs on
// three times the share a vector picture is allowed.
struct Leeway
{
    int tolerance = 0;
    int reach = 0;
    double share = 0;
};

Leeway LeewayOf(const QString &extension)
{
    if (extension == u"jpg")
        return {16, 2, 0.5};
    // librsvg antialiases as finely as Qt does; poppler's pdftoppm less so.
    if (extension == u"svg")
        return {16, 1, 0.05};
    if (extension == u"pdf")
        return {32, 1, 0.05};
    return {};
}

// Empty when the pictures are alike within the leeway.
QString Unlike(const QImage &expected, const QImage &actual, const Leeway &leeway)
{
    const EdgeDifferences found =
        CompareAlongEdges(expected, actual, leeway.tolerance, leeway.reach);
    if (found.offEdges == 0 && found.differing <= leeway.share * found.edgePixels)
        return {};
    return QStringLiteral("%1 pixels differ, %2 of them off the ink's edges, of %3 edge pixels")
        .arg(found.differing)
        .arg(found.offEdges)
        .arg(found.edgePixels);
}

// The attributes of the root element and the names of all elements.
struct SvgOutline
{
    QXmlStreamAttributes root;
    QSet<QString> elements;
    // Every coordinate of every path.
    QList<QPointF> points;
    QString problem;
};

SvgOutline ReadSvg(const QByteArray &svg)
{
    SvgOutline outline;
    QXmlStreamReader reader(svg);
    static const QRegularExpression number(QStringLiteral(R"(-?[0-9.]+(?:e[-+]?[0-9]+)?)"));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (outline.elements.isEmpty())
            outline.root = reader.attributes();
        outline.elements.insert(reader.name().toString());
        const QString path = reader.attributes().value(QStringLiteral("d")).toString();
        QList<double> values;
        for (const QRegularExpressionMatch &match : number.globalMatch(path))
            values << match.captured().toDouble();
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            outline.points << QPointF(values[i], values[i + 1]);
    }
    if (reader.hasError())
        outline.problem = reader.errorString();
    return outline;
}

QString PdfInfo(const QString &path, const QString &field)
{
    const ToolRun info = RunTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.standardOutput)).captured(1).trimmed();
}

// The lines a poppler tool lists below its two lines of column heads.
QStringList ListedBelowTheHeads(const QString &tool, const QStringList &arguments)
{
    const ToolRun run = RunTool(tool, arguments);
    QStringList lines = QString::fromUtf8(run.standardOutput).split(u'\n', Qt::SkipEmptyParts);
    return run.Succeeded() ? lines.mid(2) : QStringList{run.Describe()};
}

QImage OverWhite(const QImage &picture)
{
    QImage white(picture.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, picture);
    return white;
}

// A pixel of the colour whose neighbours all have it too.
QPoint WithinInk(const QImage &picture, QRgb colour)
{
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < picture.width(); ++x) {
            bool all = true;
            for (int dy = -1; all && dy <= 1; ++dy)
                for (int dx = -1; all && dx <= 1; ++dx)
                    all = picture.pixel(x + dx, y + dy) == colour;
            if (all)
                return QPoint(x, y);
        }
    }
    return QPoint();
}
} // namespace

class TestRenderFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatFollowsTheName_data();
    void formatFollowsTheName();
    void readBackByOtherPrograms_data();
    void readBackByOtherPrograms();
    void svgIsOutlinesOfTheSize_data();
    void svgIsOutlinesOfTheSize();
    void pdfIsOnePageOfOutlines_data();
    void pdfIsOnePageOfOutlines();
    void transparentBackground_data();
    void transparentBackground();
    void sizeKeepsTheCopiesInPlace_data();
    void sizeKeepsTheCopiesInPlace();
    void fitIsTheCropOfAWidePicture_data();
    void fitIsTheCropOfAWidePicture();
    void fitWithoutInkIsThePictureArea();
    void fitTooLarge_data();
    void fitTooLarge();
    void extremeHeightsStayCutToThePicture_data();
    void extremeHeightsStayCutToThePicture();
    void longTextCostsItsVisiblePart_data();
    void longTextCostsItsVisiblePart();
};

void TestRenderFormats::initTestCase()
{
    // The pictures at the largest sizes are bigger than Qt reads by default.
    QImageReader::setAllocationLimit(1024);
}

void TestRenderFormats::formatFollowsTheName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // The bytes the file starts with, as a regular expression over Latin-1.
    QTest::addColumn<QString>("magic");

    const QString png = QStringLiteral("^\x89PNG\r\n\x1a\n");
    const QString jpeg = QStringLiteral("^\xff\xd8\xff");
    // The lossless kind of WebP, VP8L.
    const QString webp = QStringLiteral("^RIFF....WEBPVP8L");
    const QString bmp = QStringLiteral("^BM");
    const QString tiff = QStringLiteral("^(II\\*\\x00|MM\\x00\\*)");
    const QString svg = QStringLiteral("^<\\?xml[^>]*>\\s*<svg ");
    const QString pdf = QStringLiteral("^%PDF-1\\.");
    const struct
    {
        const char *output;
        QString magic;
    } names[] = {
        {"out.png", png},   {"out.PNG", png},   {"out.JpG", jpeg},  {"out.jpeg", jpeg},
        {"out.JPEG", jpeg}, {"out.webp", webp}, {"out.WebP", webp}, {"out.bmp", bmp},
        {"out.tif", tiff},  {"out.TIFF", tiff}, {"out.svg", svg},   {"out.Svg", svg},
        {"out.pdf", pdf},   {"out.PDF", pdf},   {"out", png},       {"out.picture.svg", svg},
    };
    for (const auto &name : names)
        QTest::addRow("%s", name.output) << redBrulomka << name.output << name.magic;
    QTest::newRow("--format over the extension")
        << redBrulomka + QStringList{"--format", "jpeg"} << "out.png" << jpeg;
    QTest::newRow("--format by an extension, in another case")
        << redBrulomka + QStringList{"--format", "TIF"} << "out.png" << tiff;
    const struct
    {
        const char *format;
        QString magic;
    } formats[] = {{"png", png},   {"jpeg", jpeg}, {"webp", webp}, {"bmp", bmp},
                   {"tiff", tiff}, {"svg", svg},   {"pdf", pdf}};
    for (const auto &format : formats)
        QTest::addRow("standard output, --format %s", format.format)
            << redBrulomka + QStringList{"--format", format.format} << "-" << format.magic;
    QTest::newRow("standard output, no format") << redBrulomka << "-" << png;
}

void TestRenderFormats::formatFollowsTheName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, magic);

    const QTemporaryDir directory;
    const Result result =
        Command(arguments + QStringList{"--output", output}, directory.path()).Run();
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const QByteArray written =
        output == u"-" ? result.standardOutput : ReadFile(directory.filePath(output));
    QVERIFY2(
        QString::fromLatin1(written.first(std::min<qsizetype>(written.size(), 64)))
            .contains(QRegularExpression(magic, QRegularExpression::DotMatchesEverythingOption)),
        qPrintable(QString::fromLatin1(written.left(32).toHex(' '))));
    QCOMPARE(Entries(directory.path()), output == u"-" ? QStringList() : QStringList{output});
}

void TestRenderFormats::readBackByOtherPrograms_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("arguments");

    const struct
    {
        const char *name;
        QStringList arguments;
        bool transparent;
    } pictures[] = {
        {"Brulomka 60 clRed", redBrulomka, false},
        {"Tieň -120, scale 1.5",
         {"--text", "Tieň", "--height", "-120", "--color", "#1060c0", "--scale", "1.5"},
         false},
        {"sem píš 200 on yellow, cut at the right",
         {"--text", "sem píš", "--height", "200", "--background", "clYellow"},
         false},
        {"sem píš 40, scale 2, wide",
         {"--height", "40", "--scale", "2", "--size", "600x120"},
         false},
        {"Brulomka fitted", redBrulomka + QStringList{"--fit"}, false},
        {"Tieň 60 on transparent",
         {"--text", "Tieň", "--height", "60", "--color", "clRed", "--background", "transparent"},
         true},
    };
    const struct
    {
        const char *extension;
        bool holdsTransparency;
    } formats[] = {
        // Read back by ImageMagick rather than by Qt, which wrote it.
        {"png", true},  {"webp", true}, {"bmp", false}, {"tif", true},
        {"jpg", false}, {"svg", true},  {"pdf", true},
    };
    for (const auto &format : formats) {
        for (const auto &picture : pictures) {
            if (picture.transparent && !format.holdsTransparency)
                continue;
            QTest::addRow("%s: %s", format.extension, picture.name)
                << format.extension << picture.arguments;
        }
    }
}

// Each format, read back by a program other than the one that wrote it, is
// the PNG's picture: to the pixel when it is lossless, and off only along the
// ink's edges when it is JPEG or a vector picture another program rasterised.
void TestRenderFormats::readBackByOtherPrograms()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, arguments);

    const QTemporaryDir directory;
    const QImage expected = DrawnPng(directory, arguments);
    QVERIFY(!expected.isNull());
    const Drawn drawn = Draw(directory, arguments, QStringLiteral("out.") + extension);
    QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
    const ReadBack read = ReadBackAs(extension, drawn.path, expected.size(),
                                     arguments.contains(QStringLiteral("transparent")));
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.picture.size(), expected.size());

    const QString unlike = Unlike(expected, read.picture, LeewayOf(extension));
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
}

void TestRenderFormats::svgIsOutlinesOfTheSize_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");

    QTest::newRow("the picture area") << redBrulomka << QSize(497, 273);
    QTest::newRow("scale 2") << redBrulomka + QStringList{"--scale", "2"} << QSize(994, 546);
    QTest::newRow("size 640x120") << redBrulomka + QStringList{"--size", "640x120"}
                                  << QSize(640, 120);
    // Half pixels round up, as the raster picture's do.
    QTest::newRow("size 101x33, scale 1.5")
        << redBrulomka + QStringList{"--size", "101x33", "--scale", "1.5"} << QSize(152, 50);
    // As large as the fitted PNG.
    QTest::newRow("fit") << redBrulomka + QStringList{"--fit"} << QSize();
    QTest::newRow("transparent") << redBrulomka + QStringList{"--background", "transparent"}
                                 << QSize(497, 273);
}

// Exactly as many pixels as the raster picture, with no physical size, and
// nothing in it but outlines: no text that needs a font, no picture of pixels.
void TestRenderFormats::svgIsOutlinesOfTheSize()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);

    const QTemporaryDir directory;
    if (size.isEmpty())
        size = DrawnPng(directory, arguments).size();
    const Drawn drawn = Draw(directory, arguments, QStringLiteral("out.svg"));
    QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
    const QByteArray svg = ReadFile(drawn.path);
    const SvgOutline outline = ReadSvg(svg);
    QVERIFY2(outline.problem.isEmpty(), qPrintable(outline.problem));

    QCOMPARE(outline.root.value(QStringLiteral("width")).toString(), QString::number(size.width()));
    QCOMPARE(outline.root.value(QStringLiteral("height")).toString(),
             QString::number(size.height()));
    QCOMPARE(outline.root.value(QStringLiteral("viewBox")).toString(),
             QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
    QVERIFY(!svg.contains("<text"));
    const QSet<QString> drawing{"svg", "title", "desc", "defs", "g", "path"};
    QVERIFY2(drawing.contains(outline.elements),
             qPrintable(QStringList(outline.elements.values()).join(u' ')));
    QVERIFY(outline.elements.contains(QStringLiteral("path")));
}

void TestRenderFormats::pdfIsOnePageOfOutlines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pageSize");

    // 96 pixels to the inch: three quarters of a point each.
    QTest::newRow("the picture area") << redBrulomka << "372.75 x 204.75 pts";
    QTest::newRow("scale 2") << redBrulomka + QStringList{"--scale", "2"} << "745.5 x 409.5 pts";
    QTest::newRow("size 1333x1") << redBrulomka + QStringList{"--size", "1333x1"}
                                 << "999.75 x 0.75 pts";
    QTest::newRow("transparent") << redBrulomka + QStringList{"--background", "transparent"}
                                 << "372.75 x 204.75 pts";
}

void TestRenderFormats::pdfIsOnePageOfOutlines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, pageSize);

    const QTemporaryDir directory;
    const Drawn drawn = Draw(directory, arguments, QStringLiteral("out.pdf"));
    QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
    QCOMPARE(PdfInfo(drawn.path, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(PdfInfo(drawn.path, QStringLiteral("Page size")), pageSize);
    QCOMPARE(ListedBelowTheHeads(QStringLiteral("pdffonts"), {drawn.path}), QStringList());
    QCOMPARE(ListedBelowTheHeads(QStringLiteral("pdfimages"), {"-list", drawn.path}),
             QStringList());
}

void TestRenderFormats::transparentBackground_data()
{
    QTest::addColumn<QString>("extension");

    for (const char *extension : {"png", "webp", "tif", "svg", "pdf"})
        QTest::newRow(extension) << extension;
}

// Only what a copy touches is not transparent, the glyphs' antialiased edges
// partly so: laid on white, the picture is the one drawn on white.
void TestRenderFormats::transparentBackground()
{
    QFETCH(QString, extension);

    const QTemporaryDir directory;
    const QStringList arguments{"--text", "Tieň", "--height", "100", "--color", "clRed"};
    const QImage onWhite = DrawnPng(directory, arguments);
    QVERIFY(!onWhite.isNull());
    const Drawn drawn = Draw(directory, arguments + QStringList{"--background", "transparent"},
                             QStringLiteral("out.") + extension);
    QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
    const ReadBack read = ReadBackAs(extension, drawn.path, onWhite.size(), true);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    const QImage picture = read.picture.convertToFormat(QImage::Format_ARGB32);

    const QRect front = Measure(onWhite).front;
    QVERIFY(!front.isEmpty());
    for (const QPoint background : {QPoint(0, 0), QPoint(496, 272), QPoint(400, 200),
                                    QPoint(front.left() - 2, front.bottom())})
        QCOMPARE(qAlpha(picture.pixel(background)), 0);
    // Inside a glyph of the front copy, where it covers whole pixels.
    const QPoint inside = WithinInk(onWhite, qRgb(255, 0, 0));
    QVERIFY(!inside.isNull());
    QCOMPARE(picture.pixel(inside), qRgba(255, 0, 0, 255));
    qsizetype partlyTransparent = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            partlyTransparent += qAlpha(picture.pixel(x, y)) % 255 != 0;
    QVERIFY2(partlyTransparent > 100, qPrintable(QString::number(partlyTransparent)));

    // Unpremultiplied and laid on white again, a channel may round two off.
    Leeway leeway = LeewayOf(extension);
    leeway.tolerance = std::max(leeway.tolerance, 2);
    const QString unlike = Unlike(onWhite, OverWhite(picture), leeway);
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
}

void TestRenderFormats::sizeKeepsTheCopiesInPlace_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("wider and taller") << "900x400"
                                      << "clWhite" << qRgb(255, 255, 255);
    QTest::newRow("narrower, on yellow") << "300x273"
                                         << "clYellow" << qRgb(255, 255, 0);
    QTest::newRow("one pixel, on #1060c0") << "1x1"
                                           << "#1060c0" << qRgb(0x10, 0x60, 0xc0);
}

// The copies stand where they stand in the picture area, whatever the size,
// and the whole picture is cleared to the background.
void TestRenderFormats::sizeKeepsTheCopiesInPlace()
{
    QFETCH(QString, size);
    QFETCH(QString, background);
    QFETCH(QRgb, colour);

    const QTemporaryDir directory;
    const QStringList arguments{"--height", "40", "--color", "clRed", "--background", background};
    const QImage area = DrawnPng(directory, arguments);
    const QImage sized = DrawnPng(directory, arguments + QStringList{"--size", size});
    QVERIFY(!area.isNull() && !sized.isNull());
    QCOMPARE(QStringLiteral("%1x%2").arg(sized.width()).arg(sized.height()), size);

    const QRect shared = area.rect() & sized.rect();
    QVERIFY(Same(area.copy(shared), sized.copy(shared)));
    const QPoint corner(sized.width() - 1, sized.height() - 1);
    QCOMPARE(sized.pixel(corner), colour);
    QCOMPARE(sized.pixel(0, 0), colour);
}

void TestRenderFormats::fitIsTheCropOfAWidePicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("scale");

    QTest::newRow("Brulomka 60") << redBrulomka << 1.0;
    QTest::newRow("Tieň -120") << QStringList{"--text", "Tieň", "--height", "-120"} << 1.0;
    QTest::newRow("sem píš 40, scale 2") << QStringList{"--height", "40", "--scale", "2"} << 2.0;
    QTest::newRow("j 200") << QStringList{"--text", "j", "--height", "200"} << 1.0;
    QTest::newRow("W 1") << QStringList{"--text", "W", "--height", "1"} << 1.0;
    QTest::newRow("sem píš 90 on dark blue")
        << QStringList{"--text", "sem píš", "--height", "90", "--background", "#203040"} << 1.0;
}

// The fitted picture is the part of a picture large enough for the whole
// text that holds the ink and ten pixels around it.
void TestRenderFormats::fitIsTheCropOfAWidePicture()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, scale);

    const QTemporaryDir directory;
    const QImage wide = DrawnPng(directory, arguments + QStringList{"--size", "1200x400"});
    const QImage fitted = DrawnPng(directory, arguments + QStringList{"--fit"});
    QVERIFY(!wide.isNull() && !fitted.isNull());

    // The ink is what differs from the corner's colour.
    const QRgb background = wide.pixel(wide.width() - 1, wide.height() - 1);
    const QRect wideInk = OtherThan(wide, background);
    const QRect fittedInk = OtherThan(fitted, background);
    QVERIFY(!fittedInk.isEmpty());
    QVERIFY2(wideInk.left() > 0 && wideInk.top() > 0 && wideInk.right() < wide.width() - 1 &&
                 wideInk.bottom() < wide.height() - 1,
             "the wide picture cuts the text off");

    // A margin a pixel wider where the outlines barely reach into a pixel
    // that their antialiasing leaves untouched.
    const int margin = qRound(10 * scale);
    for (const int side :
         {fittedInk.left(), fittedInk.top(), fitted.width() - 1 - fittedInk.right(),
          fitted.height() - 1 - fittedInk.bottom()})
        QVERIFY2(side >= margin && side <= margin + std::ceil(scale),
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4 in %5x%6")
                                .arg(fittedInk.x())
                                .arg(fittedInk.y())
                                .arg(fittedInk.width())
                                .arg(fittedInk.height())
                                .arg(fitted.width())
                                .arg(fitted.height())));
    // The margin may reach past the wide picture's left or top edge, where a
    // glyph reaches back before its copy's place.
    const QPoint offset = wideInk.topLeft() - fittedInk.topLeft();
    const QRect shared = QRect(offset, fitted.size()) & wide.rect();
    QVERIFY(Same(wide.copy(shared), fitted.copy(shared.translated(-offset))));
}

void TestRenderFormats::fitWithoutInkIsThePictureArea()
{
    const QTemporaryDir directory;
    const QImage fitted = DrawnPng(directory, {"--text", "   ", "--fit"});
    QCOMPARE(fitted.size(), QSize(497, 273));
    QVERIFY(AllWhite(fitted));
}

void TestRenderFormats::fitTooLarge_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("height 2147483647") << QStringList{"--height", "2147483647"};
    QTest::newRow("height -2147483648") << QStringList{"--height", "-2147483648"};
    QTest::newRow("height 20000") << QStringList{"--height", "20000"};
    QTest::newRow("a long text") << QStringList{"--text", QString(2000, u'W'), "--height", "40"};
    QTest::newRow("scale 16") << QStringList{"--text", "Brulomka Brulomka", "--height",
                                             "200",    "--scale",           "16"};
    QTest::newRow("svg") << QStringList{"--height", "20000", "--format", "svg"};
}

// The picture cannot be had: nothing is written, an earlier file stays, and
// the one line says how large it would be.
void TestRenderFormats::fitTooLarge()
{
    QFETCH(QStringList, arguments);

    const QTemporaryDir directory;
    const QByteArray previous = "the picture of an earlier run\n";
    QVERIFY(WriteFile(directory.filePath(QStringLiteral("out.png")), previous));
    const Result result =
        Command(arguments + QStringList{"--fit", "--output", "out.png"}, directory.path()).Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("(\\d+)x(\\d+) pixels, more than 16384"))
            .match(QString::fromUtf8(result.standardError));
    QVERIFY2(size.hasMatch(), qPrintable(Describe(result)));
    QVERIFY(std::max(size.captured(1).toDouble(), size.captured(2).toDouble()) > 16384);
    QCOMPARE(ReadFile(directory.filePath(QStringLiteral("out.png"))), previous);
    QCOMPARE(Entries(directory.path()), QStringList{"out.png"});
}

void TestRenderFormats::extremeHeightsStayCutToThePicture_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("largest");

    // A full block covers the picture at the largest heights; the accents
    // reach into it from below at some of them. A few glyphs for each of
    // the sixteen copies, whatever the height.
    for (const char *extension : {"svg", "pdf"}) {
        for (const int height : {INT_MIN, INT_MAX, -1000000, 20000, 2000, 1}) {
            for (const char *text : {"█", "ŤÅ", "Brulomka"})
                QTest::addRow("%s: %s at %d", extension, text, height)
                    << extension << QString::fromUtf8(text) << height << qint64(200'000);
        }
        // The largest files: thousands of letters a pixel high filling the
        // picture, each with pieces thinner than the detail left out. They
        // stay below what librsvg and libxml2 read without a special flag.
        QTest::addRow("%s: 3000 ẵ at 1", extension)
            << extension << QString::fromUtf8("ẵ").repeated(3000) << 1 << qint64(10'000'000);
    }
}

// However large the outlines, or however many, only what lies at the
// picture is written, so the file stays small and the picture is the raster
// one.
void TestRenderFormats::extremeHeightsStayCutToThePicture()
{
    QFETCH(QString, extension);
    QFETCH(QString, text);
    QFETCH(int, height);
    QFETCH(qint64, largest);

    const QTemporaryDir directory;
    const QStringList arguments{"--text", text, "--height", QString::number(height)};
    const QImage expected = DrawnPng(directory, arguments);
    QVERIFY(!expected.isNull());
    const Drawn drawn = Draw(directory, arguments, QStringLiteral("out.") + extension);
    QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
    const qint64 size = QFileInfo(drawn.path).size();
    QVERIFY2(size < largest, qPrintable(QString::number(size)));

    const ReadBack read = ReadBackAs(extension, drawn.path, expected.size(), false);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    // Glyphs a pixel high are edges through and through, where poppler's
    // coarser antialiasing differs on many: here it counts where they are.
    Leeway leeway = LeewayOf(extension);
    leeway.share = 1;
    const QString unlike = Unlike(expected, read.picture, leeway);
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));

    if (extension == u"svg") {
        const SvgOutline outline = ReadSvg(ReadFile(drawn.path));
        const QRectF near = QRectF(expected.rect()).adjusted(-1, -1, 1, 1);
        for (const QPointF &point : outline.points)
            QVERIFY2(near.contains(point),
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }
}

void TestRenderFormats::longTextCostsItsVisiblePart_data()
{
    QTest::addColumn<QString>("extension");

    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
}

// Only the glyphs that reach the picture are written: a text of a hundred
// thousand characters makes the file its first two thousand make, which
// already run past the right edge.
void TestRenderFormats::longTextCostsItsVisiblePart()
{
    QFETCH(QString, extension);

    const QTemporaryDir directory;
    const QString words = QStringLiteral("sem píš ").repeated(12500);
    qint64 sizes[2] = {};
    for (const int length : {2000, 100000}) {
        const Drawn drawn = Draw(directory, {"--text", words.left(length), "--height", "1"},
                                 QStringLiteral("%1.%2").arg(length).arg(extension));
        QVERIFY2(drawn.result.Succeeded(), qPrintable(Describe(drawn.result)));
        sizes[length == 100000] = QFileInfo(drawn.path).size();
    }
    QCOMPARE(sizes[1], sizes[0]);
}

QTEST_GUILESS_MAIN(TestRenderFormats)

#include "tst_render_formats.moc"
