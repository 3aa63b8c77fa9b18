// SPDX-License-Identifier: MIT
#include "directoryentries.h"
#include "drawnpicture.h"
#include "filecontents.h"
#include "fontconfiguration.h"
#include "rendercommand.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>

namespace {

// The default text, spelled out so that a wrong default is seen.
const QString defaultText = QStringLiteral("sem píš");

} // namespace

// Qt Test calls each _data slot first and then the slot of the same name once per row. A QFETCH
// must repeat the name and type of a column of that table. Temporary directories are made inside
// the test functions, so each row starts with fresh ones and the order of rows does not matter.
class TestBrulomkaRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badCommandLine_data();
    void badCommandLine();
    void undecodableArgument_data();
    void undecodableArgument();
    void equivalentCommandLines_data();
    void equivalentCommandLines();
    void pictureSize_data();
    void pictureSize();
    void frontAndBand_data();
    void frontAndBand();
    void scriptWithoutFontDrawsQuietly();
    void standardOutput();
    void textFile_data();
    void textFile();
    void writeFailure_data();
    void writeFailure();
    void fullDisk_data();
    void fullDisk();
    void arialUnavailable();
    void noFontAtAll_data();
    void noFontAtAll();
    void existingOutput_data();
    void existingOutput();
    void withoutRuntimeDirectory_data();
    void withoutRuntimeDirectory();
    void helpAndVersion_data();
    void helpAndVersion();
    void userFontSettingsChangeNothing_data();
    void userFontSettingsChangeNothing();
};

// Runs once before the tests, so the limit holds for each picture they load. The largest,
// 7952x4368 at four bytes a pixel, needs about 133 megabytes; the limit is counted in megabytes.
void TestBrulomkaRender::initTestCase()
{
    // The picture at the largest scale is bigger than Qt reads by default.
    QImageReader::setAllocationLimit(512);
}

void TestBrulomkaRender::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What the one line on standard error must contain for the user to find the mistake.
    QTest::addColumn<QString>("named");

    // Decimal heights must fit a signed 32-bit integer: 2147483648 and -2147483649 are each one
    // too far. Hexadecimal ones must fit 32 bits, so 0x100000000 is refused. A space is refused
    // after the number but accepted before it, see " 32" in equivalentCommandLines_data(). The
    // last entry is 12 in full-width digits, which a digit test made for Unicode would let
    // through.
    const QStringList badHeights{
        "",           "abc",         "1.5",        "12 ",         "-$10",        "0x",
        "$",          "x",           "0x-1",       "+-1",         "- 1",         "\t1",
        "1e3",        "0x1 ",        "2147483648", "-2147483649", "0x100000000", "$123456789",
        "$FFFFFFFFF", "\uFF11\uFF12"};
    // The rows are named after the value they try, so a failure shows which spelling was accepted.
    // addRow() formats the name as printf does, hence the qPrintable().
    for (const QString &height : badHeights)
        QTest::addRow("height \"%s\"", qPrintable(height))
            << WithOutput({"--height", height}) << "--height";

    // A colour number ends at 0xFFFFFF here: 0x1000000, 16777216 and $1000000 are the same value,
    // one beyond it. "#+FFFFF" and "#FF 000" have six characters after the "#" but not six digits,
    // so checking the length and handing the rest to a lenient number parser is not enough.
    const QStringList badColors{"",        "red",       "clMaroo",  "clRed ",   " clRed",
                                "#FF000",  "#FF00000",  "#GG0000",  "FF0000",   "#FF 000",
                                "#+FFFFF", "0x1000000", "16777216", "$1000000", "0x"};
    for (const QString &color : badColors)
        QTest::addRow("color \"%s\"", qPrintable(color))
            << WithOutput({"--color", color}) << "--color";

    // The range is 0.1 to 16 with both ends allowed, as pictureSize_data() draws at exactly these;
    // 0.09 and 16.01 lie just outside. "nan" needs care in the program: it is neither below 0.1
    // nor above 16, so a check that only asks these two questions accepts it.
    const QStringList badScales{"0", "17", "x", "nan", "inf", "", "0.09", "16.01", "-1", "2x"};
    for (const QString &scale : badScales)
        QTest::addRow("scale \"%s\"", qPrintable(scale))
            << WithOutput({"--scale", scale}) << "--scale";

    // The option has to come last for its value to be missing. Anything after it, even another
    // option, could be taken as the value.
    QTest::newRow("height without a value")
        << QStringList{"--output", "out.png", "--height"} << "--height";
    QTest::newRow("text and text file")
        << WithOutput({"--text", "a", "--text-file", "text.txt"}) << "--text-file";
    QTest::newRow("missing text file")
        << WithOutput({"--text-file", "missing.txt"}) << "--text-file";
    QTest::newRow("text file is a directory") << WithOutput({"--text-file", "."}) << "--text-file";
    QTest::newRow("no output") << QStringList{"--height", "32"} << "--output";
    QTest::newRow("output without a value")
        << QStringList{"--height", "32", "--output"} << "--output";
    QTest::newRow("empty output") << QStringList{"--output", ""} << "--output";
    // What a shell passes on when the text is typed without quotes: "sem" becomes the value of
    // --text and "píš" is left over. The error has to name the leftover word.
    QTest::newRow("stray argument") << WithOutput({"--text", "sem", "píš"}) << "píš";
    QTest::newRow("unknown option") << WithOutput({"--bogus"}) << "bogus";
    QTest::newRow("British spelling") << WithOutput({"--colour", "clRed"}) << "colour";

    // The line lists the formats.
    const QString formats = QStringLiteral("png, jpeg, webp, bmp, tiff, svg or pdf");
    QTest::newRow("extension of no format") << QStringList{"--output", "out.gif"} << formats;
    // The long s, U+017F, has S as its upper case, so a comparison that ignores case by the rules
    // of Unicode would take "ſvg" for "svg".
    QTest::newRow("extension with a long s") << QStringList{"--output", "out.ſvg"} << formats;
    for (const char *format : {"gif", "", ".png", "ſvg"})
        QTest::addRow("format \"%s\"", format) << WithOutput({"--format", format}) << formats;
    // JPEG and BMP are refused a transparent background. "out.BMP" also shows that the format is
    // recognised from an extension in capitals, since otherwise the error would list the formats
    // and not mention the background.
    for (const char *output : {"out.jpg", "out.BMP"})
        QTest::addRow("transparent %s", output)
            << QStringList{"--output", output, "--background", "transparent"}
            << "--background transparent";
    // The word for a transparent background is accepted in any case, so the complaint must be
    // about JPEG, chosen here by --format. Among the bad backgrounds below, "transparent " with a
    // space after it is refused.
    QTest::newRow("transparent, --format jpeg")
        << WithOutput({"--format", "jpeg", "--background", "TRANSPARENT"}) << "JPEG";
    for (const char *background : {"", "none", "clNone", "transparent ", "white", "#FFF"})
        QTest::addRow("background \"%s\"", background)
            << WithOutput({"--background", background}) << "--background";
    // Both sides are plain decimal numbers from 1 to 16384 with a small x between them: no sign,
    // space, exponent or hexadecimal prefix. 99999999999 overflows 32 bits and must not wrap round
    // to something acceptable. The error states the limit whatever the mistake, so that is what
    // the rows look for.
    for (const char *size :
         {"", "0x10", "10x0", "16385x10", "10x16385", "10", "10x", "x10", "-5x5", "+5x5",
          "10x10x10", " 10x10", "10 x 10", "10×10", "1e3x10", "99999999999x1", "１０x10"})
        QTest::addRow("size \"%s\"", size) << WithOutput({"--size", size}) << "16384";
    QTest::newRow("size and fit") << WithOutput({"--size", "100x100", "--fit"}) << "--fit";
    // The limit holds for the picture after scaling. 8193 is a good width by itself, but 8193 * 2
    // = 16386 is above 16384, and the error gives the scaled size, 16386x200.
    QTest::newRow("size beyond the largest at the scale")
        << WithOutput({"--size", "8193x100", "--scale", "2"}) << "16386x200";
    // 4 * 0.1 = 0.4 rounds to 0, which would leave a picture without pixels.
    QTest::newRow("size below a pixel at the scale")
        << WithOutput({"--size", "4x4", "--scale", "0.1"}) << "0x0";
}

