// SPDX-License-Identifier: MIT
// The command line's decoding against a plain reading of UTF-8 by its
// definition: the bytes are arguments separated by NUL, as argv holds them.
// An argument of UTF-8 must come out as the same text and pass; one that is
// not must be refused, and still come back to its bytes, each undecodable
// byte from its escape. Any argument that breaks either ends the run.

#include "rawarguments.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The scalar values of UTF-8 text: the shortest form of each, no surrogate,
// nothing beyond U+10FFFF.
std::optional<std::u32string> PlainUtf8(std::string_view bytes)
{
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > bytes.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        text += c;
        i += length;
    }
    return text;
}

// The bytes a decoded argument stands for: its characters as UTF-8, a
// surrogate standing alone as the byte it escapes.
std::string Bytes(const QString &argument)
{
    std::string bytes;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument[i];
        if (c.isHighSurrogate() && i + 1 < argument.size() && argument[i + 1].isLowSurrogate()) {
            bytes += argument.sliced(i, 2).toStdString();
            ++i;
        } else if (c.isSurrogate()) {
            bytes += static_cast<char>(c.unicode() & 0xFF);
        } else {
            bytes += QString(c).toStdString();
        }
    }
    return bytes;
}

[[noreturn]] void Fail(const char *what, std::string_view argument)
{
    std::fprintf(stderr, "%s:", what);
    for (const char byte : argument)
        std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<const char *> argv{bytes.c_str()};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            argv.push_back(bytes.c_str() + i + 1);
    }
    const QStringList arguments = DecodeArguments(static_cast<int>(argv.size()), argv.data());
    if (arguments.size() != static_cast<qsizetype>(argv.size()))
        Fail("arguments lost or added", bytes);
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string_view argument(argv[i]);
        const QString &decoded = arguments[static_cast<qsizetype>(i)];
        if (const auto text = PlainUtf8(argument)) {
            // Character by character: QString::fromUcs4 would drop a byte
            // order mark at the start.
            QString expected;
            for (const char32_t c : *text)
                expected += QChar::fromUcs4(c);
            if (decoded != expected)
                Fail("UTF-8 decoded to another text", argument);
            if (HoldsUndecodableBytes(decoded))
                Fail("UTF-8 refused", argument);
        } else if (!HoldsUndecodableBytes(decoded)) {
            Fail("not UTF-8, but taken", argument);
        }
        if (Bytes(decoded) != argument)
            Fail("the decoded argument stands for other bytes", argument);
    }
    return 0;
}
