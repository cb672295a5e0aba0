#pragma once

#include "roster/CRosterTabDlg.h"

class CAddSubjectDlg;
class CDeleteSubjectDlg;
class CRenameSubjectDlg;

// "Subject Management": adds, deletes and renames subjects on three pages;
// Class Settings refills its subject list after each change.
class CSubjectManagementDlg : public CRosterTabDlg
{
public:
    enum
    {
        IDD = 250,
        IDC_TAB = 1000,
    };
    explicit CSubjectManagementDlg(wxWindow* parent);

    CAddSubjectDlg* GetAddPage() const { return m_add; }
    CDeleteSubjectDlg* GetDeletePage() const { return m_delete; }
    CRenameSubjectDlg* GetRenamePage() const { return m_rename; }

protected:
    void OnPageShown(int index) override;

private:
    CAddSubjectDlg* m_add;
    CDeleteSubjectDlg* m_delete;
    CRenameSubjectDlg* m_rename;
};
