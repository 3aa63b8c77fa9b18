// SPDX-License-Identifier: MIT
// The size box's reader against a plain second reading of the same rule:
// any text on which they disagree ends the run.

#include "plainstrtoint.h"
#include "strtoint.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto read = TryStrToInt(text);
    const auto plain = PlainStrToInt(text);
    if (read != plain) {
        std::fprintf(stderr, "\"%s\": the reader says %s%lld, the plain reading %s%lld\n",
                     qPrintable(text), read ? "" : "nothing ",
                     read ? static_cast<long long>(*read) : 0LL, plain ? "" : "nothing ",
                     plain ? static_cast<long long>(*plain) : 0LL);
        std::abort();
    }
    return 0;
}
