/*
 * Gives the teacher's remote its ID when Set is pressed and shows the result on the light. There
 * is no number to enter: OnSet lets CRemoteIdSetting do the exchange over the shared port, and the
 * destructor then sends the stop command.
 */
#include "host/CTeacherRemoteIdPage.h"

#include "host/CHostProtocol.h"
#include "host/CRemoteIdSetting.h"
#include "host/RemoteIdPageParts.h"
#include "ui/CFormsButton.h"
#include "ui/CStatusLight.h"

CTeacherRemoteIdPage::CTeacherRemoteIdPage(wxWindow* parent) : wxPanel(parent, IDD)
{
    remote_id_page::PreparePage(*this);
    m_light = remote_id_page::MakeLight(*this, IDC_LIGHT);
    const int gap = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_SET, "Set"), 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"), 0, wxRIGHT, 12);
    buttons->Add(m_light, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(remote_id_page::Steps(
                   *this, {"1. Press and hold the key 'Start' and then press the key 'OK'.",
                           "2. Release both keys at the same time.",
                           "3. Click button 'Set' to set the new ID.",
                           "4. Green indicates success, red indicates failure."}),
               0, wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSet(); }, IDC_SET);
    // The handler keeps a reference to m_onClose, which may be assigned after the page is built.
    remote_id_page::BindClose(*this, IDC_CLOSE, m_onClose);
}

// Sent whatever the host model is, since this page is not told the host code; nothing is written
// when the port is closed.
CTeacherRemoteIdPage::~CTeacherRemoteIdPage()
{
    remote_id_page::WriteCommand(CHostProtocol::BuildStopCommand().data(), 3);
}

void CTeacherRemoteIdPage::OnSet()
{
    CRemoteIdSetting setting(remote_id_page::Port());
    const auto light = setting.SetTeacher();
    m_light->SetState(light);
    if (light == CRemoteIdSetting::LightSuccess)
        remote_id_page::PlayConfirmation();
}
