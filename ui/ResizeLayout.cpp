#include "ui/ResizeLayout.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kGapMargin = 20;

// One direction of a control: its edges after the size change, kept from turning inside out.
void FollowSize(int& low, int& high, int delta, bool stretch, bool move)
{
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

bool Inside(SPoint p, const SRect& r)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

void CResizeLayout::Reset(int width, int height)
{
    m_initialWidth = width;
    m_initialHeight = height;
    m_anchors.clear();
    m_gaps.clear();
    EndDrag();
}

void CResizeLayout::AddAnchor(ControlHandle control, int move, int size, const SRect& rect)
{
    m_anchors.push_back(SAnchor{control, move, size, rect, rect});
}

CResizeLayout::SAnchor* CResizeLayout::Find(ControlHandle control)
{
    for (SAnchor& a : m_anchors)
        if (a.control == control)
            return &a;
    return nullptr;
}

CResizeLayout::SAnchor CResizeLayout::FindAnchor(ControlHandle control) const
{
    for (const SAnchor& a : m_anchors)
        if (a.control == control)
            return a;
    return SAnchor{};
}

void CResizeLayout::AddGap(GapKind kind, ControlHandle a, const SRect& ra, ControlHandle b, const SRect& rb)
{
    if (Find(a) == nullptr)
        AddAnchor(a, ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, ra);
    if (Find(b) == nullptr)
        AddAnchor(b, ANCHOR_MOVE_NONE, ANCHOR_SIZE_NONE, rb);
    m_gaps.push_back(SGap{a, b, kind});
}

void CResizeLayout::AddLeftRightGap(ControlHandle left, const SRect& leftRect, ControlHandle right, const SRect& rightRect)
{
    AddGap(GapKind::LeftRight, left, leftRect, right, rightRect);
}

void CResizeLayout::AddTopBottomGap(ControlHandle upper, const SRect& upperRect, ControlHandle lower, const SRect& lowerRect)
{
    AddGap(GapKind::TopBottom, upper, upperRect, lower, lowerRect);
}

std::vector<CResizeLayout::SMove> CResizeLayout::Place(int width, int height)
{
    const int dx = width - m_initialWidth;
    const int dy = height - m_initialHeight;
    std::vector<SMove> moves;
    moves.reserve(m_anchors.size());
    for (SAnchor& a : m_anchors) {
        SRect r = a.recorded;
        if (a.move >= ANCHOR_MOVE_NONE && a.move <= ANCHOR_MOVE_RIGHT) {
            FollowSize(r.left, r.right, dx, a.size == ANCHOR_SIZE_WIDTH || a.size == ANCHOR_SIZE_BOTH,
                       a.move == ANCHOR_MOVE_BOTTOM_RIGHT || a.move == ANCHOR_MOVE_RIGHT);
            FollowSize(r.top, r.bottom, dy, a.size == ANCHOR_SIZE_HEIGHT || a.size == ANCHOR_SIZE_BOTH,
                       a.move == ANCHOR_MOVE_BOTTOM_RIGHT || a.move == ANCHOR_MOVE_BOTTOM);
        }
        a.current = r;
        moves.push_back(SMove{a.control, r});
    }
    return moves;
}

CResizeLayout::SHit CResizeLayout::HitTest(SPoint point) const
{
    SHit hit;
    for (GapKind kind : {GapKind::LeftRight, GapKind::TopBottom}) {
        for (std::size_t i = 0; i < m_gaps.size(); ++i) {
            const SGap& g = m_gaps[i];
            if (g.kind != kind)
                continue;
            const SRect a = FindAnchor(g.first).current;
            const SRect b = FindAnchor(g.second).current;
            SRect area, tracker;
            if (kind == GapKind::LeftRight) {
                area = {a.right, std::min(a.top, b.top), b.left, std::max(a.bottom, b.bottom)};
                tracker = {a.right + 1, area.top, b.left - 1, area.bottom};
            } else {
                area = {std::min(a.left, b.left), a.bottom, std::max(a.right, b.right), b.top};
                tracker = {area.left, a.bottom + 1, area.right, b.top - 1};
            }
            if (Inside(point, area)) {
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

bool CResizeLayout::BeginDrag(SPoint point)
{
    SHit hit = HitTest(point);
    if (hit.Empty())
        return false;
    m_hit = std::move(hit);
    m_tracker = {m_hit.tracker.left - 1, m_hit.tracker.top - 1, m_hit.tracker.right + 1, m_hit.tracker.bottom + 1};
    m_dragging = true;
    return true;
}

std::vector<CResizeLayout::SMove> CResizeLayout::DragTo(SPoint point)
{
    std::vector<SMove> moves;
    if (!m_dragging || m_hit.Empty())
        return moves;
    const SGap& first = m_gaps[m_hit.gaps.front()];
    const SRect a = FindAnchor(first.first).current;
    const SRect b = FindAnchor(first.second).current;
    const int cx = (m_tracker.left + m_tracker.right) / 2;
    const int cy = (m_tracker.top + m_tracker.bottom) / 2;
    int dx = 0, dy = 0;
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
        SAnchor* anchor = Find(control);
        if (anchor == nullptr || !moved.insert(control).second)
            return;
        for (SRect* r : {&anchor->current, &anchor->recorded}) {
            if (m_hit.kind == GapKind::LeftRight)
                (firstOfPair ? r->right : r->left) += dx;
            else
                (firstOfPair ? r->bottom : r->top) += dy;
        }
        moves.push_back(SMove{control, anchor->current});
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
    m_hit = SHit{};
    m_tracker = SRect{};
}