void TestBrulomkaRender::badCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    const QTemporaryDir directory;
    const Result result = Command(arguments, directory.path()).Run();
    // Exit code 2 stands for a mistake in the arguments or in the text they lead to.
    // writeFailure() and noFontAtAll() expect 1, for a correct command line whose picture could
    // not be made or stored.
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(named), qPrintable(Describe(result)));
    QCOMPARE(result.standardOutput, QByteArray());
    // A refused command line must not leave an empty or partial picture behind. The comparison
    // covers the whole directory, so a temporary file would be seen as well.
    QCOMPARE(Entries(directory.path()), QStringList());
}

void TestBrulomkaRender::undecodableArgument_data()
{
    // These arguments come before the bad one, which is added at the end. It is kept apart as a
    // QByteArray because a QString cannot hold bytes that are not text: they would be changed on
    // the way in.
    QTest::addColumn<QStringList>("arguments");
    // The last argument, as bytes.
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QString>("option");

    const QStringList text{"--output", "out.png", "--text"};
    // A hexadecimal escape in a C++ literal takes in as many hexadecimal digits as follow. The
    // character after one must therefore not be such a digit, or the literal has to be split.
    QTest::newRow("text with a lone 0xFF") << text << QByteArray("sem \xff") << "--text";
    QTest::newRow("text in Windows-1250") << text << QByteArray("sem p\xed\x9a") << "--text";
    QTest::newRow("text cut inside a character") << text << QByteArray("sem p\xc3") << "--text";
    QTest::newRow("text with an overlong slash") << text << QByteArray("\xc0\xaf") << "--text";
    QTest::newRow("text with a surrogate") << text << QByteArray("\xed\xa0\x80") << "--text";
    // Option and value share one argument here. The error must still name the option alone:
    // "--text is not valid UTF-8" is looked for, which "--text=sem ..." would not match.
    QTest::newRow("text=") << QStringList{"--output", "out.png"} << QByteArray("--text=sem \xff")
                           << "--text";
    QTest::newRow("text file") << QStringList{"--output", "out.png", "--text-file"}
                               << QByteArray("t\xff.txt") << "--text-file";
    QTest::newRow("height") << QStringList{"--output", "out.png", "--height"} << QByteArray("1\xff")
                            << "--height";
    QTest::newRow("color") << QStringList{"--output", "out.png", "--color"}
                           << QByteArray("clRed\xff") << "--color";
    // Linux allows such a file name, as names there are just bytes. It is refused all the same, so
    // that no file appears under a name other than the one asked for.
    QTest::newRow("output") << QStringList{"--output"} << QByteArray("out\xff.png") << "--output";
}

