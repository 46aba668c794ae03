#include "ui/ResizeLayout.h"

#include <gtest/gtest.h>

namespace {

const int kA = 1, kB = 2, kC = 3;
ControlHandle H(const int& id) { return &id; }

CRect RectOf(const std::vector<CResizeLayout::CMove>& moves, ControlHandle control)
{
    for (const auto& m : moves)
        if (m.control == control)
            return m.rect;
    ADD_FAILURE() << "control not moved";
    return {};
}

} // namespace

TEST(ResizeLayout, EveryAnchoringModeFollowsTheSize)
{
    const CRect start{10, 20, 110, 70};
    struct Case {
        int move, size, width, height;
        CRect expected;
    } cases[] = {
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, 500, 400, start},
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH, 500, 400, {10, 20, 210, 170}},          // fills the growth
        {ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE, 500, 400, {110, 120, 210, 170}},  // keeps size and distance
        {ANCHOR_MOVE_BOTTOM, ANCHOR_SIZE_NONE, 500, 400, {10, 120, 110, 170}},
        {ANCHOR_MOVE_RIGHT, ANCHOR_SIZE_NONE, 500, 400, {110, 20, 210, 70}},
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_WIDTH, 500, 400, {10, 20, 210, 70}},
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_HEIGHT, 500, 400, {10, 20, 110, 170}},
        {ANCHOR_MOVE_BOTTOM, ANCHOR_SIZE_WIDTH, 500, 400, {10, 120, 210, 170}},
        {ANCHOR_MOVE_RIGHT, ANCHOR_SIZE_HEIGHT, 500, 400, {110, 20, 210, 170}},
        {7, ANCHOR_SIZE_BOTH, 500, 400, start},                                  // unknown move mode stays
        // Shrinking: stretched edges never cross; 1 pixel is left.
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH, 200, 100, {10, 20, 11, 21}},
        {ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_BOTH, 290, 240, {-1, 9, 0, 10}},  // the moving edge leads
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH, 300, 250, {10, 20, 10, 20}},              // equal edges stay equal
        {ANCHOR_MOVE_NONE, ANCHOR_SIZE_WIDTH, 390, 300, {10, 20, 100, 70}},
    };
    for (const Case& c : cases) {
        CResizeLayout layout;
        layout.Reset(400, 300);
        layout.AddAnchor(H(kA), c.move, c.size, start);
        const auto moves = layout.Place(c.width, c.height);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].rect, c.expected) << "move " << c.move << " size " << c.size << " to " << c.width << "x" << c.height;
    }
}

TEST(ResizeLayout, GapHitTestEdgesAndOrder)
{
    CResizeLayout layout;
    layout.Reset(400, 300);
    // A | B side by side with a gap from x 100 to 110; B above C with a gap from y 200 to 210.
    layout.AddLeftRightGap(H(kA), {0, 0, 100, 250}, H(kB), {110, 10, 300, 200});
    layout.AddTopBottomGap(H(kB), {110, 10, 300, 200}, H(kC), {110, 210, 300, 280});
    layout.Place(400, 300);

    struct Case {
        CPoint p;
        bool hit;
        GapKind kind;
    } cases[] = {
        {{100, 0}, true, GapKind::LeftRight},    // left and top inclusive
        {{109, 249}, true, GapKind::LeftRight},  // tallest extent of the two
        {{110, 50}, false, GapKind::LeftRight},  // right exclusive
        {{105, 250}, false, GapKind::LeftRight}, // bottom exclusive
        {{200, 205}, true, GapKind::TopBottom},
        {{200, 210}, false, GapKind::TopBottom},
        {{50, 50}, false, GapKind::LeftRight},   // inside a control
    };
    for (const Case& c : cases) {
        const auto hit = layout.HitTest(c.p);
        EXPECT_EQ(!hit.Empty(), c.hit) << c.p.x << "," << c.p.y;
        if (c.hit && !hit.Empty()) {
            EXPECT_EQ(hit.kind, c.kind);
        }
    }
    EXPECT_EQ(layout.HitTest({105, 100}).tracker, (CRect{101, 0, 109, 250}));
    EXPECT_EQ(layout.HitTest({200, 205}).tracker, (CRect{110, 201, 300, 209}));
}

TEST(ResizeLayout, DragIsClampedMovesEachControlOnceAndSurvivesAResize)
{
    CResizeLayout layout;
    layout.Reset(400, 300);
    layout.AddAnchor(H(kA), ANCHOR_MOVE_NONE, ANCHOR_SIZE_HEIGHT, {0, 0, 100, 250});
    layout.AddAnchor(H(kB), ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH, {110, 0, 300, 250});
    layout.AddLeftRightGap(H(kA), {}, H(kB), {});
    // B sits in a second pair too: it must move once per pointer move.
    layout.AddLeftRightGap(H(kA), {}, H(kB), {});
    layout.Place(400, 300);

    ASSERT_TRUE(layout.BeginDrag({105, 100}));
    EXPECT_EQ(layout.Tracker(), (CRect{100, -1, 110, 251}));
    auto moves = layout.DragTo({155, 100});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(RectOf(moves, H(kA)), (CRect{0, 0, 150, 250}));
    EXPECT_EQ(RectOf(moves, H(kB)), (CRect{160, 0, 300, 250}));

    // Never closer than 20 pixels to the outer edges of the first pair.
    moves = layout.DragTo({1000, 100});
    EXPECT_EQ(RectOf(moves, H(kB)).left, 300 - 20 + 5);
    moves = layout.DragTo({-50, 100});
    EXPECT_EQ(RectOf(moves, H(kA)).right, 0 + 20 - 5);
    layout.EndDrag();
    EXPECT_FALSE(layout.Dragging());

    // The split is recorded: a later resize keeps it.
    const auto placed = layout.Place(500, 300);
    EXPECT_EQ(RectOf(placed, H(kA)).right, 15);
    EXPECT_EQ(RectOf(placed, H(kB)), (CRect{25, 0, 400, 250}));
}

TEST(ResizeLayout, NoDragWithoutAGapAndUnknownControlsReadAsZero)
{
    CResizeLayout layout;
    layout.Reset(100, 100);
    layout.AddAnchor(H(kA), ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, {0, 0, 10, 10});
    EXPECT_FALSE(layout.BeginDrag({50, 50}));
    EXPECT_TRUE(layout.DragTo({60, 60}).empty());
    EXPECT_EQ(layout.FindAnchor(H(kC)).recorded, CRect{});
    EXPECT_EQ(layout.FindAnchor(H(kC)).control, nullptr);
}
