/*
 * Asks whether to leave without saving and ends its modal run with wxID_OK or wxID_CANCEL,
 * whichever button was clicked.
 */
#include "ui/CMessageDlg.h"

#include "res/StringTable.h"
#include "ui/CFormsButton.h"

#include <wx/stattext.h>

CMessageDlg::CMessageDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, wxString::FromUTF8(CStringTable::Load(IDS_APP_TITLE_CAPTION)))
{
    // An empty first line, then the question on two lines.
    m_label = new wxStaticText(
        this, IDC_LABEL,
        wxString::Format("\n%s\n%s", "Are you sure to exit without", "saving exam report?"),
        wxDefaultPosition, Dlu(183, 57), wxALIGN_CENTRE_HORIZONTAL);
    LayOutRemoteOkCancel(m_label, IDC_OK, IDC_CANCEL, m_okButton, m_cancelButton);

    // Button events travel up to the dialog, so both handlers sit here and are told apart by
    // control id.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CANCEL);
}
