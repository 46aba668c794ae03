// The bars of a bar chart without a window: values with labels and colours, the scale they are
// drawn to, where each bar and its shading stand, and which bar lies under the pointer. The chart
// window (CBarChartWnd) paints what this computes; tests check it pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour as 0x00BBGGRR, red in the low byte.
using ChartColor = std::uint32_t;
constexpr ChartColor ChartRgb(int r, int g, int b)
{
    return static_cast<ChartColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ChartRed(ChartColor c) { return static_cast<int>(c & 0xFF); }
constexpr int ChartGreen(ChartColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ChartBlue(ChartColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// Each channel |c - amount|.
ChartColor DarkenColor(ChartColor c, int amount);
// Each channel c2 + (c1 - c2) * percent / 100 (integer division).
ChartColor BlendColor(ChartColor c1, ChartColor c2, int percent);

struct CBar {
    std::string label;
    double value = 0;
    ChartColor color = 0;
};

// One filled rectangle or pixel of a drawn bar, in the list's drawing coordinates.
struct CBarPaint {
    int x, y, width, height;
    ChartColor color;
};

class CBarList {
public:
    static constexpr int kBarWidth = 24;
    static constexpr int kGap = 4;
    static constexpr int kPitch = kBarWidth + kGap;

    void Append(CBar bar);
    void InsertFront(CBar bar);
    void RemoveAt(std::size_t index);
    void RemoveAll();
    std::size_t Count() const { return m_bars.size(); }
    const std::vector<CBar>& Bars() const { return m_bars; }

    // The largest value seen: raised by every new bar, never lowered by a removal (only emptying
    // the list resets it); 1.0 while it is 0, so that a chart of zeros has no division by zero.
    double GetMaxValue() const { return m_max == 0 ? 1.0 : m_max; }
    // The most negative value seen (0 when none was negative), kept the same way: bars are drawn
    // from a zero line that lies that far above the bottom.
    double GetMinValue() const { return m_min; }
    // Value, label and colour of a bar; -1.0, empty text and 0 outside the list.
    double ValueAt(std::size_t index) const;
    std::string LabelAt(std::size_t index) const;
    ChartColor ColorAt(std::size_t index) const;

    // Width of all bars (bar count × pitch, recomputed when a bar is appended).
    int ContentWidth() const { return m_contentWidth; }

    bool showLabels = true;
    bool showBarText = true;
    int barTextMode = 1;  // 0 percent of the maximum, 1 the value
    ChartColor background = ChartRgb(255, 255, 255);

    // The usable bar height for a drawing rectangle of the height (list height = height - 2).
    int UsableHeight(int height) const;
    // The bottom edge of the bars (the zero line).
    int BarBottom(int height) const;
    // The height of the bar in pixels: value × usable height ÷ maximum, truncated. A negative
    // value gives a negative height: its bar hangs below the zero line.
    int BarHeight(std::size_t index, int height) const;
    // Everything drawn for the bar, in drawing order: the dark outline rectangle, the 22 shaded
    // columns, then the rounded-corner pixels.
    std::vector<CBarPaint> PaintBar(std::size_t index, int height) const;
    // The text above the bar: "%0.01f%%" of the percentage (mode 0) or "%0.02f" of the value.
    std::string BarText(std::size_t index) const;

    // The bar under x when the chart's bitmap of the width is shown drawnWidth pixels wide (the
    // client width when stretched, else the bitmap's own width): -1 when none.
    int HitTest(int x, int drawnWidth, int bitmapWidth) const;
    // The tool tip of a bar: "%s\n%0.04f\n%0.02f%%\n"; empty for an index outside the list.
    std::string TooltipText(int index) const;

private:
    std::vector<CBar> m_bars;
    void Widen(double value);
    // The span the usable height stands for: maximum minus minimum.
    double Span() const { return GetMaxValue() - m_min; }

    double m_max = 0;
    double m_min = 0;
    int m_contentWidth = 0;
};

// The grid's line positions for an area: vertical lines from the left every width ÷ count pixels
// (the step when the count is 0, at least 1), horizontal ones from the bottom upwards likewise.
std::vector<int> GridLinePositions(int extent, int count, int step);
