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
    AddPage(m_add, "Add");
    AddPage(m_delete, "Delete");
    AddPage(m_rename, "Modify");
    FinishPages(50);
    ShowPage(0);
    CallAfter([this] { m_add->GetNameEdit()->SetFocus(); });
}

void CEditClassDlg::OnPageShown(int index)
{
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
