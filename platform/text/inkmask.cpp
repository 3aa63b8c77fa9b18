// SPDX-License-Identifier: MIT
#include "inkmask.h"

#include "outlineplacer.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Room around what the first copy needs, for the copies near it.
constexpr int neighbourhood = 64;
// Outline pieces pressed onto the edges of what is kept stay this far
// outside a mask, where their antialiasing cannot reach a pixel of it.
constexpr double clipMargin = 2;
// What is kept of the outlines beside the surface: the masks reach past it
// by their room around what is needed, and the copies lie a little apart.
constexpr double keptBeside = 2 * neighbourhood + clipMargin;

std::optional<int> WholePixels(double distance)
{
    if (!(std::abs(distance) < 1e9) || std::floor(distance) != distance)
        return std::nullopt;
    return static_cast<int>(distance);
}

// The colour, premultiplied, scaled by a coverage of 0 to 255 as Qt scales
// one, two channels at a time.
QRgb Scaled(QRgb premultiplied, uint coverage)
{
    uint redBlue = (premultiplied & 0xFF00FF) * coverage;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint alphaGreen = ((premultiplied >> 8) & 0xFF00FF) * coverage;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

// The threads that help the main thread fill the masks of one picture.
Q_GLOBAL_STATIC(QThreadPool, maskFillers)

} // namespace

PlacedGlyphs::PlacedGlyphs(const ShapedText &text, double scale, double ascent, QPointF cellOrigin,
                           const QRectF &surface)
    : scale_(scale), cellOrigin_(cellOrigin),
      kept_(surface.adjusted(-keptBeside, -keptBeside, keptBeside, keptBeside)), lines_([&] {
          OutlinePlacer placer(scale, QPointF(0, ascent), kept_.translated(-cellOrigin));
          for (const ShapedText::Glyph &glyph : text.Glyphs()) {
              if (placer.Reaches(glyph.bounds))
                  placer.Add(glyph.outline);
          }
          return FlatOutlines(placer.Result());
      }())
{
}

bool PlacedGlyphs::Serves(double scale, QPointF cellOrigin, const QRect &region) const
{
    return scale == scale_ &&
           kept_.translated(cellOrigin - cellOrigin_)
               .contains(QRectF(region).adjusted(-clipMargin, -clipMargin, clipMargin, clipMargin));
}

QRect InkMask::RegionFor(const QRectF &ink, const QRectF &needed)
{
    return (needed.adjusted(-neighbourhood, -neighbourhood, neighbourhood, neighbourhood) & ink)
        .toAlignedRect();
}

InkMask::InkMask(double scale, QPointF cellOrigin, QPointF baselineStart, const QRect &region)
    : scale_(scale), cellOrigin_(cellOrigin), baselineStart_(baselineStart), region_(region)
{
}

void InkMask::Fill(const PlacedGlyphs &glyphs, const QColor &color)
{
    // Rows counted from the baseline's, so that masks of one text in
    // regions of other heights, as a wider picture's, fill its rows alike.
    // A baseline far off the picture is no row of it.
    const double baseline = std::floor(baselineStart_.y());
    const int baselineRow = std::abs(baseline) < 1e6 ? int(baseline) : region_.top();
    const QPointF offset = cellOrigin_ - QPointF(region_.left(), baselineRow);
    coverage_ = glyphs.lines_.Coverage(offset, region_.size(), region_.top() - baselineRow);
    Tint(color);
    filled_ = true;
}

std::optional<QPoint> InkMask::ShiftFor(double scale, QPointF cellOrigin,
                                        const QRectF &needed) const
{
    if (scale != scale_)
        return std::nullopt;
    const auto dx = WholePixels(cellOrigin.x() - cellOrigin_.x());
    const auto dy = WholePixels(cellOrigin.y() - cellOrigin_.y());
    if (!dx || !dy || !QRectF(region_).contains(needed.translated(-*dx, -*dy)))
        return std::nullopt;
    return QPoint(*dx, *dy);
}

void InkMask::Draw(QPainter &painter, QPoint shift, const QColor &color)
{
    if (tinted_.isNull() || color != tint_)
        Tint(color);
    painter.drawImage(region_.topLeft() + shift, tinted_);
}

