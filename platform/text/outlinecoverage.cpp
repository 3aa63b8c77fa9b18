// SPDX-License-Identifier: MIT
#include "outlinecoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How far the lines that stand for a curve may stray from it, in pixels.
constexpr double flatness = 0.05;
// The most lines one curve becomes: enough for any curve on a surface Qt
// can hold.
constexpr int mostSteps = 4096;
// Rows summed at once, so that the sums never take as much memory as the
// coverage of a large picture.
constexpr int bandRows = 16;
// Points lie on a grid of this many steps a pixel, and areas are counted
// in whole parts of a pixel: each piece of an edge then hands out exactly
// its height in whole parts, so that the areas of a closed outline add up
// to nothing beside it, however many lie on top of one another.
constexpr double gridSteps = 256;
constexpr int areaBits = 20;
using Area = std::int64_t;
constexpr Area fullPixel = Area(1) << areaBits;

// A closed outline's lines cross a row in pairs, which wind once round what
// lies between them, so a row's sums stay within a whole pixel for every
// two lines across it, and a little for rounding: fewer lines than this in
// a band keep them well within 32 bits.
constexpr std::size_t mostNarrowLines = std::size_t(1) << (31 - areaBits);

using Line = FlatOutlines::Line;

double OnGrid(double v)
{
    return std::nearbyint(v * gridSteps) / gridSteps;
}

Area Rounded(double v)
{
    return Area(v < 0 ? v - 0.5 : v + 0.5);
}

void AddCubic(std::vector<Line> &lines, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // Chords of n equal steps stray at most 3/4 of the larger second
    // difference of the control points, over n squared.
    const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
    const double largest =
        std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
    const double wanted = std::ceil(std::sqrt(0.75 * largest / flatness));
    const int steps = wanted < mostSteps ? std::max(1, int(wanted)) : mostSteps;
    // The curve's polynomial, followed step by step by its differences.
    const double h = 1.0 / steps;
    const QPointF a = p3 - p0 + 3 * (p1 - p2), b = 3 * (p0 - 2 * p1 + p2), c = 3 * (p1 - p0);
    QPointF first = a * (h * h * h) + b * (h * h) + c * h;
    QPointF second = a * (6 * h * h * h) + b * (2 * h * h);
    const QPointF third = a * (6 * h * h * h);
    QPointF from = p0;
    for (int i = 1; i < steps; ++i) {
        const QPointF to = from + first;
        lines.push_back({from.x(), from.y(), to.x(), to.y()});
        from = to;
        first += second;
        second += third;
    }
    lines.push_back({from.x(), from.y(), p3.x(), p3.y()});
}

// The outlines as lines, every subpath closed. A subpath with a point not
// finite is left out whole: without some of its lines the rest would cover
// all on one side of them.
void Flatten(const QPainterPath &path, std::vector<Line> &lines)
{
    std::size_t subpathStart = 0;
    QPointF start, current;
    const auto lineTo = [&](QPointF to) {
        lines.push_back({current.x(), current.y(), to.x(), to.y()});
        current = to;
    };
    const auto endSubpath = [&] {
        if (current != start)
            lineTo(start);
        const bool held = std::all_of(lines.begin() + subpathStart, lines.end(), [](const Line &l) {
            return std::isfinite(l.x0) && std::isfinite(l.y0) && std::isfinite(l.x1) &&
                   std::isfinite(l.y1);
        });
        if (!held)
            lines.resize(subpathStart);
        subpathStart = lines.size();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            endSubpath();
            start = current = element;
            break;
        case QPainterPath::LineToElement:
            lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            AddCubic(lines, current, element, path.elementAt(i + 1), path.elementAt(i + 2));
            current = path.elementAt(i + 2);
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    endSubpath();
}

// The lines moved, between points on the grid; lines along a row add
// nothing.
void PlaceOnGrid(const std::vector<Line> &lines, QPointF offset, std::vector<Line> &placed)
{
    placed.clear();
    const double dx = offset.x(), dy = offset.y();
    for (const Line &l : lines) {
        const Line on{OnGrid(l.x0 + dx), OnGrid(l.y0 + dy), OnGrid(l.x1 + dx), OnGrid(l.y1 + dy)};
        if (on.y0 != on.y1)
            placed.push_back(on);
    }
}

// Adds, for a piece of an edge within one row, from x0 to x1 across it with
// `height` of the row's height in whole parts (negative going up), the area
// it covers to its right in each pixel, less what it covers in the pixel
// before: the sum of a row's areas up to a pixel is how much of that pixel
// lies inside. The last pixel it reaches takes what is left of its height,
// so that it hands out exactly that.
template <typename Cell> void AddToRow(Cell *areas, int width, double x0, double x1, Area height)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (x1 <= 0) {
        areas[0] += Cell(height);
        return;
    }
    if (x0 >= width)
        return;
    // The part right of the sums, which reach one pixel past the last,
    // adds to none of them.
    const double right = double(width) + 1;
    if (x1 > right) {
        height = Rounded(double(height) * ((right - x0) / (x1 - x0)));
        x1 = right;
    }
    if (x0 < 0) {
        // The part left of the first pixel covers all of it.
        const Area left = Rounded(double(height) * (-x0 / (x1 - x0)));
        areas[0] += Cell(left);
        height -= left;
        x0 = 0;
    }
    // Both are at least 0 here: the conversions round down.
    const int first = int(x0);
    const int last = int(x1) + (int(x1) < x1);
    if (last <= first + 1) {
        const Area beyond = Rounded(double(height) * (0.5 * (x0 + x1) - first));
        areas[first] += Cell(height - beyond);
        areas[first + 1] += Cell(beyond);
        return;
    }
    const double slope = 1 / (x1 - x0);
    const double into = x0 - first;
    const double firstArea = 0.5 * slope * (1 - into) * (1 - into);
    const double out = x1 - last + 1;
    const double lastArea = 0.5 * slope * out * out;
    Area given = 0;
    const auto give = [&](int i, double area) {
        const Area part = Rounded(double(height) * area);
        areas[i] += Cell(part);
        given += part;
    };
    give(first, firstArea);
    if (last == first + 2) {
        give(first + 1, 1 - firstArea - lastArea);
    } else {
        const double second = slope * (1.5 - into);
        give(first + 1, second - firstArea);
        for (int i = first + 2; i < last - 1; ++i)
            give(i, slope);
        give(last - 1, 1 - second - (last - first - 3) * slope - lastArea);
    }
    areas[last] += Cell(height - given);
}

