#pragma once

#include <wx/frame.h>

class CAnswerTimerModel;
class CFormsButton;

// The answer timer in the top corner of the screen: the mode's title on a
// button coloured by the timing state (red stopped, yellow paused, green
// running) and the seconds left below it. It shows the core's timer model;
// the run window's one-second timer counts it down.
class CAnswerTimerDlg : public wxFrame
{
public:
    enum
    {
        IDD = 164,
        IDC_TITLE = 1046,
        IDC_SECONDS = 1049,
        IDC_FRAME = 1486,
    };

    CAnswerTimerDlg(wxWindow* parent, CAnswerTimerModel& model);

    // Takes the host family and moves to the top-right corner; state paused.
    void OnInitDialog(int hostFamily);
    void SetState(int state);
    int GetState() const;
    void SetSeconds(int seconds);
    int GetSeconds() const;
    void SetColor(unsigned color);
    void SetTitle(const wxString& title) override;
    // Shows the model's state and seconds.
    void RefreshFromModel();
    // Top-right or top-left corner of the screen.
    void MoveToCorner(bool right);

    CFormsButton* GetTitleButton() const { return m_titleButton; }
    CFormsButton* GetSecondsButton() const { return m_secondsButton; }

    int m_hostFamily = 0;

private:
    void OnActivate(wxActivateEvent& event);
    void OnKey(wxKeyEvent& event);

    CAnswerTimerModel& m_model;
    CFormsButton* m_titleButton = nullptr;
    CFormsButton* m_secondsButton = nullptr;
};
