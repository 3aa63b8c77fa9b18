// SPDX-License-Identifier: MIT
// The reader of --size against a plain second reading of "WIDTHxHEIGHT":
// split at the first x in either case, each side ASCII digits only, its value
// from 1 to the largest picture side. Any text on which they disagree, a size
// out of range or a rule other than the reader's one ends the run.

#include "pictureoptions.h"
#include "readingcheck.h"
#include "shadowpicture.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace {

std::optional<int> PlainSide(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Past the largest side it stays past it, without overflowing.
        value = std::min<std::int64_t>(value * 10 + (c.unicode() - u'0'), LargestPictureSide + 1);
    }
    if (value < 1 || value > LargestPictureSide)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<QSize> PlainSize(QStringView text)
{
    for (qsizetype x = 0; x < text.size(); ++x) {
        if (text[x] != u'x' && text[x] != u'X')
            continue;
        const auto width = PlainSide(text.first(x));
        const auto height = PlainSide(text.sliced(x + 1));
        if (width && height)
            return QSize(*width, *height);
        return std::nullopt;
    }
    return std::nullopt;
}

QString Show(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Reading<QSize> read = ReadSizeArgument(text);
    static const QString rule = ReadSizeArgument(u"").rule;
    CheckReading(text, read, PlainSize(text), rule, Show);
    if (read.value) {
        const auto inRange = [](int side) { return side >= 1 && side <= LargestPictureSide; };
        CheckInRange(text, inRange(read.value->width()) && inRange(read.value->height()), "size");
    }
    return 0;
}
