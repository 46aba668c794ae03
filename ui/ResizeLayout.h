// The geometry of the resizable dialogs, without a window: anchored controls that follow the
// dialog's size, and gaps between neighbouring controls that the user drags to share the space.
// CDlgReSizeBase (ui/DlgReSizeBase.h) feeds it sizes and mouse positions and moves the controls.
#pragma once

#include <cstddef>
#include <vector>

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CRect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct CPoint {
    int x = 0, y = 0;
};

// How a control follows the dialog's size.
enum ResizeMove : int { ANCHOR_MOVE_NONE = 0, ANCHOR_MOVE_BOTTOM_RIGHT = 1, ANCHOR_MOVE_BOTTOM = 2, ANCHOR_MOVE_RIGHT = 3 };
enum ResizeSize : int { ANCHOR_SIZE_NONE = 0, ANCHOR_SIZE_WIDTH = 1, ANCHOR_SIZE_HEIGHT = 2, ANCHOR_SIZE_BOTH = 3 };
enum class GapKind { LeftRight, TopBottom };

// A control is named by the caller's handle (the window's pointer in the dialog, a number in
// tests).
using ControlHandle = const void*;

class CResizeLayout {
public:
    struct CAnchor {
        ControlHandle control = nullptr;
        int move = ANCHOR_MOVE_NONE;
        int size = ANCHOR_SIZE_NONE;
        CRect recorded;  // where the control stands at the initial size (changed by gap drags)
        CRect current;   // where it stands now
    };
    struct CGap {
        ControlHandle first = nullptr;   // the left or upper control
        ControlHandle second = nullptr;  // the right or lower control
        GapKind kind = GapKind::LeftRight;
    };
    // A control to move: the caller moves its window there.
    struct CMove {
        ControlHandle control;
        CRect rect;
    };

    // Forgets every anchor and gap and takes the dialog's initial size.
    void Reset(int width, int height);
    // Anchors the control standing at rect; no test for a control anchored already.
    void AddAnchor(ControlHandle control, int move, int size, const CRect& rect);
    // Anchors each control (modes 0, 0) unless it has an anchor, then adds the pair.
    void AddLeftRightGap(ControlHandle left, const CRect& leftRect, ControlHandle right, const CRect& rightRect);
    void AddTopBottomGap(ControlHandle upper, const CRect& upperRect, ControlHandle lower, const CRect& lowerRect);
    // The control's anchor, or an all-zero record.
    CAnchor FindAnchor(ControlHandle control) const;

    // Places every anchored control, in anchoring order, for the dialog's new size.
    std::vector<CMove> Place(int width, int height);

    // The gaps under the point (the left/right ones first; top/bottom only when none of those is
    // hit) and the tracker rectangle of the last one hit. Empty when no gap is there.
    struct CHit {
        std::vector<std::size_t> gaps;  // indexes into Gaps()
        CRect tracker;
        bool Empty() const { return gaps.empty(); }
        GapKind kind = GapKind::LeftRight;
    };
    CHit HitTest(CPoint point) const;

    // Starts a drag on the gap under the point: true when one is there (the tracker is then the
    // hit tracker grown by 1 pixel on every side).
    bool BeginDrag(CPoint point);
    // Moves the dragged gap towards the pointer (never closer than 20 pixels to the outer edge of
    // either control of the first pair), each control at most once; returns the controls moved.
    std::vector<CMove> DragTo(CPoint point);
    void EndDrag();
    bool Dragging() const { return m_dragging; }
    GapKind DragKind() const { return m_hit.kind; }
    // The drag tracker, in dialog client coordinates (empty when not dragging).
    CRect Tracker() const { return m_dragging ? m_tracker : CRect{}; }

    const std::vector<CGap>& Gaps() const { return m_gaps; }

private:
    CAnchor* Find(ControlHandle control);
    void AddGap(GapKind kind, ControlHandle a, const CRect& ra, ControlHandle b, const CRect& rb);

    int m_initialWidth = 0, m_initialHeight = 0;
    std::vector<CAnchor> m_anchors;
    std::vector<CGap> m_gaps;
    bool m_dragging = false;
    CHit m_hit;
    CRect m_tracker;
};
