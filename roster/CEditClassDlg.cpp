/*
 * Builds the add, delete and rename pages and prepares each one as it comes up.
 */
#include "roster/CEditClassDlg.h"

#include "roster/CAddClassDlg.h"
#include "roster/CDeleteClassDlg.h"
#include "roster/CRenameClassDlg.h"
#include "ui/CFormsButton.h"

#include <wx/textctrl.h>

CEditClassDlg::CEditClassDlg(wxWindow* parent) : CRosterTabDlg(IDD, parent, "Edit Class", IDC_TAB)
{
    m_add = new CAddClassDlg(GetPageParent());
    m_delete = new CDeleteClassDlg(GetPageParent());
    m_rename = new CRenameClassDlg(GetPageParent());
    AddEditPages(m_add, m_delete, m_rename, m_add->GetNameEdit());
}

void CEditClassDlg::OnPageShown(int index)
{
    // Index 1 is the delete page, 2 the rename page, and the rest fall to the add page. The class
    // lists are refilled on each showing, since another page may have changed them.
    if (index == 1)
        m_delete->FillClassCombo();
    else if (index == 2)
    {
        m_rename->FillClassCombo();
        m_rename->GetUpdateButton()->Disable();
        m_rename->GetNewNameEdit()->SetFocus();
    }
    else
        m_add->GetNameEdit()->SetFocus();
}
