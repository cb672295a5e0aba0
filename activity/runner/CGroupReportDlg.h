#pragma once

#include "activity/runner/CGroupReportModel.h"
#include "ui/CIconDialog.h"

class wxGrid;

// The score table of a group activity: per group the points on the current
// question, the total, the appended points the teacher types into the
// "Append Points" column, and the final points. OK keeps what was typed,
// Cancel puts the opening values back; Detail closes the table and opens the
// activity report instead.
class CGroupReportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 217,
        IDC_DETAIL = 1205,
        IDC_OK = 1206,
        IDC_CANCEL = 1208,
        IDC_GRID = 1217,
    };
    static constexpr int COLUMN_APPEND = 3;
    static constexpr int COLUMN_FINAL = 4;

    CGroupReportDlg(wxWindow* parent, CActivityRunCore& core, CAdoDatabase* db);

    void OnInitDialog();
    // A typed value of group `row` (grid row, from 1) in the Append Points
    // column, as the cell editor commits it.
    void CommitAppend(int row, const wxString& text);
    void OnOK();
    void OnCancel();
    void OnDetail();
    wxGrid* GetGrid() const { return m_grid; }
    // Detail closed the table: its opener shows the activity report next.
    bool DetailChosen() const { return m_detailChosen; }

private:
    void ShowRow(int row);

    CGroupReportModel m_model;
    wxGrid* m_grid = nullptr;
    bool m_detailChosen = false;
};