// Bytes that are not UTF-8 are refused, rather than drawn or used as the
// replacement character a decoder puts in their place.
void TestBrulomkaRender::undecodableArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, last);
    QFETCH(QString, option);

    const QTemporaryDir directory;
    const Result result = Command(arguments, directory.path()).RawArgument(last).Run();
    QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(option + " is not valid UTF-8"),
             qPrintable(Describe(result)));
    QCOMPARE(result.standardOutput, QByteArray());
    QCOMPARE(Entries(directory.path()), QStringList());
}

void TestBrulomkaRender::equivalentCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("equivalent");
    // A command line that must draw otherwise, so that an option being ignored is seen;
    // empty where both pictures are blank.
    QTest::addColumn<QStringList>("different");

    // Hexadecimal heights fill 32 bits and are read as signed: $FFFFFFC4 is 4294967236, and less
    // 4294967296 that is -60. One sign, leading spaces and leading zeros are accepted, and "0032"
    // is decimal 32, not octal.
    const struct
    {
        const char *form;
        int decimal;
    } heights[] = {{"$20", 32},        {"x20", 32},  {"X20", 32},         {"0x20", 32},
                   {"0X20", 32},       {"$2a", 42},  {"0x2A", 42},        {" 32", 32},
                   {"+32", 32},        {"0032", 32}, {"$0000000020", 32}, {"$FFFFFFFF", -1},
                   {"0xffffffff", -1}, {"  -1", -1}, {"$FFFFFFC4", -60},  {"-0", 0},
                   {"+0", 0},          {"$0", 0}};
    for (const auto &height : heights) {
        // The reference is the plain decimal spelling, and the picture that must differ is one
        // height further: 33 for 32, 0 for -1, 1 for "-0". The largest height is not in this table
        // because adding 1 to 2147483647 would overflow an int.
        const QString decimal = QString::number(height.decimal);
        QTest::addRow("height \"%s\"", height.form)
            << QStringList{"--height", height.form} << QStringList{"--height", decimal}
            << QStringList{"--height", QString::number(height.decimal + 1)};
    }
    // The largest heights draw nothing inside the picture; they must still be accepted.
    QTest::newRow("height $7FFFFFFF") << QStringList{"--height", "$7FFFFFFF"}
                                      << QStringList{"--height", "2147483647"} << QStringList{};
    // Only the top bit is set, so the signed value is the smallest there is. The empty list makes
    // equivalentCommandLines() skip its last comparison.
    QTest::newRow("height $80000000") << QStringList{"--height", "$80000000"}
                                      << QStringList{"--height", "-2147483648"} << QStringList{};

    // Tall enough for the front colour to show. A colour number holds blue in its high
    // byte, #RRGGBB red: "#000080" is navy. "different" is another colour, so that a
    // --color being ignored is seen; for a system colour, its index without the top bit.
    const struct
    {
        // Worked numbers: 8388608 is 0x800000, whose high byte 0x80 is blue, hence clNavy;
        // "#800000" has the same digits but means red, hence clMaroon. 0x8000000F read as a signed
        // 32-bit number is -2147483633, so the four numeric spellings of clBtnFace are one value.
        const char *form;
        const char *name;
        const char *other;
    } colors[] = {
        {"CLRED", "clRed", "clBlue"},
        {"clred", "clRed", "clBlue"},
        {"#FF0000", "clRed", "clBlue"},
        {"#ff0000", "clRed", "clBlue"},
        {"255", "clRed", "clBlue"},
        {" 255", "clRed", "clBlue"},
        {"0xFF", "clRed", "clBlue"},
        {"$ff", "clRed", "clBlue"},
        {"x000000FF", "clRed", "clBlue"},
        {"#000080", "clNavy", "clMaroon"},
        {"8388608", "clNavy", "clMaroon"},
        {"#800000", "clMaroon", "clNavy"},
        {"clbtnface", "clBtnFace", "15"},
        {"CLBTNFACE", "clBtnFace", "15"},
        {"0x8000000F", "clBtnFace", "15"},
        {"$8000000f", "clBtnFace", "15"},
        {"-2147483633", "clBtnFace", "15"},
        {"CLGRADIENTINACTIVECAPTION", "clGradientInactiveCaption", "clBlack"},
    };
    for (const auto &color : colors) {
        QTest::addRow("color \"%s\"", color.form)
            << QStringList{"--height", "60", "--color", color.form}
            << QStringList{"--height", "60", "--color", color.name}
            << QStringList{"--height", "60", "--color", color.other};
    }

    // No options at all against each default written out. If a default changes, this row, the one
    // below and defaultText have to change with it.
    QTest::newRow("defaults") << QStringList{}
                              << QStringList{"--text",  defaultText, "--height", "1",
                                             "--color", "clMaroon",  "--scale",  "1"}
                              << QStringList{"--height", "-1"};
    // The defaults again at a height where text and colour can be seen. The differing text lacks
    // only the accents, so a program that loses them is caught.
    QTest::newRow("default text and colour, tall")
        << QStringList{"--height", "60"}
        << QStringList{"--height", "60", "--text", defaultText, "--color", "clMaroon"}
        << QStringList{"--height", "60", "--text", "sem pis"};
    QTest::newRow("option=value") << QStringList{"--height=0x20", "--color=#FF0000"}
                                  << QStringList{"--height", "32", "--color", "clRed"}
                                  << QStringList{"--height", "32", "--color", "clBlue"};
}

