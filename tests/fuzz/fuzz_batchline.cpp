// SPDX-License-Identifier: MIT
// One line of a batch, any bytes: either the options of a picture, each
// within what a picture can be drawn with, or one line saying what is wrong;
// never a crash or a hang. A line that reads as a request reads the same
// once written back as JSON, so that nothing in it was guessed at.

#include "batchline.h"
#include "shadowpicture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what, const QByteArray &line)
{
    std::fprintf(stderr, "%s: %s\n", what, line.toPercentEncoding().constData());
    std::abort();
}

void CheckRequest(const PictureRequest &request, const QByteArray &line)
{
    if (!(request.Scale >= 0.1 && request.Scale <= 16))
        Fail("scale out of range", line);
    if (request.Size) {
        const QSize pixels = DeviceSize(*request.Size, request.Scale);
        if (pixels.isEmpty() || pixels.width() > LargestPictureSide ||
            pixels.height() > LargestPictureSide)
            Fail("size out of range", line);
        if (request.Fit)
            Fail("both a size and a fit", line);
    }
    if (request.Background == clNone && !InfoOf(request.Format).HoldsTransparency)
        Fail("transparency in a format without it", line);
    if (!request.Output.isValidUtf16() || !request.Text.isValidUtf16())
        Fail("a lone surrogate taken", line);
}

QJsonObject WrittenBack(const PictureRequest &request)
{
    QJsonObject object{{"text", request.Text},     {"height", request.Height},
                       {"color", request.Color},   {"scale", request.Scale},
                       {"output", request.Output}, {"format", InfoOf(request.Format).Name},
                       {"fit", request.Fit}};
    object.insert("background", request.Background == clNone ? QJsonValue("transparent")
                                                             : QJsonValue(request.Background));
    if (request.Size)
        object.insert(
            "size", QStringLiteral("%1x%2").arg(request.Size->width()).arg(request.Size->height()));
    return object;
}

bool Same(const PictureRequest &a, const PictureRequest &b)
{
    return a.Text == b.Text && a.Height == b.Height && a.Color == b.Color && a.Scale == b.Scale &&
           a.Output == b.Output && a.Format == b.Format && a.Background == b.Background &&
           a.Size == b.Size && a.Fit == b.Fit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestReading reading = ReadBatchLine(line, RequestValues{});
    if (!reading.Request) {
        if (reading.Problem.isEmpty())
            Fail("refused without a reason", line);
        return 0;
    }
    CheckRequest(*reading.Request, line);
    const QByteArray again =
        QJsonDocument(WrittenBack(*reading.Request)).toJson(QJsonDocument::Compact);
    const RequestReading reread = ReadBatchLine(again, RequestValues{});
    if (!reread.Request || !Same(*reread.Request, *reading.Request))
        Fail("a request that does not read back the same", line);
    return 0;
}
