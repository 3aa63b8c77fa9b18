// SPDX-License-Identifier: MIT
#include "rawarguments.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// A byte that is not UTF-8 is 0x80 or above; it becomes U+DC80 to U+DCFF.
constexpr char16_t escapeBase = 0xDC00;
constexpr char16_t firstEscape = escapeBase + 0x80;
constexpr char16_t lastEscape = escapeBase + 0xFF;

constexpr qsizetype longestCharacter = 4;

// A byte order mark at the start is a character of the argument, which
// QString::fromUtf8 would leave out.
QString FromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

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
            text += FromUtf8(bytes.first(length));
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
        arguments << (bytes.isValidUtf8() ? FromUtf8(bytes) : DecodeEscaped(bytes));
    }
    return arguments;
}

bool HoldsUndecodableBytes(QStringView text)
{
    // A character beyond the Basic Multilingual Plane is a pair of surrogates
    // whose second may fall in the escapes' range too; only a surrogate
    // standing alone is an escape.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].unicode() >= firstEscape && text[i].unicode() <= lastEscape)
            return true;
    }
    return false;
}
