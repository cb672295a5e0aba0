#pragma once

#include "ui/CIconDialog.h"

// The board of a quick grouping: how to choose a group with the keys. It
// stays on screen, modeless, for the whole activity.
class CFastGroupingDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 326,
        IDC_TITLE = 1108,
        IDC_HELP = 1109,
        IDC_ABSENCE = 1135,
    };

    explicit CFastGroupingDlg(wxWindow* parent);
    void OnInitDialog();
};
