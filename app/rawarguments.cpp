// SPDX-License-Identifier: MIT
#include "rawarguments.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace {

// A byte that is not UTF-8 is 0x80 or above; it becomes U+DC80 to U+DCFF.
constexpr char16_t escapeBase = 0xDC00;
constexpr char16_t firstEscape = escapeBase + 0x80;
constexpr char16_t lastEscape = escapeBase + 0xFF;

constexpr qsizetype longestCharacter = 4;

QString DecodeEscaped(QByteArrayView bytes)
{
    QString text;
    while (!bytes.isEmpty()) {
        // A character is the shortest valid start; a byte that starts none
        // is escaped on its own.
        const qsizetype longest = std::min(longestCharacter, bytes.size());
        qsizetype length = 1;
        while (length <= longest && !bytes.first(length).isValidUtf8())
            ++length;
        if (length <= longest) {
            text += QString::fromUtf8(bytes.first(length));
        } else {
            text += QChar(char16_t(escapeBase + static_cast<uchar>(bytes.front())));
            length = 1;
        }
        bytes = bytes.sliced(length);
    }
    return text;
}

} // namespace

QStringList DecodeArguments(int argc, const char *const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArrayView bytes(argv[i], qsizetype(std::strlen(argv[i])));
        arguments << (bytes.isValidUtf8() ? QString::fromUtf8(bytes) : DecodeEscaped(bytes));
    }
    return arguments;
}

bool HoldsUndecodableBytes(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= firstEscape && c.unicode() <= lastEscape;
    });
}
