#pragma once

// A report list whose right-click menu deletes or renames the selected row.

#include <wx/listctrl.h>

#include <memory>

class wxMenu;

class CRenameListCtrl : public wxListCtrl
{
public:
    enum
    {
        ID_DELETE_ROW = 101,
        ID_RENAME_ROW = 102,
    };

    CRenameListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // The right-click menu; both items are greyed when there is no row or
    // no selected row.
    std::unique_ptr<wxMenu> BuildContextMenu() const;
    // The row the commands act on, or -1.
    long GetSelectionMark() const;
    void DeleteSelectedRow();
    void RenameSelectedRow();

private:
    void OnContextMenu(wxContextMenuEvent& event);
};
