#pragma once

#include "ui/CIconDialog.h"

class wxStaticText;

// A small borderless box near the right edge of the screen that names the
// student whose turn it is to answer orally and shows his countdown (the
// run core counts it; a hand-raise shows no countdown).
class COralPromptDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 181,
        IDC_NAME = 1204,
        IDC_MESSAGE = 1057,
        IDC_COUNTDOWN = 1054,
    };

    explicit COralPromptDlg(wxWindow* parent);

    void OnInitDialog();
    // Shows the student; an empty countdown hides the countdown.
    void ShowStudent(const std::string& name, const std::string& message,
                     const std::string& countdown);
    void SetCountdown(const std::string& text);
    void SetMessage(const std::string& message);

    wxString LabelText(int id) const;

private:
    void PutBack();

    wxPoint m_place;       // where it belongs on the screen
    int m_placeChecks = 0; // moves by the window manager still to undo
    wxStaticText* m_name = nullptr;
    wxStaticText* m_message = nullptr;
    wxStaticText* m_countdown = nullptr;
};
