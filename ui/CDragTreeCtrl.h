#pragma once

// A tree whose second-level items (students) can be dragged from one
// top-level item (group) to another. The control moves the item, with every
// item below it, itself; the owner reads the tree afterwards. Resting on a
// closed group while dragging opens it; dragging near the top or bottom edge
// scrolls, faster the further out the pointer is.

#include <wx/timer.h>
#include <wx/treectrl.h>

class CDragTreeCtrl : public wxTreeCtrl
{
public:
    CDragTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize,
                  long style = wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);

    // A drag needs more than 59 ms between button down and the drag's
    // start (so a jittering click does not drag) and an item below the top
    // level.
    bool CanDrag(const wxTreeItemId& item, long millisSinceButtonDown) const;
    // Where a drop at `point` (client coordinates) of `dragged` would go:
    // the item there, or the group of a student there; the dragged item
    // itself within 20 pixels of the left edge; invalid over no item.
    wxTreeItemId DropTargetAt(const wxPoint& point, const wxTreeItemId& dragged) const;
    // Moves `dragged` with its branch to the end of `target` when the target
    // is another top-level item (or the same group: the item then moves to
    // the end); returns the moved copy, or an invalid id when nothing moved.
    wxTreeItemId DropItem(const wxTreeItemId& dragged, const wxTreeItemId& target);

    bool IsTopLevel(const wxTreeItemId& item) const;
    bool IsDragging() const { return m_bDragging; }

    // How many scroll-timer ticks pass per scrolled line when the pointer
    // is `distance` pixels into the 10-pixel edge margin or beyond it: 6 at
    // the edge, one fewer per further 20 pixels, at least 1.
    static int ScrollDivisor(int distance);

    wxTreeItemId CopyItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                          const wxTreeItemId& after);
    wxTreeItemId CopyBranch(const wxTreeItemId& item, const wxTreeItemId& newParent,
                            const wxTreeItemId& after);

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnHoverTimer(wxTimerEvent& event);
    void OnScrollTimer(wxTimerEvent& event);
    void SetDropTarget(const wxTreeItemId& item);
    void StopDragging();

    wxTimer m_scrollTimer;
    wxTimer m_hoverTimer;
    int m_lastX = 0;
    int m_lastY = 0;
    wxLongLong m_buttonDownTick = 0;
    bool m_bDragging = false;
    wxTreeItemId m_hDragItem;
    wxTreeItemId m_hDropTarget;
    int m_scrollTicks = 0;
};
