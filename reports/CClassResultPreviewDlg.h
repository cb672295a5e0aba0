#pragma once

#include "reports/CResultPreviewDlg.h"

// "Preview" of the By Class page: the students' marks in each checked test.
class CClassResultPreviewDlg : public CResultPreviewDlg
{
public:
    enum
    {
        IDD = 263,
        IDC_LIST = 1343,
    };
    CClassResultPreviewDlg(wxWindow* parent, std::vector<int> actNos);
};
