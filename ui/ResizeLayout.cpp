/*
 * Computes where dialog controls go, both when the dialog changes size and when the user drags a
 * gap between two controls. Reset comes first, then the anchors, then the gaps. Each anchor keeps
 * two rectangles: Place derives the current one from the recorded one, and DragTo shifts both, so
 * that a dragged gap survives the next size change. A drag runs from BeginDrag through DragTo
 * calls to EndDrag, with the hit gaps stored as indexes.
 */
#include "ui/ResizeLayout.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kGapMargin = 20;

// One direction of a control: its edges after the size change, kept from turning inside out.
void FollowSize(int& low, int& high, int delta, bool stretch, bool move)
{
    // Stretching wins over moving; move then only chooses which edge gives way on collapse. With
    // edges 10 and 60 and delta -100, high becomes -40: low turns into -41 when move is set,
    // otherwise high turns into 11.
    if (stretch) {
        high += delta;
        if (high < low) {
            if (move)
                low = high - 1;
            else
                high = low + 1;
        }
    } else if (move) {
        low += delta;
        high += delta;
    }
}

bool Inside(CPoint p, const CRect& r)
{
    // Left and top edges count as inside, right and bottom do not, so an area without width or
    // height is never hit.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

void CResizeLayout::Reset(int width, int height)
{
    m_initialWidth = width;
    m_initialHeight = height;
    m_anchors.clear();
    m_gaps.clear();
    // The hit holds indexes into m_gaps, which are void once the gaps are cleared.
    EndDrag();
}

void CResizeLayout::AddAnchor(ControlHandle control, int move, int size, const CRect& rect)
{
    m_anchors.push_back(CAnchor{control, move, size, rect, rect});
}

CResizeLayout::CAnchor* CResizeLayout::Find(ControlHandle control)
{
    // The first match counts when a control was anchored twice. The pointer is valid only until
    // the next AddAnchor, which may reallocate the vector.
    for (CAnchor& a : m_anchors)
        if (a.control == control)
            return &a;
    return nullptr;
}

CResizeLayout::CAnchor CResizeLayout::FindAnchor(ControlHandle control) const
{
    for (const CAnchor& a : m_anchors)
        if (a.control == control)
            return a;
    return CAnchor{};
}

void CResizeLayout::AddGap(GapKind kind, ControlHandle a, const CRect& ra, ControlHandle b, const CRect& rb)
{
    // An existing anchor keeps its modes and rectangles, and ra is ignored. A control that shall
    // follow the dialog's size must therefore be anchored before its gap is added.
    if (Find(a) == nullptr)
        AddAnchor(a, ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, ra);
    if (Find(b) == nullptr)
        AddAnchor(b, ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, rb);
    m_gaps.push_back(CGap{a, b, kind});
}

void CResizeLayout::AddLeftRightGap(ControlHandle left, const CRect& leftRect, ControlHandle right, const CRect& rightRect)
{
    AddGap(GapKind::LeftRight, left, leftRect, right, rightRect);
}

void CResizeLayout::AddTopBottomGap(ControlHandle upper, const CRect& upperRect, ControlHandle lower, const CRect& lowerRect)
{
    AddGap(GapKind::TopBottom, upper, upperRect, lower, lowerRect);
}

std::vector<CResizeLayout::CMove> CResizeLayout::Place(int width, int height)
{
    const int dx = width - m_initialWidth;
    const int dy = height - m_initialHeight;
    std::vector<CMove> moves;
    moves.reserve(m_anchors.size());
    for (CAnchor& a : m_anchors) {
        // Starts from the recorded rectangle, not the current one, so repeated size changes do not
        // add up. At an initial width of 400 and a new width of 450, a control moving right goes
        // from 10..100 to 60..150.
        CRect r = a.recorded;
        if (a.move >= ANCHOR_MOVE_NONE && a.move <= ANCHOR_MOVE_RIGHT) {
            FollowSize(r.left, r.right, dx, a.size == ANCHOR_SIZE_WIDTH || a.size == ANCHOR_SIZE_BOTH,
                       a.move == ANCHOR_MOVE_BOTTOM_RIGHT || a.move == ANCHOR_MOVE_RIGHT);
            FollowSize(r.top, r.bottom, dy, a.size == ANCHOR_SIZE_HEIGHT || a.size == ANCHOR_SIZE_BOTH,
                       a.move == ANCHOR_MOVE_BOTTOM_RIGHT || a.move == ANCHOR_MOVE_BOTTOM);
        }
        a.current = r;
        moves.push_back(CMove{a.control, r});
    }
    return moves;
}

CResizeLayout::CHit CResizeLayout::HitTest(CPoint point) const
{
    CHit hit;
    for (GapKind kind : {GapKind::LeftRight, GapKind::TopBottom}) {
        for (std::size_t i = 0; i < m_gaps.size(); ++i) {
            const CGap& g = m_gaps[i];
            if (g.kind != kind)
                continue;
            const CRect a = FindAnchor(g.first).current;
            const CRect b = FindAnchor(g.second).current;
            CRect area, tracker;
            if (kind == GapKind::LeftRight) {
                // The area spans the larger extent of both controls. For a = {0,0,100,50} and b =
                // {110,0,200,60} it is {100,0,110,60} and the tracker {101,0,109,60}.
                area = {a.right, std::min(a.top, b.top), b.left, std::max(a.bottom, b.bottom)};
                tracker = {a.right + 1, area.top, b.left - 1, area.bottom};
            } else {
                area = {std::min(a.left, b.left), a.bottom, std::max(a.right, b.right), b.top};
                tracker = {area.left, a.bottom + 1, area.right, b.top - 1};
            }
            if (Inside(point, area)) {
                // Several gaps can be hit at once, as when one tall control borders two stacked
                // ones; they are then dragged together.
                hit.gaps.push_back(i);
                hit.tracker = tracker;
                hit.kind = kind;
            }
        }
        if (!hit.Empty())
            break;
    }
    return hit;
}

bool CResizeLayout::BeginDrag(CPoint point)
{
    CHit hit = HitTest(point);
    if (hit.Empty())
        return false;
    m_hit = std::move(hit);
    m_tracker = {m_hit.tracker.left - 1, m_hit.tracker.top - 1, m_hit.tracker.right + 1, m_hit.tracker.bottom + 1};
    m_dragging = true;
    return true;
}

std::vector<CResizeLayout::CMove> CResizeLayout::DragTo(CPoint point)
{
    std::vector<CMove> moves;
    if (!m_dragging || m_hit.Empty())
        return moves;
    const CGap& first = m_gaps[m_hit.gaps.front()];
    const CRect a = FindAnchor(first.first).current;
    const CRect b = FindAnchor(first.second).current;
    // The shift is measured from the tracker's middle. With the controls of the HitTest example
    // the middle is 105; a pointer at 150 lies within 20..180, so dx is 45, a.right becomes 145
    // and b.left 155.
    const int cx = (m_tracker.left + m_tracker.right) / 2;
    const int cy = (m_tracker.top + m_tracker.bottom) / 2;
    int dx = 0, dy = 0;
    // min and max order the limits, since std::clamp requires low <= high: a pair spanning 0..30
    // gives the limits 20 and 10.
    if (m_hit.kind == GapKind::LeftRight)
        dx = std::clamp(point.x, std::min(a.left + kGapMargin, b.right - kGapMargin),
                        std::max(a.left + kGapMargin, b.right - kGapMargin)) - cx;
    else
        dy = std::clamp(point.y, std::min(a.top + kGapMargin, b.bottom - kGapMargin),
                        std::max(a.top + kGapMargin, b.bottom - kGapMargin)) - cy;
    if (dx == 0 && dy == 0)
        return moves;

    std::set<ControlHandle> moved;
    auto shift = [&](ControlHandle control, bool firstOfPair) {
        CAnchor* anchor = Find(control);
        // A control shared by several hit gaps would otherwise be shifted once per gap.
        if (anchor == nullptr || !moved.insert(control).second)
            return;
        for (CRect* r : {&anchor->current, &anchor->recorded}) {
            if (m_hit.kind == GapKind::LeftRight)
                (firstOfPair ? r->right : r->left) += dx;
            else
                (firstOfPair ? r->bottom : r->top) += dy;
        }
        moves.push_back(CMove{control, anchor->current});
    };
    for (std::size_t index : m_hit.gaps) {
        shift(m_gaps[index].first, true);
        shift(m_gaps[index].second, false);
    }
    m_tracker = {m_tracker.left + dx, m_tracker.top + dy, m_tracker.right + dx, m_tracker.bottom + dy};
    return moves;
}

void CResizeLayout::EndDrag()
{
    m_dragging = false;
    // DragKind falls back to LeftRight with the fresh hit.
    m_hit = CHit{};
    m_tracker = CRect{};
}
