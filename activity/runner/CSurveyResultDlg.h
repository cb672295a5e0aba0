#pragma once

#include "ui/CIconDialog.h"

#include <array>
#include <string>

class CColorStatic;
class CVelmHistogram;
class wxBoxSizer;
class wxTextCtrl;

// How many participants chose each option of the current question, as bars
// over the options' letters, with the total, attendance and average points.
// A survey's result ("Give Up" for the rest), or, with m_surveyMode 0, the
// answer histogram the report opens, the right option's bar in green and
// the rest as "Other". The caller fills the members before showing it.
class CSurveyResultDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 411,
        IDC_TITLE = 1596,
        IDC_CHART = 1610,
        IDC_TOTAL = 1597,
        IDC_AVERAGE = 1598,
        IDC_ATTENDANCE = 1599,
        IDC_OK = 1027,
    };

    explicit CSurveyResultDlg(wxWindow* parent);

    void OnInitDialog();
    CVelmHistogram* GetChart() const { return m_chart; }
    wxString ValueText(int id) const;

    std::string m_title;
    int m_optionCount = 0;
    std::array<int, 10> m_optionCounts{};
    float m_totalPoints = 0;
    int m_participants = 0;
    int m_correctOption = -1;
    std::array<std::string, 10> m_optionTexts;
    int m_surveyMode = 1;

private:
    wxTextCtrl* m_titleText = nullptr;
    CVelmHistogram* m_chart = nullptr;
    wxBoxSizer* m_options = nullptr;
    CColorStatic* m_total = nullptr;
    CColorStatic* m_average = nullptr;
    CColorStatic* m_attendance = nullptr;
};
