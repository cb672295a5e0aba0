#pragma once

#include <wx/frame.h>

class CExamClockModel;
class wxStaticText;

// The exam clock of Homework and Paper Quiz beside the run window's bar:
// hours, minutes and seconds left as "hh:mm:ss". It shows the core's clock
// model; the run window's one-second timer counts it down.
class CCountdownDlg : public wxFrame
{
public:
    enum
    {
        IDD = 195,
        IDC_TIME = 1049,
    };

    CCountdownDlg(wxWindow* parent, CExamClockModel& model);

    // Moves to the top-right corner of the screen, size unchanged.
    void OnInitDialog();
    // Loads the exam time the launcher's exam-time dialog set.
    void SetTime();
    void RefreshFromModel();
    wxString GetText() const;

private:
    CExamClockModel& m_model;
    wxStaticText* m_label = nullptr;
};