void TestBrulomkaRender::equivalentCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, equivalent);
    QFETCH(QStringList, different);

    const Result result = Render(arguments);
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const Result reference = Render(equivalent);
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    // Two runs that wrote nothing would otherwise count as equal.
    QVERIFY(!reference.written.isEmpty());
    // The files are compared byte by byte, not as decoded pictures. The same drawing must
    // therefore give the same file in each run, with nothing in it, such as a time, that varies.
    // QVERIFY keeps the bytes out of the failure message.
    QVERIFY(result.written == reference.written);

    if (!different.isEmpty()) {
        const Result other = Render(different);
        QVERIFY2(other.Succeeded(), qPrintable(Describe(other)));
        QVERIFY(other.written != reference.written);
    }
}

void TestBrulomkaRender::pictureSize_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");

    // The other sizes follow from this one, each side scaled and rounded by itself: at 1.5 the
    // sides are 745.5 and 409.5, giving 746x410.
    QTest::newRow("default scale") << QStringList{} << QSize(497, 273);
    QTest::newRow("scale 1") << QStringList{"--scale", "1"} << QSize(497, 273);
    QTest::newRow("scale 2") << QStringList{"--scale", "2"} << QSize(994, 546);
    // Half pixels round up.
    QTest::newRow("scale 1.5") << QStringList{"--scale", "1.5"} << QSize(746, 410);
    // 497 * 0.1 = 49.7 becomes 50 and 273 * 0.1 = 27.3 becomes 27, so the rounding goes to the
    // nearest pixel and not just upwards.
    QTest::newRow("smallest scale") << QStringList{"--scale", "0.1"} << QSize(50, 27);
    QTest::newRow("largest scale") << QStringList{"--scale", "16"} << QSize(7952, 4368);
    // The height of the text changes only what is drawn; the picture keeps the size that the scale
    // alone gives it.
    QTest::newRow("tall text") << QStringList{"--height", "60", "--scale", "2"} << QSize(994, 546);
}

void TestBrulomkaRender::pictureSize()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);

    const Result result = Render(arguments);
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    // The signature is checked on the raw bytes. It contains no zero byte, so the literal is
    // compared to its full length.
    QVERIFY(result.written.startsWith("\x89PNG\r\n\x1a\n"));
    QImage picture;
    QVERIFY(picture.loadFromData(result.written, "PNG"));
    QCOMPARE(picture.size(), size);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    // The last column and row are at width - 1 and height - 1. qRgb() sets full opacity and
    // pixel() returns the opacity too, so a transparent corner fails here as well as a coloured
    // one.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
          QPoint(size.width() - 1, size.height() - 1)})
        QCOMPARE(picture.pixel(corner), white);
}

void TestBrulomkaRender::frontAndBand_data()
{
    QTest::addColumn<double>("scale");

    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 1.5") << 1.5;
    QTest::newRow("scale 2") << 2.0;
}

void TestBrulomkaRender::frontAndBand()
{
    QFETCH(double, scale);

    // Pure red sets the front copy apart from the silver band, which lets Measure() find a
    // rectangle for each. The height makes both large enough to compare.
    const QStringList arguments{"--height", "60", "--color", "clRed"};
    const Result unscaled = Render(arguments);
    QVERIFY2(unscaled.Succeeded(), qPrintable(Describe(unscaled)));
    const Result scaled = Render(arguments + QStringList{"--scale", QString::number(scale)});
    QVERIFY2(scaled.Succeeded(), qPrintable(Describe(scaled)));

    QImage picture;
    QVERIFY(picture.loadFromData(scaled.written, "PNG"));
    const Layout layout = Measure(picture);
    QVERIFY2(!layout.front.isEmpty(), "no red front copy");
    QVERIFY2(!layout.band.isEmpty(), "no silver band");

    // The band rises to the upper right behind the front copy: nothing of it is to the
    // left of or below the front copy.
    QVERIFY(layout.band.top() < layout.front.top());
    QVERIFY(layout.band.right() > layout.front.right());
    QVERIFY(layout.band.left() > layout.front.left());
    // Rows are counted downwards, so a smaller top or bottom is higher up. The band ending above
    // the bottom of the front copy is what shows that it rises.
    QVERIFY(layout.band.bottom() < layout.front.bottom());

    // Fifteen copies, each a picture pixel right of and two above the one before: the band
    // reaches 30 picture pixels higher and 15 further right, whatever the scale.
    const auto near = [scale](int measured, double expected) {
        // Two picture pixels of tolerance, turned into device pixels. At scale 1.5 the band should
        // rise 45 device pixels, and 42 to 48 are accepted.
        return std::abs(measured - expected) <= 2 * scale;
    };
    QVERIFY2(near(layout.front.top() - layout.band.top(), 30 * scale),
             qPrintable(QStringLiteral("band rises %1 device pixels")
                            .arg(layout.front.top() - layout.band.top())));
    QVERIFY2(near(layout.band.right() - layout.front.right(), 15 * scale),
             qPrintable(QStringLiteral("band reaches %1 device pixels further right")
                            .arg(layout.band.right() - layout.front.right())));

    // The scale enlarges the drawing, not just the picture.
    QImage unscaledPicture;
    QVERIFY(unscaledPicture.loadFromData(unscaled.written, "PNG"));
    const QRect front = Measure(unscaledPicture).front;
    // right() and bottom() name the last pixel inside the rectangle, so 1 is added to get the
    // edge, and it is the edge that scales. A copy ending at pixel 99 ends at 199 when doubled:
    // (99 + 1) * 2 = 199 + 1, while 99 * 2 would be 198.
    QVERIFY2(near(layout.front.left(), front.left() * scale) &&
                 near(layout.front.top(), front.top() * scale) &&
                 near(layout.front.right() + 1, (front.right() + 1) * scale) &&
                 near(layout.front.bottom() + 1, (front.bottom() + 1) * scale),
             qPrintable(QStringLiteral("front copy at %1,%2 %3x%4, unscaled at %5,%6 %7x%8")
                            .arg(layout.front.x())
                            .arg(layout.front.y())
                            .arg(layout.front.width())
                            .arg(layout.front.height())
                            .arg(front.x())
                            .arg(front.y())
                            .arg(front.width())
                            .arg(front.height())));
}

