/*
 * Builds the fast grouping board in its constructor, as a title, a help text and a grid of group
 * captions, then places it on the run screen once its size is known.
 */
#include "activity/runner/CFastGroupingDlg.h"

#include "activity/runner/CRunScreen.h"
#include "res/StringTable.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CFastGroupingDlg::CFastGroupingDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Fast Grouping", wxCAPTION | wxSTAY_ON_TOP)
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* title = new wxStaticText(this, IDC_TITLE, "Fast Grouping");
    title->SetFont(wxFont(wxFontInfo(18).Bold().FaceName("Times New Roman")));
    auto* help = new wxStaticText(this, IDC_HELP, wxEmptyString);
    auto* groups = new wxFlexGridSizer(4, 6, 24);
    // Groups 1 to 7 take the IDs 1118 to 1124; with the absence caption they fill two rows of
    // four.
    for (int g = 1; g <= 7; ++g)
        groups->Add(new wxStaticText(this, 1117 + g, wxString::Format("Group %d:", g)));
    groups->Add(new wxStaticText(this, IDC_ABSENCE, "Absence:"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(title, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 10);
    sizer->Add(help, 0, wxLEFT | wxRIGHT, 14);
    sizer->Add(groups, 0, wxALL, 14);
    // Set and wrapped before FinishLayout, so the layout counts the help's full height.
    help->SetLabel(wxString::FromUTF8(LoadResString(163)));
    help->Wrap(Dlu(300, 0).x);
    FinishLayout(sizer);
    OnInitDialog();
}

void CFastGroupingDlg::OnInitDialog()
{
    // Needs the final size: a 600 wide board on a 1000 wide screen starts 200 from its left edge.
    wxRect screen = CRunScreen::Rect();
    Move(screen.x + (screen.width - GetSize().x) / 2, screen.y + 200);
}
