#pragma once

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/CVote.h"
#include "ui/CIconDialog.h"

class CQuizSession;
class CVelmHistogram;

// The votes of the current question as a histogram, with a "Waiver" bar for
// those who did not vote; opened in a quiz mode it is the "Answer Histogram"
// with the right item in green. The counts come from CVote.
class CVoteResultDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 299,
        IDC_HISTOGRAM = 1003,
        IDC_OK = 1027,
    };

    CVoteResultDlg(wxWindow* parent, const CRunResultsInput& input,
                   CQuizSession* session = nullptr);

    void OnInitDialog();
    CVelmHistogram* GetHistogram() const { return m_histogram; }

    int m_hostFamily = 1;

private:
    CRunResultsInput m_input;
    CQuizSession& m_session;
    CVelmHistogram* m_histogram = nullptr;
};