void TestBrulomkaRender::scriptWithoutFontDrawsQuietly()
{
    // Qt warns on every shaping of a script that no installed font can shape.
    const Result result = Render({"--text", "नमस्ते", "--height", "60", "--color", "clRed"});
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    QImage picture;
    QVERIFY(picture.loadFromData(result.written, "PNG"));
    // Asks only that something red was drawn. Which shapes stand in for the letters depends on the
    // installed fonts, so the test does not compare them.
    QVERIFY2(!Measure(picture).front.isEmpty(), "nothing of the text is drawn");
}

void TestBrulomkaRender::standardOutput()
{
    const QStringList arguments{"--height", "60", "--color", "clRed"};
    const Result file = Render(arguments);
    QVERIFY2(file.Succeeded(), qPrintable(Describe(file)));

    const QTemporaryDir directory;
    const Result result = Command(arguments + QStringList{"--output", "-"}, directory.path()).Run();
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    QVERIFY(!result.standardOutput.isEmpty());
    // Both ways of output must give the same bytes. A message or a line break added to standard
    // output would damage the picture and shows up here.
    QVERIFY(result.standardOutput == file.written);
    // Not a file called "-".
    QCOMPARE(Entries(directory.path()), QStringList());
}

void TestBrulomkaRender::textFile_data()
{
    QTest::addColumn<bool>("standardInput");
    QTest::addColumn<QByteArray>("content");
    // The --text that draws the same; null where the content is not UTF-8.
    QTest::addColumn<QString>("text");

    // One line break at the end, LF or CRLF, is dropped; one inside the text, a tab and leading
    // spaces are kept. The U+FFFD row is valid UTF-8, so the program cannot detect bad input by
    // looking for that character after decoding. The last row encodes 0x110000, one past the end
    // of Unicode.
    const struct
    {
        const char *name;
        QByteArray content;
        QString text;
    } cases[] = {
        {"no line break", "sem p\xc3\xad\xc5\xa1", defaultText},
        {"final line break", "sem p\xc3\xad\xc5\xa1\n", defaultText},
        {"final CRLF", "sem p\xc3\xad\xc5\xa1\r\n", defaultText},
        {"spaces kept", "   sem p\xc3\xad\xc5\xa1", "   " + defaultText},
        {"genuine U+FFFD", "sem \xef\xbf\xbd", QStringLiteral("sem \uFFFD")},
        {"tab inside", "sem\tp\xc3\xad\xc5\xa1", QStringLiteral("sem\tpíš")},
        {"line break inside", "sem\np\xc3\xad\xc5\xa1\n", QStringLiteral("sem\npíš")},
        {"Windows-1250", "sem p\xed\x9a\r\n", QString()},
        {"lone 0xFF", "sem \xff", QString()},
        {"cut inside a character", "sem p\xc3", QString()},
        {"overlong slash", "\xc0\xaf", QString()},
        {"surrogate", "\xed\xa0\x80", QString()},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", QString()},
    };
    // The 13 cases run once from a file and once from standard input, which makes 26 rows. Both
    // sources must treat the bytes alike.
    for (const auto &source : {false, true}) {
        for (const auto &each : cases)
            QTest::addRow("%s: %s", source ? "stdin" : "file", each.name)
                << source << each.content << each.text;
    }
}

void TestBrulomkaRender::textFile()
{
    QFETCH(bool, standardInput);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);

    const QTemporaryDir directory;
    const QString textPath = directory.filePath(QStringLiteral("text.txt"));
    // Written for standard input too, though it is not read then. This way the refused rows can
    // expect "text.txt" as the only entry for both sources.
    QVERIFY(WriteFile(textPath, content));
    const QStringList arguments{"--height", "40", "--text-file", standardInput ? "-" : textPath};
    const Result result = Command(arguments + QStringList{"--output", "out.png"}, directory.path())
                              .Input(standardInput ? content : QByteArray())
                              .Run();
    const QByteArray written = ReadFile(directory.filePath(QStringLiteral("out.png")));

    // Null marks content that must be refused. An empty text would not be null and would go on to
    // the comparison below, so a new row for empty content needs "" and not QString().
    if (text.isNull()) {
        QVERIFY2(result.ExitedWith(2), qPrintable(Describe(result)));
        QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
        QVERIFY(result.standardError.contains("--text-file"));
        QCOMPARE(Entries(directory.path()), QStringList{"text.txt"});
        return;
    }
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const Result reference = Render({"--height", "40", "--text", text});
    QVERIFY2(reference.Succeeded(), qPrintable(Describe(reference)));
    QVERIFY(written == reference.written);
}

