// The geometry of the resizable dialogs, without a window: anchored controls that follow the
// dialog's size, and gaps between neighbouring controls that the user drags to share the space.
// CDlgReSizeBase (ui/DlgReSizeBase.h) feeds it sizes and mouse positions and moves the controls.
#pragma once

#include <cstddef>
#include <vector>

struct SRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SRect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct SPoint {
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
    struct SAnchor {
        ControlHandle control = nullptr;
        int move = ANCHOR_MOVE_NONE;
        int size = ANCHOR_SIZE_NONE;
        SRect recorded;  // where the control stands at the initial size (changed by gap drags)
        SRect current;   // where it stands now
    };
    struct SGap {
        ControlHandle first = nullptr;   // the left or upper control
        ControlHandle second = nullptr;  // the right or lower control
        GapKind kind = GapKind::LeftRight;
    };
    // A control to move: the caller moves its window there.
    struct SMove {
        ControlHandle control;
        SRect rect;
    };

    // Forgets every anchor and gap and takes the dialog's initial size.
    void Reset(int width, int height);
    // Anchors the control standing at rect; no test for a control anchored already.
    void AddAnchor(ControlHandle control, int move, int size, const SRect& rect);
    // Anchors each control (modes 0, 0) unless it has an anchor, then adds the pair.
    void AddLeftRightGap(ControlHandle left, const SRect& leftRect, ControlHandle right, const SRect& rightRect);
    void AddTopBottomGap(ControlHandle upper, const SRect& upperRect, ControlHandle lower, const SRect& lowerRect);
    // The control's anchor, or an all-zero record.
    SAnchor FindAnchor(ControlHandle control) const;

    // Places every anchored control, in anchoring order, for the dialog's new size.
    std::vector<SMove> Place(int width, int height);

    // The gaps under the point (the left/right ones first; top/bottom only when none of those is
    // hit) and the tracker rectangle of the last one hit. Empty when no gap is there.
    struct SHit {
        std::vector<std::size_t> gaps;  // indexes into Gaps()
        SRect tracker;
        bool Empty() const { return gaps.empty(); }
        GapKind kind = GapKind::LeftRight;
    };
    SHit HitTest(SPoint point) const;

    // Starts a drag on the gap under the point: true when one is there (the tracker is then the
    // hit tracker grown by 1 pixel on every side).
    bool BeginDrag(SPoint point);
    // Moves the dragged gap towards the pointer (never closer than 20 pixels to the outer edge of
    // either control of the first pair), each control at most once; returns the controls moved.
    std::vector<SMove> DragTo(SPoint point);
    void EndDrag();
    bool Dragging() const { return m_dragging; }
    GapKind DragKind() const { return m_hit.kind; }
    // The drag tracker, in dialog client coordinates (empty when not dragging).
    SRect Tracker() const { return m_dragging ? m_tracker : SRect{}; }

    const std::vector<SGap>& Gaps() const { return m_gaps; }

private:
    SAnchor* Find(ControlHandle control);
    void AddGap(GapKind kind, ControlHandle a, const SRect& ra, ControlHandle b, const SRect& rb);

    int m_initialWidth = 0, m_initialHeight = 0;
    std::vector<SAnchor> m_anchors;
    std::vector<SGap> m_gaps;
    bool m_dragging = false;
    SHit m_hit;
    SRect m_tracker;
};
