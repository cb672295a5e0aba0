#pragma once

#include "ui/CIconDialog.h"

class CAppMessageEvent;
class CFormsButton;
class wxStaticText;

// The question every Exit asks before an activity ends. The teacher's remote
// answers it too, through the exit-confirm key message.
class CExitConfirmDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 350,
        IDC_OK = 1027,
        IDC_CANCEL = 1265,
        IDC_LABEL = 1493,
    };
    static constexpr int WM_EXIT_CONFIRM_KEY = 0x4D7; // wParam 1 OK, 2 Cancel

    explicit CExitConfirmDlg(wxWindow* parent);

    void OnInitDialog();
    // The remote's key: 1 presses OK, 2 Cancel, anything else nothing.
    long OnExitConfirmKey(long wParam);

    CFormsButton* GetOkButton() const { return m_okButton; }
    CFormsButton* GetCancelButton() const { return m_cancelButton; }
    wxStaticText* GetLabelCtrl() const { return m_label; }

private:
    void OnAppMessage(CAppMessageEvent& event);

    CFormsButton* m_okButton = nullptr;
    CFormsButton* m_cancelButton = nullptr;
    wxStaticText* m_label = nullptr;
};
