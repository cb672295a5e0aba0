/*
 * Builds the two pages of the dialog and has the one that comes to the front load its data again.
 */
#include "roster/CAddStudentsDlg.h"

#include "roster/CAddFromRosterDlg.h"
#include "roster/CAddNewStudentDlg.h"

CAddStudentsDlg::CAddStudentsDlg(wxWindow* parent)
    : CRosterTabDlg(IDD, parent, "Add Studetns to Class", IDC_TAB)
{
    SetKeyFilter(FilterEnterAndEsc);
    m_fromRoster = new CAddFromRosterDlg(GetPageParent());
    m_addNew = new CAddNewStudentDlg(GetPageParent());
    AddPage(m_fromRoster, "From Roster");
    AddPage(m_addNew, "Add New");
    FinishPages(20);
    // Both page pointers have to be set by now, since OnPageShown calls through them.
    ShowPage(0);
}

void CAddStudentsDlg::OnPageShown(int index)
{
    if (index == 0)
        m_fromRoster->Refresh();
    else
        m_addNew->Refresh();
}
