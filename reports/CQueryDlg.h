#pragma once

#include "ui/CIconDialog.h"

class CBitmapTabCtrl;
class CClassQueryPageDlg;
class CStudentQueryPageDlg;

// "Query": stored test results looked up for a class or for one student, on
// two pages behind drawn tabs, each made when first shown. Esc does not close
// it; the pages' Cancel buttons do.
class CQueryDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 255,
        IDC_TABS = 1519,
    };

    explicit CQueryDlg(wxWindow* parent = nullptr);

    // Shows page 0 ("By Class") or 1 ("By Student"); any other index does nothing.
    void ShowPage(int index);

    CBitmapTabCtrl* m_tabs = nullptr;
    CClassQueryPageDlg* m_classPage = nullptr;
    CStudentQueryPageDlg* m_studentPage = nullptr;
};
