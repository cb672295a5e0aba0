#pragma once

#include "activity/runner/CRollCall.h"
#include "ui/CIconDialog.h"

class CAppMessageEvent;
class wxGrid;
class wxTextCtrl;

// The end of a roll call: the class size, who is present and absent with
// their shares, and, below the fold, the absentees' IDs and names. It opens
// cut at the fold; "'F1' Browse Absentee List" (or the teacher's remote)
// shows the whole window.
class CRollCallResultsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 191,
        IDC_BROWSE = 1214,
        IDC_OK = 1236,
        IDC_TOTAL = 1142,
        IDC_PRESENT = 1154,
        IDC_PRESENT_PERCENT = 1159,
        IDC_ABSENT = 1156,
        IDC_ABSENT_PERCENT = 1161,
        IDC_SEPARATOR = 1497,
        IDC_ABSENTEES_LABEL = 1113,
        IDC_GRID = 1217,
    };
    CRollCallResultsDlg(wxWindow* parent, const CRollCall::Attendance& attendance);

    void OnInitDialog();
    void OnClickBrowseAbsentees();

    wxString ValueText(int id) const;
    wxGrid* GetGrid() const { return m_grid; }
    bool IsShowingAll() const { return m_showingAll; }

private:
    void OnAppMessage(CAppMessageEvent& event);

    CRollCall::Attendance m_attendance;
    wxGrid* m_grid = nullptr;
    wxWindow* m_separator = nullptr;
    wxSize m_fullSize;
    bool m_showingAll = false;
};
