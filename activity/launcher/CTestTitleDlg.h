#pragma once

#include "ui/CIconDialog.h"

#include <memory>
#include <string>

class CPptPresentation;
class wxTextCtrl;

// "Set Test Title": the test number and memo of the loaded quiz, shown with
// the current teacher and subject, and stored in the quiz file itself (the
// first slide's hidden boxes, or the answer sheet's first sheet). OK also
// makes them the current test.
class CTestTitleDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 193,
        IDC_TEST_ID = 1132,
        IDC_TEACHER = 1317,
        IDC_SUBJECT = 1189,
        IDC_TITLE = 1221,
        IDC_MEMO = 1212,
        IDC_OK = 1232,
        IDC_CANCEL = 1265,
    };

    explicit CTestTitleDlg(wxWindow* parent = nullptr);

    void OnInitDialog();
    void OnClickOk();
    void OnClickCancel();

    std::string m_testIdText;
    std::string m_testTitleText;
    std::string m_memoText;
    std::string m_subjectNameText;
    std::string m_teacherNameText;
    int m_quizKind = 1;

private:
    void ShowMembers();
    void ReadMembers();
    // The quiz presentation among the open ones, or null.
    std::shared_ptr<CPptPresentation> QuizPresentation() const;

    wxTextCtrl* m_edits[5] = {};
};