void TestBrulomkaRender::writeFailure_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("redirect");
    // What the directory holds before the run: a file, a directory (ending in "/") or a
    // full device ("full", with the extension of a format or none).
    QTest::addColumn<QString>("setUp");

    // The redirect is shell syntax: ">&-" starts the program with standard output closed, and
    // ">/dev/full" with one where each write fails for lack of space.
    const struct
    {
        const char *name;
        const char *output;
        const char *redirect;
        const char *setUp;
    } cases[] = {
        {"missing directory", "no-such-dir/x.png", "", ""},
        {"below a regular file", "file.txt/x.png", "", "file.txt"},
        {"a directory", "dir", "", "dir/"},
        {"full device", "full", "", "full"},
        {"closed standard output", "-", ">&-", ""},
        {"standard output on the full device", "-", ">/dev/full", ""},
    };
    for (const auto &each : cases)
        QTest::newRow(each.name) << QString(each.output) << QString(each.redirect)
                                 << QString(each.setUp);
    // Every format fails alike.
    for (const char *extension : {"jpg", "webp", "bmp", "tif", "svg", "pdf"}) {
        const QString name = QStringLiteral("x.") + QLatin1StringView(extension);
        QTest::addRow("%s: missing directory", extension) << "no-such-dir/" + name << ""
                                                          << "";
        QTest::addRow("%s: below a regular file", extension) << "file.txt/" + name << ""
                                                             << "file.txt";
        // The same name serves as the output and as the thing to set up, so the program writes to
        // the very device that writeFailure() makes.
        const QString device = QStringLiteral("full.") + QLatin1StringView(extension);
        QTest::addRow("%s: full device", extension) << device << "" << device;
    }
}

void TestBrulomkaRender::writeFailure()
{
    QFETCH(QString, output);
    QFETCH(QString, redirect);
    QFETCH(QString, setUp);

    const QTemporaryDir directory;
    // With nothing to set up this is the directory itself, and none of the branches below touches
    // it.
    const QString setUpPath = directory.filePath(setUp);
    // baseName() stops at the first dot, so "full" and "full.jpg" are both recognised. No other
    // set-up may use that base name, or it would become a device.
    const bool fullDevice = QFileInfo(setUp).baseName() == u"full";
    if (fullDevice) {
        // A device like /dev/full of our own: a command that replaced its target instead
        // of writing into it would otherwise destroy the system's /dev/full.
        if (::mknod(QFile::encodeName(setUpPath).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root");
    } else if (setUp.endsWith(u'/')) {
        QVERIFY(QDir().mkdir(setUpPath));
    } else if (!setUp.isEmpty()) {
        QVERIFY(WriteFile(setUpPath, "not a directory\n"));
    }
    // Listed after the set-up, so the file, directory or device made for the row is in both lists
    // and only what the program adds or removes makes a difference.
    const QStringList before = Entries(directory.path());

    // "-" has to reach the program as it is; with the directory put before it, it would be the
    // name of a file.
    const QString target = output == u"-" ? output : directory.filePath(output);
    const Result result =
        Command({"--height", "60", "--output", target}, directory.path()).Redirect(redirect).Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(target),
             qPrintable(Describe(result)));
    QCOMPARE(Entries(directory.path()), before);
    // Equal names are not enough: a regular file put in the place of the device would have the
    // same one.
    if (fullDevice)
        QVERIFY2(IsDevice(setUpPath), "the device was replaced by a file");
}

void TestBrulomkaRender::fullDisk_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("extension");

    // Each format is tried with and without an earlier picture, because a failure must leave no
    // new file in the first case and the old one unchanged in the second.
    for (const char *extension : {"png", "jpg", "webp", "bmp", "tif", "svg", "pdf"}) {
        QTest::addRow("%s: new file", extension) << false << extension;
        QTest::addRow("%s: existing file", extension) << true << extension;
    }
}

// A disk that fills up while the picture is written, unlike a full device,
// takes the finished file's road: nothing half-written may stay on it.
void TestBrulomkaRender::fullDisk()
{
    QFETCH(bool, existing);
    QFETCH(QString, extension);

    const QTemporaryDir directory;
    const QString diskPath = directory.filePath(QStringLiteral("disk"));
    // Declared after the directory and so destroyed before it, while the place it is mounted on
    // still exists. Swapping the two declarations would reverse that.
    const SmallDisk disk(diskPath);
    if (!disk.IsMounted())
        QSKIP("mounting a small disk needs root");
    const QString target = QDir(diskPath).filePath(QStringLiteral("out.") + extension);
    // Has to be written before the disk is filled, as there is no room for it afterwards.
    const QByteArray previous = "the picture of an earlier run\n";
    if (existing)
        QVERIFY(WriteFile(target, previous));
    QVERIFY(disk.Fill());
    // Taken once the disk is full, so whatever filling it added is in both lists.
    const QStringList before = Entries(diskPath);

    const Result result = Command({"--height", "60", "--output", target}, directory.path()).Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(QString::fromUtf8(result.standardError).contains(target),
             qPrintable(Describe(result)));
    QCOMPARE(Entries(diskPath), before);
    // The old picture must survive whole. A program that emptied the target before knowing that
    // the new picture fits would fail here.
    if (existing)
        QCOMPARE(ReadFile(target), previous);
}

