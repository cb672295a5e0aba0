#pragma once

#include "activity/runner/CActivityReportModel.h"
#include "activity/runner/CRunResultsInput.h"
#include "ui/CIconDialog.h"

#include <functional>
#include <string>
#include <vector>

class CAdoDatabase;
class CColorStatic;
class CFormsButton;
class CQuizSession;
class wxGrid;
class wxGridEvent;

// The class table of the current question or the whole test: each student's
// remote or login number, ID, name, group, points and time, the total, and
// the class average; from it the teacher opens one student's answers or the
// answer histogram of the question. The table comes from CActivityReportModel.
class CActivityReportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 176,
        IDC_GRID = 1201,
        IDC_AVERAGE = 1241,
        IDC_HISTOGRAM = 1266,
        IDC_CANCEL = 1236,
    };

    CActivityReportDlg(wxWindow* parent, const CRunResultsInput& input,
                       CAdoDatabase* database = nullptr, CQuizSession* session = nullptr);

    void OnInitDialog();
    void OnClickCancel();
    void OnGridDblClick(int row);
    void ShowHistogram();

    // The run window's: a student's answers (first two cells of the row) and
    // the answer histogram of the question.
    void SetDetailOpener(std::function<void(const std::string&, const std::string&)> opener)
    {
        m_openDetail = std::move(opener);
    }
    void
    SetHistogramOpener(std::function<void(const CActivityReportModel::AnswerHistogram&)> opener)
    {
        m_openHistogram = std::move(opener);
    }

    wxGrid* GetGrid() const { return m_grid; }
    CFormsButton* GetHistogramButton() const { return m_histogramButton; }
    wxString GetAverageText() const;

    std::vector<int> m_loginGroups;
    int m_hostFamily = 1;

private:
    void Fill(const CActivityReportModel::Grid& grid);

    CRunResultsInput m_input;
    CAdoDatabase* m_database;
    CQuizSession& m_session;
    wxGrid* m_grid = nullptr;
    CColorStatic* m_averageText = nullptr;
    CFormsButton* m_histogramButton = nullptr;
    std::function<void(const std::string&, const std::string&)> m_openDetail;
    std::function<void(const CActivityReportModel::AnswerHistogram&)> m_openHistogram;
};
