/*
 * Checks the arithmetic behind the bar chart without opening a window: colour mixing, bar
 * geometry, hit testing, grid lines and the BMP format. Most list tests start from Bars, which
 * turns plain numbers into a CBarList, and compare its answers with pixel values worked out by
 * hand. PaintBar returns rectangles in a fixed order, so the geometry tests pick them by index.
 * The BMP test encodes and decodes in memory first and then compares a written file with the same
 * bytes.
 */
#include "ui/history/BarList.h"
#include "ui/history/BmpFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Labels run t0, t1 and so on, and every bar gets the same colour. The tooltip test expects "t0"
// and the geometry test repeats the colour, so they change together.
CBarList Bars(std::initializer_list<double> values)
{
    CBarList list;
    int i = 0;
    for (double v : values)
        list.Append(CBar{"t" + std::to_string(i++), v, ChartRgb(200, 100, 50)});
    return list;
}

} // namespace

TEST(BarChartColors, DarkenAndBlend)
{
    EXPECT_EQ(DarkenColor(ChartRgb(240, 240, 240), 100), ChartRgb(140, 140, 140));
    EXPECT_EQ(DarkenColor(ChartRgb(240, 240, 240), 50), ChartRgb(190, 190, 190));
    // The channels go 30 to 70, 200 to 100 and 100 to 0: a channel below the amount is mirrored,
    // not clamped at zero.
    EXPECT_EQ(DarkenColor(ChartRgb(30, 200, 100), 100), ChartRgb(70, 100, 0));  // |c - a| per channel
    // The last argument is the first colour's share in percent: 40 % of 0 plus 60 % of 255 is 153.
    // At 100 the first colour comes back unchanged.
    EXPECT_EQ(BlendColor(ChartRgb(0, 0, 0), ChartRgb(255, 255, 255), 40), ChartRgb(153, 153, 153));
    EXPECT_EQ(BlendColor(ChartRgb(10, 20, 30), ChartRgb(110, 120, 130), 100), ChartRgb(10, 20, 30));
}

TEST(BarList, MaximumAndLookups)
{
    CBarList zeros = Bars({0, 0});
    // With nothing above zero the maximum is still 1, which keeps the scale usable; the bars then
    // have height 0 and paint nothing.
    EXPECT_EQ(zeros.GetMaxValue(), 1.0);
    EXPECT_EQ(zeros.BarHeight(0, 200), 0);
    EXPECT_TRUE(zeros.PaintBar(0, 200).empty());

    CBarList list = Bars({5, 10});
    list.RemoveAt(1);
    EXPECT_EQ(list.GetMaxValue(), 10.0);  // never lowered by a removal
    EXPECT_EQ(list.ContentWidth(), 2 * CBarList::kPitch);  // recomputed only on append
    list.RemoveAll();
    // Unlike RemoveAt, RemoveAll takes the maximum back to its starting value of 1.
    EXPECT_EQ(list.GetMaxValue(), 1.0);
    EXPECT_EQ(list.ValueAt(3), -1.0);
    EXPECT_EQ(list.LabelAt(3), "");
    EXPECT_EQ(list.ColorAt(3), 0u);
    EXPECT_EQ(list.HitTest(5, 100, 100), -1);  // no bars: no division by zero
}

TEST(BarList, TextsAndTooltip)
{
    CBarList list = Bars({7.5, 10});
    EXPECT_EQ(list.BarText(0), "7.50");
    list.barTextMode = 0;
    // Mode 0 shows the share of the maximum: 7.5 of 10 is 75.0%.
    EXPECT_EQ(list.BarText(0), "75.0%");
    EXPECT_EQ(list.TooltipText(0), "t0\n7.5000\n75.00%\n");
    EXPECT_EQ(list.TooltipText(2), "");
}

TEST(BarList, GeometryOfABar)
{
    CBarList list = Bars({5, 10});
    const int height = 202;  // list height 200: usable 200 - 20 - 10 - 10 = 160
    EXPECT_EQ(list.UsableHeight(height), 160);
    // Half of the maximum takes half of the usable height: 5 / 10 * 160 = 80.
    EXPECT_EQ(list.BarHeight(0, height), 80);
    EXPECT_EQ(list.BarBottom(height), 170);  // labels shown: list height - 30
    const auto paint = list.PaintBar(1, height);
    // One outline, 22 inner columns (a width of 24 less a pixel on each side) and 8 corner pixels.
    // The indexes below follow from this: 0 is the outline, 1 to 22 the columns, 23 to 30 the
    // corners.
    ASSERT_EQ(paint.size(), 1u + 22u + 8u);
    const ChartColor color = ChartRgb(200, 100, 50);
    const ChartColor dark = DarkenColor(color, 100);
    // The outline: the whole bar in the dark colour.
    EXPECT_EQ(paint[0].x, 28);
    EXPECT_EQ(paint[0].y, 170 - 160);
    EXPECT_EQ(paint[0].width, 24);
    EXPECT_EQ(paint[0].height, 160);
    EXPECT_EQ(paint[0].color, dark);
    // Column 1: blended 37 % towards white; column 12 on: the running colour itself.
    const ChartColor edge = DarkenColor(color, 86);
    // Runs evenly from the edge colour to the bar's own over 24 steps. The edge is (114, 14, 36),
    // so column 12 is (157, 57, 43). Multiplying before the integer division matters, as j / 24
    // alone would be 0.
    auto running = [&](int j) {
        auto ch = [j](int e, int c) { return e + (c - e) * j / 24; };
        return ChartRgb(ch(ChartRed(edge), 200), ch(ChartGreen(edge), 100), ch(ChartBlue(edge), 50));
    };
    // 37 is the share of the running colour, so white makes up the other 63 %.
    EXPECT_EQ(paint[1].color, BlendColor(running(1), ChartRgb(255, 255, 255), 37));
    EXPECT_EQ(paint[12].color, running(12));
    // The 160 pixels of the outline less one at the top and one at the bottom.
    EXPECT_EQ(paint[1].height, 158);
    // The rounded top corners: outer pixels in the background.
    EXPECT_EQ(paint[23].x, 28);
    EXPECT_EQ(paint[23].y, 10);
    EXPECT_EQ(paint[23].color, list.background);
    EXPECT_EQ(paint[24].x, 28 + 23);
}

