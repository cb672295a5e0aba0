/*
 * Runs a dialog whose pages sit behind tabs. A derived dialog adds its pages and then calls
 * FinishPages to lay out the strip; AddEditPages does both for the three-page tools. Tab clicks
 * and SelectTab both end in ShowPage, which selects the tab before it calls OnPageShown.
 */
#include "roster/CRosterTabDlg.h"

#include "ui/CBitmapTabCtrl.h"
#include "ui/CResBitmaps.h"

#include <wx/display.h>
#include <wx/sizer.h>

#include <algorithm>

CRosterTabDlg::CRosterTabDlg(int templateId, wxWindow* parent, const wxString& title, int tabId)
    : CIconDialog(templateId, parent, title)
{
    SetKeyFilter(FilterEsc);
    m_tabs = new CBitmapTabCtrl(this, tabId);
    m_tabs->Bind(wxEVT_TAB_SELCHANGE, [this](wxCommandEvent& e) { ShowPage(e.GetInt()); });
}

wxWindow* CRosterTabDlg::GetPageParent() const
{
    return m_tabs;
}

void CRosterTabDlg::AddPage(wxWindow* page, const char* text)
{
    // The count is read before the push, so the new tab goes last and its position matches the one
    // in m_pages.
    const int index = m_tabs->InsertItem(GetPageCount(), text);
    m_pages.push_back(page);
    m_tabs->AttachPage(index, page);
}

void CRosterTabDlg::AddEditPages(wxWindow* add, wxWindow* remove, wxWindow* modify,
                                 wxWindow* addFocus)
{
    AddPage(add, "Add");
    AddPage(remove, "Delete");
    AddPage(modify, "Modify");
    FinishPages(50);
    // The tools open over Class Settings' student list, where its hidden
    // grid stood.
    PlaceOverParentControl(kClassSettingsList);
    ShowPage(0);
    CallAfter([addFocus] { addFocus->SetFocus(); });
}

void CRosterTabDlg::PlaceOverParentControl(int controlId)
{
    wxWindow* parent = GetParent();
    // A parent not on screen has no place to go by.
    wxWindow* control = parent && parent->IsShown() ? parent->FindWindow(controlId) : nullptr;
    if (!control)
        return;
    const int display = wxDisplay::GetFromWindow(parent);
    const int screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry().GetRight() + 1;
    wxPoint corner = control->GetScreenPosition();
    // With the corner at x 900, a width of 500 and a right edge of 1280, the excess is 120: the
    // parent moves 120 left and the dialog opens at x 780, still over the control.
    const int excess = corner.x + GetSize().x - screenWidth;
    if (excess > 0)
    {
        parent->Move(parent->GetPosition().x - excess, parent->GetPosition().y);
        corner.x -= excess;
    }
    Move(corner);
}

void CRosterTabDlg::FinishPages(int minTabWidth)
{
    m_tabs->SetMinTabWidth(minTabWidth);
    m_tabs->SetBkBitmap(CResBitmaps::Load(IDB_TAB_BACKGROUND), CBitmapTabCtrl::BkTile);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND | wxALL, Dlu(4, 0).x);
    FinishLayout(sizer);
}

void CRosterTabDlg::SelectTab(int index)
{
    ShowPage(index);
}

void CRosterTabDlg::ShowPage(int index)
{
    // Without a page the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (m_pages.empty())
        return;
    index = std::clamp(index, 0, GetPageCount() - 1);
    m_tabs->SetCurSel(index);
    OnPageShown(index);
}
