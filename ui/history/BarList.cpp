/*
 * Keeps the bars together with the value range seen so far and turns them into pixel rectangles,
 * texts and hit results. Adding a bar widens the range; that range and the caller's drawing height
 * then fix the zero line and each bar's length. The rectangles must be filled in list order,
 * because later ones cover earlier ones. Painting and hit testing share one pitch.
 */
#include "ui/history/BarList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

ChartColor DarkenColor(ChartColor c, int amount)
{
    return ChartRgb(std::abs(ChartRed(c) - amount), std::abs(ChartGreen(c) - amount), std::abs(ChartBlue(c) - amount));
}

ChartColor BlendColor(ChartColor c1, ChartColor c2, int percent)
{
    auto mix = [percent](int a, int b) { return b + (a - b) * percent / 100; };
    return ChartRgb(mix(ChartRed(c1), ChartRed(c2)), mix(ChartGreen(c1), ChartGreen(c2)), mix(ChartBlue(c1), ChartBlue(c2)));
}

// Both limits start at 0, so the range includes zero even when all values have the same sign.
void CBarList::Widen(double value)
{
    m_max = std::max(m_max, value);
    m_min = std::min(m_min, value);
}

void CBarList::Append(CBar bar)
{
    Widen(bar.value);
    m_bars.push_back(std::move(bar));
    m_contentWidth = static_cast<int>(m_bars.size()) * kPitch;
}

void CBarList::InsertFront(CBar bar)
{
    Widen(bar.value);
    m_bars.insert(m_bars.begin(), std::move(bar));
}

void CBarList::RemoveAt(std::size_t index)
{
    if (index < m_bars.size())
        m_bars.erase(m_bars.begin() + static_cast<std::ptrdiff_t>(index));
}

void CBarList::RemoveAll()
{
    m_bars.clear();
    m_max = 0;
    m_min = 0;
    m_contentWidth = 0;
}

double CBarList::ValueAt(std::size_t index) const
{
    return index < m_bars.size() ? m_bars[index].value : -1.0;
}

std::string CBarList::LabelAt(std::size_t index) const
{
    return index < m_bars.size() ? m_bars[index].label : std::string();
}

ChartColor CBarList::ColorAt(std::size_t index) const
{
    return index < m_bars.size() ? m_bars[index].color : 0;
}

// At height 300 with labels and bar text on this is 298 - 20 - 10 - 10 = 258. Very small heights
// give 0, so bars vanish instead of turning over.
int CBarList::UsableHeight(int height) const
{
    int h = (height - 2) - 20;
    if (showBarText)
        h -= 10;
    if (showLabels)
        h -= 10;
    return std::max(h, 0);
}

// At height 300 with labels and bar text on and values from -50 to 100, the list bottom is 268 and
// the zero line lies 50 * 258 / 150 = 86 pixels higher, at 182. The bar for 100 reaches up to 10,
// the one for -50 down to 268.
int CBarList::BarBottom(int height) const
{
    const int listBottom = (height - 2) - (showLabels ? 30 : 20);
    return listBottom - static_cast<int>(-m_min * UsableHeight(height) / Span());
}

int CBarList::BarHeight(std::size_t index, int height) const
{
    if (index >= m_bars.size())
        return 0;
    return static_cast<int>(m_bars[index].value * UsableHeight(height) / Span());
}

std::vector<CBarPaint> CBarList::PaintBar(std::size_t index, int height) const
{
    std::vector<CBarPaint> paint;
    const int b = BarHeight(index, height);
    // BarHeight also gives 0 for an index outside the list, so this return must stay ahead of
    // m_bars[index].
    if (b == 0)
        return paint;
    const int size = std::abs(b);
    const ChartColor color = m_bars[index].color;
    const int x0 = static_cast<int>(index) * kPitch;
    const int bottom = BarBottom(height);
    const int y0 = b > 0 ? bottom - b : bottom;
    const ChartColor dark = DarkenColor(color, 100);
    paint.push_back({x0, y0, kBarWidth, size, dark});

    const ChartColor edge = DarkenColor(color, 86);
    const ChartColor white = ChartRgb(255, 255, 255);
    // Columns 1 to 22 leave the outline visible on both sides. The first eleven are also mixed
    // with white: column 1 keeps 37 percent of its colour, column 11 keeps 87, so the highlight
    // fades to the right.
    for (int j = 1; j <= kBarWidth - 2 && size > 2; ++j) {
        auto run = [j](int e, int c) { return e + (c - e) * j / kBarWidth; };
        ChartColor running = ChartRgb(run(ChartRed(edge), ChartRed(color)), run(ChartGreen(edge), ChartGreen(color)),
                                      run(ChartBlue(edge), ChartBlue(color)));
        if (j < 12)
            running = BlendColor(running, white, std::min(37 + 5 * (j - 1), 100));
        paint.push_back({x0 + j, y0 + 1, 1, size - 2, running});
    }
    if (size >= 2) {
        // Round the bar's far end: the top of a bar above the zero line, the bottom of one below.
        const int end = b > 0 ? y0 : y0 + size - 1;
        const int inner = b > 0 ? y0 + 1 : y0 + size - 2;
        const ChartColor soft = BlendColor(dark, background, 40);
        const int right = x0 + kBarWidth - 1;
        const ChartColor bg = background;
        const CBarPaint corners[] = {
            {x0, end, 1, 1, bg},         {right, end, 1, 1, bg},
            {x0 + 1, end, 1, 1, soft},   {x0, inner, 1, 1, soft},
            {right - 1, end, 1, 1, soft}, {right, inner, 1, 1, soft},
            {x0 + 1, inner, 1, 1, dark}, {right - 1, inner, 1, 1, dark},
        };
        paint.insert(paint.end(), std::begin(corners), std::end(corners));
    }
    return paint;
}

std::string CBarList::BarText(std::size_t index) const
{
    if (index >= m_bars.size())
        return {};
    char text[64];
    if (barTextMode == 0)
        std::snprintf(text, sizeof text, "%0.01f%%", m_bars[index].value * 100 / GetMaxValue());
    else
        std::snprintf(text, sizeof text, "%0.02f", m_bars[index].value);
    return text;
}

int CBarList::HitTest(int x, int drawnWidth, int bitmapWidth) const
{
    if (m_bars.empty() || x < 0 || drawnWidth <= 0 || bitmapWidth <= 0)
        return -1;
    // The bars stand at their pitch in the bitmap; the bitmap is shown scaled by this.
    const double scale = static_cast<double>(drawnWidth) / bitmapWidth;
    // A 280 pixel bitmap drawn 560 wide makes the pitch 56, so x = 100 falls on bar 1. The gap
    // right of a bar counts as part of it.
    const auto index = static_cast<long long>(x / (scale * kPitch));
    return index >= 0 && index < static_cast<long long>(m_bars.size()) ? static_cast<int>(index) : -1;
}

std::string CBarList::TooltipText(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_bars.size())
        return {};
    const CBar& bar = m_bars[static_cast<std::size_t>(index)];
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "\n%0.04f\n%0.02f%%\n", bar.value, bar.value * 100 / GetMaxValue());
    return bar.label + numbers;
}

std::vector<int> GridLinePositions(int extent, int count, int step)
{
    std::vector<int> positions;
    int spacing = count > 0 ? extent / count : step;
    // With more lines than pixels extent / count is 0, and the loop would never end without this
    // minimum. Extent 100 and count 3 give 0, 33, 66 and 99.
    spacing = std::max(spacing, 1);
    for (int p = 0; p < extent; p += spacing)
        positions.push_back(p);
    return positions;
}
