#pragma once

#include "host/CChannelSetting.h"
#include "ui/CIconDialog.h"

#include <wx/timer.h>

#include <memory>

class wxTextCtrl;
class wxComboBox;
class wxCheckBox;

// "Set Channel" (MT620 hosts): shows the host's channel and sends a new one;
// the host's confirmation arrives through a 30 ms poll.
class CSetChannelDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 266,
        IDC_CHANNEL = 1132,
        IDC_POWER_CHECK = 1152,
        IDC_POWER = 1226,
        IDC_SEND = 1227,
        IDC_CLOSE = 1348,
    };
    static constexpr int kPollMs = 30;

    explicit CSetChannelDlg(wxWindow* parent);
    ~CSetChannelDlg() override;

    void OnSend();
    // One poll of the host's replies (the timer's work).
    void OnTimer();
    void OnPowerCheck();

    wxTextCtrl* GetChannelEdit() const { return m_channelEdit; }
    wxComboBox* GetPowerList() const { return m_powerList; }
    const CChannelSetting* GetSetting() const { return m_setting.get(); }
    bool IsPolling() const { return m_timer.IsRunning(); }

private:
    void OnEditChar(wxKeyEvent& event);

    std::unique_ptr<CChannelSetting> m_setting;
    wxTextCtrl* m_channelEdit = nullptr;
    wxComboBox* m_powerList = nullptr;
    wxCheckBox* m_powerCheck = nullptr;
    wxTimer m_timer;
};
