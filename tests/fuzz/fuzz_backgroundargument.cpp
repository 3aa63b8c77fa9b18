// SPDX-License-Identifier: MIT
// The reader of --background against a plain second reading: "transparent"
// in any ASCII case is clNone, and anything else is what the colour reader
// makes of it, which fuzz_colorargument holds to its own plain reading. Any
// text on which they disagree, a value that is neither an ordinary nor a
// system colour nor clNone, or a rule other than the reader's one ends the
// run.

#include "colorargument.h"
#include "pictureoptions.h"
#include "readingcheck.h"
#include "tcolor.h"

#include <QString>

#include <cstdint>

namespace {

std::optional<TColor> PlainBackground(const QString &text)
{
    static const QString transparent = QStringLiteral("transparent");
    if (text.size() == transparent.size()) {
        bool same = true;
        for (qsizetype i = 0; same && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            same = c == transparent[i].unicode() || c == transparent[i].unicode() - (u'a' - u'A');
        }
        if (same)
            return clNone;
    }
    return ReadColorArgument(text);
}

QString Show(TColor color)
{
    return QStringLiteral("%1").arg(static_cast<std::uint32_t>(color), 8, 16, QChar(u'0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Reading<TColor> read = ReadBackgroundArgument(text);
    static const QString rule = ReadBackgroundArgument(u"").rule;
    CheckReading(text, read, PlainBackground(text), rule, Show);
    // An ordinary colour has nothing above its blue byte, a system colour
    // its top bit set.
    if (read.value)
        CheckInRange(text, *read.value == clNone || *read.value <= 0xFFFFFF, "background");
    return 0;
}
