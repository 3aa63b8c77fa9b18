// SPDX-License-Identifier: MIT
// The picture of a long text, of which only the visible part is shaped,
// against the same text drawn on a bitmap wide enough for all of it: the
// picture area must show exactly the same pixels. The first byte is the
// height; each pair of bytes after it adds one piece of text from a mix of
// Latin, Hebrew, Arabic, Devanagari, Thai, digits, brackets, direction
// controls, marks, spaces and emoji, repeated one to eight times, or many
// times when the high bit of the second byte is set.

#include "drawshadowtext.h"
#include "tbitmap.h"

#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const std::array pieces = {u"a",
                           u"Brulomka",
                           u" ",
                           u"  ",
                           u"\u05D0",
                           u"\u05D1\u05D2",
                           u"\u05E9\u05B8",
                           u"\u0628",
                           u"\u0644\u0627",
                           u"\u0645\u0631\u062D\u0628\u0627",
                           u"\u0640",
                           u"1",
                           u"2.5",
                           u"\u0662",
                           u"\u06F1",
                           u"%",
                           u"-",
                           u",",
                           u"+",
                           u"$",
                           u"(",
                           u")",
                           u"[",
                           u"]",
                           u"{",
                           u"}",
                           u"\u00AB",
                           u"<",
                           u"\u2329",
                           u"\u3009",
                           u"\u2066",
                           u"\u2067",
                           u"\u2068",
                           u"\u2069",
                           u"\u202A",
                           u"\u202B",
                           u"\u202C",
                           u"\u202D",
                           u"\u202E",
                           u"\u200E",
                           u"\u200F",
                           u"\u061C",
                           u"\u200C",
                           u"\u200D",
                           u"\u0301",
                           u"\u064E",
                           u"\U0001F600",
                           u"\U0001F44D\U0001F3FD",
                           u"\U0001F1F8\U0001F1F0",
                           u"\U00010900",
                           u"\t",
                           u"\n",
                           u"\u2028",
                           u"\u0E01\u0E34",
                           u"\u03BB",
                           u"\u6F22",
                           u"\u0915\u094D\u0937",
                           u"\U0001D400",
                           u"\u0928\u092E\u0938\u094D\u0924\u0947 ",
                           u"\u0627\u0644\u0639\u0627\u0644\u0645 "};

constexpr int pictureRows = 60;
constexpr qsizetype maxLength = 600;

// Two copies of the text, as the first and the last of the picture's, so
// that the second reuses what the first shaped, as the band's copies do.
QImage Picture(const QString &text, int height, int width)
{
    TBitmap bitmap(width, pictureRows);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Brush.SetStyle(bsClear);
    canvas.Font.SetName(QStringLiteral("Arial"));
    canvas.Font.SetStyle(fsBold);
    canvas.Font.SetHeight(height);
    canvas.Font.SetColor(clSilver);
    canvas.TextOut(11, 28, text);
    canvas.Font.SetColor(clBlack);
    canvas.TextOut(10, 30, text);
    return bitmap.Image().copy(0, 0, PictureWidth, pictureRows);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QGuiApplication *application = new QGuiApplication(qtArgc, qtArgv);
    Q_UNUSED(application);
    Picture(QStringLiteral("sem píš"), 10, PictureWidth);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Small enough that a few hundred characters reach far past the edge.
    const int height = 4 + data[0] % 14;
    QString text;
    for (std::size_t i = 1; i + 1 < size && text.size() < maxLength; i += 2) {
        const int repeats = data[i + 1] & 0x80 ? 20 + (data[i + 1] & 0x7F) : 1 + data[i + 1] % 8;
        text += QString::fromUtf16(pieces[data[i] % pieces.size()]).repeated(repeats);
    }
    text.truncate(maxLength);
    // No piece is wider than two ems.
    const int wholeWidth = PictureWidth + 2 * height * int(text.size());
    const QImage visible = Picture(text, height, PictureWidth);
    const QImage whole = Picture(text, height, wholeWidth);
    if (visible != whole) {
        int differing = 0;
        for (int y = 0; y < pictureRows; ++y) {
            for (int x = 0; x < PictureWidth; ++x)
                differing += visible.pixel(x, y) != whole.pixel(x, y);
        }
        std::fprintf(stderr, "%d pixels differ at height %d for the text:\n", differing, height);
        for (const QChar c : text)
            std::fprintf(stderr, "%04X ", c.unicode());
        std::fprintf(stderr, "\n");
        std::abort();
    }
    return 0;
}
