#pragma once

#include "activity/launcher/CExamTimeFields.h"
#include "ui/CIconDialog.h"

#include <string>

class CFormsButton;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;

// "Exam Time Setting": the time a whole paper may take, asked before a Paper
// Quiz on the framed host. OK stores it in the quiz-session data. The source
// switch and the test-title part are kept hidden; as shipped the loaded quiz
// is always used.
class CExamTimeDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 197,
        IDC_OK = 1236,
        IDC_CANCEL = 1265,
        IDC_USE_LOADED = 1415,
        IDC_LOAD_SHEET = 1416,
        IDC_CREATE_PAPER = 1417,
        IDC_SEPARATOR = 1499,
        IDC_TEST_ID = 1521,
        IDC_TEST_TITLE = 1522,
        IDC_SHEET_PATH = 1242,
    };

    explicit CExamTimeDlg(wxWindow* parent = nullptr);

    void OnInitDialog();
    void OnClickOk();
    void OnOK();
    void OnSourceChoice(int id);
    void CreateExcelPaper();
    // 1 after a complete reading, 0 when cancelled or the reading failed.
    int LoadAnswerSheet();

    bool IsCutDown() const { return m_cutDown; }
    CExamTimeFields& Fields() { return m_fields; }

    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_source = -1;
    std::string m_sheetPath;

private:
    void ShowTitlePart(bool show);
    void UpdateOkFromTitle();

    CExamTimeFields m_fields;
    CFormsButton* m_okButton = nullptr;
    wxRadioButton* m_radios[3] = {};
    wxTextCtrl* m_testId = nullptr;
    wxTextCtrl* m_testTitle = nullptr;
    wxTextCtrl* m_pathEdit = nullptr;
    wxSizer* m_titlePart = nullptr;
    wxSizer* m_switchPart = nullptr;
    bool m_cutDown = false;
};
