#include "ui/CMessageDlg.h"

#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CMessageDlg::CMessageDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, wxString::FromUTF8(CStringTable::Load(IDS_APP_TITLE_CAPTION)))
{
    // An empty first line, then the question on two lines.
    m_label = new wxStaticText(
        this, IDC_LABEL,
        wxString::Format("\n%s\n%s", "Are you sure to exit without", "saving exam report?"),
        wxDefaultPosition, Dlu(183, 57), wxALIGN_CENTRE_HORIZONTAL);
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
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CANCEL);
}
