#pragma once

#include "activity/launcher/CTestInfoCounts.h"
#include "ui/CIconDialog.h"

#include <map>
#include <memory>

class CPptPresentation;
class wxStaticText;

// "Test File Information": the summary of the presentation active in the
// presentation engine, counted by CTestInfoCounts.
class CTestInfoDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 144,
        IDC_NAME = 1087,
        IDC_PATH = 1088,
        IDC_QUESTIONS = 1077,
        IDC_SCORE = 1076,
        IDC_TEACHING_PLANS = 1086,
        IDC_TIME = 1078,
        IDC_OTHER = 1079,
        IDC_EASY = 1080,
        IDC_NORMAL = 1081,
        IDC_HARD = 1082,
        IDC_ANSWERED = 1083,
        IDC_NO_ANSWER = 1084,
        IDC_NO_ANSWER_LIST = 1085,
        IDC_OK = 1236,
    };

    // Counts `presentation` (the active one when null; the caller shows the
    // load prompt instead when there is none).
    explicit CTestInfoDlg(wxWindow* parent = nullptr,
                          std::shared_ptr<CPptPresentation> presentation = nullptr);

    wxString GetLabelText(int id) const;
    const CTestInfoCounts& Counts() const { return m_counts; }

private:
    CTestInfoCounts m_counts;
    std::map<int, wxStaticText*> m_labels;
};
