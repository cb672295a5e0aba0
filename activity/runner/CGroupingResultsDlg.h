#pragma once

#include "activity/runner/CQuickGrouping.h"
#include "ui/CIconDialog.h"

// How many students chose each group, and how many none.
class CGroupingResultsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 329,
        IDC_OK = 1027,
        IDC_ABSENCE = 1133,
    };
    // Edits of groups 1 to 7.
    static constexpr int kGroupIds[CQuickGrouping::GROUPS] = {1249, 1127, 1128, 1129,
                                                              1130, 1131, 1490};

    CGroupingResultsDlg(wxWindow* parent, const CQuickGrouping::Counts& counts);

    void OnInitDialog();
    wxString ValueText(int id) const;

    CQuickGrouping::Counts m_groupCounts;
};
