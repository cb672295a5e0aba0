#pragma once

#include "activity/runner/CPutOffOpener.h"
#include "activity/runner/CRunResultsInput.h"
#include "ui/CIconDialog.h"

#include <functional>
#include <wx/timer.h>

class CAdoDatabase;
class CFormsButton;
class CHostPort;
class CMessageDlg;
class CQuizSession;
class wxTextCtrl;

// The dialog that closes every activity: proposes a name, saves the
// activity through the results writer on OK (a failed save keeps it open for
// another try), asks before leaving without saving, reads the teacher
// remote's OK and Cancel keys from the host port, and in a free-style
// activity exports the captured pictures.
class CSaveActivityDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 185,
        IDC_PROMPT = 1108,
        IDC_NAME_LABEL = 1109,
        IDC_NAME = 1126,
        IDC_OK = 1236,
        IDC_EXPORT_PICTURES = 1280,
        IDC_CANCEL = 1240,
        IDC_SEPARATOR = 1281,
        TIMER_MT620 = 1,
        TIMER_MT310 = 2,
        POLL_MS = 100,
    };

    // `input` is what the run window left; null database or port: the
    // application's.
    CSaveActivityDlg(wxWindow* parent, const CRunResultsInput& input,
                     CAdoDatabase* database = nullptr, CQuizSession* session = nullptr,
                     CHostPort* port = nullptr);
    ~CSaveActivityDlg() override;

    void OnInitDialog();
    void OnClickOk();
    void OnClickCancel();
    void OnClickExportPictures();
    void OnClose(wxCloseEvent& event);
    // One poll of the teacher remote's keys (the key-polling timer).
    void OnTimer();
    void ClearActivityTitle();

    // The teacher remote's pointer keys go here (the remote as mouse); by
    // default to the program's remote input.
    void SetPointerKeyHandler(std::function<void(int)> handler)
    {
        m_pointerKey = std::move(handler);
    }

    wxTextCtrl* GetNameEdit() const { return m_nameEdit; }
    CFormsButton* GetExportButton() const { return m_exportButton; }
    bool IsPolling() const { return m_timer.IsRunning(); }

    std::string m_name;
    int m_nameFromTitle = 0;
    int m_confirmState = 0; // 1 the leave question is open, 2 the remote confirmed it
    int m_hostFamily = 1;

private:
    bool TransferDataFromWindow() override;
    // The leave question; true when the teacher confirmed it.
    bool ConfirmLeave();
    void StartPolling();
    void End(int code);

    CRunResultsInput m_input;
    CAdoDatabase* m_database;
    CQuizSession& m_session;
    CHostPort* m_port;
    wxTextCtrl* m_nameEdit = nullptr;
    CFormsButton* m_okButton = nullptr;
    CFormsButton* m_exportButton = nullptr;
    CFormsButton* m_cancelButton = nullptr;
    CMessageDlg* m_confirmDlg = nullptr;
    wxTimer m_timer;
    int m_timerId = 0;
    std::function<void(int)> m_pointerKey;
    // What a key of the polling timer asks to run modally waits for the tick.
    CPutOffOpener m_opener{*this};
};