// Without Arial or a face with its metrics, the face fontconfig puts in its
// place draws the picture.
void TestBrulomkaRender::arialUnavailable()
{
    const QString dejaVu = DejaVuFonts;
    QVERIFY2(QDir(dejaVu).exists(), "scripts/install-deps installs the DejaVu fonts");
    const QTemporaryDir directory;
    const QString withoutArial = FontConfiguration(directory.path(), {dejaVu}, true);
    QVERIFY(!withoutArial.isEmpty());

    // First fc-match tells which file fontconfig takes for bold Arial under this configuration.
    // Then the program draws once under the same configuration and once with that file as the only
    // font. Equal pictures prove that the program used the substitute.
    QProcess match;
    QProcessEnvironment environment = Environment(true);
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), withoutArial);
    match.setProcessEnvironment(environment);
    // The format has no line break at its end, so the output is exactly the path of the font file.
    match.start(QStringLiteral("fc-match"), {"--format=%{file}", "Arial:bold"});
    // -1 waits without a time limit. If fc-match is not installed the call returns false at once,
    // and the message says what to do.
    QVERIFY2(match.waitForFinished(-1) && match.exitCode() == 0,
             "scripts/install-deps installs fontconfig's fc-match");
    const QString substitute = QString::fromLocal8Bit(match.readAllStandardOutput());
    // The added slash keeps a directory whose name merely begins the same from matching.
    QVERIFY2(substitute.startsWith(dejaVu + u'/'), qPrintable(substitute));

    // The substitute alone, so that the picture can be drawn in nothing else.
    const QString alone = directory.filePath(QStringLiteral("alone"));
    // mkpath() makes both levels, so "alone" exists as well and serves as the working directory of
    // the second run.
    QVERIFY(QDir().mkpath(alone + QStringLiteral("/fonts")));
    QVERIFY(QFile::link(substitute, alone + QStringLiteral("/fonts/substitute.ttf")));
    const QString onlySubstitute =
        FontConfiguration(alone, {alone + QStringLiteral("/fonts")}, true);
    QVERIFY(!onlySubstitute.isEmpty());

    const QStringList arguments = WithOutput({"--height", "60"});
    const Result drawn =
        Command(arguments, directory.path()).Set("FONTCONFIG_FILE", withoutArial).Run();
    QVERIFY2(drawn.Succeeded(), qPrintable(Describe(drawn)));
    const QByteArray picture = ReadFile(directory.filePath(QStringLiteral("out.png")));
    QVERIFY(!picture.isEmpty());
    // Two blank pictures would be equal and let the comparison below pass without any font being
    // used.
    QVERIFY2(!IsWhite(picture), "nothing was drawn");

    // Same arguments but another working directory, so this out.png does not overwrite the first.
    const Result inSubstitute =
        Command(arguments, alone).Set("FONTCONFIG_FILE", onlySubstitute).Run();
    QVERIFY2(inSubstitute.Succeeded(), qPrintable(Describe(inSubstitute)));
    QVERIFY2(ReadFile(QDir(alone).filePath(QStringLiteral("out.png"))) == picture,
             qPrintable(QStringLiteral("not drawn in %1").arg(substitute)));
    // Else the check above could not tell the substitute from Arial.
    const Result inArial = Render({"--height", "60"});
    QVERIFY2(inArial.Succeeded(), qPrintable(Describe(inArial)));
    QVERIFY(inArial.written != picture);
}

void TestBrulomkaRender::noFontAtAll_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("existing");

    QTest::newRow("new file") << "out.png" << false;
    QTest::newRow("existing file") << "out.png" << true;
    QTest::newRow("standard output") << "-" << false;
}

void TestBrulomkaRender::noFontAtAll()
{
    QFETCH(QString, output);
    QFETCH(bool, existing);

    const QTemporaryDir directory;
    // The configuration lies beside the working directory and not in it, so its files do not
    // appear in the lists compared below.
    const QString fontless =
        FontConfiguration(directory.filePath(QStringLiteral("fontless")), {}, false);
    QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("work"))));
    const QString work = directory.filePath(QStringLiteral("work"));
    const QByteArray previous = "the picture of an earlier run\n";
    if (existing)
        QVERIFY(WriteFile(QDir(work).filePath(output), previous));
    const QStringList before = Entries(work);

    const Result result = Command({"--height", "60", "--output", output}, work)
                              .Set("FONTCONFIG_FILE", fontless)
                              .Run();
    QVERIFY2(result.ExitedWith(1), qPrintable(Describe(result)));
    QVERIFY2(IsOneLine(result.standardError), qPrintable(Describe(result)));
    QVERIFY2(result.standardError.contains("no font could be found"), qPrintable(Describe(result)));
    // Matters most for the standard output row: the lack of a font must be noticed before the
    // first byte of a picture is sent, since what has gone out cannot be taken back.
    QCOMPARE(result.standardOutput, QByteArray());
    QCOMPARE(Entries(work), before);
    if (existing)
        QCOMPARE(ReadFile(QDir(work).filePath(output)), previous);
}

