#pragma once

#include "reports/CResultPreviewDlg.h"

// "Preview" of the By Student page: every answer of the chosen student in
// each checked test.
class CStudentResultPreviewDlg : public CResultPreviewDlg
{
public:
    enum
    {
        IDD = 264,
        IDC_LIST = 1344,
    };
    CStudentResultPreviewDlg(wxWindow* parent, std::vector<int> actNos,
                             const std::string& studentId);
};