void InkMask::Tint(const QColor &color)
{
    tint_ = color;
    const QRgb premultiplied = qPremultiply(color.rgba());
    tinted_ = QImage(coverage_.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = coverage_.width();
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = _mm_unpacklo_epi8(_mm_set1_epi32(int(premultiplied)), zero);
    const __m128i rounding = _mm_set1_epi16(0x80);
    const auto scaled = [&](__m128i coverages) {
        const __m128i products = _mm_mullo_epi16(channels, coverages);
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(products, _mm_srli_epi16(products, 8)), rounding), 8);
    };
#endif
    for (int y = 0; y < coverage_.height(); ++y) {
        const uchar *coverage = coverage_.constScanLine(y);
        auto *tinted = reinterpret_cast<QRgb *>(tinted_.scanLine(y));
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            int four;
            std::memcpy(&four, coverage + x, sizeof four);
            const __m128i pairs =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero),
                                   _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero));
            const __m128i pixels = _mm_packus_epi16(scaled(_mm_unpacklo_epi32(pairs, pairs)),
                                                    scaled(_mm_unpackhi_epi32(pairs, pairs)));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(tinted + x), pixels);
        }
#endif
        for (; x < width; ++x)
            tinted[x] = Scaled(premultiplied, coverage[x]);
    }
}

// Shared with the helpers, which may start only after the last mask is
// taken, and then take none.
struct InkFilling::Work
{
    // A mask no thread took when the filling ended is Abandoned.
    enum State
    {
        Free,
        Taken,
        Filled,
        Abandoned
    };

    Work(std::vector<InkMask *> masks, const PlacedGlyphs &glyphs, const QColor &color)
        : masks(std::move(masks)), glyphs(glyphs), color(color),
          states(std::make_unique<std::atomic<State>[]>(this->masks.size()))
    {
    }

    void Changed(std::atomic<State> &state, State now)
    {
        state = now;
        ++changes;
        changes.notify_all();
    }

    // Fills a mask no thread has taken, if one is left. One that cannot be
    // filled is given back before what stopped it goes on.
    bool FillOne()
    {
        for (std::size_t i = 0; i < masks.size(); ++i) {
            State free = Free;
            if (states[i].compare_exchange_strong(free, Taken)) {
                try {
                    masks[i]->Fill(glyphs, color);
                } catch (...) {
                    Changed(states[i], Free);
                    throw;
                }
                Changed(states[i], Filled);
                return true;
            }
        }
        return false;
    }

    const std::vector<InkMask *> masks;
    const PlacedGlyphs &glyphs;
    const QColor color;
    const std::unique_ptr<std::atomic<State>[]> states;
    // Counts the changes of state, for a thread to wait on.
    std::atomic<std::size_t> changes = 0;
};

InkFilling::InkFilling(std::vector<InkMask *> masks, const PlacedGlyphs &glyphs,
                       const QColor &color)
    : work_(std::make_shared<Work>(std::move(masks), glyphs, color))
{
    // The main thread draws one picture at a time, in the window or for one
    // call of the command, and the other cores are free; the threads of a
    // batch each draw a picture of their own, and keep every core busy.
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    const int helpers = std::min(int(work_->masks.size()) - 1, QThread::idealThreadCount() - 1);
    for (int i = 0; i < helpers; ++i) {
        // A helper that cannot fill a mask leaves it to the main thread.
        if (!maskFillers->tryStart([work = work_] {
                try {
                    while (work->FillOne()) {
                    }
                } catch (...) {
                }
            }))
            break;
    }
}

InkFilling::~InkFilling()
{
    // Once no mask is free and none taken, no helper can reach one.
    for (;;) {
        const std::size_t changes = work_->changes;
        bool taken = false;
        for (std::size_t i = 0; i < work_->masks.size(); ++i) {
            // The state the exchange found: read again, a mask given back
            // meanwhile would be free and not waited for.
            Work::State found = Work::Free;
            if (!work_->states[i].compare_exchange_strong(found, Work::Abandoned))
                taken = taken || found == Work::Taken;
        }
        if (!taken)
            return;
        work_->changes.wait(changes);
    }
}

void InkFilling::Await(const InkMask *mask)
{
    const auto found = std::find(work_->masks.begin(), work_->masks.end(), mask);
    if (found == work_->masks.end())
        return;
    const std::atomic<Work::State> &state = work_->states[found - work_->masks.begin()];
    for (;;) {
        const std::size_t changes = work_->changes;
        if (state == Work::Filled)
            return;
        if (!work_->FillOne())
            work_->changes.wait(changes);
    }
}
