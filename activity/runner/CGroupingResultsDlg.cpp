/*
 * Shows the counts of a finished grouping in read-only boxes, one for each group and a last one
 * for absence. The constructor builds the controls, lays them out and then calls OnInitDialog
 * itself, which fills the boxes and places the window. The boxes are found again by their ids, so
 * both methods must use the same id table.
 */
#include "activity/runner/CGroupingResultsDlg.h"

#include "activity/runner/CRunScreen.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CGroupingResultsDlg::CGroupingResultsDlg(wxWindow* parent, const CQuickGrouping::Counts& counts)
    : CIconDialog(IDD, parent, "Grouping Results", wxCAPTION | wxSTAY_ON_TOP), m_groupCounts(counts)
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    // The loop runs one step past the groups on purpose: with 7 groups, g from 0 to 6 gives "Group
    // 1:" to "Group 7:", and g equal to 7 gives the absence row.
    for (int g = 0; g <= CQuickGrouping::GROUPS; ++g)
    {
        bool absence = g == CQuickGrouping::GROUPS;
        grid->Add(
            new wxStaticText(this, wxID_ANY,
                             absence ? wxString("Absence:") : wxString::Format("Group %d:", g + 1)),
            0, wxALIGN_CENTRE_VERTICAL);
        grid->Add(new wxTextCtrl(this, absence ? IDC_ABSENCE : kGroupIds[g], wxEmptyString,
                                 wxDefaultPosition, Dlu(40, 12), wxTE_READONLY | wxTE_CENTRE));
    }
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\"OK", wxDefaultPosition, Dlu(60, 16));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 12);
    sizer->Add(ok, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 12);
    ClickOnKey(WXK_F2, IDC_OK);
    FinishLayout(sizer);
    // This must follow the creation of the boxes, which it looks up by id, and FinishLayout, since
    // centring uses the window's size.
    OnInitDialog();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CGroupingResultsDlg::OnInitDialog()
{
    for (int g = 0; g <= CQuickGrouping::GROUPS; ++g)
    {
        int id = g == CQuickGrouping::GROUPS ? IDC_ABSENCE : kGroupIds[g];
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
            edit->ChangeValue(wxString::Format("%d", m_groupCounts[static_cast<size_t>(g)]));
    }
    // Centred across the screen, its top at 200.
    wxRect screen = CRunScreen::Rect();
    // A window 400 wide on a screen 1920 wide starting at x 0 goes to x 760.
    PlaceAt(wxPoint(screen.x + (screen.width - GetSize().x) / 2, screen.y + 200));
}

wxString CGroupingResultsDlg::ValueText(int id) const
{
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    return edit ? edit->GetValue() : wxString();
}
