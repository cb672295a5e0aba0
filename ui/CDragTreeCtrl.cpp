/*
 * Moves tree items between top-level items by dragging. OnBeginDrag checks the press time and the
 * item, then starts the scroll timer; while the drag lasts, OnMotion and the scroll timer keep the
 * highlighted target current, and the hover timer opens an item the pointer rests on. OnEndDrag
 * clears that state and lets DropItem copy the branch to its new place and delete the original.
 * Item ids of the moved branch are therefore no longer valid after a drop.
 */
#include "ui/CDragTreeCtrl.h"

#include <wx/time.h>

namespace
{

// Both timers report to this control, and the ids route each to its own handler.
enum
{
    ID_HOVER_TIMER = 1,
    ID_SCROLL_TIMER = 2,
};
const int kHoverMillis = 800;
const int kScrollMillis = 40;
const int kLeftDropMargin = 20;
const int kScrollMargin = 10;

} // namespace

CDragTreeCtrl::CDragTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style), m_scrollTimer(this, ID_SCROLL_TIMER),
      m_hoverTimer(this, ID_HOVER_TIMER)
{
    Bind(wxEVT_LEFT_DOWN, &CDragTreeCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CDragTreeCtrl::OnMotion, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CDragTreeCtrl::OnBeginDrag, this, id);
    Bind(wxEVT_TREE_END_DRAG, &CDragTreeCtrl::OnEndDrag, this, id);
    Bind(wxEVT_TIMER, &CDragTreeCtrl::OnHoverTimer, this, ID_HOVER_TIMER);
    Bind(wxEVT_TIMER, &CDragTreeCtrl::OnScrollTimer, this, ID_SCROLL_TIMER);
}

bool CDragTreeCtrl::IsTopLevel(const wxTreeItemId& item) const
{
    // The root is ruled out before its parent is asked for.
    if (!item.IsOk() || item == GetRootItem())
        return false;
    const wxTreeItemId parent = GetItemParent(item);
    return parent.IsOk() && parent == GetRootItem();
}

bool CDragTreeCtrl::CanDrag(const wxTreeItemId& item, long millisSinceButtonDown) const
{
    // The limit is strict: 59 ms is refused, 60 ms is enough.
    return millisSinceButtonDown > 59 && item.IsOk() && item != GetRootItem() && !IsTopLevel(item);
}

wxTreeItemId CDragTreeCtrl::DropTargetAt(const wxPoint& point, const wxTreeItemId& dragged) const
{
    // Naming the dragged item itself cancels the drop, as DropItem refuses a target equal to it.
    if (point.x < kLeftDropMargin)
        return dragged;
    int flags = 0;
    wxTreeItemId item = const_cast<CDragTreeCtrl*>(this)->HitTest(point, flags);
    if (!item.IsOk())
        return wxTreeItemId();
    // Pointing at a student means its group.
    const wxTreeItemId parent = GetItemParent(item);
    // A childless top-level item is returned as itself, so an empty group can still take a drop. A
    // deeper item with children is also returned as itself, and DropItem then refuses it.
    if (!ItemHasChildren(item) && parent.IsOk() && parent != GetRootItem())
        return parent;
    return item;
}

wxTreeItemId CDragTreeCtrl::DropItem(const wxTreeItemId& dragged, const wxTreeItemId& target)
{
    if (!dragged.IsOk() || !target.IsOk() || target == dragged || !IsTopLevel(target) ||
        IsTopLevel(dragged))
        return wxTreeItemId();
    Expand(target);
    // The copy must come before the delete, which removes the whole old branch. An empty target
    // has no last child, and CopyItem then puts the copy first.
    const wxTreeItemId copy = CopyBranch(dragged, target, GetLastChild(target));
    Delete(dragged);
    SelectItem(copy);
    return copy;
}

wxTreeItemId CDragTreeCtrl::CopyItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                     const wxTreeItemId& after)
{
    const wxTreeItemId copy =
        after.IsOk() ? InsertItem(newParent, after, GetItemText(item), GetItemImage(item),
                                  GetItemImage(item, wxTreeItemIcon_Selected))
                     : PrependItem(newParent, GetItemText(item), GetItemImage(item),
                                   GetItemImage(item, wxTreeItemIcon_Selected));
    // The item data moves with the item (the original is deleted after the
    // copy); a copy that outlives the original must not share it.
    if (wxTreeItemData* data = GetItemData(item))
    {
        SetItemData(item, nullptr);
        SetItemData(copy, data);
    }
    SetItemState(copy, GetItemState(item));
    SetItemHasChildren(copy, ItemHasChildren(item));
    return copy;
}

wxTreeItemId CDragTreeCtrl::CopyBranch(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                       const wxTreeItemId& after)
{
    const wxTreeItemId copy = CopyItem(item, newParent, after);
    wxTreeItemIdValue cookie;
    wxTreeItemId last;
    // Each child goes in after the copy of the one before, which keeps their order: A is placed
    // first in the still empty copy, B after A, C after B. The cookie is local, so the recursion
    // does not disturb this level's walk.
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie))
        last = CopyBranch(child, copy, last.IsOk() ? last : GetLastChild(copy));
    return copy;
}