// Adds a line's pieces in the rows from `first` to `first + count` of the
// band starting at row `top`; the areas hold those rows only. Each row's
// piece is worked out from the line's ends, the same wherever the band
// starts.
template <typename Cell>
void AddLine(Cell *areas, int width, int first, int count, int top, const Line &line)
{
    double x0 = line.x0, y0 = line.y0 - top, x1 = line.x1, y1 = line.y1 - top;
    Area direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    const double from = std::max(y0, double(first)), to = std::min(y1, double(first + count));
    const int stride = width + 2;
    // From the band's first row on: the conversion rounds down.
    for (int y = int(from); y < to; ++y) {
        const double enters = std::max(double(y), y0), leaves = std::min(double(y + 1), y1);
        if (leaves <= enters)
            continue;
        // On the grid, the height is a whole number of parts.
        const Area height = Area((leaves - enters) * fullPixel) * direction;
        AddToRow(areas + std::size_t(y - first) * stride, width, x0 + (enters - y0) * dxdy,
                 x0 + (leaves - y0) * dxdy, height);
    }
}

// The coverage of a pixel of which `covered` parts lie inside: at most a
// whole pixel, which 32 bits hold times 255.
uchar CoverageOf(std::uint32_t covered)
{
    return uchar((covered * 255 + fullPixel / 2) >> areaBits);
}

// Adds up a row's areas into its coverage, and clears them, and the two
// past the row's end that the edges may reach, for the next band.
void SumRow(Area *areas, uchar *coverage, int width)
{
    Area sum = 0;
    for (int x = 0; x < width; ++x) {
        sum += areas[x];
        areas[x] = 0;
        coverage[x] = CoverageOf(std::uint32_t(std::min(sum < 0 ? -sum : sum, fullPixel)));
    }
    areas[width] = areas[width + 1] = 0;
}

// The same for areas kept in 32 bits, which wrap: a sum is exact while it
// lies within 32 bits, whatever its parts. Sixteen pixels at a time where
// the processor can.
void SumRow(std::uint32_t *areas, uchar *coverage, int width)
{
    std::uint32_t sum = 0;
    int x = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi32(int(fullPixel));
    const __m128i half = _mm_set1_epi32(int(fullPixel / 2));
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = zero;
    // Four sums in turn, each from the four areas and what came before.
    const auto four = [&](int at) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(areas + at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(areas + at), zero);
        v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
        v = _mm_add_epi32(v, carry);
        carry = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sign = _mm_srai_epi32(v, 31);
        const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
        const __m128i over = _mm_cmpgt_epi32(magnitude, full);
        const __m128i covered =
            _mm_or_si128(_mm_andnot_si128(over, magnitude), _mm_and_si128(over, full));
        return _mm_srli_epi32(
            _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(covered, 8), covered), half), areaBits);
    };
    for (; x + 16 <= width; x += 16) {
        const __m128i a = four(x), b = four(x + 4), c = four(x + 8), d = four(x + 12);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(coverage + x),
                         _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    }
    sum = std::uint32_t(_mm_cvtsi128_si32(carry));
