/*
 * Builds the add, delete and modify pages for teachers, hands them to the tab base class and
 * prepares a page as it is shown.
 */
#include "roster/CTeacherProfilesDlg.h"

#include "roster/CAddTeacherDlg.h"
#include "roster/CDeleteTeacherDlg.h"
#include "roster/CModifyTeacherDlg.h"

#include <wx/textctrl.h>

CTeacherProfilesDlg::CTeacherProfilesDlg(wxWindow* parent)
    : CRosterTabDlg(IDD, parent, "Modify Teacher Profiles", IDC_TAB)
{
    m_add = new CAddTeacherDlg(GetPageParent());
    m_delete = new CDeleteTeacherDlg(GetPageParent());
    m_modify = new CModifyTeacherDlg(GetPageParent());
    AddEditPages(m_add, m_delete, m_modify, m_add->GetNameEdit());
}

void CTeacherProfilesDlg::OnPageShown(int index)
{
    // The delete and modify pages read their teachers again on each showing, because another page
    // may have added, removed or renamed one.
    if (index == 1)
        m_delete->Refill();
    else if (index == 2)
        m_modify->Refill();
    if (index == 0)
        m_add->GetNameEdit()->SetFocus();
    else
        m_modify->GetNewNameEdit()->SetFocus();
}
