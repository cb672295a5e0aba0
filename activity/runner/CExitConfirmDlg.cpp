#include "activity/runner/CExitConfirmDlg.h"

#include "activity/runner/CRunScreen.h"
#include "app/CAppMessageEvent.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"

#include <wx/stattext.h>

CExitConfirmDlg::CExitConfirmDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Dialog", wxCAPTION | wxSTAY_ON_TOP)
{
    m_label = new wxStaticText(this, IDC_LABEL, wxString(), wxDefaultPosition, Dlu(150, 30),
                               wxALIGN_CENTRE_HORIZONTAL);
    // The label text is set before the fit, so the layout takes its size.
    OnInitDialog();
    LayOutRemoteOkCancel(m_label, IDC_OK, IDC_CANCEL, m_okButton, m_cancelButton);
    // In the middle of the screen, not over the bar it was asked from: the
    // bar's status stays readable while the teacher decides.
    const wxRect screen = CRunScreen::Rect();
    PlaceAt(wxPoint(screen.x + (screen.width - GetSize().x) / 2,
                    screen.y + (screen.height - GetSize().y) / 2));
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
