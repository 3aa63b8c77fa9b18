// SPDX-License-Identifier: MIT
// The readers of --format and of an output file's extension against a plain
// second reading: a format's name or extension in any ASCII case; for a file,
// the text after the last dot of what follows the last slash, PNG when there
// is none, and PNG for "-". Each text is read both ways. Any text on which a
// reader and its plain reading disagree, a format that is not one of the
// formats, or a rule other than the reader's one ends the run.

#include "pictureformat.h"
#include "pictureoptions.h"
#include "readingcheck.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

bool SameInAsciiCase(QStringView text, QStringView word)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(),
                      [&](QChar a, QChar b) { return lower(a.unicode()) == lower(b.unicode()); });
}

std::optional<PictureFormat> PlainFormat(QStringView text, bool extensionsOnly)
{
    for (const PictureFormatInfo &info : PictureFormats()) {
        if (!extensionsOnly && SameInAsciiCase(text, info.Name))
            return info.Format;
        for (const QString &extension : info.Extensions)
            if (SameInAsciiCase(text, extension))
                return info.Format;
    }
    return std::nullopt;
}

std::optional<PictureFormat> PlainOutputFormat(QStringView fileName)
{
    if (fileName == u"-")
        return PictureFormat::Png;
    const QStringView name = fileName.sliced(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot + 1 == name.size())
        return PictureFormat::Png;
    return PlainFormat(name.sliced(dot + 1), true);
}

QString Show(PictureFormat format)
{
    return InfoOf(format).Name;
}

void CheckIsAFormat(const QString &text, const Reading<PictureFormat> &read)
{
    const auto &formats = PictureFormats();
    CheckInRange(text,
                 !read.value || std::any_of(formats.begin(), formats.end(),
                                            [&](const PictureFormatInfo &info) {
                                                return info.Format == *read.value;
                                            }),
                 "format");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const Reading<PictureFormat> format = ReadFormatArgument(text);
    static const QString formatRule = ReadFormatArgument(u"").rule;
    CheckReading(text, format, PlainFormat(text, false), formatRule, Show);
    CheckIsAFormat(text, format);

    const Reading<PictureFormat> output = ReadOutputFormat(text);
    static const QString outputRule = ReadOutputFormat(u"out.gif").rule;
    CheckReading(text, output, PlainOutputFormat(text), outputRule, Show);
    CheckIsAFormat(text, output);
    return 0;
}
