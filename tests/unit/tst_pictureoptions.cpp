// SPDX-License-Identifier: MIT
#include "pictureoptions.h"

#include <QTest>

// Checks how the text of an argument or a file name is read as a size, a background colour or a
// picture format. Each reader returns a Reading, whose value is empty when the text is refused and
// whose rule then tells what is accepted. Qt Test runs a test once for each row its "_data"
// function adds, and QFETCH takes the row's values by column name, so names and types must agree
// in both. The declaration makes PictureFormat known to Qt's meta-type system.
Q_DECLARE_METATYPE(PictureFormat)

class TestPictureOptions : public QObject
{
    Q_OBJECT

private slots:
    void size_data();
    void size();
    void background_data();
    void background();
    void format_data();
    void format();
    void outputFormat_data();
    void outputFormat();
};

void TestPictureOptions::size_data()
{
    QTest::addColumn<QString>("text");
    // Empty where the text is no size.
    QTest::addColumn<QSize>("size");

    QTest::newRow("640x200") << "640x200" << QSize(640, 200);
    QTest::newRow("capital X") << "640X200" << QSize(640, 200);
    QTest::newRow("smallest") << "1x1" << QSize(1, 1);
    QTest::newRow("largest") << "16384x16384" << QSize(16384, 16384);
    // Twelve digits, yet only 640: the value is limited, not the number of digits.
    QTest::newRow("leading zeros") << "000000000640x0200" << QSize(640, 200);
    for (const char *text : {"",
                             "x",
                             "0x1",
                             "1x0",
                             "16385x1",
                             "1x16385",
                             "640",
                             "640x",
                             "x200",
                             "-1x1",
                             "+1x1",
                             "1x-1",
                             " 1x1",
                             "1x1 ",
                             "1 x1",
                             "1x1x1",
                             "1×1",
                             "0x10",
                             "1.5x2",
                             "1e2x2",
                             "4294967297x1",
                             "99999999999999999999x1",
                             "\uFF11x1",
                             "1\u00A0x1",
                             "0x"})
        QTest::addRow("\"%s\"", text) << QString::fromUtf8(text) << QSize();
}

void TestPictureOptions::size()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);

    const Reading<QSize> read = ReadSizeArgument(text);
    // A default QSize is -1 by -1, which counts as empty, so it marks the refused rows. The rule
    // must then name the largest side.
    if (size.isEmpty()) {
        QVERIFY(!read.value);
        QVERIFY(read.rule.contains(QStringLiteral("16384")));
        return;
    }
    QCOMPARE(read.value, std::optional<QSize>(size));
}

void TestPictureOptions::background_data()
{
    QTest::addColumn<QString>("text");
    // Empty where the text is no background, which keeps a refusal apart from clNone, the value
    // for transparent.
    QTest::addColumn<std::optional<TColor>>("color");

    QTest::newRow("transparent") << "transparent" << std::optional<TColor>(clNone);
    QTest::newRow("TRANSPARENT") << "TRANSPARENT" << std::optional<TColor>(clNone);
    QTest::newRow("Transparent") << "Transparent" << std::optional<TColor>(clNone);
    QTest::newRow("clYellow") << "clYellow" << std::optional<TColor>(clYellow);
    // TColor keeps red in its lowest byte: red 10, green 60 and blue C0 become 0xC06010.
    QTest::newRow("#1060c0") << "#1060c0" << std::optional<TColor>(0xC06010);
    // A system colour given by its number, with the top bit set, must come through unchanged.
    QTest::newRow("clBtnFace") << "0x8000000F" << std::optional<TColor>(clBtnFace);
    // Unicode folds a long s to an s, and the Kelvin sign to a k.
    QTest::newRow("long s") << QString::fromUtf8("tranſparent") << std::optional<TColor>();
    QTest::newRow("none") << "none" << std::optional<TColor>();
    // Transparent can be asked for by that word only, not by the number behind clNone.
    QTest::newRow("clNone's number") << "0x1FFFFFFF" << std::optional<TColor>();
    QTest::newRow("empty") << "" << std::optional<TColor>();
    // Spaces are not trimmed: one at the end is enough to refuse the word.
    QTest::newRow("transparent and more") << "transparent " << std::optional<TColor>();
}

