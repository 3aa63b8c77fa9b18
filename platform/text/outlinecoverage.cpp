// SPDX-License-Identifier: MIT
#include "outlinecoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

struct Line
{
    float x0, y0, x1, y1;
};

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
        lines.push_back({float(from.x()), float(from.y()), float(to.x()), float(to.y())});
        from = to;
        first += second;
        second += third;
    }
    lines.push_back({float(from.x()), float(from.y()), float(p3.x()), float(p3.y())});
}

// The outlines as lines, every subpath closed; lines along a row add
// nothing. A subpath with a point no float holds is left out whole: without
// some of its lines the rest would cover all on one side of them.
void Flatten(const QPainterPath &path, std::vector<Line> &lines)
{
    lines.clear();
    std::size_t subpathStart = 0;
    QPointF start, current;
    const auto lineTo = [&](QPointF to) {
        if (current.y() != to.y())
            lines.push_back({float(current.x()), float(current.y()), float(to.x()), float(to.y())});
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
    // Lines along a row, as pieces of curves, add nothing either.
    std::erase_if(lines, [](const Line &l) { return l.y0 == l.y1; });
}

// Adds, for a piece of an edge within one row, from x0 to x1 across it with
// `height` of the row's height (negative going up), the area it covers to
// its right in each pixel, less what it covers in the pixel before: the sum
// of a row's areas up to a pixel is how much of that pixel lies inside.
void AddToRow(float *areas, int width, float x0, float x1, float height)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (x1 <= 0) {
        areas[0] += height;
        return;
    }
    if (x0 >= width)
        return;
    // The part right of the sums adds to none of them.
    const float right = float(width) + 1;
    if (x1 > right) {
        height *= (right - x0) / (x1 - x0);
        x1 = right;
    }
    if (x0 < 0) {
        // The part left of the first pixel covers all of it.
        const float left = height * -x0 / (x1 - x0);
        areas[0] += left;
        height -= left;
        x0 = 0;
    }
    // The sums reach one pixel past the last, which nothing reads.
    const auto add = [&](int i, float area) {
        if (i <= width)
            areas[i] += area;
    };
    const int first = int(x0);
    const float end = std::ceil(x1);
    if (end <= first + 1) {
        const float middle = 0.5f * (x0 + x1) - first;
        areas[first] += height * (1 - middle);
        add(first + 1, height * middle);
        return;
    }
    const int last = int(end);
    const float slope = 1 / (x1 - x0);
    const float into = x0 - first;
    const float firstArea = 0.5f * slope * (1 - into) * (1 - into);
    const float out = x1 - end + 1;
    const float lastArea = 0.5f * slope * out * out;
    areas[first] += height * firstArea;
    if (last == first + 2) {
        add(first + 1, height * (1 - firstArea - lastArea));
    } else {
        const float second = slope * (1.5f - into);
        add(first + 1, height * (second - firstArea));
        for (int i = first + 2, stop = std::min(last - 1, width + 1); i < stop; ++i)
            areas[i] += height * slope;
        add(last - 1, height * (1 - second - (last - first - 3) * slope - lastArea));
    }
    add(last, height * lastArea);
}

// Adds a line's pieces in the rows from `first` to `first + count` of the
// band starting at row `top`; the areas hold those rows only.
void AddLine(float *areas, int width, int first, int count, int top, const Line &line)
{
    double x0 = line.x0, y0 = double(line.y0) - top, x1 = line.x1, y1 = double(line.y1) - top;
    float direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    double x = x0;
    if (y0 < first) {
        x += (first - y0) * dxdy;
        y0 = first;
    }
    y1 = std::min(y1, double(first + count));
    const int stride = width + 2;
    for (int y = int(std::floor(y0)); y < y1; ++y) {
        const double height = std::min(double(y + 1), y1) - std::max(double(y), y0);
        const double next = x + dxdy * height;
        AddToRow(areas + std::size_t(y - first) * stride, width, float(x), float(next),
                 float(height) * direction);
        x = next;
    }
}

// Adds up a row's areas into its coverage.
void SumRow(const float *areas, uchar *coverage, int width)
{
    int x = 0;
    float sum = 0;
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 one = _mm_set1_ps(1), full = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
    __m128 carry = _mm_setzero_ps();
    for (; x + 4 <= width; x += 4) {
        // Four sums at once: each area added to those after it.
        __m128 sums = _mm_loadu_ps(areas + x);
        sums = _mm_add_ps(sums, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(sums), 4)));
        sums = _mm_add_ps(sums, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(sums), 8)));
        sums = _mm_add_ps(sums, carry);
        carry = _mm_shuffle_ps(sums, sums, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 covered = _mm_min_ps(_mm_and_ps(sums, magnitude), one);
        __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(covered, full), half));
        bytes = _mm_packs_epi32(bytes, bytes);
        bytes = _mm_packus_epi16(bytes, bytes);
        const int four = _mm_cvtsi128_si32(bytes);
        std::memcpy(coverage + x, &four, sizeof four);
    }
    sum = _mm_cvtss_f32(carry);
#endif
    for (; x < width; ++x) {
        sum += areas[x];
        const float covered = std::fabs(sum);
        coverage[x] = uchar((covered < 1 ? covered : 1) * 255 + 0.5f);
    }
}

struct Scratch
{
    std::vector<Line> lines;
    std::vector<Line> sorted;
    std::vector<float> areas;
    std::vector<const Line *> active;
};

struct ScratchReleaser
{
    static constexpr std::size_t mostKept = 256 * 1024;
    Scratch &scratch;
    ~ScratchReleaser()
    {
        if ((scratch.lines.capacity() + scratch.sorted.capacity()) * sizeof(Line) +
                scratch.areas.capacity() * sizeof(float) >
            mostKept)
            scratch = Scratch();
    }
};

} // namespace

QImage OutlineCoverage(const QPainterPath &outlines, QSize size, int firstRow)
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
    Flatten(outlines, lines);
    const int width = size.width();
    // Bands start at whole multiples of their height in the outlines' rows,
    // wherever the image starts, so that every row is summed alike.
    const auto bandAt = [](int row) {
        return row >= 0 ? row / bandRows : -((-row + bandRows - 1) / bandRows);
    };
    const int firstBand = bandAt(firstRow);
    const int bands = bandAt(firstRow + size.height() - 1) - firstBand + 1;

    // The lines sorted by the band they start in.
    const auto bandOf = [&](const Line &l) {
        const float band = std::floor(std::min(l.y0, l.y1) / bandRows) - float(firstBand);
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
    std::vector<float> &areas = scratch.areas;
    areas.resize(std::size_t(stride) * std::min(bandRows, size.height()));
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
        std::fill(areas.begin(), areas.end(), 0.0f);
        for (const Line *line : active)
            AddLine(areas.data(), width, from - top, to - from, top, *line);
        for (int row = from; row < to; ++row)
            SumRow(areas.data() + std::size_t(row - from) * stride,
                   coverage.scanLine(row - firstRow), width);
    }
    return coverage;
}
