#pragma once

#include "activity/runner/CRunResultsInput.h"
#include "ui/CIconDialog.h"

#include <string>

class CAdoDatabase;
class CQuizSession;
class wxGrid;
class wxTextCtrl;

// One student's answer and points to every question of the activity,
// opened from a row of the activity report.
class CStudentAnswerDetailDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 224,
        IDC_STUDENT_KEY = 1126,
        IDC_GRID = 1183,
        IDC_OK = 1236,
    };

    CStudentAnswerDetailDlg(wxWindow* parent, const CRunResultsInput& input,
                            CAdoDatabase* database = nullptr, CQuizSession* session = nullptr);

    void OnInitDialog();
    wxGrid* GetGrid() const { return m_grid; }

    // The first cell of the report row: the login position on MT620, the
    // device number on MT310/MI150. Set before the dialog is shown.
    std::string m_studentKey;

private:
    CRunResultsInput m_input;
    CAdoDatabase* m_database;
    CQuizSession& m_session;
    wxTextCtrl* m_keyText = nullptr;
    wxGrid* m_grid = nullptr;
};