TEST(BarList, NegativeValuesHangFromAZeroLine)
{
    CBarList list = Bars({-5, 15});
    // 160 pixels over 20 units is 8 per unit: -5 takes 40 pixels and 15 takes 120, so the zero
    // line lies 40 above the bottom.
    const int height = 202;  // usable 160 for a span of 20
    const int zero = list.BarBottom(height);
    EXPECT_EQ(zero, 170 - 40);
    // BarHeight keeps the sign, while the painted rectangle has a positive height and starts at
    // the zero line.
    EXPECT_EQ(list.BarHeight(0, height), -40);
    const auto negative = list.PaintBar(0, height);
    ASSERT_FALSE(negative.empty());
    EXPECT_EQ(negative[0].y, zero);
    EXPECT_EQ(negative[0].height, 40);
    const auto positive = list.PaintBar(1, height);
    EXPECT_EQ(positive[0].y + positive[0].height, zero);
    EXPECT_EQ(positive[0].height, 120);
}

TEST(BarList, HitTestNamesTheBarUnderThePointerAtAnyScale)
{
    CBarList few = Bars({1, 2, 3});
    // Not stretched: the bitmap (at least as wide as the window) is shown at its own size.
    EXPECT_EQ(few.HitTest(0, 500, 500), 0);
    EXPECT_EQ(few.HitTest(27, 500, 500), 0);
    EXPECT_EQ(few.HitTest(28, 500, 500), 1);
    EXPECT_EQ(few.HitTest(83, 500, 500), 2);
    EXPECT_EQ(few.HitTest(84, 500, 500), -1);  // past the last bar
    // In C++ -1 / 28 is 0, so a plain division would name bar 0 for a pointer left of the chart.
    EXPECT_EQ(few.HitTest(-1, 500, 500), -1);
    // Stretched: 100 bars of 2800 pixels shown 700 wide, a bar every 7 pixels.
    CBarList many;
    for (int i = 0; i < 100; ++i)
        many.Append(CBar{"", double(i), 0});
    EXPECT_EQ(many.HitTest(0, 700, 2800), 0);
    EXPECT_EQ(many.HitTest(7, 700, 2800), 1);
    // The pointer is scaled back to the bitmap first: 699 * 2800 / 700 = 2796, and 2796 / 28 gives
    // bar 99.
    EXPECT_EQ(many.HitTest(699, 700, 2800), 99);
}

TEST(BarChartGrid, LinePositions)
{
    EXPECT_EQ(GridLinePositions(30, 0, 10), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(GridLinePositions(30, 3, 10), (std::vector<int>{0, 10, 20}));
    // 3 / 10 is 0 in integer division; raised to 1, it gives lines at 0, 1 and 2 instead of a step
    // that never advances.
    EXPECT_EQ(GridLinePositions(3, 10, 10).size(), 3u);  // spacing at least 1
}

TEST(BmpFile, RoundTripAndFailures)
{
    const int w = 3, h = 2;
    // The six pixels all differ, so a row or channel that came back in the wrong place would show
    // in the comparison.
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto bytes = EncodeBmp(w, h, rgb);
    // Stops the test here if the header is short, since the next lines index into the bytes.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes.size(), 54u + 12u * 2u);  // rows of 9 bytes padded to 12
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(DecodeBmp(bytes, rw, rh, back));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, std::vector<std::uint8_t>(std::begin(rgb), std::end(rgb)));

    std::string error;
    EXPECT_FALSE(WriteBmpFile("/nonexistent-folder/chart.bmp", w, h, rgb, error));
    EXPECT_EQ(error, "Cannot create file");
    // The process ID keeps test runs at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("chart-" + std::to_string(::getpid()) + ".bmp");
    ASSERT_TRUE(WriteBmpFile(path.string(), w, h, rgb, error));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(onDisk, bytes);
    std::filesystem::remove(path);
}
