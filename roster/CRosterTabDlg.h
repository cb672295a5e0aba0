#pragma once

#include "ui/CIconDialog.h"

#include <vector>

class CBitmapTabCtrl;

// The tool dialogs made of pages behind drawn tabs (Edit Class, Add
// Students, Subject Management, teacher profiles): the tab strip over the
// tiled page picture, the pages as its children, and Esc swallowed. Each
// showing of a page lets the dialog refill it.
class CRosterTabDlg : public CIconDialog
{
public:
    // The Class Settings control the editing tools open over.
    static constexpr int kClassSettingsList = 1641;

    CRosterTabDlg(int templateId, wxWindow* parent, const wxString& title, int tabId);

    CBitmapTabCtrl* GetTabs() const { return m_tabs; }
    // The parent of the pages.
    wxWindow* GetPageParent() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    wxWindow* GetPage(int index) const { return m_pages.at(index); }

    // Selects a tab as the user would and shows its page.
    void SelectTab(int index);
    // Shows page `index` (clamped); the derived dialog refills it.
    virtual void ShowPage(int index);

protected:
    void AddPage(wxWindow* page, const char* text);
    // Puts the dialog's top-left corner on the top-left corner of the
    // parent's control `controlId`, first moving the parent left by as much
    // as the dialog would pass the screen's right edge.
    void PlaceOverParentControl(int controlId);
    // The "Add", "Delete" and "Modify" pages of the editing tools, the Add
    // page in front with the focus in `addFocus` once the dialog is up.
    void AddEditPages(wxWindow* add, wxWindow* remove, wxWindow* modify, wxWindow* addFocus);
    void FinishPages(int minTabWidth);
    // Called once the page is in front.
    virtual void OnPageShown(int /*index*/) {}

private:
    CBitmapTabCtrl* m_tabs;
    std::vector<wxWindow*> m_pages;
};
