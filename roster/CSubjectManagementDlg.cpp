/*
 * Builds the add, delete and rename pages and hands them to the tab base class, then refreshes or
 * focuses a page as it is shown.
 */
#include "roster/CSubjectManagementDlg.h"

#include "roster/CAddSubjectDlg.h"
#include "roster/CDeleteSubjectDlg.h"
#include "roster/CRenameSubjectDlg.h"

#include <wx/textctrl.h>

CSubjectManagementDlg::CSubjectManagementDlg(wxWindow* parent)
    : CRosterTabDlg(IDD, parent, "Subject Management", IDC_TAB)
{
    m_add = new CAddSubjectDlg(GetPageParent());
    m_delete = new CDeleteSubjectDlg(GetPageParent());
    m_rename = new CRenameSubjectDlg(GetPageParent());
    AddEditPages(m_add, m_delete, m_rename, m_add->GetNameEdit());
}

void CSubjectManagementDlg::OnPageShown(int index)
{
    // Page numbers follow the order given to AddEditPages. The lists are read again on each
    // showing, since another page may have changed the subjects meanwhile.
    if (index == 1)
        m_delete->Refill();
    else if (index == 2)
    {
        m_rename->Refill();
        m_rename->GetNewNameEdit()->SetFocus();
    }
    else
        m_add->GetNameEdit()->SetFocus();
}
