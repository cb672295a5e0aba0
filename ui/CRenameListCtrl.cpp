/*
 * Adds a context menu to a list control; its commands act on one row, which GetSelectionMark picks
 * when the command runs.
 */
#include "ui/CRenameListCtrl.h"

#include "ui/CUiService.h"

#include <wx/menu.h>

// wxLC_EDIT_LABELS is added to whatever style the caller asks for, as EditLabel needs it.
CRenameListCtrl::CRenameListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_EDIT_LABELS)
{
    Bind(wxEVT_CONTEXT_MENU, &CRenameListCtrl::OnContextMenu, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { DeleteSelectedRow(); }, ID_DELETE_ROW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RenameSelectedRow(); }, ID_RENAME_ROW);
}

std::unique_ptr<wxMenu> CRenameListCtrl::BuildContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_DELETE_ROW, "&Delete");
    menu->Append(ID_RENAME_ROW, "&Rename");
    const bool usable = GetItemCount() > 0 && GetSelectionMark() >= 0;
    menu->Enable(ID_DELETE_ROW, usable);
    menu->Enable(ID_RENAME_ROW, usable);
    return menu;
}

long CRenameListCtrl::GetSelectionMark() const
{
    // The focused row wins if it is selected too, else the first selected one: with rows 1 and 3
    // selected, focus on 3 gives 3, focus on 5 gives 1.
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0 && GetItemState(focused, wxLIST_STATE_SELECTED))
        return focused;
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CRenameListCtrl::DeleteSelectedRow()
{
    const long row = GetSelectionMark();
    if (row >= 0)
        DeleteItem(row);
}

void CRenameListCtrl::RenameSelectedRow()
{
    const long row = GetSelectionMark();
    if (row >= 0)
        EditLabel(row);
}

void CRenameListCtrl::OnContextMenu(wxContextMenuEvent&)
{
    // The menu is owned here and freed when this handler returns.
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    CUiService::PopupMenu(*this, *menu);
}
