#pragma once

#include <wx/panel.h>

#include <functional>

class wxTextCtrl;

// The "Channel Set" page of Set Remote ID (MT310 hosts): the host's radio
// channel and band, read when the page is made and sent on request.
class CChannelBandDlg : public wxPanel
{
public:
    enum
    {
        IDD = 344,
        IDC_CLOSE = 1036,
        IDC_WARNING_ICON = 1500,
        IDC_SEND_CHANNEL = 1501,
        IDC_CHANNEL = 1502,
        IDC_BAND = 1503,
        IDC_SEND_BAND = 1504,
    };

    explicit CChannelBandDlg(wxWindow* parent);

    // Reads the host's channel and band into the edits.
    void OnInitDialog();
    void OnSendChannel();
    void OnSendBand();
    void OnClose();
    void OnChannelChange();
    void OnBandChange();

    wxTextCtrl* GetChannelEdit() const { return m_channelEdit; }
    wxTextCtrl* GetBandEdit() const { return m_bandEdit; }

    // Closes the Set Remote ID dialog.
    std::function<void()> m_onClose;

private:
    // The number in `edit`; -1 when it holds none.
    static int Number(const wxTextCtrl* edit);
    void CheckRange(wxTextCtrl* edit, unsigned messageId, int high);

    wxTextCtrl* m_channelEdit = nullptr;
    wxTextCtrl* m_bandEdit = nullptr;
};
