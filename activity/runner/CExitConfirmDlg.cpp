#include "activity/runner/CExitConfirmDlg.h"

#include "app/CAppMessageEvent.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CExitConfirmDlg::CExitConfirmDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Dialog", wxCAPTION | wxSTAY_ON_TOP)
{
    m_label = new wxStaticText(this, IDC_LABEL, wxString(), wxDefaultPosition, Dlu(150, 30),
                               wxALIGN_CENTRE_HORIZONTAL);
    m_okButton = new CFormsButton(this, IDC_OK, "\"F1\" OK");
    m_okButton->SetPicture(CResBitmaps::Load(IDB_BUTTON_OK));
    m_cancelButton = new CFormsButton(this, IDC_CANCEL, "\"F2\" Cancel");
    m_cancelButton->SetPicture(CResBitmaps::Load(IDB_BUTTON_CANCEL));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_okButton, 1, wxRIGHT, Dlu(6, 0).x);
    buttons->Add(m_cancelButton, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 0, wxALL, Dlu(7, 0).x);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    OnInitDialog();
    FinishLayout(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, IDC_CANCEL);
    Bind(wxEVT_APP_MESSAGE, &CExitConfirmDlg::OnAppMessage, this, WM_EXIT_CONFIRM_KEY);
}

void CExitConfirmDlg::OnInitDialog()
{
    SetTitle(wxString::FromUTF8(CStringTable::Load(6)));
    m_label->SetLabel("\n" + wxString::FromUTF8(CStringTable::Load(5)));
}

long CExitConfirmDlg::OnExitConfirmKey(long wParam)
{
    if (wParam == 1)
        m_okButton->Click();
    else if (wParam == 2)
        m_cancelButton->Click();
    return 1;
}

void CExitConfirmDlg::OnAppMessage(CAppMessageEvent& event)
{
    event.SetResult(OnExitConfirmKey(event.GetWParam()));
}