void TestPictureOptions::background()
{
    QFETCH(QString, text);
    QFETCH(std::optional<TColor>, color);

    const Reading<TColor> read = ReadBackgroundArgument(text);
    QCOMPARE(read.value, color);
    // The rule is filled exactly when there is no value.
    QCOMPARE(read.rule.isEmpty(), color.has_value());
}

void TestPictureOptions::format_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<PictureFormat>>("format");

    // The texts stay plain UTF-8 strings, as addRow formats them into the row's name with %s;
    // QString::fromUtf8 decodes them for the column.
    const struct
    {
        const char *text;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"png", PictureFormat::Png},  {"PNG", PictureFormat::Png},  {"jpeg", PictureFormat::Jpeg},
        {"jpg", PictureFormat::Jpeg}, {"JPG", PictureFormat::Jpeg}, {"webp", PictureFormat::WebP},
        {"bmp", PictureFormat::Bmp},  {"tif", PictureFormat::Tiff}, {"tiff", PictureFormat::Tiff},
        {"svg", PictureFormat::Svg},  {"Pdf", PictureFormat::Pdf},  {"gif", std::nullopt},
        {"", std::nullopt},           {".png", std::nullopt},       {"png ", std::nullopt},
        {"ſvg", std::nullopt},
    };
    for (const auto &each : cases)
        QTest::addRow("\"%s\"", each.text) << QString::fromUtf8(each.text) << each.format;
}

void TestPictureOptions::format()
{
    QFETCH(QString, text);
    QFETCH(std::optional<PictureFormat>, format);

    const Reading<PictureFormat> read = ReadFormatArgument(text);
    QCOMPARE(read.value, format);
    // The rule gives one name for each format, though "jpg" and "tif" are read as well.
    if (!format)
        QVERIFY(read.rule.contains(QStringLiteral("png, jpeg, webp, bmp, tiff, svg or pdf")));
}

void TestPictureOptions::outputFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<std::optional<PictureFormat>>("format");

    // A name without an extension means PNG, and the dot in "pictures.d/out" belongs to the
    // folder. Only the last extension counts, so "out.tar.svg" is SVG and "out.png.bak" is
    // refused. An extension not known is refused too, rather than written as PNG.
    const struct
    {
        const char *fileName;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"-", PictureFormat::Png},
        {"out", PictureFormat::Png},
        {"/dev/stdout", PictureFormat::Png},
        {"pictures.d/out", PictureFormat::Png},
        {"out.png", PictureFormat::Png},
        {"OUT.JPEG", PictureFormat::Jpeg},
        {"a.b/out.Tif", PictureFormat::Tiff},
        {"out.tar.svg", PictureFormat::Svg},
        {"out.pdf", PictureFormat::Pdf},
        {"out.gif", std::nullopt},
        {"out.png.bak", std::nullopt},
        {"out.ſvg", std::nullopt},
    };
    for (const auto &each : cases)
        QTest::addRow("%s", each.fileName) << QString::fromUtf8(each.fileName) << each.format;
    // Qt's own file name parts keep positions in 16 bits.
    const QString far = QString(33000, u'a');
    // The last dot is at 7 + 33000 = 33007, past the 32767 a signed 16-bit position can hold.
    // Taking the first dot instead would not give JPEG.
    QTest::newRow("dots 33000 apart") << QStringLiteral("out.png") + far + QStringLiteral(".jpg")
                                      << std::optional(PictureFormat::Jpeg);
    QTest::newRow("33000 dots") << QString(33000, u'.') + QStringLiteral("pdf")
                                << std::optional(PictureFormat::Pdf);
    // Here the last dot comes before the last slash, both past 32767, so the file itself has no
    // extension.
    QTest::newRow("a folder of 33000 characters")
        << far + QStringLiteral(".d/out") << std::optional(PictureFormat::Png);
}

void TestPictureOptions::outputFormat()
{
    QFETCH(QString, fileName);
    QFETCH(std::optional<PictureFormat>, format);

    const Reading<PictureFormat> read = ReadOutputFormat(fileName);
    QCOMPARE(read.value, format);
    // For file names the rule lists extensions with their dots, and both spellings of TIFF.
    if (!format)
        QVERIFY(read.rule.contains(QStringLiteral(".tif, .tiff, .svg or .pdf")));
}

QTEST_GUILESS_MAIN(TestPictureOptions)
#include "tst_pictureoptions.moc"
