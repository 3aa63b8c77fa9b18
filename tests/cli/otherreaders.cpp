// SPDX-License-Identifier: MIT
#include "otherreaders.h"

#include "toolrun.h"

#include <QStringList>

namespace {

ReadBack FromPng(const ToolRun &run)
{
    if (!run.Succeeded())
        return {QImage(), run.Describe()};
    QImage picture;
    if (!picture.loadFromData(run.standardOutput, "PNG"))
        return {QImage(), run.command + QStringLiteral(" wrote no PNG")};
    return {picture, QString()};
}

QStringList ScaledTo(QSize size)
{
    return {QStringLiteral("-scale-to-x"), QString::number(size.width()),
            QStringLiteral("-scale-to-y"), QString::number(size.height())};
}

} // namespace

ReadBack ReadWithImageMagick(const QString &path)
{
    // The first picture in the file, should it hold more.
    const QString first = path + QStringLiteral("[0]");
    const ToolRun size = RunTool(QStringLiteral("identify"), {"-format", "%w %h", first});
    if (!size.Succeeded())
        return {QImage(), size.Describe()};
    const QStringList sides = QString::fromLatin1(size.standardOutput).split(u' ');
    const int width = sides.value(0).toInt(), height = sides.value(1).toInt();
    const ToolRun pixels = RunTool(QStringLiteral("convert"), {first, "-depth", "8", "RGBA:-"});
    if (!pixels.Succeeded())
        return {QImage(), pixels.Describe()};
    if (width < 1 || height < 1 || pixels.standardOutput.size() != qsizetype{width} * height * 4)
        return {QImage(), QStringLiteral("%1 gave %2 bytes for %3x%4 pixels")
                              .arg(pixels.command)
                              .arg(pixels.standardOutput.size())
                              .arg(width)
                              .arg(height)};
    const QImage view(reinterpret_cast<const uchar *>(pixels.standardOutput.constData()), width,
                      height, width * 4, QImage::Format_RGBA8888);
    return {view.copy(), QString()};
}

ReadBack RasteriseSvg(const QString &path, QSize size)
{
    return FromPng(
        RunTool(QStringLiteral("rsvg-convert"),
                {"-w", QString::number(size.width()), "-h", QString::number(size.height()), path}));
}

ReadBack RasterisePdf(const QString &path, QSize size, bool keepTransparency)
{
    if (keepTransparency)
        return FromPng(
            RunTool(QStringLiteral("pdftocairo"), QStringList{"-png", "-transp", "-singlefile"} +
                                                      ScaledTo(size) + QStringList{path, "-"}));
    return FromPng(RunTool(QStringLiteral("pdftoppm"), QStringList{"-png", "-singlefile"} +
                                                           ScaledTo(size) + QStringList{path}));
}
