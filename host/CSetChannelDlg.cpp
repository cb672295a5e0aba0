/*
 * Lets the user type a channel, sends it through m_setting and shows what the host answers.
 * Sending and receiving are separate: OnSend only reports a bad range or a missing host, while
 * confirmations and channel reports come in through OnTimer, which polls m_setting. The timer runs
 * from the start if the framed open succeeds, otherwise from the first successful send. The
 * program state is held at STATE_CHANNEL for the dialog's lifetime.
 */
#include "host/CSetChannelDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CClosedHostPort.h"
#include "host/CRemoteInputEmulator.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace
{

constexpr const char* kChannelRange = "The channel number should be an integer between 0 and 49";

} // namespace

CSetChannelDlg::CSetChannelDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Set Channel"), m_timer(this)
{
    m_setting = std::make_unique<CChannelSetting>(CClosedHostPort::AppPortOrClosed());
    // The power list stays hidden: the power is the default.
    wxArrayString items;
    for (const std::string& item : CChannelSetting::PowerItems())
        items.Add(item);
    // OnSend reads the power from this list although it is hidden, so it must exist and hold a
    // valid item.
    m_powerList = new wxComboBox(this, IDC_POWER, items[CChannelSetting::kDefaultPowerItem],
                                 wxDefaultPosition, wxDefaultSize, items, wxCB_READONLY);
    m_powerList->SetSelection(CChannelSetting::kDefaultPowerItem);
    m_powerList->Disable();
    m_powerList->Hide();
    m_powerCheck = new wxCheckBox(this, IDC_POWER_CHECK, "Signal Strength:");
    m_powerCheck->Hide();

    const int gap = Dlu(7, 0).x;
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Set Channel");
    // A child of the group's box, so the box lays it out below its title.
    m_channelEdit = new wxTextCtrl(group->GetStaticBox(), IDC_CHANNEL, wxString(),
                                   wxDefaultPosition, Dlu(30, 12));
    // Two characters still allow 50 to 99; those are turned down by Send, not by the field.
    m_channelEdit->SetMaxLength(2);
    m_channelEdit->Bind(wxEVT_CHAR, &CSetChannelDlg::OnEditChar, this);
    group->Add(m_channelEdit, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap / 2);
    group->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, "(0-49)"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, gap / 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_SEND, "Send"), 0, wxRIGHT, gap);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(group, 0, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSend(); }, IDC_SEND);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, IDC_CLOSE);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPowerCheck(); }, IDC_POWER_CHECK);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });

    g_quizSession.m_programState = CQuizSession::STATE_CHANNEL;
    // Without an open host there is nothing to poll, and the timer stays off until OnSend gets a
    // channel out.
    if (m_setting->OpenFramed(g_quizSession.m_classNo))
        m_timer.Start(kPollMs);
}

CSetChannelDlg::~CSetChannelDlg()
{
    // Stopped first, so no tick can reach a dialog that is being taken down.
    m_timer.Stop();
    g_quizSession.m_programState = CQuizSession::STATE_OTHER_PAGE;
}

void CSetChannelDlg::OnEditChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
    {
        // Enter moves the focus on to the next control instead of sending; the return without Skip
        // keeps the key from the edit field.
        m_channelEdit->Navigate();
        return;
    }
    // Digits and Backspace only; moving keys carry no character.
    if ((key >= '0' && key <= '9') || key == WXK_BACK || event.GetUnicodeKey() == WXK_NONE)
        event.Skip();
}

void CSetChannelDlg::OnPowerCheck()
{
    m_powerList->Enable(m_powerCheck->GetValue());
}

void CSetChannelDlg::OnSend()
{
    // atoi would turn an empty field into 0, which is a valid channel, so an empty field must be
    // stopped here.
    if (m_channelEdit->IsEmpty())
        return;
    const int channel = std::atoi(m_channelEdit->GetValue().utf8_str());
    const std::string power(m_powerList->GetValue().utf8_str());
    switch (m_setting->Send(channel, power))
    {
    case CChannelSetting::SendResult::OutOfRange:
        // The field is corrected before the message appears, so a typed 73 is already replaced by
        // the highest channel while the user reads the range. Nothing is sent until Send is
        // pressed again.
        m_channelEdit->ChangeValue(wxString::Format("%d", CChannelSetting::kHighestChannel));
        CUiService::Message(kChannelRange, wxOK | wxICON_INFORMATION, this);
        break;
    case CChannelSetting::SendResult::NoHost:
        CUiService::MessageId(IDS_NO_HOST, wxOK | wxICON_INFORMATION, this);
        break;
    case CChannelSetting::SendResult::Sent:
        // Start on a running timer would stop it and begin its interval anew, so only an idle one
        // is started.
        if (!m_timer.IsRunning())
            m_timer.Start(kPollMs);
        break;
    case CChannelSetting::SendResult::Ignored:
        break;
    }
}

void CSetChannelDlg::OnTimer()
{
    // One tick handles events until Poll reports None, so several replies that arrived together do
    // not wait for later ticks.
    for (;;)
    {
        const CChannelSetting::Event event = m_setting->Poll(g_quizSession.m_sessionByte);
        switch (event.kind)
        {
        case CChannelSetting::Event::None:
            return;
        case CChannelSetting::Event::Confirmed:
        {
            // No poll runs inside the message's own loop.
            const bool polling = m_timer.IsRunning();
            m_timer.Stop();
            CUiService::MessageId(IDS_CHANNEL_OK, wxOK | wxICON_INFORMATION, this);
            if (polling)
                m_timer.Start(kPollMs);
            break;
        }
        case CChannelSetting::Event::ChannelReport:
            // ChangeValue raises no text event. The report replaces whatever the user has typed so
            // far.
            m_channelEdit->ChangeValue(wxString::Format("%d", event.value));
            break;
        case CChannelSetting::Event::PointerKey:
            // Pointer codes arrive through the same poll, so the remote keeps driving the cursor
            // while this dialog is polling.
            g_remoteInput.HandleKey(static_cast<unsigned>(event.value));
            break;
        }
    }
}