#endif
    for (; x < width; ++x) {
        sum += areas[x];
        areas[x] = 0;
        const std::int32_t signedSum = std::int32_t(sum);
        const std::uint32_t magnitude =
            signedSum < 0 ? 0u - std::uint32_t(signedSum) : std::uint32_t(signedSum);
        coverage[x] = CoverageOf(std::min(magnitude, std::uint32_t(fullPixel)));
    }
    areas[width] = areas[width + 1] = 0;
}

struct Scratch
{
    std::vector<Line> lines;
    std::vector<Line> sorted;
    std::vector<Area> areas;
    std::vector<std::uint32_t> narrowAreas;
    std::vector<const Line *> active;
};

struct ScratchReleaser
{
    static constexpr std::size_t mostKept = 256 * 1024;
    Scratch &scratch;
    ~ScratchReleaser()
    {
        if ((scratch.lines.capacity() + scratch.sorted.capacity()) * sizeof(Line) +
                scratch.areas.capacity() * sizeof(Area) +
                scratch.narrowAreas.capacity() * sizeof(std::uint32_t) >
            mostKept)
            scratch = Scratch();
    }
};

} // namespace

FlatOutlines::FlatOutlines(const QPainterPath &outlines)
{
    Flatten(outlines, lines_);
}

QImage FlatOutlines::Coverage(QPointF offset, QSize size, int firstRow) const
{
    QImage coverage(size, QImage::Format_Alpha8);
    if (coverage.isNull())
        return coverage;
    coverage.fill(0);
    // Kept from one call to the next, for the masks of one press to take no
    // memory from the system and give it back each time; let go when large.
    thread_local Scratch scratch;
    const ScratchReleaser releaser{scratch};
    std::vector<Line> &lines = scratch.lines;
    PlaceOnGrid(lines_, offset, lines);
    const int width = size.width();
    // Bands start at whole multiples of their height in the outlines' rows,
    // wherever the image starts, so that every row is summed alike.
    const auto bandAt = [](int row) {
        return row >= 0 ? row / bandRows : -((-row + bandRows - 1) / bandRows);
    };
    const int firstBand = bandAt(firstRow);
    const int bands = bandAt(firstRow + size.height() - 1) - firstBand + 1;

    // The lines sorted by the band they start in.
    // Before the first band, it starts there; the conversion rounds down
    // what lies after it.
    const auto bandOf = [&](const Line &l) {
        const double band = std::min(l.y0, l.y1) * (1.0 / bandRows) - firstBand;
        return band < 0 ? 0 : band < bands ? int(band) : bands;
    };
    std::vector<std::size_t> firstOfBand(bands + 2, 0);
    for (const Line &l : lines)
        ++firstOfBand[bandOf(l) + 1];
    for (int b = 0; b <= bands; ++b)
        firstOfBand[b + 1] += firstOfBand[b];
    std::vector<Line> &sorted = scratch.sorted;
    sorted.resize(lines.size());
    {
        std::vector<std::size_t> place(firstOfBand.begin(), firstOfBand.end() - 1);
        for (const Line &l : lines)
            sorted[place[bandOf(l)]++] = l;
    }

    const int stride = width + 2;
    // All zero from one call to the next: each row summed is cleared.
    const std::size_t bandAreas = std::size_t(stride) * std::min(bandRows, size.height());
    std::vector<const Line *> &active = scratch.active;
    active.clear();
    for (int band = 0; band < bands; ++band) {
        const int top = (firstBand + band) * bandRows;
        std::erase_if(active, [&](const Line *l) { return std::max(l->y0, l->y1) <= top; });
        for (std::size_t i = firstOfBand[band]; i < firstOfBand[band + 1]; ++i)
            active.push_back(&sorted[i]);
        if (active.empty())
            continue;
        const int from = std::max(top, firstRow);
        const int to = std::min(top + bandRows, firstRow + size.height());
        const auto sum = [&](auto &areas) {
            areas.resize(bandAreas);
            for (const Line *line : active)
                AddLine(areas.data(), width, from - top, to - from, top, *line);
            for (int row = from; row < to; ++row)
                SumRow(areas.data() + std::size_t(row - from) * stride,
                       coverage.scanLine(row - firstRow), width);
        };
        // Half the memory to walk, and sums sixteen pixels at a time.
        if (active.size() < mostNarrowLines)
            sum(scratch.narrowAreas);
        else
            sum(scratch.areas);
    }
    return coverage;
}
