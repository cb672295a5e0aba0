#pragma once

#include "activity/runner/CAnswerDetailsModel.h"
#include "activity/runner/CRunResultsInput.h"
#include "ui/CIconDialog.h"

#include <vector>

class CAdoDatabase;
class CAppMessageEvent;
class CColorStatic;
class CFormsButton;
class CQuizSession;
class wxCheckBox;
class wxStaticText;

// Every participant's response to the current question, 50 to a page in
// two blocks of 25 rows, with the question's right answer and a switch that
// colours each response by its score. The teacher's remote pages it and
// switches the colours through the details key messages.
class CAnswerDetailsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 179,
        IDC_OK = 1027,
        IDC_NEXT = 1020,
        IDC_ID_HEADER = 1095,
        IDC_TITLE = 1108,
        IDC_SHOW_CORRECT = 1149,
        IDC_CORRECT_FLAG = 1152,
        IDC_NAME_HEADER = 1202,
        IDC_RESPONSE_HEADER = 1203,
        IDC_ID_HEADER2 = 1487,
        IDC_PREV = 1504,
        IDC_CORRECT_ANSWER = 1505,
        IDC_CORRECT_CAPTION = 1506,
        IDC_NAME_HEADER2 = 1508,
        IDC_RESPONSE_HEADER2 = 1511,
    };
    static constexpr int WM_DETAILS_KEY1 = 0x4D1; // previous page
    static constexpr int WM_DETAILS_KEY2 = 0x4D2; // next page
    static constexpr int WM_DETAILS_KEY3 = 0x4D3; // correctness colours

    CAnswerDetailsDlg(wxWindow* parent, const CRunResultsInput& input,
                      CAdoDatabase* database = nullptr, CQuizSession* session = nullptr);

    void OnInitDialog();
    void OnNextPage();
    void OnPrevPage();
    void OnShowCorrect();
    // The remote's keys: 1 and 2 return 1 when they turned the page.
    long OnDetailsKey(int message);

    const CAnswerDetailsModel& Model() const { return m_model; }
    bool ColoursOn() const;
    // Row r (1..50): its three labels.
    CColorStatic* IdLabel(int r) const { return m_idLabels[static_cast<size_t>(r - 1)]; }
    CColorStatic* NameLabel(int r) const { return m_nameLabels[static_cast<size_t>(r - 1)]; }
    CColorStatic* ResponseLabel(int r) const
    {
        return m_responseLabels[static_cast<size_t>(r - 1)];
    }

private:
    void ShowPage();
    void OnAppMessage(CAppMessageEvent& event);

    CRunResultsInput m_input;
    CAdoDatabase* m_database;
    CQuizSession& m_session;
    CAnswerDetailsModel m_model;
    std::vector<CColorStatic*> m_idLabels, m_nameLabels, m_responseLabels;
    wxStaticText* m_idHeaders[2] = {};
    CFormsButton* m_prev = nullptr;
    CFormsButton* m_next = nullptr;
    CFormsButton* m_showCorrect = nullptr;
    wxCheckBox* m_showCorrectFlag = nullptr;
    wxStaticText* m_correctCaption = nullptr;
    wxStaticText* m_correctAnswer = nullptr;
};
