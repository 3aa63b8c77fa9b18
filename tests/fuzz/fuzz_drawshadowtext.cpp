// SPDX-License-Identifier: MIT
// The picture for any text, any 32-bit height and any colour: the first four
// bytes are the height, the next four the colour, the rest the text as
// UTF-16 code units, so unpaired surrogates, control characters, combining
// marks, right-to-left runs and emoji all come up. The picture must keep its
// size, and libFuzzer's per-input timeout catches any input that is slow.

#include "drawshadowtext.h"
#include "tbitmap.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename T> T Take(const std::uint8_t *&data, std::size_t &size)
{
    T value{};
    const std::size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    // Qt gets a command line of its own: it would take away arguments it
    // knows from libFuzzer's. The application lives until the process ends.
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QGuiApplication *application = new QGuiApplication(qtArgc, qtArgv);
    Q_UNUSED(application);

    // Fonts are found once, here, so that the first input's time is its own.
    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), QStringLiteral("sem píš"), 40, clMaroon);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto height = Take<std::int32_t>(data, size);
    const auto color = Take<TColor>(data, size);
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * sizeof(QChar));

    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), text, height, color);
    if (bitmap.Image().size() != QSize(PictureWidth, PictureHeight)) {
        std::fprintf(stderr, "the picture became %d x %d\n", bitmap.Image().width(),
                     bitmap.Image().height());
        std::abort();
    }
    return 0;
}
