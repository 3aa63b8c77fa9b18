// SPDX-License-Identifier: MIT
// PNG is written by an encoder of its own rather than by Qt's writer: its
// files must hold exactly the pixels Qt's would, for Qt and for ImageMagick
// alike, at every width a row's padding could go wrong at.
#include "otherreaders.h"
#include "pictureencoding.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int imageMagickLargestSide = 16000;

// Every channel of every pixel drawn at random: no row looks like another,
// so a row written from the wrong place shows.
QImage Noise(QSize size, bool alpha)
{
    QRandomGenerator random(size.width() * 16411 + size.height() * 3 + alpha);
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 bits = random.generate();
            row[x] = alpha ? qPremultiply(bits) : bits | 0xff000000;
        }
    }
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(7560);
    return image;
}

QByteArray Encoded(const QImage &image, const char *writer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written =
        qstrcmp(writer, "qt") == 0
            ? QImageWriter(&buffer, "png")
                  .write(image.convertedTo(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32))
            : EncodeRasterPicture(buffer, image, PictureFormat::Png);
    return written ? buffer.data() : QByteArray();
}

// The chunks of a PNG file by type, in order; empty when it is not one.
QList<QByteArray> Chunks(const QByteArray &png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    QList<QByteArray> types;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        types.append(png.mid(at + 4, 4));
        at += 12 + qsizetype(length);
    }
    return types;
}

} // namespace

class TestPngEncoding : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsQtWrites_data();
    void samePixelsAsQtWrites();
};

void TestPngEncoding::samePixelsAsQtWrites_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    for (const bool alpha : {false, true}) {
        const char *kind = alpha ? "transparent" : "opaque";
        // Widths whose rows of three or four bytes a pixel end anywhere in
        // four bytes, the longest row a picture has and the tallest picture,
        // and the longest ImageMagick reads.
        for (const QSize size :
             {QSize(1, 1), QSize(2, 3), QSize(3, 5), QSize(5, 2), QSize(7, 9), QSize(497, 273),
              QSize(16384, 2), QSize(1, 16384), QSize(16000, 2)})
            QTest::addRow("%s %dx%d", kind, size.width(), size.height()) << size << alpha;
    }
}

// Read back by Qt and by ImageMagick, the file holds to the bit the pixels
// Qt's own writer would have written: RGB for an opaque picture, RGBA with
// the alpha unpremultiplied for a transparent one, the resolution kept, and
// no chunk (gamma, colour profile) that would make a reader show it
// otherwise.
void TestPngEncoding::samePixelsAsQtWrites()
{
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    const QImage image = Noise(size, alpha);
    const QByteArray ours = Encoded(image, "ours");
    QVERIFY(!ours.isEmpty());
    const QList<QByteArray> chunks = Chunks(ours);
    QVERIFY2(chunks.size() >= 4, ours.left(64).toHex(' ').constData());
    QCOMPARE(chunks.first(), "IHDR");
    QCOMPARE(chunks.last(), "IEND");
    for (const QByteArray &chunk : chunks.mid(1, chunks.size() - 2))
        QVERIFY2(chunk == "pHYs" || chunk == "IDAT", chunk.constData());
    QCOMPARE(chunks.count("pHYs"), 1);
    // Bit depth and colour type, right after the IHDR's width and height.
    QCOMPARE(int(ours.at(24)), 8);
    QCOMPARE(int(ours.at(25)), alpha ? 6 : 2);

    const QImage expected = QImage::fromData(Encoded(image, "qt"), "PNG");
    QVERIFY(!expected.isNull());
    const QImage read = QImage::fromData(ours, "PNG");
    QCOMPARE(read.format(), expected.format());
    QCOMPARE(read.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(read.dotsPerMeterY(), image.dotsPerMeterY());
    QVERIFY(read == expected);

    // Debian's ImageMagick refuses pictures wider or taller than this,
    // whoever wrote them.
    if (std::max(size.width(), size.height()) > imageMagickLargestSide)
        return;
    const QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("noise.png")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ours) == ours.size());
    file.close();
    const ReadBack other = ReadWithImageMagick(file.fileName());
    QVERIFY2(other.problem.isEmpty(), qPrintable(other.problem));
    QVERIFY(other.picture == expected.convertedTo(QImage::Format_RGBA8888));
}

QTEST_GUILESS_MAIN(TestPngEncoding)
#include "tst_pngencoding.moc"
