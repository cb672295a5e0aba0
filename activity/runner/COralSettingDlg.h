#pragma once

#include "ui/CIconDialog.h"

#include <vector>

class CAppMessageEvent;
class COralQuestion;
class wxRadioButton;
class wxTextCtrl;

// "Oral Questioning Setting": the answer ("None", A to F) and the points
// (0 to 250) of a question asked aloud. OK, Enter in the points and closing
// the window all store them and score the question.
class COralSettingDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 334,
        IDC_FIRST_ANSWER = 1415, // "None", then "A" .. "F" to 1421
        IDC_POINTS = 1048,
        IDC_HELP = 1493,
        IDC_OK = 1027,
    };
    static constexpr int WM_ORAL_UP = 0x4CC;
    static constexpr int WM_ORAL_DOWN = 0x4CD;
    static constexpr int WM_CLOSE_KEY = 0x0010;

    COralSettingDlg(wxWindow* parent, COralQuestion& question);

    void OnInitDialog();
    void OnOralUp();
    void OnOralDown();
    // The points typed, kept within 0 to 250 as they are typed.
    void OnPointsChanged();
    // Stores the answer and points and scores the question.
    void Store();

    int m_answerIndex = 0; // 0 "None", 1 "A" .. 6 "F"
    wxTextCtrl* GetPointsEdit() const { return m_points; }

private:
    void OnAppMessage(CAppMessageEvent& event);
    void ShowAnswer();

    COralQuestion& m_question;
    std::vector<wxRadioButton*> m_answers;
    wxTextCtrl* m_points = nullptr;
    bool m_stored = false;
};
