/*
 * Lets the teacher give a student remote a new ID. The edit field is where the ID is kept: TypedId
 * reads it and SetIdText writes it, and typing or stepping triggers OnEditChange, which resets the
 * light and checks the range. OnSet checks the number again, passes it to CRemoteIdSetting and
 * shows the result on the light. The host code given to the constructor selects the ranges and the
 * command that the destructor sends.
 */
#include "host/CStudentRemoteIdPage.h"

#include "app/CResponseApp.h"
#include "host/CHardwareTestDlg.h"
#include "host/CHostProtocol.h"
#include "host/CRemoteIdSetting.h"
#include "host/HostConstants.h"
#include "host/RemoteIdPageParts.h"
#include "ui/CFormsButton.h"
#include "ui/CStatusLight.h"
#include "ui/CUiService.h"
#include "ui/RangeMessage.h"

#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstdlib>

namespace
{

constexpr unsigned IDS_ID_RANGE = 162;

// Spins keep no position of their own: each press is one step.
constexpr int kSpinRoom = 1000;

} // namespace

CStudentRemoteIdPage::CStudentRemoteIdPage(wxWindow* parent, int hostCode)
    : wxPanel(parent, IDD), m_hostCode(hostCode)
{
    remote_id_page::PreparePage(*this);
    wxTextValidator digits(wxFILTER_DIGITS);
    m_idEdit = new wxTextCtrl(this, IDC_ID, wxString(), wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(30, 12)), wxTE_PROCESS_ENTER, digits);
    // Together with the digit filter this keeps typed IDs within 0 to 999, so TypedId has no sign
    // or overflow to deal with.
    m_idEdit->SetMaxLength(3);
    m_light = remote_id_page::MakeLight(*this, IDC_LIGHT);

    auto* idRow = new wxBoxSizer(wxHORIZONTAL);
    idRow->Add(new wxStaticText(this, wxID_ANY, "Change To:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
               4);
    idRow->Add(m_idEdit, 0, wxALIGN_CENTER_VERTICAL);
    struct Spin
    {
        int id;
        int step;
        const char* tip;
    };
    const Spin spins[] = {{IDC_SPIN_ONE, 1, "Increase or decrease one"},
                          {IDC_SPIN_TEN, 10, "Increase or decrease ten"},
                          {IDC_SPIN_HUNDRED, 100, "Increase or decrease one hundred"}};
    for (const Spin& s : spins)
    {
        auto* spin = new wxSpinButton(this, s.id, wxDefaultPosition, wxDefaultSize,
                                      wxSP_VERTICAL | wxSP_ARROW_KEYS);
        // The value rests at 0 in the middle of a symmetric range, so a press either way has room
        // to move; the handlers put it back there after each step.
        spin->SetRange(-kSpinRoom, kSpinRoom);
        spin->SetValue(0);
        spin->SetToolTip(s.tip);
        // Copied for the lambdas to capture by value, because the array behind s is gone by the
        // time a spin is pressed.
        const int step = s.step;
        spin->Bind(wxEVT_SPIN_UP,
                   [this, step, spin](wxSpinEvent&)
                   {
                       OnSpin(step, 1);
                       spin->SetValue(0);
                   });
        spin->Bind(wxEVT_SPIN_DOWN,
                   [this, step, spin](wxSpinEvent&)
                   {
                       OnSpin(step, -1);
                       spin->SetValue(0);
                   });
        idRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    }
    idRow->Add(m_light, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_SET, "Set"), 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_TEST, "Test"), 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));

    const int gap = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(remote_id_page::Steps(
                   *this, {"1. Enter the remote ID you want to set on the right.",
                           "2. Press and hold the key 'B' and then press the key 'Rush Quiz'.",
                           "3. Release both keys at the same time.",
                           "4. Click button 'Set' to set the new ID.",
                           "5. Green indicates success, red indicates failure."}),
               0, wxALL, gap);
    sizer->Add(idRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSet(); }, IDC_SET);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnTest(); }, IDC_TEST);
    // m_onClose is passed by reference, so a function assigned after construction is the one that
    // runs.
    remote_id_page::BindClose(*this, IDC_CLOSE, m_onClose);
    m_idEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditChange(); });
    m_idEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSet(); });
}

// The command depends on the host: MT310 gets the stop command, MI150 the end of session, and
// other host codes get nothing. WriteCommand skips the write when the port is closed.
CStudentRemoteIdPage::~CStudentRemoteIdPage()
{
    if (m_hostCode == HOST_MT310)
        remote_id_page::WriteCommand(CHostProtocol::BuildStopCommand().data(), 3);
    else if (m_hostCode == HOST_MI150)
        remote_id_page::WriteCommand(CHostProtocol::BuildEndSession().data(), 3);
}

// An empty field reads as 0, the same as a typed 0; callers that must tell them apart test
// IsEmpty.
int CStudentRemoteIdPage::TypedId() const
{
    return std::atoi(m_idEdit->GetValue().utf8_str());
}

// SetValue raises wxEVT_TEXT, so a number set here passes through OnEditChange just like a typed
// one.
void CStudentRemoteIdPage::SetIdText(int id)
{
    m_idEdit->SetValue(wxString::Format("%d", id));
}

void CStudentRemoteIdPage::OnSpin(int step, int delta)
{
    const int current = TypedId();
    const int next = CRemoteIdSetting::Spin(current, delta, step);
    // An unchanged number is not written again, which would reset the light for nothing. An empty
    // field also reads as 0, so it is filled even when the step ends at 0.
    if (next != current || m_idEdit->IsEmpty())
        SetIdText(next);
}

void CStudentRemoteIdPage::OnEditChange()
{
    // The light spoke for the previous number, so an edit takes its result back.
    m_light->SetState(CStatusLight::Unknown);
    const auto range = CRemoteIdSetting::EditRange(m_hostCode);
    if (!range || m_idEdit->IsEmpty())
        return;
    const int id = TypedId();
    if (id >= range->low && id <= range->high)
        return;
    CUiService::Message(RangeMessage(IDS_ID_RANGE, range->low, range->high), wxOK | wxICON_WARNING,
                        this);
    // ChangeValue raises no text event, so clearing the field does not run this handler again.
    m_idEdit->ChangeValue(wxString());
}

void CStudentRemoteIdPage::OnSet()
{
    const int id = TypedId();
    const auto range = CRemoteIdSetting::SetRange(m_hostCode);
    // No ID is below 1; one above the range is refused only where it would
    // be sent.
    if (id < range.low || (CRemoteIdSetting::Sends(m_hostCode) && id > range.high))
    {
        CUiService::Message(RangeMessage(IDS_ID_RANGE, range.low, range.high),
                            wxOK | wxICON_WARNING, this);
        m_idEdit->ChangeValue(wxString());
        return;
    }
    CRemoteIdSetting setting(remote_id_page::Port());
    // SetStudent may return no light at all; the light then stays as it was and no sound is
    // played.
    if (const auto light = setting.SetStudent(m_hostCode, id))
    {
        m_light->SetState(*light);
        if (*light == CRemoteIdSetting::LightSuccess)
            remote_id_page::PlayConfirmation();
    }
    // Selects the whole text, so the next ID typed replaces this one.
    m_idEdit->SetSelection(-1, -1);
    m_idEdit->SetFocus();
}

void CStudentRemoteIdPage::OnTest()
{
    CHardwareTestDlg dialog(this, CHardwareTestModel::ModeIdSetting);
    CUiService::RunModal(dialog);
}
