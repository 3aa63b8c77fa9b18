// SPDX-License-Identifier: MIT
#include "picturerequest.h"

#include "colorargument.h"
#include "failureline.h"
#include "pictureoptions.h"
#include "strtoint.h"

#include <algorithm>

namespace {

constexpr double smallestScale = 0.1;
constexpr double largestScale = 16;

class RequestReader
{
public:
    RequestReader(const RequestValues &values, OptionNaming naming)
        : values_(values), naming_(naming)
    {
    }

    RequestReading Read();

private:
    QString Name(const char *option) const
    {
        return naming_ == OptionNaming::CommandLine
                   ? QStringLiteral("--%1").arg(QLatin1String(option))
                   : QStringLiteral("\"%1\"").arg(QLatin1String(option));
    }
    RequestReading Refused(const QString &problem) const { return {std::nullopt, problem}; }
    RequestReading BadValue(const char *option, const QString &rule, const QString &value) const
    {
        return Refused(QStringLiteral("%1 %2, not %3").arg(Name(option), rule, Quoted(value)));
    }
    std::optional<RequestReading> ReadPictureKind(PictureRequest &request) const;

    const RequestValues &values_;
    OptionNaming naming_;
};

RequestReading RequestReader::Read()
{
    PictureRequest request;
    if (values_.Text)
        request.Text = *values_.Text;
    if (values_.Height) {
        const auto height = TryStrToInt(*values_.Height);
        if (!height)
            return BadValue("height",
                            QStringLiteral("takes a whole number from -2147483648 to 2147483647, "
                                           "decimal or hexadecimal after $, x or 0x"),
                            *values_.Height);
        request.Height = *height;
    }
    if (values_.Color) {
        const auto color = ReadColorArgument(*values_.Color);
        if (!color)
            return BadValue("color",
                            QStringLiteral("takes a colour name such as clMaroon, #RRGGBB or a "
                                           "colour number"),
                            *values_.Color);
        request.Color = *color;
    }
    if (values_.Scale) {
        bool ok = false;
        request.Scale = values_.Scale->toDouble(&ok);
        if (!ok || !(request.Scale >= smallestScale && request.Scale <= largestScale))
            return BadValue("scale", QStringLiteral("takes a number from 0.1 to 16"),
                            *values_.Scale);
    }
    if (!values_.Output)
        return Refused(naming_ == OptionNaming::CommandLine
                           ? QStringLiteral("--output FILE is needed (- for standard output)")
                           : QStringLiteral("\"output\" is needed (\"-\" for standard output)"));
    // No file has an empty name: that is a slip in the call, not a picture
    // the system could not take.
    if (values_.Output->isEmpty())
        return BadValue("output", QStringLiteral("takes a file name, or - for standard output"),
                        *values_.Output);
    request.Output = *values_.Output;
    if (auto problem = ReadPictureKind(request))
        return *problem;
    return {request, {}};
}

// After the rest of the request, whose output and scale they depend on.
std::optional<RequestReading> RequestReader::ReadPictureKind(PictureRequest &request) const
{
    if (values_.Format) {
        const Reading<PictureFormat> named = ReadFormatArgument(*values_.Format);
        if (!named.value)
            return BadValue("format", named.rule, *values_.Format);
        request.Format = *named.value;
    } else {
        const Reading<PictureFormat> named = ReadOutputFormat(request.Output);
        if (!named.value)
            return BadValue("output", named.rule, request.Output);
        request.Format = *named.value;
    }
    if (values_.Background) {
        const Reading<TColor> color = ReadBackgroundArgument(*values_.Background);
        if (!color.value)
            return BadValue("background", color.rule, *values_.Background);
        request.Background = *color.value;
        if (request.Background == clNone && !InfoOf(request.Format).HoldsTransparency)
            return Refused(QStringLiteral("%1 transparent needs a format that holds "
                                          "transparency, which %2 does not")
                               .arg(Name("background"), InfoOf(request.Format).Name.toUpper()));
    }
    request.Fit = values_.Fit;
    if (values_.Size) {
        if (request.Fit)
            return Refused(
                QStringLiteral("%1 and %2 cannot be used together").arg(Name("size"), Name("fit")));
        const Reading<QSize> read = ReadSizeArgument(*values_.Size);
        if (!read.value)
            return BadValue("size", read.rule, *values_.Size);
        const QSize pixels = DeviceSize(*read.value, request.Scale);
        if (pixels.isEmpty() || std::max(pixels.width(), pixels.height()) > LargestPictureSide)
            return Refused(
                QStringLiteral("%1 %2 at %3 %4 makes %5x%6 pixels, and a picture has "
                               "from 1 to %7 on a side")
                    .arg(Name("size"), *values_.Size, Name("scale"), QString::number(request.Scale))
                    .arg(pixels.width())
                    .arg(pixels.height())
                    .arg(LargestPictureSide));
        request.Size = read.value;
    }
    return std::nullopt;
}

} // namespace

ShadowPicture PictureRequest::Picture() const
{
    ShadowPicture picture{Text, Height, Color, Scale};
    picture.Background = Background;
    picture.Size = Size.value_or(picture.Size);
    picture.Fit = Fit;
    return picture;
}

RequestReading ReadPictureRequest(const RequestValues &values, OptionNaming naming)
{
    return RequestReader(values, naming).Read();
}
