// SPDX-License-Identifier: MIT
// The picture for any text, any 32-bit height and any colour, read as
// ReadShadowInput reads them. The picture must keep its size, and
// libFuzzer's per-input timeout catches any input that is slow. Inputs of
// odd length are drawn at a screen ratio of 1.25, where the copies fall on
// four places within a device pixel and threads share filling their ink.

#include "drawshadowtext.h"
#include "shadowinput.h"
#include "tbitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    StartOffscreenApplication((*argv)[0]);
    // Fonts are found once, here, so that the first input's time is its own.
    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), QStringLiteral("sem píš"), 40, clMaroon);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ShadowInput input = ReadShadowInput(data, size);
    const double pixelRatio = size % 2 ? 1.25 : 1;
    TBitmap bitmap(PictureWidth, PictureHeight, pixelRatio);
    DrawShadowText(bitmap.Canvas(), input.text, input.height, input.color);
    const QSize pixels = QSize(PictureWidth, PictureHeight) * pixelRatio;
    if (bitmap.Image().size() != pixels) {
        std::fprintf(stderr, "the picture became %d x %d\n", bitmap.Image().width(),
                     bitmap.Image().height());
        std::abort();
    }
    return 0;
}
