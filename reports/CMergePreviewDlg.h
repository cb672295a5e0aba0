#pragma once

#include "ui/CIconDialog.h"

class CMergeModel;
class wxListCtrl;
class wxTextCtrl;

// "Merge Preview": every student mark of the classes checked in the Merge
// dialog, their total and the test's title, and the export of the rows.
class CMergePreviewDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 262,
        IDC_TOTAL = 1048,
        IDC_TITLE = 1292,
        IDC_LIST = 1340,
        IDC_EXPORT = 1282,
        IDC_CANCEL = 1265,
    };

    CMergePreviewDlg(wxWindow* parent, CMergeModel& merge);
    void OnClickExport();

    wxTextCtrl* m_totalScore = nullptr;
    wxTextCtrl* m_mergedTitle = nullptr;
    wxListCtrl* m_previewList = nullptr;

private:
    CMergeModel& m_merge;
};
