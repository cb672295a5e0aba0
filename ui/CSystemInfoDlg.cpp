/*
 * Shows four labelled facts about the system in a two-column grid with an OK button. The
 * constructor builds the controls and then fills them itself, asking the host for its version on
 * the way, so the dialog is complete once constructed. The row table and m_texts share one index,
 * which ties each label and id to its text.
 */
#include "ui/CSystemInfoDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CClosedHostPort.h"
#include "ui/CFormsButton.h"
#include "ui/CSystemInfo.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// The order matters: OnInitDialog fills the texts by index, with the host at 2 and the software
// version at 3.
const struct
{
    int id;
    const char* label;
} kRows[] = {
    {CSystemInfoDlg::IDC_OS, "Operating System:"},
    {CSystemInfoDlg::IDC_OFFICE, "Office Version:"},
    {CSystemInfoDlg::IDC_HOST, "Bunto Host Version:"},
    {CSystemInfoDlg::IDC_SOFTWARE, "Software Version:"},
};

} // namespace

CSystemInfoDlg::CSystemInfoDlg(wxWindow* parent) : CIconDialog(IDD, parent, "System Info")
{
    const int gap = Dlu(7, 0).x;
    auto* fields = new wxFlexGridSizer(2, gap / 2, gap);
    for (size_t i = 0; i < 4; ++i)
    {
        fields->Add(new wxStaticText(this, wxID_ANY, kRows[i].label), 0, wxALIGN_CENTER_VERTICAL);
        m_texts[i] = new wxStaticText(this, kRows[i].id, wxString());
        m_texts[i]->SetMinSize(Dlu(110, 8));
        fields->Add(m_texts[i], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, gap);
    sizer->Add(new CFormsButton(this, IDC_OK, "OK"), 0,
               wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, IDC_OK);
    EndOnEnter(wxID_OK);
    // Must come after the loop above, because it writes to the text controls made there.
    OnInitDialog();
}

void CSystemInfoDlg::OnInitDialog()
{
    m_texts[0]->SetLabel(wxString::FromUTF8(CSystemInfo::GetOsName()));
    m_texts[1]->SetLabel(CSystemInfo::kDocumentEngine);
    m_texts[3]->SetLabel(CSystemInfo::kSoftwareVersion);
    // No poll may take the host's answer meanwhile.
    g_quizSession.m_programState = CQuizSession::STATE_SYSTEM_INFO;
    // Waits here for the answer, for a bounded time. A port that is not open gives "No Host" at
    // once.
    const std::string host =
        CSystemInfo::GetHostVersion(CClosedHostPort::AppPortOrClosed(), theApp.GetHostType());
    g_quizSession.m_programState = CQuizSession::STATE_OTHER_PAGE;
    m_texts[2]->SetLabel(wxString::FromUTF8(host));
    // The texts were empty when the layout was first made, so the window is sized again to fit
    // them.
    Layout();
    Fit();
}

std::string CSystemInfoDlg::GetText(int id) const
{
    for (size_t i = 0; i < 4; ++i)
        if (kRows[i].id == id)
            return std::string(m_texts[i]->GetLabel().utf8_str());
    // An id outside the table gives an empty string.
    return {};
}
