#pragma once

#include "ui/CIconDialog.h"

class CQuizSession;
class wxGrid;

// For every question of the vote, how many chose each item (CVote).
class CItemCountReportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 340,
        IDC_TITLE = 1108,
        IDC_GRID = 1494,
        IDC_OK = 1236,
    };

    CItemCountReportDlg(wxWindow* parent, int hostFamily, CQuizSession* session = nullptr);

    void OnInitDialog();
    wxGrid* GetGrid() const { return m_grid; }

    int m_hostFamily = 1;

private:
    CQuizSession& m_session;
    wxGrid* m_grid = nullptr;
};
