#pragma once

#include "activity/runner/CRunResultsInput.h"
#include "ui/CIconDialog.h"

#include <functional>

class CColorStatic;
class CFormsButton;
class CHistogramChart;
class CQuizSession;
class wxStaticText;
class wxTextCtrl;

// The bar chart of the current question: right, wrong and missing answers
// in percent, the average answer time, attendance and, in Elimination, the
// students retained and eliminated. Statistics come from CHistogramModel.
class CHistogramDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 150,
        IDC_TITLE = 1055,
        IDC_CHART = 1096,
        IDC_AVERAGE_TIME = 1141,
        IDC_ATTENDANTS = 1154,
        IDC_ABSENTEES = 1158,
        IDC_RETAINED_LABEL = 1152,
        IDC_RETAINED = 1157,
        IDC_ELIMINATED_LABEL = 1156,
        IDC_ELIMINATED = 1159,
        IDC_DETAILS = 1160,
        IDC_OK = 1027,
    };

    CHistogramDlg(wxWindow* parent, const CRunResultsInput& input, CQuizSession* session = nullptr);

    // The run window's stop routines call this for every stopped question,
    // whether or not the window is shown.
    static void ComputeQuestionStatistics(CQuizSession& session, const CRunResultsInput& input);

    void OnInitDialog();
    void FillFooter();
    void DrawBars();
    void OnClickDetails();

    // Opens the answer details of the question (the run window's).
    void SetDetailsOpener(std::function<void()> opener) { m_openDetails = std::move(opener); }
    const CHistogramChart* GetChart() const { return m_chart; }
    wxString ValueText(int id) const;

    int m_hostFamily = 1;

private:
    CRunResultsInput m_input;
    CQuizSession& m_session;
    wxTextCtrl* m_title = nullptr;
    CHistogramChart* m_chart = nullptr;
    CColorStatic* m_averageTime = nullptr;
    CColorStatic* m_attendants = nullptr;
    CColorStatic* m_absentees = nullptr;
    CColorStatic* m_retained = nullptr;
    CColorStatic* m_eliminated = nullptr;
    wxStaticText* m_retainedLabel = nullptr;
    wxStaticText* m_eliminatedLabel = nullptr;
    std::function<void()> m_openDetails;
};
