#pragma once

#include "activity/launcher/CExamTimeFields.h"
#include "ui/CIconDialog.h"

#include <string>

class CFormsButton;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;

// "Standard Exam Answer Import": the time a whole paper may take, asked
// before a Paper Quiz on the 3-byte hosts. Its answer-sheet part (switch,
// path, test number, title, memo) is kept hidden and disabled as shipped.
class CStandardAnswerImportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 360,
        IDC_OK = 1027,
        IDC_CLOSE = 1265,
        IDC_BROWSE = 1524,
        IDC_CREATE = 1267,
        IDC_USE_LOADED = 1415,
        IDC_LOAD_SHEET = 1416,
        IDC_SHEET_PATH = 1523,
        IDC_TEST_ID = 1521,
        IDC_TEST_TITLE = 1522,
        IDC_MEMO = 1525,
    };

    explicit CStandardAnswerImportDlg(wxWindow* parent = nullptr);

    void OnInitDialog();
    void EnableSheetControls(bool enable);
    void OnClickOk();
    void OnClickBrowse();
    void OnClickCreate();
    void OnSourceChoice(int id);

    CExamTimeFields& Fields() { return m_fields; }

    std::string m_sheetPath;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_testNumber = 0;
    std::string m_sheetTitle;
    std::string m_memo;
    int m_source = -1;

private:
    CExamTimeFields m_fields;
    CFormsButton* m_okButton = nullptr;
    CFormsButton* m_browseButton = nullptr;
    wxTextCtrl* m_pathEdit = nullptr;
    wxTextCtrl* m_testId = nullptr;
    wxTextCtrl* m_testTitle = nullptr;
    wxTextCtrl* m_memoEdit = nullptr;
    wxRadioButton* m_radios[2] = {};
    wxSizer* m_sheetPart = nullptr;
};
