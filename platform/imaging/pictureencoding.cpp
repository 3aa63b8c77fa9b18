// SPDX-License-Identifier: MIT
#include "pictureencoding.h"

#include "pngencoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {

constexpr int jpegQuality = 95;
// Qt's WebP writer encodes losslessly at the highest quality.
constexpr int webpLossless = 100;
// For Qt's TIFF writer: LZW rather than none.
constexpr int tiffLzw = 1;

constexpr double pixelsPerInch = 96;
constexpr double pointsPerInch = 72;

bool WriteAll(QIODevice &device, const QByteArray &bytes)
{
    return device.write(bytes) == bytes.size();
}

bool Paint(QPaintDevice &target, const std::function<void(QPainter &)> &draw,
           const QPointF &offset = {})
{
    QPainter painter;
    if (!painter.begin(&target))
        return false;
    painter.translate(offset);
    draw(painter);
    return painter.end();
}

bool EncodeSvg(QIODevice &device, QSize size, const std::function<void(QPainter &)> &draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Brulomka"));
    if (!Paint(generator, draw))
        return false;
    // Qt 6.4's generator gives the size in millimetres at its resolution; a
    // picture of pixels has its size in pixels, as user units.
    QString svg = QString::fromUtf8(buffer.data());
    static const QRegularExpression physicalSize(
        QStringLiteral(R"(^(<\?xml[^>]*>\s*<svg) width="[^"]*" height="[^"]*")"));
    const QRegularExpressionMatch match = physicalSize.match(svg);
    if (!match.hasMatch())
        return false;
    svg.replace(0, match.capturedLength(),
                QStringLiteral(R"(%1 width="%2" height="%3")")
                    .arg(match.captured(1))
                    .arg(size.width())
                    .arg(size.height()));
    return WriteAll(device, svg.toUtf8());
}

bool EncodePdf(QIODevice &device, QSize size, const std::function<void(QPainter &)> &draw)
{
    const QSizeF points = QSizeF(size) * pointsPerInch / pixelsPerInch;
    const QPageLayout layout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF());
    // Qt 6.4 keeps a page's size in whole points: 372.75 becomes 373.
    const QSize wholePoints = layout.fullRectPoints().size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(int(pixelsPerInch));
        writer.setCreator(QStringLiteral("Brulomka"));
        if (!writer.setPageLayout(layout))
            return false;
        // It also puts the top of the drawing at the top of that whole page:
        // the drawing moves down to where the exact page's top will be.
        const double lower =
            (wholePoints.height() - points.height()) * pixelsPerInch / pointsPerInch;
        if (!Paint(writer, draw, QPointF(0, lower)))
            return false;
    }
    // The page's media box is then set to the exact size, written as wide
    // as the whole one so that no offset in the file's cross-reference moves.
    const auto box = [](double width, double height) {
        return QByteArrayLiteral("/MediaBox [0 0 ") + QByteArray::number(width, 'f', 6) + ' ' +
               QByteArray::number(height, 'f', 6) + ']';
    };
    QByteArray pdf = buffer.data();
    const QByteArray whole = box(wholePoints.width(), wholePoints.height());
    QByteArray exact = box(points.width(), points.height());
    if (pdf.count(whole) != 1 || exact.size() > whole.size())
        return false;
    exact.insert(exact.size() - 1, QByteArray(whole.size() - exact.size(), ' '));
    pdf.replace(whole, exact);
    return WriteAll(device, pdf);
}

} // namespace

bool EncodeRasterPicture(QIODevice &device, const QImage &image, PictureFormat format)
{
    // Not Qt's writer: libpng's adaptive filters at zlib level 6 take most of
    // the time of a picture a script asks for.
    if (format == PictureFormat::Png) {
        const QByteArray png = EncodePng(image);
        return !png.isEmpty() && WriteAll(device, png);
    }
    // In memory first: libtiff seeks back to finish its file, which a pipe
    // cannot, and says so only on standard error.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, InfoOf(format).Name.toLatin1());
    switch (format) {
    case PictureFormat::Jpeg:
        writer.setQuality(jpegQuality);
        break;
    case PictureFormat::WebP:
        writer.setQuality(webpLossless);
        break;
    case PictureFormat::Tiff:
        writer.setCompression(tiffLzw);
        break;
    default:
        break;
    }
    // Every format holds alpha unpremultiplied, as Qt's PNG writer would
    // convert it.
    const bool encoded = image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32
                             ? writer.write(image.convertedTo(QImage::Format_ARGB32))
                             : writer.write(image);
    return encoded && WriteAll(device, buffer.data());
}

bool EncodeVectorPicture(QIODevice &device, QSize size, PictureFormat format,
                         const std::function<void(QPainter &)> &draw)
{
    switch (format) {
    case PictureFormat::Svg:
        return EncodeSvg(device, size, draw);
    case PictureFormat::Pdf:
        return EncodePdf(device, size, draw);
    default:
        return false;
    }
}
