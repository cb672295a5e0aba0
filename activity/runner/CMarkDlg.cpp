/*
 * Lets a mark be picked from eleven radio buttons and writes it through the caller's reference.
 * m_selection holds the checked row: mouse clicks set it directly, while the up and down messages
 * step it and then recheck the matching button. The reference is written in TakePoints alone,
 * which the OK button and the close message both call before they end the dialog, so the caller's
 * variable must outlive the dialog.
 */
#include "activity/runner/CMarkDlg.h"

#include "activity/runner/CRunScreen.h"
#include "app/CAppMessageEvent.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CMarkDlg::CMarkDlg(wxWindow* parent, int& points)
    : CIconDialog(IDD, parent, "Mark", wxCAPTION | wxSTAY_ON_TOP), m_points(points)
{
    // Esc closes it without a choice: the caller's points stay as it set them.
    SetKeyFilter(FilterEnter);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Marking List");
    for (int i = 0; i <= 10; ++i)
    {
        // The caption and TakePoints use the same formula and must change together: row 3 reads "4
        // point" and yields 4, row 7 yields -4. Only row 0 carries wxRB_GROUP, so the later
        // buttons join its group and checking one clears the others.
        auto* radio = new wxRadioButton(box->GetStaticBox(), IDC_FIRST_RADIO + i,
                                        wxString::Format("%d point", (5 - i) * 2),
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_selection = i; });
        m_radios.push_back(radio);
        box->Add(radio, 0, wxALL, 2);
    }
    auto* ok = new CFormsButton(this, IDC_OK, "OK", wxDefaultPosition, Dlu(50, 14));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND | wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Use Up and Down to choose a mark."), 0,
               wxLEFT | wxRIGHT, 8);
    sizer->Add(ok, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 8);
    FinishLayout(sizer);
    // ShowSelection indexes m_radios, so this runs only after the loop has filled it.
    OnInitDialog();
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            TakePoints();
            EndRosterDialog(*this, wxID_OK);
        },
        IDC_OK);
    Bind(wxEVT_APP_MESSAGE, &CMarkDlg::OnAppMessage, this);
}

void CMarkDlg::OnInitDialog()
{
    m_selection = 0;
    ShowSelection();
    wxRect screen = CRunScreen::Rect();
    Move(screen.x, screen.y + 200);
}

void CMarkDlg::ShowSelection()
{
    m_radios[static_cast<size_t>(m_selection)]->SetValue(true);
}

void CMarkDlg::OnMarkUp()
{
    // At either end the step is dropped without wrapping, which keeps m_selection a valid index
    // into m_radios.
    if (m_selection > 0)
        --m_selection;
    ShowSelection();
}

void CMarkDlg::OnMarkDown()
{
    if (m_selection < 10)
        ++m_selection;
    ShowSelection();
}

void CMarkDlg::TakePoints()
{
    m_points = (5 - m_selection) * 2;
}

void CMarkDlg::OnAppMessage(CAppMessageEvent& event)
{
    switch (event.GetMessage())
    {
    case WM_MARK_UP:
        OnMarkUp();
        break;
    case WM_MARK_DOWN:
        OnMarkDown();
        break;
    case WM_CLOSE_KEY:
        TakePoints();
        EndRosterDialog(*this, wxID_OK);
        break;
    default:
        event.Skip();
        return;
    }
    event.SetResult(1);
}