int CDragTreeCtrl::ScrollDivisor(int distance)
{
    // Whole division makes steps of 20 pixels: 0 to 19 gives 6, 45 gives 6 - 2 = 4, and 100 or
    // more gives 1. At 40 ms a tick, 4 means a line every 160 ms.
    const int step = std::max(0, distance) / 20;
    return step < 6 ? 6 - step : 1;
}

void CDragTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_buttonDownTick = wxGetLocalTimeMillis();
    // The tree still needs the press for its own selection and drag detection.
    event.Skip();
}

void CDragTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    const long elapsed = (wxGetLocalTimeMillis() - m_buttonDownTick).ToLong();
    const wxTreeItemId item = event.GetItem();
    if (!CanDrag(item, elapsed))
        return; // not allowed: the tree does not start the drag
    m_hDragItem = item;
    m_hDropTarget = wxTreeItemId();
    m_bDragging = true;
    // Starting from zero makes the first scroll wait its full number of ticks.
    m_scrollTicks = 0;
    // wxTreeCtrl drags only when the handler allows it, so the early return above is enough to
    // refuse.
    event.Allow();
    m_scrollTimer.Start(kScrollMillis);
}

void CDragTreeCtrl::SetDropTarget(const wxTreeItemId& item)
{
    // At most one item is highlighted by this control: the old one is cleared before the new one
    // is stored. An invalid item just clears.
    if (m_hDropTarget.IsOk() && m_hDropTarget != item)
        SetItemDropHighlight(m_hDropTarget, false);
    m_hDropTarget = item;
    if (item.IsOk())
        SetItemDropHighlight(item, true);
}

void CDragTreeCtrl::OnMotion(wxMouseEvent& event)
{
    // Each move restarts the one-shot timer, so it fires only after 800 ms of rest. It also runs
    // without a drag, and OnHoverTimer ignores that case.
    m_hoverTimer.StartOnce(kHoverMillis);
    m_lastX = event.GetX();
    m_lastY = event.GetY();
    if (m_bDragging)
        SetDropTarget(DropTargetAt(event.GetPosition(), m_hDragItem));
    event.Skip();
}

void CDragTreeCtrl::StopDragging()
{
    m_bDragging = false;
    m_scrollTimer.Stop();
    SetDropTarget(wxTreeItemId());
}

void CDragTreeCtrl::OnEndDrag(wxTreeEvent& event)
{
    if (!m_bDragging)
        return;
    const wxTreeItemId dragged = m_hDragItem;
    // The target is found from the release point, not taken from the last highlight, which may be
    // older.
    const wxTreeItemId target = DropTargetAt(event.GetPoint(), dragged);
    // Highlights are cleared while the ids are still valid; DropItem deletes the dragged item,
    // which may be the highlighted one.
    StopDragging();
    m_hDragItem = wxTreeItemId();
    DropItem(dragged, target);
}

void CDragTreeCtrl::OnHoverTimer(wxTimerEvent&)
{
    m_hoverTimer.Stop();
    if (!m_bDragging)
        return;
    int flags = 0;
    const wxTreeItemId item = HitTest(wxPoint(m_lastX, m_lastY), flags);
    if (item.IsOk())
    {
        SelectItem(item);
        Expand(item);
    }
}

void CDragTreeCtrl::OnScrollTimer(wxTimerEvent&)
{
    if (!m_bDragging)
        return;
    ++m_scrollTicks;
    // The pointer is polled because scrolling must go on while it rests or lies outside the
    // control, when no motion events arrive.
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    const wxRect client = GetClientRect();
    int direction = 0, distance = 0;
    if (pointer.y < client.GetTop() + kScrollMargin)
    {
        direction = -1;
        // Counts from the inner edge of the margin: with the top at 0, a pointer at 9 gives 1 and
        // one at -30 gives 40, which scrolls every fourth tick.
        distance = client.GetTop() - pointer.y + kScrollMargin;
    }
    else if (pointer.y > client.GetBottom() - kScrollMargin)
    {
        direction = 1;
        distance = pointer.y - (client.GetBottom() - kScrollMargin);
    }
    if (direction == 0 || m_scrollTicks % ScrollDivisor(distance) != 0)
        return;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // Stops at the first line; Scroll would read -1 as "leave this direction unchanged".
    Scroll(x, std::max(0, y + direction));
    // The row now at the edge the pointer is beyond becomes the target.
    int flags = 0;
    const int edgeY = direction < 0 ? client.GetTop() + 1 : client.GetBottom() - 1;
    // Probes one pixel right of the left margin, since DropTargetAt would otherwise answer with
    // the dragged item.
    const wxTreeItemId edge = HitTest(wxPoint(kLeftDropMargin + 1, edgeY), flags);
    SetDropTarget(edge.IsOk() ? DropTargetAt(wxPoint(kLeftDropMargin + 1, edgeY), m_hDragItem)
                              : wxTreeItemId());
}