void TestBrulomkaRender::existingOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("bad height") << WithOutput({"--height", "abc"}) << 2;
    QTest::newRow("bad text file") << WithOutput({"--text-file", "bad.txt"}) << 2;
    // 16384 is the largest side --size accepts, but WebP ends at 16383. The command line is
    // therefore correct and the failure comes only when the picture is encoded, hence 1 and not 2.
    // The output is still called out.png, so --format must win over the extension.
    QTest::newRow("too wide for WebP")
        << WithOutput({"--format", "webp", "--size", "16384x10"}) << 1;
    QTest::newRow("drawn") << WithOutput({"--height", "60"}) << 0;
}

void TestBrulomkaRender::existingOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    const QTemporaryDir directory;
    const QByteArray previous = "the picture of an earlier run\n";
    QVERIFY(WriteFile(directory.filePath(QStringLiteral("out.png")), previous));
    // Only one row reads it, but it is written for each, so that the list of files expected at the
    // end is the same for them.
    QVERIFY(WriteFile(directory.filePath(QStringLiteral("bad.txt")), "sem \xff"));

    const Result result = Command(arguments, directory.path()).Run();
    QVERIFY2(result.ExitedWith(exitCode), qPrintable(Describe(result)));
    const QByteArray written = ReadFile(directory.filePath(QStringLiteral("out.png")));
    if (exitCode == 0) {
        // Drawn where no earlier file is in the way. The arguments must match those of the "drawn"
        // row, or the two pictures differ for no fault of the program.
        const Result fresh = Render({"--height", "60"});
        QVERIFY2(fresh.Succeeded(), qPrintable(Describe(fresh)));
        QVERIFY(written == fresh.written);
    } else {
        QCOMPARE(written, previous);
    }
    // Nothing half-written beside it either.
    QCOMPARE(Entries(directory.path()), (QStringList{"bad.txt", "out.png"}));
}

void TestBrulomkaRender::withoutRuntimeDirectory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("errorLines");

    // No line at all may appear on standard error when the picture is drawn. Qt can warn there
    // when XDG_RUNTIME_DIR is not set, and the exit code alone would not show it.
    QTest::newRow("drawn") << WithOutput({}) << 0 << 0;
    QTest::newRow("bad height") << WithOutput({"--height", "abc"}) << 2 << 1;
}

void TestBrulomkaRender::withoutRuntimeDirectory()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, errorLines);

    const QTemporaryDir directory;
    const Result result = Command(arguments, directory.path()).WithoutRuntimeDirectory().Run();
    QVERIFY2(result.ExitedWith(exitCode), qPrintable(Describe(result)));
    // Line feeds are counted exactly: the bad height gives one line, its own error, and a warning
    // beside it would make two.
    QVERIFY2(result.standardError.count('\n') == errorLines, qPrintable(Describe(result)));
}

void TestBrulomkaRender::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("mentioned");

    const QStringList options{"--text",  "--text-file", "--height", "--color",
                              "--scale", "--output",    "--format", "--background",
                              "--size",  "--fit",       "--help",   "--version"};
    QTest::newRow("--help") << "--help" << options;
    QTest::newRow("-h") << "-h" << options;
    QTest::newRow("--help-all") << "--help-all" << options;
    const QStringList version{QStringLiteral("brulomka-render " BRULOMKA_VERSION "\n")};
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-v") << "-v" << version;
}

void TestBrulomkaRender::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QStringList, mentioned);

    const QTemporaryDir directory;
    // There is no --output here, which badCommandLine() expects to be refused with 2. Help and
    // version must be answered before that check.
    const Result result = Command({option}, directory.path()).Run();
    QVERIFY2(result.Succeeded(), qPrintable(Describe(result)));
    const QString text = QString::fromUtf8(result.standardOutput);
    for (const QString &each : mentioned)
        QVERIFY2(text.contains(each), qPrintable(each));
}

void TestBrulomkaRender::userFontSettingsChangeNothing_data()
{
    QTest::addColumn<QString>("height");

    // The user's settings change glyph edges differently from size to size, so several heights are
    // tried, one of them negative.
    QTest::newRow("1") << "1";
    QTest::newRow("40") << "40";
    QTest::newRow("200") << "200";
    QTest::newRow("-5") << "-5";
}

// A user's fontconfig may ask for full hinting, no antialiasing and subpixel
// rendering; the picture stays the same to the pixel.
void TestBrulomkaRender::userFontSettingsChangeNothing()
{
    QFETCH(QString, height);

    const QTemporaryDir directory;
    const QString settings = directory.filePath(QStringLiteral("fonts.conf"));
    // FONTCONFIG_FILE replaces the default configuration, so the include is needed to keep the
    // system's fonts and rules. The edits come after it and override what it sets. The literal
    // starts right at the XML declaration, which must be the first thing in the file.
    QVERIFY(WriteFile(settings, R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
  </match>
</fontconfig>
)"));
    const QStringList arguments = WithOutput({"--height", height});
    const Result plain = Command(arguments, directory.path()).Run();
    QVERIFY2(plain.Succeeded(), qPrintable(Describe(plain)));
    // Read before the second run, which writes to the same out.png.
    const QByteArray expected = ReadFile(directory.filePath(QStringLiteral("out.png")));
    const Result configured =
        Command(arguments, directory.path()).Set(QStringLiteral("FONTCONFIG_FILE"), settings).Run();
    QVERIFY2(configured.Succeeded(), qPrintable(Describe(configured)));
    QCOMPARE(ReadFile(directory.filePath(QStringLiteral("out.png"))), expected);
}

QTEST_GUILESS_MAIN(TestBrulomkaRender)

#include "tst_brulomka_render.moc"
