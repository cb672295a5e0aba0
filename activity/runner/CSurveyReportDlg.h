#pragma once

#include "ui/CIconDialog.h"

#include <string>
#include <vector>

class wxListCtrl;
class wxListEvent;

// The ranking of a survey's objects: each with its place and its average
// points (its point sum over the respondents). A click on the "Average
// Point" header sorts by the averages' whole-number parts.
class CSurveyReportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 306,
        IDC_TITLE = 1108,
        IDC_LIST = 1611,
        IDC_OK = 1027,
    };
    static constexpr int COLUMN_AVERAGE = 2;

    explicit CSurveyReportDlg(wxWindow* parent);

    void OnInitDialog();
    void OnColumnClick(int column);
    // The "Average Point" text of object `i`.
    std::string AverageText(int i) const;
    wxListCtrl* GetList() const { return m_list; }

    std::vector<std::string> m_objectNames;
    std::vector<float> m_pointSums;
    int m_respondents = 0;

private:
    wxListCtrl* m_list = nullptr;
};
