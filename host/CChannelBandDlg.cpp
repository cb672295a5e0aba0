/*
 * Shows and changes a host's radio channel and band. OnInitDialog fills both edits from the host,
 * each change of text goes through CheckRange, and a Send button or the Enter key passes the
 * number to a short-lived CChannelSetting, whose result selects the message. The port is fetched
 * anew for each operation and not stored in the panel. OnClose tells the owner first and then
 * closes the port.
 */
#include "host/CChannelBandDlg.h"

#include "host/CChannelSetting.h"
#include "host/CHostPort.h"
#include "host/RemoteIdPageParts.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/RangeMessage.h"

#include <wx/artprov.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstdlib>

namespace
{

constexpr unsigned IDS_CHANNEL_RANGE = 176;
constexpr unsigned IDS_BAND_OK = 177;
constexpr unsigned IDS_BAND_RANGE = 178;

} // namespace

CChannelBandDlg::CChannelBandDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    remote_id_page::PreparePage(*this);
    // A minus sign cannot be typed through this filter, which leaves -1 free as Number's mark for
    // an empty edit.
    wxTextValidator digits(wxFILTER_DIGITS);
    const wxSize editSize = ConvertDialogToPixels(wxSize(24, 12));
    m_channelEdit = new wxTextCtrl(this, IDC_CHANNEL, wxString(), wxDefaultPosition, editSize,
                                   wxTE_PROCESS_ENTER, digits);
    // Two digits still allow 50 to 99, and the single digit of the band allows 4 to 9, so
    // CheckRange has to catch those.
    m_channelEdit->SetMaxLength(2);
    m_bandEdit = new wxTextCtrl(this, IDC_BAND, wxString(), wxDefaultPosition, editSize,
                                wxTE_PROCESS_ENTER, digits);
    m_bandEdit->SetMaxLength(1);

    const int gap = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* warning = new wxBoxSizer(wxHORIZONTAL);
    warning->Add(new wxStaticBitmap(this, IDC_WARNING_ICON,
                                    wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
                 0, wxRIGHT, gap);
    auto* text = new wxStaticText(
        this, wxID_ANY,
        "Warning: Please read the manual carefully before changing channel number.");
    // Wrapped before SetSizerAndFit, so that the panel's height counts the extra lines.
    text->Wrap(ConvertDialogToPixels(wxSize(160, 0)).x);
    warning->Add(text, 1, wxALIGN_CENTER_VERTICAL);

    // Three columns fill row by row, so the order of the Add calls below puts label, edit and
    // button side by side.
    auto* fields = new wxFlexGridSizer(3, gap / 2, gap);
    fields->Add(new wxStaticText(this, wxID_ANY, "Channel No.:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_channelEdit, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(new CFormsButton(this, IDC_SEND_CHANNEL, "Send"));
    fields->Add(new wxStaticText(this, wxID_ANY, "Band:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_bandEdit, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(new CFormsButton(this, IDC_SEND_BAND, "Send"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(warning, 0, wxEXPAND | wxALL, gap);
    sizer->Add(fields, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(new CFormsButton(this, IDC_CLOSE, "Close"), 0,
               wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSendChannel(); }, IDC_SEND_CHANNEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSendBand(); }, IDC_SEND_BAND);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, IDC_CLOSE);
    m_channelEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChannelChange(); });
    m_bandEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnBandChange(); });
    // This event arrives only because the edits were made with wxTE_PROCESS_ENTER.
    m_channelEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSendChannel(); });
    m_bandEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSendBand(); });
}

int CChannelBandDlg::Number(const wxTextCtrl* edit)
{
    // Without this test atoi would turn an empty edit into 0, which is a valid channel and band.
    if (edit->IsEmpty())
        return -1;
    return std::atoi(edit->GetValue().utf8_str());
}

void CChannelBandDlg::OnInitDialog()
{
    // The channel is queried first because QueryRadioChannel reopens a closed port, while
    // QueryBand only uses one that is already open.
    CChannelSetting setting(remote_id_page::Port());
    const int channel = setting.QueryRadioChannel();
    const int band = setting.QueryBand();
    // ChangeValue sends no wxEVT_TEXT, so values read from the host do not pass through the range
    // check.
    m_channelEdit->ChangeValue(wxString::Format("%d", channel));
    m_bandEdit->ChangeValue(wxString::Format("%d", band));
}

void CChannelBandDlg::CheckRange(wxTextCtrl* edit, unsigned messageId, int high)
{
    const int value = Number(edit);
    // An empty edit counts as -1 and passes. With a limit of 49, typing 4 and then 9 passes, while
    // 5 and then 0 brings the message and empties the edit.
    if (value <= high)
        return;
    CUiService::Message(RangeMessage(messageId, 0, high), wxOK | wxICON_WARNING, this);
    edit->ChangeValue(wxString());
}

void CChannelBandDlg::OnChannelChange()
{
    CheckRange(m_channelEdit, IDS_CHANNEL_RANGE, CChannelSetting::kHighestChannel);
}

void CChannelBandDlg::OnBandChange()
{
    CheckRange(m_bandEdit, IDS_BAND_RANGE, CChannelSetting::kHighestBand);
}

void CChannelBandDlg::OnSendChannel()
{
    const int channel = Number(m_channelEdit);
    if (channel < 0)
        return; // nothing typed: nothing to send
    // A temporary object is enough, since the radio commands are built by static functions and
    // keep nothing between calls. NoReply falls through both tests.
    const auto result = CChannelSetting(remote_id_page::Port()).SendRadioChannel(channel);
    if (result == CChannelSetting::RadioResult::NoHost)
        CUiService::MessageId(IDS_NO_HOST, wxOK | wxICON_INFORMATION, this);
    else if (result == CChannelSetting::RadioResult::Confirmed)
        CUiService::MessageId(IDS_CHANNEL_OK, wxOK | wxICON_INFORMATION, this);
}

void CChannelBandDlg::OnSendBand()
{
    const int band = Number(m_bandEdit);
    // Only an empty edit stops here; band 0 is sent like the others.
    if (band < 0)
        return;
    // Confirmed means that the host reported the same band when asked afterwards. With an open
    // port the call sleeps in this handler, so the page handles no events meanwhile.
    const auto result = CChannelSetting(remote_id_page::Port()).SendBand(band);
    if (result == CChannelSetting::RadioResult::NoHost)
        CUiService::MessageId(IDS_NO_HOST, wxOK | wxICON_INFORMATION, this);
    else if (result == CChannelSetting::RadioResult::Confirmed)
        CUiService::MessageId(IDS_BAND_OK, wxOK | wxICON_INFORMATION, this);
}

void CChannelBandDlg::OnClose()
{
    // The callback may be unset. What follows it goes to the port and uses no member of the panel.
    if (m_onClose)
        m_onClose();
    if (remote_id_page::Port().IsOpen())
        remote_id_page::Port().Close();
}
